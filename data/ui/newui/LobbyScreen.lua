-- The lobby's game list: the games the LAN or Steam lobby finds in "tableGames" (name, map, game
-- mode, players with a lock for a password, version; each cell's text in "lblDefaultCell"), the
-- join, host, filter and automatic-refresh buttons, the Steam distance list filled with copies of
-- "distanceListBoxItemTemplate", and the lobby's chat panel "frmRootLobbycht" (shown only when the
-- lobby has chat). Games that cannot be joined show in the disabled colour. The cells hand the
-- mouse to their row, so that a click anywhere on a game chooses it. The frame ends above the front
-- end's chat window along the bottom of the screen, Back in its title row; children lie inside
-- the frame's margins (704 x 420).
LobbyScreen =
{
	stylesheet = "DemoStyles",
	enabledGameColor = { 1.0, 1.0, 1.0, 1.0 },
	disabledGameColor = { 0.5, 0.5, 0.5, 1.0 },
	LobbyType_Steam_Text = "Steam games",
	LobbyType_LAN_Text = "Local network games",
	sayFormatID = 0, whisperFormatID = 0, whisperEchoFormatID = 0, replyFormatID = 0, replyEchoFormatID = 0,
	playerJoinedFormatID = 0, playerLeftFormatID = 0, inviteFormatID = 0, inviteEchoFormatID = 0,
	playerNameFormatID = 0, playerAFKFormatID = 0, playerInLobbyFormatID = 0, playerInGameFormatID = 0,
	ErrorMessages =
	{
		[LM_Joining] = "Joining the room...",
		[LM_Disconnected] = "The lobby connection was lost.",
		[LM_CouldNotJoinRoom] = "The room could not be joined.",
	},
	[1] =
	{
		type = "Frame",
		name = "frmRootGame",
		style = "FramedPanel",
		x = 40, y = 4, width = 720, height = 436,
		[1] = { type = "TextLabel", name = "txtLblSUBTITLE", x = 108, y = 0, width = 300, height = 28, text = "",
		        Text = { textStyle = "TitleText", hAlign = "Left" } },
		[2] = { type = "TextLabel", name = "txtLblSUBTITLELAN", x = 412, y = 0, width = 292, height = 28, text = "", visible = 0,
		        Text = { textStyle = "SmallText", hAlign = "Right" } },
		[3] =
		{
			type = "Table",
			name = "tableGames",
			x = 0, y = 34, width = 704, height = 268,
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
				[2] = { type = "TextLabel", name = "CellIcon", giveParentMouseInput = 1, text = "#", visible = 0, Text = { textStyle = "SmallText", hAlign = "Right", vAlign = "Center" } },
			},
			Columns =
			{
				{ width = 0.24, TitleCell = { type = "TextTableCell", backgroundColor = { 40, 62, 104, 255 }, TextButton = { buttonStyle = "CellText", text = "Game" } } },
				{ width = 0.32, TitleCell = { type = "TextTableCell", backgroundColor = { 40, 62, 104, 255 }, TextButton = { buttonStyle = "CellText", text = "Map" } } },
				{ width = 0.18, TitleCell = { type = "TextTableCell", backgroundColor = { 40, 62, 104, 255 }, TextButton = { buttonStyle = "CellText", text = "Rules" } } },
				{ width = 0.12, TitleCell = { type = "TextTableCell", backgroundColor = { 40, 62, 104, 255 }, TextButton = { buttonStyle = "CellText", text = "Players" } } },
				{ width = 0.14, TitleCell = { type = "TextTableCell", backgroundColor = { 40, 62, 104, 255 }, TextButton = { buttonStyle = "CellText", text = "Version" } } },
			},
		},
		[4] = { type = "TextButton", name = "txtBtnJOINGAME", style = "PlainButton", x = 0, y = 308, width = 120, height = 30, text = "Join" },
		[5] = { type = "TextButton", name = "txtBtnHOSTGAME", style = "PlainButton", x = 128, y = 308, width = 120, height = 30, text = "Host" },
		[6] = { type = "TextButton", name = "txtBtnFILTERS", style = "PlainButton", x = 256, y = 308, width = 120, height = 30, text = "Filters" },
		[7] = { type = "TextButton", name = "txtBtnREFRESH", style = "PlainButton", x = 384, y = 308, width = 120, height = 30, text = "Refresh", toggleButton = 1 },
		[8] = { type = "TextButton", name = "txtBtnREFRESH_Check", style = "PlainButton", x = 508, y = 312, width = 22, height = 22, text = "", toggleButton = 1 },
		[9] = { type = "TextButton", name = "btnDistances", style = "PlainButton", x = 556, y = 308, width = 148, height = 30, text = "Distance" },
		[10] = { type = "ListBox", name = "listDistances", x = 556, y = 342, width = 148, height = 66, backgroundColor = { 14, 22, 42, 255 } },
		[11] = { type = "TextButton", name = "m_btnBack", style = "PlainButton", x = 0, y = 0, width = 100, height = 28, text = "Back" },
		-- The lobby's own chat, for a back-end that has one (the Steam and LAN lobbies do not).
		[12] =
		{
			type = "Frame", name = "frmRootLobbycht", x = 0, y = 342, width = 540, height = 78, visible = 0,
			[1] = { type = "ListBox", name = "lstBoxmainChat", x = 0, y = 0, width = 380, height = 50, backgroundColor = { 14, 22, 42, 255 } },
			[2] = { type = "ListBox", name = "lstBoxPlayers", x = 388, y = 0, width = 152, height = 50, backgroundColor = { 14, 22, 42, 255 } },
			[3] =
			{
				type = "DestinationTextInput", name = "txtInputChat", x = 0, y = 54, width = 300, height = 24,
				backgroundColor = { 8, 12, 24, 255 }, borderColor = "frameGold", borderWidth = 1,
				Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center", offset = { 2, 0 } },
				cursorColor = "frameGold", cursorWidth = 2, maxTextLength = 255,
			},
			[4] = { type = "TextButton", name = "txtBtnSEND", style = "PlainButton", x = 304, y = 54, width = 76, height = 24, text = "Send" },
			[5] = { type = "TextButton", name = "btnWhisper", style = "PlainButton", x = 388, y = 54, width = 36, height = 24, text = "W" },
			[6] = { type = "TextButton", name = "btnWhisperToList", style = "PlainButton", x = 426, y = 54, width = 36, height = 24, text = "WL" },
			[7] = { type = "TextButton", name = "btnToAll", style = "PlainButton", x = 464, y = 54, width = 36, height = 24, text = "All" },
			[8] = { type = "TextButton", name = "btnSuppress", style = "PlainButton", x = 502, y = 54, width = 38, height = 24, text = "Mute" },
		},
	},
	-- Templates, never shown themselves.
	[2] = { type = "TextListBoxItem", name = "distanceListBoxItemTemplate", style = "ListRow", width = 134, height = 22, visible = 0 },
	[3] =
	{
		type = "ListBoxItem", name = "lstBoxmainChatTemplate", style = "ListRow", width = 366, height = 18, visible = 0,
		[1] = { type = "TextLabel", name = "m_lblText", x = 2, y = 0, width = 362, height = 18, text = "",
		        Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center" } },
	},
	[4] =
	{
		type = "ListBoxItem", name = "lstBoxPlayersTemplate", style = "ListRow", width = 138, height = 20, visible = 0,
		[1] = { type = "Frame", name = "StatusIcon", x = 2, y = 2, width = 16, height = 16 },
		[2] = { type = "TextLabel", name = "lblName", x = 20, y = 0, width = 70, height = 20, text = "",
		        Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center" } },
		[3] = { type = "TextButton", name = "btnListAll", style = "PlainButton", x = 92, y = 2, width = 44, height = 16, text = "All" },
		[4] = { type = "TextButton", name = "btnListWhisper", style = "PlainButton", x = 92, y = 2, width = 44, height = 16, text = "W", visible = 0 },
		[5] = { type = "TextButton", name = "btnListIgnore", style = "PlainButton", x = 92, y = 2, width = 44, height = 16, text = "Ign", visible = 0 },
	},
}
