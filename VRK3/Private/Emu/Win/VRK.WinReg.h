// Registry emulation.
#pragma once

// Writes out and closes the emulated registry (at process end).
void CloseMacRegistry();
