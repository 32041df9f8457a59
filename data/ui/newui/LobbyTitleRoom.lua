-- The title room of a lobby service with chat rooms: the rooms in "tableRooms" (name, games,
-- players; each cell's text in "lblDefaultCell", the cells handing the mouse to their row; a
-- click on a column title sorts by it), join, refresh and back, and the title room's chat panel
-- "frmRootLobbycht". Children lie inside the frame's margins (704 x 504).
LobbyTitleRoom =
{
	stylesheet = "DemoStyles",
	chatTitleID = "Lobby chat",
	sayFormatID = 0, whisperFormatID = 0, whisperEchoFormatID = 0, replyFormatID = 0, replyEchoFormatID = 0,
	playerJoinedFormatID = 0, playerLeftFormatID = 0, inviteFormatID = 0, inviteEchoFormatID = 0,
	playerNameFormatID = 0, playerAFKFormatID = 0, playerInLobbyFormatID = 0, playerInGameFormatID = 0,
	ErrorMessages =
	{
		[LM_Joining] = "Entering the lobby...",
		[LM_CouldNotJoinRoom] = "The lobby could not be entered.",
		[LM_Disconnected] = "The lobby connection was lost.",
	},
	[1] =
	{
		type = "Frame",
		name = "frmRootTitleRoom",
		style = "FramedPanel",
		-- Opaque: the frame lies over the backdrop's title, which would show through its middle.
		backgroundColor = { 24, 40, 72, 255 },
		x = 40, y = 40, width = 720, height = 520,
		[1] = { type = "TextLabel", name = "txtLblTITLE", x = 0, y = 0, width = 400, height = 28, text = "Rooms",
		        Text = { textStyle = "TitleText", hAlign = "Left" } },
		[2] =
		{
			type = "Table",
			name = "tableRooms",
			x = 0, y = 34, width = 704, height = 240,
			backgroundColor = { 14, 22, 42, 255 },
			borderColor = "frameGold",
			borderWidth = 1,
			showRowTitles = 0,
			titleHeight = 22,
			defaultRowHeight = 24,
			selectedRowColor = { 140, 110, 50, 255 },
			DefaultCell =
			{
				type = "TableCell", giveParentMouseInput = 1,
				[1] = { type = "TextLabel", name = "lblDefaultCell", giveParentMouseInput = 1, text = "", Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center", offset = { 4, 0 } } },
			},
			Columns =
			{
				{ width = 0.6, TitleCell = { type = "TableCell", backgroundColor = { 40, 62, 104, 255 }, [1] = { type = "TextButton", name = "TableTitleRoomName", style = "PlainButton", text = "Room" } } },
				{ width = 0.2, TitleCell = { type = "TableCell", backgroundColor = { 40, 62, 104, 255 }, [1] = { type = "TextButton", name = "TableTitleNumGames", style = "PlainButton", text = "Games" } } },
				{ width = 0.2, TitleCell = { type = "TableCell", backgroundColor = { 40, 62, 104, 255 }, [1] = { type = "TextButton", name = "TableTitleNumPlayers", style = "PlainButton", text = "Players" } } },
			},
		},
		[3] = { type = "TextButton", name = "txtBtnJOINLOBBY", style = "PlainButton", x = 0, y = 282, width = 120, height = 30, text = "Join", visible = 0 },
		[4] = { type = "TextButton", name = "txtBtnREFRESH", style = "PlainButton", x = 128, y = 282, width = 120, height = 30, text = "Refresh" },
		[5] = { type = "TextButton", name = "m_btnBack", style = "PlainButton", x = 0, y = 474, width = 120, height = 30, text = "Back" },
		[6] = { type = "TextLabel", name = "txtLblGAMEROOMCHAT", x = 0, y = 320, width = 400, height = 22, text = "",
		        Text = { textStyle = "SmallText", hAlign = "Left" } },
		[7] =
		{
			type = "Frame", name = "frmRootLobbycht", x = 0, y = 344, width = 704, height = 110,
			[1] = { type = "ListBox", name = "lstBoxmainChat", x = 0, y = 0, width = 500, height = 80, backgroundColor = { 14, 22, 42, 255 } },
			[2] = { type = "ListBox", name = "lstBoxPlayers", x = 508, y = 0, width = 196, height = 80, backgroundColor = { 14, 22, 42, 255 } },
			[3] =
			{
				type = "DestinationTextInput", name = "txtInputChat", x = 0, y = 84, width = 300, height = 24,
				backgroundColor = { 8, 12, 24, 255 }, borderColor = "frameGold", borderWidth = 1,
				Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center", offset = { 2, 0 } },
				cursorColor = "frameGold", cursorWidth = 2, maxTextLength = 255,
			},
			[4] = { type = "TextButton", name = "txtBtnSEND", style = "PlainButton", x = 304, y = 84, width = 76, height = 24, text = "Send" },
			[5] = { type = "TextButton", name = "btnWhisper", style = "PlainButton", x = 388, y = 84, width = 48, height = 24, text = "W" },
			[6] = { type = "TextButton", name = "btnWhisperToList", style = "PlainButton", x = 440, y = 84, width = 48, height = 24, text = "WL" },
			[7] = { type = "TextButton", name = "btnToAll", style = "PlainButton", x = 492, y = 84, width = 48, height = 24, text = "All" },
			[8] = { type = "TextButton", name = "btnSuppress", style = "PlainButton", x = 544, y = 84, width = 60, height = 24, text = "Mute" },
		},
	},
	-- Templates, never shown themselves.
	[2] =
	{
		type = "ListBoxItem", name = "lstBoxmainChatTemplate", style = "ListRow", width = 486, height = 18, visible = 0,
		[1] = { type = "TextLabel", name = "m_lblText", x = 2, y = 0, width = 482, height = 18, text = "",
		        Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center" } },
	},
	[3] =
	{
		type = "ListBoxItem", name = "lstBoxPlayersTemplate", style = "ListRow", width = 182, height = 24, visible = 0,
		[1] = { type = "Frame", name = "StatusIcon", x = 2, y = 4, width = 16, height = 16 },
		[2] = { type = "TextLabel", name = "lblName", x = 20, y = 0, width = 110, height = 24, text = "",
		        Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center" } },
		[3] = { type = "TextButton", name = "btnListAll", style = "PlainButton", x = 134, y = 2, width = 46, height = 20, text = "All" },
		[4] = { type = "TextButton", name = "btnListWhisper", style = "PlainButton", x = 134, y = 2, width = 46, height = 20, text = "W", visible = 0 },
		[5] = { type = "TextButton", name = "btnListIgnore", style = "PlainButton", x = 134, y = 2, width = 46, height = 20, text = "Ign", visible = 0 },
	},
}
