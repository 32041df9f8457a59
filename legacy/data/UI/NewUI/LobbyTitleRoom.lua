-- The title room of an online lobby with chat rooms: the rooms in "tableRooms" (name, games,
-- players; each cell's text in "lblDefaultCell"; a click on a column title sorts by it), join,
-- refresh and back, and the title room's chat panel "frmRootLobbycht" with its row templates.
LobbyTitleRoom =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 0, 800, 600 },
	chatTitleID = "Lobby chat",
	-- The chat's line formats: the shipped chat texts' say, whisper and whisper echo; this program
	-- ships no joined or left line.
	sayFormatID = 2840, whisperFormatID = 2841, whisperEchoFormatID = 2842,
	-- 1 while the title room is entered, 2 when it cannot be entered, 3 when the lobby disconnects.
	ErrorMessages =
	{
		"Entering the lobby...",
		"The lobby could not be entered.",
		"The lobby connection was lost:",
	},
	[1] =
	{
		type = "Frame", name = "frmRootTitleRoom", style = "panel", position = { 40, 40 }, size = { 720, 520 },
		[1] = { type = "TextLabel", name = "txtLblTITLE", position = { 8, 4 }, size = { 400, 28 }, text = "Rooms",
		        Text = { textStyle = "title" } },
		[2] =
		{
			type = "Table", name = "tableRooms", position = { 8, 36 }, size = { 700, 240 },
			titleHeight = 22, defaultRowHeight = 24, selectedRowColor = { 140, 110, 50, 255 },
			DefaultCell =
			{
				type = "TableCell",
				[1] = { type = "TextLabel", name = "lblDefaultCell", position = { 0, 0 }, size = { 200, 24 }, text = "" },
			},
			Columns =
			{
				{ width = 420, TitleCell = { type = "TableCell", [1] = { type = "TextButton", name = "TableTitleRoomName", style = "button", text = "Room" } } },
				{ width = 140, TitleCell = { type = "TableCell", [1] = { type = "TextButton", name = "TableTitleNumGames", style = "button", text = "Games" } } },
				{ width = 140, TitleCell = { type = "TableCell", [1] = { type = "TextButton", name = "TableTitleNumPlayers", style = "button", text = "Players" } } },
			},
		},
		[3] = { type = "TextButton", name = "txtBtnJOINLOBBY", style = "button", position = { 8, 284 }, size = { 120, 28 }, text = "Join", visible = 0 },
		[4] = { type = "TextButton", name = "txtBtnREFRESH", style = "button", position = { 136, 284 }, size = { 120, 28 }, text = "Refresh" },
		[5] = { type = "TextButton", name = "txtBtnBACK", style = "button", position = { 8, 484 }, size = { 120, 28 }, text = "Back" },
		[6] = { type = "TextLabel", name = "txtLblGAMEROOMCHAT", position = { 8, 320 }, size = { 400, 22 }, text = "" },
		[7] =
		{
			type = "Frame", name = "frmRootLobbycht", position = { 8, 344 }, size = { 704, 132 },
			[1] = { type = "ListBox", name = "lstBoxmainChat", style = "panel", position = { 0, 0 }, size = { 500, 96 } },
			[2] = { type = "ListBox", name = "lstBoxPlayers", style = "panel", position = { 508, 0 }, size = { 196, 96 } },
			[3] = { type = "DestinationTextInput", name = "txtInputChat", position = { 0, 104 }, size = { 300, 22 }, maxTextLength = 255 },
			[4] = { type = "TextButton", name = "txtBtnSEND", style = "button", position = { 304, 104 }, size = { 76, 22 }, text = "Send" },
			[5] = { type = "TextButton", name = "btnWhisper", style = "button", position = { 388, 104 }, size = { 48, 22 }, text = "W" },
			[6] = { type = "TextButton", name = "btnWhisperToList", style = "button", position = { 440, 104 }, size = { 48, 22 }, text = "WL" },
			[7] = { type = "TextButton", name = "btnToAll", style = "button", position = { 492, 104 }, size = { 48, 22 }, text = "All" },
			[8] = { type = "TextButton", name = "btnSuppress", style = "button", position = { 544, 104 }, size = { 60, 22 }, text = "Mute" },
		},
	},
	-- Templates, never shown themselves.
	[2] =
	{
		type = "ListBoxItem", name = "lstBoxmainChatTemplate", size = { 486, 18 }, visible = 0,
		[1] = { type = "TextLabel", name = "m_lblText", position = { 2, 0 }, size = { 482, 18 }, text = "" },
	},
	[3] =
	{
		type = "ListBoxItem", name = "lstBoxPlayersTemplate", size = { 182, 24 }, visible = 0,
		[1] = { type = "TextLabel", name = "lblName", position = { 20, 0 }, size = { 110, 24 }, text = "" },
		[2] = { type = "TextButton", name = "btnListAll", position = { 134, 2 }, size = { 46, 20 }, text = "All" },
		[3] = { type = "TextButton", name = "btnListWhisper", position = { 134, 2 }, size = { 46, 20 }, text = "W", visible = 0 },
		[4] = { type = "TextButton", name = "btnListIgnore", position = { 134, 2 }, size = { 46, 20 }, text = "Ign", visible = 0 },
	},
}
