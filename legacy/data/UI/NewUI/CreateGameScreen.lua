-- The dialog before a network game is hosted or joined: the game's name, its password (typed
-- twice when creating) and its game type with its description behind "?". The titles are the
-- texts the screen shows for creating and for joining.
CreateGameScreen =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 0, 800, 600 },
	titleCreateGame = "Create a game",
	titleJoinGame = "Join a game",
	[1] =
	{
		type = "Frame", name = "m_frmDialogRoot", style = "panel", position = { 200, 160 }, size = { 400, 260 },
		[1] = { type = "TextLabel", name = "lblTitle", position = { 8, 6 }, size = { 384, 24 }, text = "",
		        Text = { textStyle = "title" } },
		[2] = { type = "TextLabel", name = "labelGameName", position = { 20, 44 }, size = { 140, 20 }, text = "Game name" },
		[3] = { type = "TextInput", name = "txtGameName", position = { 170, 44 }, size = { 200, 20 }, maxTextLength = 63 },
		[4] = { type = "TextLabel", name = "labelPassword", position = { 20, 74 }, size = { 140, 20 }, text = "Password" },
		[5] = { type = "TextInput", name = "txtPassword", position = { 170, 74 }, size = { 200, 20 }, maxTextLength = 255,
		        password = 1 },
		[6] = { type = "TextLabel", name = "labelConfirmPassword", position = { 20, 104 }, size = { 140, 20 },
		        text = "Confirm password" },
		[7] = { type = "TextInput", name = "txtConfirmPassword", position = { 170, 104 }, size = { 200, 20 },
		        maxTextLength = 255, password = 1 },
		[8] = { type = "TextLabel", name = "labelGameInfo", position = { 20, 138 }, size = { 140, 20 }, text = "Game type" },
		[9] =
		{
			type = "DropDownListBox", name = "ddLstChooseGameType", position = { 170, 136 }, size = { 170, 22 },
			minItemsToShow = 1, maxItemsToShow = 6,
			Button = { backgroundColor = { 90, 110, 140, 255 }, size = { 20, 20 } },
			ListBox = { style = "panel", size = { 170, 22 } },
		},
		[10] = { type = "TextButton", name = "btnGameInfo", position = { 346, 136 }, size = { 24, 22 }, text = "?" },
		[11] = { type = "TextButton", name = "btnAccept", position = { 140, 222 }, size = { 112, 24 }, text = "Accept" },
		[12] = { type = "TextButton", name = "btnCancel", position = { 268, 222 }, size = { 112, 24 }, text = "Cancel" },
	},
	-- The game types' item, never shown itself.
	[2] = { type = "TextListBoxItem", name = "ddLstChooseGameTypeTemplate", size = { 150, 20 }, visible = 0,
	        buttonStyle = "button" },
}
