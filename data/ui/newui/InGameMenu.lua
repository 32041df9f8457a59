-- The in-game menu (class "GameMenu"), in the middle of the demo's screen: a heading and the group
-- "frmButtonGroup" into which the menu moves the one button frame that fits the game (campaign,
-- lost campaign, against the computer, out of it, multiplayer, out of it, tutorial, recording);
-- the others stay hidden at the screen's root. "Resume" raises the menu key's event again (the
-- menu closes and the pause is restored), "Quit" the exit key's (the yes/no question); against
-- the computer the save, load, restart and quit buttons call the menu actions' library.
InGameMenu =
{
	stylesheet = "DemoStyles",
	[1] =
	{
		type = "Frame",
		name = "m_frmMenu",
		style = "FramedPanel",
		-- Children lie inside the frame's margins (204 x 166): the heading, then the buttons.
		x = 290, y = 150, width = 220, height = 182,
		[1] = { type = "TextLabel", name = "m_lblTitle", width = 204, height = 20, text = "Menu",
		        Text = { textStyle = "BodyText", hAlign = "Center", vAlign = "Center" } },
		[2] = { type = "Frame", name = "frmButtonGroup", x = 0, y = 26, width = 204, height = 140 },
	},
	-- the campaign mission
	[2] =
	{
		type = "Frame",
		name = "frmButtons_Campaign",
		x = 0, y = 0, width = 204, height = 104,
		visible = 0,
		[1] = { type = "TextButton", name = "btnResume0", style = "PlainButton", x = 0, y = 0, width = 204, height = 32,
		        text = "Resume", helpTip = "Back to the game", onMouseClicked = "MainUI_UserEventDataTarget(21, 2, 0)" },
		[2] = { type = "TextButton", name = "btnOptions0", style = "PlainButton", x = 0, y = 36, width = 204, height = 32,
		        text = "Options", helpTip = "The game's options", onMouseClicked = "UI_ShowScreen('InGameOptions', 0)" },
		[3] = { type = "TextButton", name = "btnQuit0", style = "PlainButton", x = 0, y = 72, width = 204, height = 32,
		        text = "Quit", helpTip = "Leave the game", onMouseClicked = "MainUI_UserEventDataTarget(74, 2, 0)" },
	},
	-- a lost campaign mission
	[3] =
	{
		type = "Frame",
		name = "frmButtons_CampaignFailed",
		x = 0, y = 0, width = 204, height = 104,
		visible = 0,
		[1] = { type = "TextButton", name = "btnQuit1", style = "PlainButton", x = 0, y = 0, width = 204, height = 32,
		        text = "Quit", helpTip = "Leave the game", onMouseClicked = "MainUI_UserEventDataTarget(74, 2, 0)" },
	},
	-- a game against the computer: its save and load dialogs, the restart and the quit are the
	-- menu actions' library's (each question asked first)
	[4] =
	{
		type = "Frame",
		name = "frmButtons_PlayerVsCpu",
		x = 0, y = 0, width = 204, height = 140,
		visible = 0,
		[1] = { type = "TextButton", name = "btnResume2", style = "PlainButton", x = 0, y = 0, width = 204, height = 32,
		        text = "Resume", helpTip = "Back to the game", onMouseClicked = "MainUI_UserEventDataTarget(21, 2, 0)" },
		[2] = { type = "TextButton", name = "btnSave2", style = "PlainButton", x = 0, y = 36, width = 100, height = 32,
		        text = "Save", helpTip = "Save the game", onMouseClicked = "FE_SaveGameScreen()" },
		[3] = { type = "TextButton", name = "btnLoad2", style = "PlainButton", x = 104, y = 36, width = 100, height = 32,
		        text = "Load", helpTip = "Load a saved game", onMouseClicked = "FE_LoadGameScreen()" },
		[4] = { type = "TextButton", name = "btnRestart2", style = "PlainButton", x = 0, y = 72, width = 100, height = 32,
		        text = "Restart", helpTip = "Start this game again", onMouseClicked = "FE_RestartGame(1)" },
		[5] = { type = "TextButton", name = "btnOptions2", style = "PlainButton", x = 104, y = 72, width = 100, height = 32,
		        text = "Options", helpTip = "The game's options", onMouseClicked = "UI_ShowScreen('InGameOptions', 0)" },
		[6] = { type = "TextButton", name = "btnQuit2", style = "PlainButton", x = 0, y = 108, width = 204, height = 32,
		        text = "Quit", helpTip = "Leave the game", onMouseClicked = "FE_ExitToMainMenu()" },
	},
	-- the player out of the game against the computer
	[5] =
	{
		type = "Frame",
		name = "frmButtons_PlayerVsCpuFailed",
		x = 0, y = 0, width = 204, height = 104,
		visible = 0,
		[1] = { type = "TextButton", name = "btnResume3", style = "PlainButton", x = 0, y = 0, width = 204, height = 32,
		        text = "Resume", helpTip = "Back to the game", onMouseClicked = "MainUI_UserEventDataTarget(21, 2, 0)" },
		[2] = { type = "TextButton", name = "btnQuit3", style = "PlainButton", x = 0, y = 36, width = 204, height = 32,
		        text = "Quit", helpTip = "Leave the game", onMouseClicked = "MainUI_UserEventDataTarget(74, 2, 0)" },
	},
	-- a multiplayer game
	[6] =
	{
		type = "Frame",
		name = "frmButtons_Multiplayer",
		x = 0, y = 0, width = 204, height = 104,
		visible = 0,
		[1] = { type = "TextButton", name = "btnResume4", style = "PlainButton", x = 0, y = 0, width = 204, height = 32,
		        text = "Resume", helpTip = "Back to the game", onMouseClicked = "MainUI_UserEventDataTarget(21, 2, 0)" },
		[2] = { type = "TextButton", name = "btnOptions4", style = "PlainButton", x = 0, y = 36, width = 204, height = 32,
		        text = "Options", helpTip = "The game's options", onMouseClicked = "UI_ShowScreen('InGameOptions', 0)" },
		[3] = { type = "TextButton", name = "btnQuit4", style = "PlainButton", x = 0, y = 72, width = 204, height = 32,
		        text = "Quit", helpTip = "Leave the game", onMouseClicked = "MainUI_UserEventDataTarget(74, 2, 0)" },
	},
	-- the player out of the multiplayer game
	[7] =
	{
		type = "Frame",
		name = "frmButtons_MultiplayerFailed",
		x = 0, y = 0, width = 204, height = 104,
		visible = 0,
		[1] = { type = "TextButton", name = "btnResume5", style = "PlainButton", x = 0, y = 0, width = 204, height = 32,
		        text = "Resume", helpTip = "Back to the game", onMouseClicked = "MainUI_UserEventDataTarget(21, 2, 0)" },
		[2] = { type = "TextButton", name = "btnQuit5", style = "PlainButton", x = 0, y = 36, width = 204, height = 32,
		        text = "Quit", helpTip = "Leave the game", onMouseClicked = "MainUI_UserEventDataTarget(74, 2, 0)" },
	},
	-- the tutorial
	[8] =
	{
		type = "Frame",
		name = "frmButtons_Tutorial",
		x = 0, y = 0, width = 204, height = 104,
		visible = 0,
		[1] = { type = "TextButton", name = "btnResume6", style = "PlainButton", x = 0, y = 0, width = 204, height = 32,
		        text = "Resume", helpTip = "Back to the game", onMouseClicked = "MainUI_UserEventDataTarget(21, 2, 0)" },
		[2] = { type = "TextButton", name = "btnQuit6", style = "PlainButton", x = 0, y = 36, width = 204, height = 32,
		        text = "Quit", helpTip = "Leave the game", onMouseClicked = "MainUI_UserEventDataTarget(74, 2, 0)" },
	},
	-- a recording played back
	[9] =
	{
		type = "Frame",
		name = "frmButtons_RecordedGame",
		x = 0, y = 0, width = 204, height = 104,
		visible = 0,
		[1] = { type = "TextButton", name = "btnResume7", style = "PlainButton", x = 0, y = 0, width = 204, height = 32,
		        text = "Resume", helpTip = "Back to the game", onMouseClicked = "MainUI_UserEventDataTarget(21, 2, 0)" },
		[2] = { type = "TextButton", name = "btnQuit7", style = "PlainButton", x = 0, y = 36, width = 204, height = 32,
		        text = "Quit", helpTip = "Leave the game", onMouseClicked = "MainUI_UserEventDataTarget(74, 2, 0)" },
	},
}
