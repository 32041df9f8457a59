-- The game setup: the rules and their options, the level and the player slots of a game against
-- the computer ("txtBtnSTARTGAME" starts it, "m_btnBack" returns to the main menu). The code clones
-- the level, rules and option entries from "listBoxItemToClone", the option rows from
-- "frmOptionToClone", the rules row from "frmGameTypeToClone" and the eight slot rows from
-- "frmplr1frm"; in multiplayer the chat panel "frmRootChatBox" shows its lines as copies of
-- "lstBoxChatTemplate". Back, Defaults and Start sit in the title row: in a lobby game the front
-- end's chat window lies along the bottom, over this screen's lower part.
GameSetup =
{
	stylesheet = "DemoStyles",
	previousScreen = "NewMainMenu",
	titleSkirmish = "Player vs CPU",
	titleMultiplayer = "Multiplayer game",
	subtitleSkirmish = "",
	-- Multiplayer subtitles: the session's name, then the level's.
	subtitleMultiplayerJoinID = "%s: %s",
	subtitleMultiplayerHostID = "Hosting %s: %s",
	fStringCPU = "CPU %d",
	levelString = "(%d) %s",
	-- The chat panel's line formats (multiplayer): the sender's name, then the text.
	sayFormatID = "%s: %s",
	whisperFormatID = "%s whispers: %s",
	whisperEchoFormatID = "To %s: %s",
	replyFormatID = "%s replies: %s",
	replyEchoFormatID = "Reply to %s: %s",
	playerJoinedFormatID = "%s joined",
	playerLeftFormatID = "%s left",
	inviteFormatID = "%s invites you",
	inviteEchoFormatID = "You invited %s",
	playerNameFormatID = "%s",
	playerAFKFormatID = "%s (away)",
	playerInLobbyFormatID = "%s (in a lobby)",
	playerInGameFormatID = "%s (in a game)",
	defaultThumbnail = "",
	[1] =
	{
		type = "Frame",
		name = "m_frmSetup",
		style = "FramedPanel",
		x = 40, y = 40, width = 720, height = 520,
		[1] = { type = "TextLabel", name = "txtLblTITLE", x = 8, y = 4, width = 688, height = 28, text = "Player vs CPU",
		        Text = { textStyle = "TitleText" } },
		[2] = { type = "TextLabel", name = "txtLblSUBTITLE", x = 8, y = 34, width = 688, height = 20, text = "",
		        Text = { textStyle = "BodyText", hAlign = "Center", vAlign = "Center" } },
		[3] = { type = "Frame", name = "GameTypeFrame", x = 8, y = 64, width = 340, height = 26 },
		[4] = { type = "Frame", name = "frmOptFrame", x = 8, y = 96, width = 340, height = 150, arrangetype = "vertical" },
		[5] = { type = "TextLabel", name = "txtLblLEVEL", x = 360, y = 64, width = 80, height = 24, text = "Level",
		        Text = { textStyle = "SmallText" } },
		[6] =
		{
			type = "DropDownListBox", name = "ddLstChooseMap", x = 440, y = 64, width = 256, height = 24,
			backgroundColor = { 24, 36, 64, 255 }, borderColor = "frameGold", borderWidth = 1,
			minItemsToShow = 1, maxItemsToShow = 6,
			Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center", offset = { 4, 0 } },
			Button = { x = 232, y = 0, width = 24, height = 24, backgroundColor = { 60, 84, 132, 255 }, borderColor = "frameGold", borderWidth = 1 },
			ListBox = { backgroundColor = { 14, 22, 42, 255 } },
		},
		[7] = { type = "Frame", name = "frmMapThumbnail", x = 440, y = 96, width = 160, height = 120,
		        backgroundColor = { 10, 16, 30, 255 }, borderColor = "frameGold", borderWidth = 1 },
		[8] =
		{
			type = "Frame", name = "frmPlayerSlots", x = 8, y = 256, width = 688, height = 208,
			[1] =
			{
				type = "Frame", name = "frmplr1frm", x = 0, y = 0, width = 688, height = 26, visible = 0,
				[1] = { type = "Frame", name = "frmPlayerInfoLocal", x = 0, y = 1, width = 150, height = 24,
				        backgroundColor = { 24, 36, 64, 255 },
				        [1] = { type = "TextLabel", name = "txtLblSelectedPlayerName", x = 4, y = 0, width = 142, height = 24,
				                Text = { textStyle = "SmallText" } } },
				[2] = { type = "Frame", name = "frmPlayerInfoOther", x = 0, y = 1, width = 150, height = 24,
				        backgroundColor = { 24, 36, 64, 255 },
				        [1] = { type = "TextLabel", name = "txtLblPlayerName", x = 4, y = 0, width = 142, height = 24,
				                Text = { textStyle = "SmallText" } } },
				[3] =
				{
					type = "DropDownListBox", name = "ddLstSlotControl", x = 156, y = 1, width = 116, height = 24,
					backgroundColor = { 24, 36, 64, 255 }, borderColor = "frameGold", borderWidth = 1, minItemsToShow = 1,
					Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center", offset = { 4, 0 } },
					Button = { x = 96, y = 0, width = 20, height = 24, backgroundColor = { 60, 84, 132, 255 } },
					ListBox = { backgroundColor = { 14, 22, 42, 255 } },
				},
				[4] =
				{
					type = "DropDownListBox", name = "ddLstDifficulty", x = 156, y = 1, width = 116, height = 24,
					backgroundColor = { 24, 36, 64, 255 }, borderColor = "frameGold", borderWidth = 1, minItemsToShow = 1,
					Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center", offset = { 4, 0 } },
					Button = { x = 96, y = 0, width = 20, height = 24, backgroundColor = { 60, 84, 132, 255 } },
					ListBox = { backgroundColor = { 14, 22, 42, 255 } },
				},
				[5] =
				{
					type = "DropDownListBox", name = "ddLstChooseRace", x = 278, y = 1, width = 150, height = 24,
					backgroundColor = { 24, 36, 64, 255 }, borderColor = "frameGold", borderWidth = 1, minItemsToShow = 1,
					Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center", offset = { 4, 0 } },
					Button = { x = 130, y = 0, width = 20, height = 24, backgroundColor = { 60, 84, 132, 255 } },
					ListBox = { backgroundColor = { 14, 22, 42, 255 } },
				},
				[6] =
				{
					type = "DropDownListBox", name = "ddLstChooseTeam", x = 434, y = 1, width = 64, height = 24,
					backgroundColor = { 24, 36, 64, 255 }, borderColor = "frameGold", borderWidth = 1, minItemsToShow = 1,
					Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center", offset = { 4, 0 } },
					Button = { x = 44, y = 0, width = 20, height = 24, backgroundColor = { 60, 84, 132, 255 } },
					ListBox = { backgroundColor = { 14, 22, 42, 255 } },
				},
				[7] =
				{
					type = "DropDownListBox", name = "ddLstChoosePos", x = 504, y = 1, width = 64, height = 24,
					backgroundColor = { 24, 36, 64, 255 }, borderColor = "frameGold", borderWidth = 1, minItemsToShow = 1,
					Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center", offset = { 4, 0 } },
					Button = { x = 44, y = 0, width = 20, height = 24, backgroundColor = { 60, 84, 132, 255 } },
					ListBox = { backgroundColor = { 14, 22, 42, 255 } },
				},
				[8] = { type = "TextLabel", name = "txtLblpingpl1", x = 574, y = 1, width = 60, height = 24, text = "",
				        Text = { textStyle = "SmallText" } },
				[9] = { type = "TextButton", name = "btnPCheck", style = "PlainButton", x = 640, y = 1, width = 40, height = 24, text = "OK" },
			},
		},
		[9] = { type = "TextButton", name = "txtBtnOPTIONPRESETS", style = "PlainButton", x = 112, y = 4, width = 100, height = 28, text = "Defaults" },
		[10] = { type = "TextButton", name = "txtBtnLOADGAME", style = "PlainButton", x = 136, y = 476, width = 120, height = 32, text = "Load" },
		[11] = { type = "TextButton", name = "txtBtnMOREOPTIONS", style = "PlainButton", x = 264, y = 476, width = 120, height = 32, text = "More", visible = 0 },
		[12] = { type = "TextButton", name = "m_btnBack", style = "PlainButton", x = 8, y = 4, width = 100, height = 28, text = "Back" },
		[13] = { type = "TextButton", name = "txtBtnSTARTGAME", style = "PlainButton", x = 596, y = 4, width = 100, height = 28, text = "Start" },
		[14] = { type = "TextLabel", name = "txtLblPING", x = 574, y = 236, width = 60, height = 18, text = "Ping", visible = 0,
		         Text = { textStyle = "SmallText" } },
		[15] = { type = "TextLabel", name = "txtLblOK", x = 640, y = 236, width = 40, height = 18, text = "Ready", visible = 0,
		         Text = { textStyle = "SmallText" } },
		[16] = { type = "TextLabel", name = "txtLblIPADDRESS", x = 360, y = 226, width = 336, height = 20, text = "", visible = 0,
		         Text = { textStyle = "SmallText" } },
		[17] =
		{
			type = "Frame", name = "frmRootChatBox", x = 604, y = 64, width = 92, height = 186, visible = 0,
			[1] = { type = "ListBox", name = "lstBoxChat", x = 0, y = 0, width = 92, height = 128, backgroundColor = { 14, 22, 42, 255 } },
			[2] =
			{
				type = "DestinationTextInput", name = "txtInputChat", x = 0, y = 132, width = 92, height = 22,
				backgroundColor = { 8, 12, 24, 255 }, borderColor = "frameGold", borderWidth = 1,
				Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center", offset = { 2, 0 } },
				cursorColor = "frameGold", cursorWidth = 2, maxTextLength = 120,
			},
			[3] = { type = "TextButton", name = "txtBtnSEND", style = "PlainButton", x = 0, y = 158, width = 92, height = 26, text = "Send" },
		},
		[18] = { type = "TextButton", name = "btnSuppress", style = "PlainButton", x = 604, y = 226, width = 92, height = 22, text = "Mute", visible = 0 },
		-- Shown only when games are recorded (the option enablerecord), above the saved games' button.
		[19] = { type = "TextButton", name = "txtBtnLOADRECORDEDGAME", style = "PlainButton", x = 136, y = 440, width = 120, height = 32, text = "Replay", visible = 0 },
	},
	-- Templates, never shown themselves.
	[2] = { type = "TextListBoxItem", name = "listBoxItemToClone", style = "ListRow", width = 250, height = 22, visible = 0 },
	[5] = { type = "TextListBoxItem", name = "lstBoxChatTemplate", style = "ListRow", width = 90, height = 18, visible = 0 },
	[3] =
	{
		type = "Frame", name = "frmOptionToClone", x = 0, y = 0, width = 340, height = 26, visible = 0,
		[1] = { type = "TextLabel", name = "txtLblOptionName", x = 0, y = 1, width = 140, height = 24, Text = { textStyle = "SmallText" } },
		[2] =
		{
			type = "DropDownListBox", name = "ddLstOptionChoices", x = 144, y = 1, width = 196, height = 24,
			backgroundColor = { 24, 36, 64, 255 }, borderColor = "frameGold", borderWidth = 1, minItemsToShow = 1,
			Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center", offset = { 4, 0 } },
			Button = { x = 176, y = 0, width = 20, height = 24, backgroundColor = { 60, 84, 132, 255 } },
			ListBox = { backgroundColor = { 14, 22, 42, 255 } },
		},
	},
	[4] =
	{
		type = "Frame", name = "frmGameTypeToClone", x = 0, y = 0, width = 340, height = 26, visible = 0,
		[1] = { type = "TextLabel", name = "txtLblOptionName", x = 0, y = 1, width = 110, height = 24, text = "Game type",
		        Text = { textStyle = "SmallText" } },
		[2] =
		{
			type = "DropDownListBox", name = "ddLstOptionChoices", x = 114, y = 1, width = 196, height = 24,
			backgroundColor = { 24, 36, 64, 255 }, borderColor = "frameGold", borderWidth = 1, minItemsToShow = 1,
			Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center", offset = { 4, 0 } },
			Button = { x = 176, y = 0, width = 20, height = 24, backgroundColor = { 60, 84, 132, 255 } },
			ListBox = { backgroundColor = { 14, 22, 42, 255 } },
		},
		[3] = { type = "TextButton", name = "btnGameInfo", style = "PlainButton", x = 316, y = 1, width = 24, height = 24, text = "?" },
	},
}
