// A recorded mouse script played through the in-game interface of a game the determinism driver
// plays: see MouseScriptRun.cpp.
#pragma once

// `DeterminismDriver mouse ticks script [selection priorities file]`: the lines of the run on
// standard output; 2 when the game does not start or a file cannot be read.
int PlayMouseScript(int argc, char** argv);
