-- The lobby's games: online games in "tableGames" under "frmRootGame", local network games in
-- "tableGamesLAN" under "frmRootGameLAN", one frame shown at a time with its title. Each row is
-- one game (host, map, game mode, players, ping, version; each cell's text in "lblDefaultCell");
-- every title sorts its column; the version column has none. Games that cannot be joined show in the
-- disabled colour. The lobby's chat ("frmRootLobbycht") shows only when the lobby has chat. The
-- messages are the wait text while a room is joined, the text when the lobby disconnects and the
-- text when a room cannot be joined.

-- A games frame: its table of six columns under sorting titles (none over the version) and its
-- refresh button, below the game's name that the background shows over every front-end screen.
function LobbyGamesFrame(frame, games, refresh, visible)
	return
		{
			type = "Frame", name = frame, style = "panel", position = { 40, 84 }, size = { 720, 302 }, visible = visible,
			[1] =
			{
				type = "Table", name = games, position = { 0, 0 }, size = { 708, 254 },
				showRowTitles = 0, titleHeight = 22, defaultRowHeight = 22,
				selectedRowColor = { 140, 110, 50, 255 },
				DefaultCell =
				{
					type = "TableCell", giveParentMouseInput = 1, resizeChildren = 1,
					[1] = { type = "TextLabel", name = "lblDefaultCell", position = { 4, 2 }, size = { 160, 18 },
					        giveParentMouseInput = 1, text = "" },
				},
				Columns =
				{
					{ width = 150, TitleCell = { type = "TableCell", resizeChildren = 1, [1] = { type = "TextButton", name = "TableTitleGameHost", position = { 0, 0 }, size = { 150, 22 }, text = "Host" } } },
					{ width = 130, TitleCell = { type = "TableCell", resizeChildren = 1, [1] = { type = "TextButton", name = "TableTitleMap", position = { 0, 0 }, size = { 130, 22 }, text = "Map" } } },
					{ width = 220, TitleCell = { type = "TableCell", resizeChildren = 1, [1] = { type = "TextButton", name = "TableTitleGameMode", position = { 0, 0 }, size = { 220, 22 }, text = "Game mode" } } },
					{ width = 80, TitleCell = { type = "TableCell", resizeChildren = 1, [1] = { type = "TextButton", name = "TableTitlePlayers", position = { 0, 0 }, size = { 80, 22 }, text = "Players" } } },
					{ width = 60, TitleCell = { type = "TableCell", resizeChildren = 1, [1] = { type = "TextButton", name = "TableTitlePing", position = { 0, 0 }, size = { 60, 22 }, text = "Ping" } } },
					{ width = 48, TitleCell = { type = "TableCell", resizeChildren = 1 } },
				},
			},
			[2] = { type = "TextButton", name = refresh, position = { 0, 264 }, size = { 112, 24 }, text = "Refresh" },
		}
end

LobbyScreen =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 0, 800, 600 },
	enabledGameColor = { 1.0, 1.0, 1.0, 1.0 },
	disabledGameColor = { 0.5, 0.5, 0.5, 1.0 },
	sayFormatID = 2840, whisperFormatID = 2841, whisperEchoFormatID = 2842,
	playerJoinedFormatID = 0, playerLeftFormatID = 0,
	ErrorMessages =
	{
		[LM_Joining] = "Joining the room...",
		[LM_Disconnected] = "The connection to the lobby was lost.",
		[LM_CouldNotJoinRoom] = "The room could not be joined.",
	},
	[1] = { type = "TextLabel", name = "txtLblSUBTITLE", position = { 40, 20 }, size = { 720, 28 }, text = "Online games",
	        Text = { textStyle = "title", hAlign = "Left" } },
	[2] = { type = "TextLabel", name = "txtLblSUBTITLELAN", position = { 40, 20 }, size = { 720, 28 },
	        text = "Local network games", visible = 0, Text = { textStyle = "title", hAlign = "Left" } },
	[3] = LobbyGamesFrame("frmRootGame", "tableGames", "txtBtnREFRESH", 1),
	[4] = LobbyGamesFrame("frmRootGameLAN", "tableGamesLAN", "txtBtnREFRESHLAN", 0),
	[5] = { type = "TextButton", name = "txtBtnJOINGAME", position = { 40, 394 }, size = { 112, 24 }, text = "Join" },
	[6] = { type = "TextButton", name = "txtBtnHOSTGAME", position = { 160, 394 }, size = { 112, 24 }, text = "Host" },
	[7] = { type = "TextButton", name = "txtBtnGAMEINFO", position = { 280, 394 }, size = { 112, 24 }, text = "Info" },
	[8] = { type = "TextButton", name = "txtBtnFILTERS", position = { 400, 394 }, size = { 112, 24 }, text = "Filters" },
	[9] = { type = "TextButton", name = "txtBtnBACK", position = { 648, 394 }, size = { 112, 24 }, text = "Back" },
	[10] =
	{
		type = "Frame", name = "frmRootLobbycht", style = "panel", position = { 40, 428 }, size = { 720, 160 }, visible = 0,
		[1] = { type = "ListBox", name = "lstBoxmainChat", position = { 0, 0 }, size = { 480, 112 } },
		[2] = { type = "ListBox", name = "lstBoxPlayers", position = { 488, 0 }, size = { 220, 112 } },
		[3] = { type = "DestinationTextInput", name = "txtInputChat", position = { 0, 120 }, size = { 400, 22 }, maxTextLength = 255 },
		[4] = { type = "TextButton", name = "txtBtnSEND", position = { 406, 120 }, size = { 74, 22 }, text = "Send" },
		[5] = { type = "TextButton", name = "btnToAll", position = { 488, 120 }, size = { 52, 22 }, text = "All" },
		[6] = { type = "TextButton", name = "btnWhisper", position = { 544, 120 }, size = { 52, 22 }, text = "Whisper" },
		[7] = { type = "TextButton", name = "btnWhisperToList", position = { 600, 120 }, size = { 52, 22 }, text = "List" },
		[8] = { type = "TextButton", name = "btnSuppress", position = { 656, 120 }, size = { 52, 22 }, text = "Quiet" },
	},
	-- The chat's rows, never shown themselves.
	[11] =
	{
		type = "ListBoxItem", name = "lstBoxPlayersTemplate", size = { 216, 20 }, visible = 0,
		[1] = { type = "TextLabel", name = "lblName", position = { 0, 0 }, size = { 156, 20 } },
		[2] = { type = "TextButton", name = "btnListAll", position = { 156, 0 }, size = { 20, 20 }, text = "A" },
		[3] = { type = "TextButton", name = "btnListWhisper", position = { 176, 0 }, size = { 20, 20 }, text = "W" },
		[4] = { type = "TextButton", name = "btnListIgnore", position = { 196, 0 }, size = { 20, 20 }, text = "I" },
	},
	[12] =
	{
		type = "ListBoxItem", name = "lstBoxmainChatTemplate", size = { 476, 20 }, visible = 0,
		[1] = { type = "TextLabel", name = "m_lblText", position = { 0, 0 }, size = { 476, 20 } },
	},
}
