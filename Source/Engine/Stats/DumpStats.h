// The statistics file: the store of the current game as comma-separated lines in the log folder.
#pragma once

class StatLoggingInternal;

// Creates "log:<name>.<local date and time>.csv" (".1" to ".9" before the extension when taken)
// and writes the game line, each player's block, then each player's ship type blocks, every line
// ending in CR LF. Nothing is written when no file can be made.
void DumpStats(const char* name, const StatLoggingInternal* stats);
