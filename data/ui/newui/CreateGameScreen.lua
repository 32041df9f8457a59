-- The dialog before a multiplayer game is hosted or joined, in a window whose title says which.
-- Hosting: the game's name, its rules (one entry per rule set, cloned from
-- "ddLstChooseGameTypeTemplate"), the rules' description ("btnGameInfo") and, with "checkUsePass"
-- ticked, a password typed twice. Joining: the game's name and rules shown, its password typed
-- once. The code shows, hides and enables the rows each use needs.
CreateGameScreen =
{
	stylesheet = "DemoStyles",
	titleCreateGame = "Host a game",
	titleJoinGame = "Join a game",
	[1] =
	{
		type = "Frame",
		name = "m_frmDialogRoot",
		x = 220, y = 150, width = 376, height = 316,
		[1] =
		{
			type = "NxWindow",
			name = "m_frmDialogWindow",
			style = "FramedPanel",
			width = 376, height = 316,
			TitleText = "Game",
			WindowTemplate =
			{
				TitleTextName = "m_lblWindowTitle", DragItemName = "m_drgWindow", ContentAreaName = "m_frmWindowContent",
				[1] = { type = "TextLabel", name = "m_lblWindowTitle", width = 360, height = 28, Text = { textStyle = "TitleText" } },
				[2] = { type = "DragHandle", name = "m_drgWindow", width = 360, height = 28 },
				[3] = { type = "Frame", name = "m_frmWindowContent", y = 32, width = 360, height = 268 },
			},
			[1] =
			{
				type = "Frame",
				name = "m_frmContent",
				width = 360, height = 268,
				[1] = { type = "TextLabel", name = "labelGameName", x = 8, y = 8, width = 120, height = 24, text = "Name",
				        Text = { textStyle = "SmallText", hAlign = "Left" } },
				[2] =
				{
					type = "TextInput", name = "txtGameName", x = 136, y = 8, width = 212, height = 24,
					backgroundColor = { 8, 12, 24, 255 }, borderColor = "frameGold", borderWidth = 1,
					Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center", offset = { 4, 0 } },
					text = "", cursorColor = "frameGold", cursorWidth = 2, maxTextLength = 32,
				},
				[3] = { type = "TextLabel", name = "labelGameInfo", x = 8, y = 44, width = 120, height = 24, text = "Rules",
				        Text = { textStyle = "SmallText", hAlign = "Left" } },
				[4] =
				{
					type = "DropDownListBox", name = "ddLstChooseGameType", x = 136, y = 44, width = 176, height = 24,
					backgroundColor = { 24, 36, 64, 255 }, borderColor = "frameGold", borderWidth = 1,
					minItemsToShow = 1, maxItemsToShow = 4,
					Button = { x = 152, y = 0, width = 24, height = 24, backgroundColor = { 60, 84, 132, 255 }, borderColor = "frameGold", borderWidth = 1 },
					ListBox = { backgroundColor = { 14, 22, 42, 255 } },
				},
				[5] = { type = "TextButton", name = "btnGameInfo", style = "PlainButton", x = 318, y = 44, width = 30, height = 24,
				        text = "?" },
				[6] = { type = "Button", name = "checkUsePass", toggleButton = 1, x = 8, y = 84, width = 20, height = 20,
				        backgroundColor = { 60, 84, 132, 255 }, borderColor = "frameGold", borderWidth = 1,
				        overColor = { 90, 120, 180, 255 }, pressedColor = { 214, 178, 92, 255 } },
				[7] = { type = "TextLabel", name = "labelUsePass", x = 36, y = 82, width = 300, height = 24, text = "Protect with a password",
				        Text = { textStyle = "SmallText", hAlign = "Left" } },
				[8] = { type = "TextLabel", name = "labelPassword", x = 8, y = 120, width = 120, height = 24, text = "Password",
				        Text = { textStyle = "SmallText", hAlign = "Left" } },
				[9] =
				{
					type = "TextInput", name = "txtPassword", x = 136, y = 120, width = 212, height = 24,
					backgroundColor = { 8, 12, 24, 255 }, borderColor = "frameGold", borderWidth = 1,
					Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center", offset = { 4, 0 } },
					text = "", cursorColor = "frameGold", cursorWidth = 2, maxTextLength = 32,
				},
				[10] = { type = "TextLabel", name = "labelConfirmPassword", x = 8, y = 156, width = 120, height = 24, text = "Again",
				         Text = { textStyle = "SmallText", hAlign = "Left" } },
				[11] =
				{
					type = "TextInput", name = "txtConfirmPassword", x = 136, y = 156, width = 212, height = 24,
					backgroundColor = { 8, 12, 24, 255 }, borderColor = "frameGold", borderWidth = 1,
					Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center", offset = { 4, 0 } },
					text = "", cursorColor = "frameGold", cursorWidth = 2, maxTextLength = 32,
				},
				[12] = { type = "TextButton", name = "btnAccept", style = "PlainButton", x = 40, y = 216, width = 130, height = 32,
				         text = "OK" },
				[13] = { type = "TextButton", name = "btnCancel", style = "PlainButton", x = 190, y = 216, width = 130, height = 32,
				         text = "Cancel" },
			},
		},
	},
	-- The rules entry template, never shown itself.
	[2] = { type = "TextListBoxItem", name = "ddLstChooseGameTypeTemplate", style = "ListRow", width = 176, height = 22, visible = 0,
	        text = "" },
}
