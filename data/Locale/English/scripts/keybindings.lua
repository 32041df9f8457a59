-- Key bindings: { unique id, command, key event, value, text, { keys } }. The last key of a
-- combination triggers the command while the others are held. A command given as text is Lua run
-- in the application's state.
keys =
{
	{ 1, eCancel, INKE_KeyDown, 0, "$3000", { ESCKEY } },
	{ 2, eFocus, INKE_KeyDown, 0, "$3001", { FKEY } },
	{ 3, eFocusHome, INKE_KeyDown, 0, "$3002", { HOMEKEY } },
	{ 4, eTacticalOverlay, INKE_KeyDown, 0, "$3003", { SPACEKEY } },
	{ 5, ePause, INKE_KeyDown, 0, "$3004", { PAUSEKEY } },
	{ 6, eScreenShot, INKE_KeyDown, 0, "$3005", { SCROLLKEY } },
	{ 7, eExit, INKE_KeyDown, 0, "$3006", { ALTKEY, F4KEY } },
	{ 8, eChat, INKE_KeyDown, 0, "$3007", { ENTERKEY } },
	{ 9, eSelectAllVisible, INKE_KeyDown, 0, "$3008", { CONTROLKEY, AKEY } },
	{ 10, eNextFocus, INKE_KeyDown, 0, "$3009", { PAGEUPKEY } },
	{ 11, ePreviousFocus, INKE_KeyDown, 0, "$3010", { PAGEDOWNKEY } },
	{ 12, eSensorsManager, INKE_KeyDown, 0, "$3011", { MKEY } },
	-- Hot-key groups 1 to 10 (0 is group 10): Ctrl and the digit makes the group of the selection,
	-- the digit alone recalls it (twice quickly: the camera goes to it).
	{ 20, eGroup, INKE_KeyDown, 1, "$3012", { CONTROLKEY, ONEKEY } },
	{ 21, eGroup, INKE_KeyDown, 2, "$3012", { CONTROLKEY, TWOKEY } },
	{ 22, eGroup, INKE_KeyDown, 3, "$3012", { CONTROLKEY, THREEKEY } },
	{ 23, eGroup, INKE_KeyDown, 4, "$3012", { CONTROLKEY, FOURKEY } },
	{ 24, eGroup, INKE_KeyDown, 5, "$3012", { CONTROLKEY, FIVEKEY } },
	{ 25, eGroup, INKE_KeyDown, 6, "$3012", { CONTROLKEY, SIXKEY } },
	{ 26, eGroup, INKE_KeyDown, 7, "$3012", { CONTROLKEY, SEVENKEY } },
	{ 27, eGroup, INKE_KeyDown, 8, "$3012", { CONTROLKEY, EIGHTKEY } },
	{ 28, eGroup, INKE_KeyDown, 9, "$3012", { CONTROLKEY, NINEKEY } },
	{ 29, eGroup, INKE_KeyDown, 10, "$3012", { CONTROLKEY, ZEROKEY } },
	{ 30, eSelectGroup, INKE_KeyDown, 1, "$3013", { ONEKEY } },
	{ 31, eSelectGroup, INKE_KeyDown, 2, "$3013", { TWOKEY } },
	{ 32, eSelectGroup, INKE_KeyDown, 3, "$3013", { THREEKEY } },
	{ 33, eSelectGroup, INKE_KeyDown, 4, "$3013", { FOURKEY } },
	{ 34, eSelectGroup, INKE_KeyDown, 5, "$3013", { FIVEKEY } },
	{ 35, eSelectGroup, INKE_KeyDown, 6, "$3013", { SIXKEY } },
	{ 36, eSelectGroup, INKE_KeyDown, 7, "$3013", { SEVENKEY } },
	{ 37, eSelectGroup, INKE_KeyDown, 8, "$3013", { EIGHTKEY } },
	{ 38, eSelectGroup, INKE_KeyDown, 9, "$3013", { NINEKEY } },
	{ 39, eSelectGroup, INKE_KeyDown, 10, "$3013", { ZEROKEY } },
	-- Shift held adds to the selection and, with a right click over the world, opens the order
	-- menu: the interface hears it go down (0) and come up (1).
	{ 40, eShiftModifier, INKE_KeyDown, 0, "$3014", { SHIFTKEY } },
	{ 41, eShiftModifier, INKE_KeyUp, 1, "$3014", { SHIFTKEY } },
	-- H steps the taskbar through its phases; L shows or hides the sensors legend's menu.
	{ 42, eHUD, INKE_KeyDown, 0, "$3015", { HKEY } },
	{ 43, eFiltersToggle, INKE_KeyDown, 0, "$3016", { LKEY } },
	-- Q opens and closes the build menu, R the research menu, C the launch menu.
	{ 44, eBuildManager, INKE_KeyDown, 1, "Build manager", { QKEY } },
	{ 45, eResearchManager, INKE_KeyDown, 1, "Research manager", { RKEY } },
	{ 46, eLaunchManager, INKE_KeyDown, 1, "Launch manager", { CKEY } },
	-- F10 opens and closes the in-game menu; F6 saves the game to the quick save, F9 loads it.
	{ 47, eMenu, INKE_KeyDown, 0, "$3017", { F10KEY } },
	{ 48, eQuickSave, INKE_KeyDown, 0, "$3018", { F6KEY } },
	{ 49, eQuickLoad, INKE_KeyDown, 0, "$3019", { F9KEY } },
}

-- The front end's keys, on the interface's root region: Ctrl+T shows and hides the in-game status
-- panel, Ctrl+X quits. A key the game's own table binds goes to the game's region while a game
-- runs (one region a key), so these keep to letters that table leaves free.
fekeys =
{
	{ 101, eCancel, INKE_KeyDown, 0, "$3000", { ESCKEY } },
	{ 102, "if hudPanelHidden then hudPanelHidden = nil UI_SetElementVisible(\"GameHUD\", \"m_hudPanel\", 1) else hudPanelHidden = 1 UI_SetElementVisible(\"GameHUD\", \"m_hudPanel\", 0) end",
	  INKE_KeyDown, 0, "Status panel", { CONTROLKEY, TKEY } },
	{ 103, "AppQuit()", INKE_KeyDown, 0, "Quit", { CONTROLKEY, XKEY } },
}
