// The script layer's start and end: the start-up entry "Scripting" brings up the tweakables that
// the game data scripts set ("UI Tweakables", "Camera Tweakables") and takes them down again. The
// script states themselves and the tweakables of the in-game interface come with the game data
// scripts. Game thread only.
#pragma once

// Runs the start-up of the tweakables list; a failure is reported ("Script Init: Error
// initializing global variables"). True.
bool sctInitialize();
// Shuts the tweakables down; false when a shut-down reported an error.
bool sctDenitialize();

struct InitListEntry;
// The tweakables that load their data files, in start order, with the terminator.
const InitListEntry* sctVarsLoadListEntries();
