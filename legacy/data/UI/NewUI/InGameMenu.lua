-- The in-game menu, a plain screen for now: a panel with the options, the game's save and load
-- (the save and load dialog) and the choices that leave the game (for the main menu or the
-- desktop).
InGameMenu =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 0, 800, 600 },
	[1] =
	{
		type = "Frame", name = "m_frmMenu", style = "panel", position = { 300, 156 }, size = { 200, 288 },
		[1] = { type = "TextLabel", name = "m_lblTitle", position = { 6, 6 }, size = { 188, 24 }, text = "Menu",
		        Text = { textStyle = "title" } },
		[2] = { type = "TextButton", name = "m_btnResume", position = { 36, 40 }, size = { 128, 24 }, text = "Resume" },
		[3] = { type = "TextButton", name = "m_btnRestart", position = { 36, 136 }, size = { 128, 24 }, text = "Restart",
		        onMouseClicked = "FE_RestartGame(1)" },
		[4] = { type = "TextButton", name = "m_btnExit", position = { 36, 232 }, size = { 128, 24 }, text = "Quit",
		        onMouseClicked = "FE_ExitToWindows()" },
		[5] = { type = "TextButton", name = "m_btnOptions", position = { 36, 168 }, size = { 128, 24 }, text = "Options",
		        onMouseClicked = "UI_ShowScreen('InGameOptions', 0)" },
		[6] = { type = "TextButton", name = "m_btnMainMenu", position = { 36, 200 }, size = { 128, 24 }, text = "Main menu",
		        onMouseClicked = "FE_ExitToMainMenu()" },
		[7] = { type = "TextButton", name = "m_btnSave", position = { 36, 72 }, size = { 128, 24 }, text = "Save",
		        onMouseClicked = "FE_SaveGameScreen()" },
		[8] = { type = "TextButton", name = "m_btnLoad", position = { 36, 104 }, size = { 128, 24 }, text = "Load",
		        onMouseClicked = "FE_LoadGameScreen()" },
	},
}
