-- The in-game menu (class "GameMenu"): a panel with its heading and the group "frmButtonGroup",
-- into which the menu moves the one button frame of the eight below that fits the game when it
-- opens (campaign, lost campaign, skirmish, out of the skirmish, multiplayer, out of it, tutorial,
-- recorded game); the others wait hidden at the screen's root. "Resume" raises the menu key's
-- event (the menu closes and the pause comes back), "Quit" the exit key's (its question); "Save" and
-- "Load" of a skirmish or campaign open the save and load dialog.
InGameMenu =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 0, 800, 600 },
	[1] =
	{
		type = "Frame", name = "m_frmMenu", style = "panel", position = { 300, 180 }, size = { 200, 274 },
		[1] = { type = "TextLabel", name = "m_lblTitle", position = { 6, 6 }, size = { 188, 24 }, text = "Menu",
		        Text = { textStyle = "title" } },
		[2] = { type = "Frame", name = "frmButtonGroup", style = "plain", position = { 0, 36 }, size = { 200, 232 } },
	},
	-- a campaign mission
	[2] =
	{
		type = "Frame", name = "frmButtons_Campaign", style = "plain", position = { 0, 0 }, size = { 200, 232 }, visible = 0,
		[1] = { type = "TextButton", name = "btnResume0", position = { 36, 0 }, size = { 128, 24 }, text = "Resume",
		        onMouseClicked = "MainUI_UserEvent(21)" },
		[2] = { type = "TextButton", name = "btnSave0", position = { 36, 32 }, size = { 128, 24 }, text = "Save",
		        onMouseClicked = "FE_SaveGameScreen_Campaign()" },
		[3] = { type = "TextButton", name = "btnLoad0", position = { 36, 64 }, size = { 128, 24 }, text = "Load",
		        onMouseClicked = "FE_LoadGameScreen_Campaign()" },
		[4] = { type = "TextButton", name = "btnOptions0", position = { 36, 96 }, size = { 128, 24 }, text = "Options",
		        onMouseClicked = "UI_ShowScreen('InGameOptions', 0)" },
		[5] = { type = "TextButton", name = "btnRestart0", position = { 36, 128 }, size = { 128, 24 }, text = "Restart",
		        onMouseClicked = "FE_RestartGame(1)" },
		[6] = { type = "TextButton", name = "btnMainMenu0", position = { 36, 160 }, size = { 128, 24 }, text = "Main menu",
		        onMouseClicked = "FE_ExitToMainMenu()" },
		[7] = { type = "TextButton", name = "btnQuit0", position = { 36, 192 }, size = { 128, 24 }, text = "Quit",
		        onMouseClicked = "MainUI_UserEvent(74)" },
	},
	-- a lost campaign mission (only the exit key works while it shows)
	[3] =
	{
		type = "Frame", name = "frmButtons_CampaignFailed", style = "plain", position = { 0, 0 }, size = { 200, 232 }, visible = 0,
		[1] = { type = "TextButton", name = "btnRestart1", position = { 36, 0 }, size = { 128, 24 }, text = "Restart",
		        onMouseClicked = "FE_RestartGame(1)" },
		[2] = { type = "TextButton", name = "btnMainMenu1", position = { 36, 32 }, size = { 128, 24 }, text = "Main menu",
		        onMouseClicked = "FE_ExitToMainMenu()" },
		[3] = { type = "TextButton", name = "btnQuit1", position = { 36, 64 }, size = { 128, 24 }, text = "Quit",
		        onMouseClicked = "MainUI_UserEvent(74)" },
	},
	-- a skirmish against the computer
	[4] =
	{
		type = "Frame", name = "frmButtons_PlayerVsCpu", style = "plain", position = { 0, 0 }, size = { 200, 232 }, visible = 0,
		[1] = { type = "TextButton", name = "m_btnResume", position = { 36, 0 }, size = { 128, 24 }, text = "Resume",
		        onMouseClicked = "MainUI_UserEvent(21)" },
		[2] = { type = "TextButton", name = "m_btnSave", position = { 36, 32 }, size = { 128, 24 }, text = "Save",
		        onMouseClicked = "FE_SaveGameScreen()" },
		[3] = { type = "TextButton", name = "m_btnLoad", position = { 36, 64 }, size = { 128, 24 }, text = "Load",
		        onMouseClicked = "FE_LoadGameScreen()" },
		[4] = { type = "TextButton", name = "m_btnRestart", position = { 36, 96 }, size = { 128, 24 }, text = "Restart",
		        onMouseClicked = "FE_RestartGame(1)" },
		[5] = { type = "TextButton", name = "m_btnOptions", position = { 36, 128 }, size = { 128, 24 }, text = "Options",
		        onMouseClicked = "UI_ShowScreen('InGameOptions', 0)" },
		[6] = { type = "TextButton", name = "m_btnMainMenu", position = { 36, 160 }, size = { 128, 24 }, text = "Main menu",
		        onMouseClicked = "FE_ExitToMainMenu()" },
		[7] = { type = "TextButton", name = "m_btnExit", position = { 36, 192 }, size = { 128, 24 }, text = "Quit",
		        onMouseClicked = "FE_ExitToWindows()" },
	},
	-- the local player out of the skirmish
	[5] =
	{
		type = "Frame", name = "frmButtons_PlayerVsCpuFailed", style = "plain", position = { 0, 0 }, size = { 200, 232 }, visible = 0,
		[1] = { type = "TextButton", name = "btnResume3", position = { 36, 0 }, size = { 128, 24 }, text = "Resume",
		        onMouseClicked = "MainUI_UserEvent(21)" },
		[2] = { type = "TextButton", name = "btnRestart3", position = { 36, 32 }, size = { 128, 24 }, text = "Restart",
		        onMouseClicked = "FE_RestartGame(1)" },
		[3] = { type = "TextButton", name = "btnMainMenu3", position = { 36, 64 }, size = { 128, 24 }, text = "Main menu",
		        onMouseClicked = "FE_ExitToMainMenu()" },
		[4] = { type = "TextButton", name = "btnQuit3", position = { 36, 96 }, size = { 128, 24 }, text = "Quit",
		        onMouseClicked = "MainUI_UserEvent(74)" },
	},
	-- a multiplayer game
	[6] =
	{
		type = "Frame", name = "frmButtons_Multiplayer", style = "plain", position = { 0, 0 }, size = { 200, 232 }, visible = 0,
		[1] = { type = "TextButton", name = "btnResume4", position = { 36, 0 }, size = { 128, 24 }, text = "Resume",
		        onMouseClicked = "MainUI_UserEvent(21)" },
		[2] = { type = "TextButton", name = "btnOptions4", position = { 36, 32 }, size = { 128, 24 }, text = "Options",
		        onMouseClicked = "UI_ShowScreen('InGameOptions', 0)" },
		[3] = { type = "TextButton", name = "btnMainMenu4", position = { 36, 64 }, size = { 128, 24 }, text = "Leave the game",
		        onMouseClicked = "FE_ExitToMainMenu()" },
		[4] = { type = "TextButton", name = "btnQuit4", position = { 36, 96 }, size = { 128, 24 }, text = "Quit",
		        onMouseClicked = "MainUI_UserEvent(74)" },
	},
	-- the local player out of the multiplayer game
	[7] =
	{
		type = "Frame", name = "frmButtons_MultiplayerFailed", style = "plain", position = { 0, 0 }, size = { 200, 232 }, visible = 0,
		[1] = { type = "TextButton", name = "btnResume5", position = { 36, 0 }, size = { 128, 24 }, text = "Resume",
		        onMouseClicked = "MainUI_UserEvent(21)" },
		[2] = { type = "TextButton", name = "btnMainMenu5", position = { 36, 32 }, size = { 128, 24 }, text = "Leave the game",
		        onMouseClicked = "FE_ExitToMainMenu()" },
		[3] = { type = "TextButton", name = "btnQuit5", position = { 36, 64 }, size = { 128, 24 }, text = "Quit",
		        onMouseClicked = "MainUI_UserEvent(74)" },
	},
	-- the tutorial
	[8] =
	{
		type = "Frame", name = "frmButtons_Tutorial", style = "plain", position = { 0, 0 }, size = { 200, 232 }, visible = 0,
		[1] = { type = "TextButton", name = "btnResume6", position = { 36, 0 }, size = { 128, 24 }, text = "Resume",
		        onMouseClicked = "MainUI_UserEvent(21)" },
		[2] = { type = "TextButton", name = "btnNext6", position = { 36, 32 }, size = { 128, 24 }, text = "Next lesson",
		        onMouseClicked = "FE_NextTutorial()" },
		[3] = { type = "TextButton", name = "btnMainMenu6", position = { 36, 64 }, size = { 128, 24 }, text = "Main menu",
		        onMouseClicked = "FE_ExitToMainMenu()" },
		[4] = { type = "TextButton", name = "btnQuit6", position = { 36, 96 }, size = { 128, 24 }, text = "Quit",
		        onMouseClicked = "MainUI_UserEvent(74)" },
	},
	-- a recorded game played back
	[9] =
	{
		type = "Frame", name = "frmButtons_RecordedGame", style = "plain", position = { 0, 0 }, size = { 200, 232 }, visible = 0,
		[1] = { type = "TextButton", name = "btnResume7", position = { 36, 0 }, size = { 128, 24 }, text = "Resume",
		        onMouseClicked = "MainUI_UserEvent(21)" },
		[2] = { type = "TextButton", name = "btnMainMenu7", position = { 36, 32 }, size = { 128, 24 }, text = "Main menu",
		        onMouseClicked = "FE_ExitToMainMenu()" },
		[3] = { type = "TextButton", name = "btnQuit7", position = { 36, 64 }, size = { 128, 24 }, text = "Quit",
		        onMouseClicked = "MainUI_UserEvent(74)" },
	},
}
