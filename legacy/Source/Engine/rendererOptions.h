// The legacy renderer's own command-line options.
#pragma once

// Reads the renderer's options; the engine's options are read after it.
void gameRendererCommandLineSetup();
