-- The legacy front end's keys: each binding is { unique id, command id or Lua text, key event,
-- value, display text, { keys } }; the last key fires it while the others are held.

fekeys =
{
	{ 103, "UI_ExitApp()", INKE_KeyDown, 0, "Quit", { CONTROLKEY, XKEY } },
}

-- The game's keys. A group's keys carry the group's number as their value.
keys =
{
	{ 1, eMenu, INKE_KeyDown, 0, "Menu", { ESCKEY } },
	{ 2, eCancelOrders, INKE_KeyDown, 0, "Cancel orders", { SKEY } },
	{ 3, eFocus, INKE_KeyDown, 0, "Focus", { FKEY } },
	{ 4, eFocusHome, INKE_KeyDown, 0, "Focus home", { HOMEKEY } },
	{ 5, eTacticalOverlay, INKE_KeyDown, 0, "Tactical overlay", { CAPSLOCKKEY } },
	{ 6, eSensorsManager, INKE_KeyDown, 0, "Sensors manager", { SPACEKEY } },
	{ 7, eMove, INKE_KeyDown, 0, "Move", { MKEY } },
	{ 8, eHarvest, INKE_KeyDown, 0, "Harvest", { HKEY } },
	{ 9, eGuard, INKE_KeyDown, 0, "Guard", { GKEY } },
	{ 10, eDock, INKE_KeyDown, 0, "Dock", { DKEY } },
	{ 11, eBuildManager, INKE_KeyDown, 0, "Build manager", { BKEY } },
	{ 12, eResearchManager, INKE_KeyDown, 0, "Research manager", { RKEY } },
	{ 13, eLaunchManager, INKE_KeyDown, 0, "Launch manager", { LKEY } },
	{ 14, eSelectAllVisible, INKE_KeyDown, 0, "Select all visible", { CONTROLKEY, AKEY } },
	{ 15, eWaypointMode, INKE_KeyDown, 0, "Waypoints", { WKEY } },
	{ 16, eScuttle, INKE_KeyDown, 0, "Scuttle", { CONTROLKEY, SHIFTKEY, DELETEKEY } },
	{ 17, ePause, INKE_KeyDown, 0, "Pause", { PAUSEKEY } },
	{ 18, eScreenShot, INKE_KeyDown, 0, "Screenshot", { PRINTKEY } },
	{ 19, eFiltersToggle, INKE_KeyDown, 0, "Sensors filters", { TABKEY } },
	{ 20, eSelectGroup, INKE_KeyDown, 1, "Select group 1", { ONEKEY } },
	{ 21, eSelectGroup, INKE_KeyDown, 2, "Select group 2", { TWOKEY } },
	{ 22, eSelectGroup, INKE_KeyDown, 3, "Select group 3", { THREEKEY } },
	{ 23, eGroup, INKE_KeyDown, 1, "Make group 1", { CONTROLKEY, ONEKEY } },
	{ 24, eGroup, INKE_KeyDown, 2, "Make group 2", { CONTROLKEY, TWOKEY } },
	{ 25, eGroup, INKE_KeyDown, 3, "Make group 3", { CONTROLKEY, THREEKEY } },
	-- Reading the section moves Alt+F4 (the window manager's close) to the left logo key with Q.
	{ 26, eExit, INKE_KeyDown, 0, "Quit", { ALTKEY, F4KEY } },
	-- The wheel zooms: away from the user in (value 1), towards out.
	{ 27, eZoom, INKE_KeyDown, 1, "Zoom in", { FLYWHEEL_UP } },
	{ 28, eZoom, INKE_KeyDown, 0, "Zoom out", { FLYWHEEL_DOWN } },
	-- The modifiers tell the interface when they go down (value 0) and up (1): Shift lifts the move
	-- disc and adds to the selection, Control attacks, Alt looks.
	{ 29, eShiftModifier, INKE_KeyDown, 0, "Shift down", { SHIFTKEY } },
	{ 30, eShiftModifier, INKE_KeyUp, 1, "Shift up", { SHIFTKEY } },
	{ 31, eControlModifier, INKE_KeyDown, 0, "Control down", { CONTROLKEY } },
	{ 32, eControlModifier, INKE_KeyUp, 1, "Control up", { CONTROLKEY } },
	{ 33, eFocusModifier, INKE_KeyDown, 0, "Alt down", { ALTKEY } },
	{ 34, eFocusModifier, INKE_KeyUp, 1, "Alt up", { ALTKEY } },
	{ 35, eQuickSave, INKE_KeyDown, 0, "Quick save", { F5KEY } },
	{ 36, eQuickLoad, INKE_KeyDown, 0, "Quick load", { F9KEY } },
	-- A recorded game's playback speed: 4 doubles it, 1 halves it, 2 puts it back.
	{ 37, eTurboEnable, INKE_KeyDown, 4, "Faster", { NUMPLUSKEY } },
	{ 38, eTurboEnable, INKE_KeyDown, 1, "Slower", { NUMMINUSKEY } },
	{ 39, eTurboEnable, INKE_KeyDown, 2, "Normal speed", { NUMSTARKEY } },
	-- Escape opens the menu here, so the interface's cancel (which leaves a command's mode and
	-- skips a playing cinematic) has a key of its own.
	{ 40, eCancel, INKE_KeyDown, 0, "Cancel", { BACKSPACEKEY } },
}
