// The production menus (build, research, launch) clicked over a game the determinism driver plays,
// or the same orders injected without them: see ProductionMenusRun.cpp.
#pragma once

// `DeterminismDriver menus ticks script screens [drawn]`: the lines of the run on standard output;
// 2 when the game does not start, a file cannot be read or a menu cannot be loaded.
int PlayProductionMenus(int argc, char** argv);
