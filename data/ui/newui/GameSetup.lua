-- The game setup: the rules and their options, the level and the player slots of a game against
-- the computer ("txtBtnSTARTGAME" starts it, "m_btnBack" returns to the main menu). The code clones
-- the level, rules and option entries from "listBoxItemToClone", the option rows from
-- "frmOptionToClone", the rules row from "frmGameTypeToClone" and the eight slot rows from
-- "frmplr1frm"; in multiplayer the chat panel "frmRootChatBox" shows its lines as copies of
-- "lstBoxChatTemplate". In a lobby game the front end's chat window lies along the bottom of the
-- screen, below this screen's frame: the frame ends above it, so the title row's buttons, the
-- options, the level and the slot table with its headings and all eight rows stay in view.
-- Coordinates of children are inside the frame's margins (704 x 420).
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
		-- Opaque: the frame lies over the backdrop's title, which would show through its middle.
		backgroundColor = { 24, 40, 72, 255 },
		x = 40, y = 4, width = 720, height = 436,
		-- The title row: Back and Defaults, the title, the saved games' buttons (skirmish) and Start.
		[1] = { type = "TextLabel", name = "txtLblTITLE", x = 0, y = 0, width = 704, height = 28, text = "Player vs CPU",
		        Text = { textStyle = "TitleText" } },
		[2] = { type = "TextLabel", name = "txtLblSUBTITLE", x = 0, y = 28, width = 704, height = 22, text = "",
		        Text = { textStyle = "BodyText", hAlign = "Center", vAlign = "Center" } },
		-- The rules and their options on the left (four rows in view, more scroll); below them the
		-- saved games' buttons (skirmish) and "More".
		[3] = { type = "Frame", name = "GameTypeFrame", x = 0, y = 52, width = 340, height = 26 },
		[4] = { type = "ListBox", name = "frmOptFrame", x = 0, y = 78, width = 340, height = 96 },
		-- The level, the host's address (a host outside Steam), the level's picture, and in
		-- multiplayer the setup's own chat panel beside the picture.
		[5] = { type = "TextLabel", name = "txtLblLEVEL", x = 352, y = 52, width = 52, height = 24, text = "Level",
		        Text = { textStyle = "SmallText" } },
		[6] =
		{
			type = "DropDownListBox", name = "ddLstChooseMap", x = 404, y = 52, width = 300, height = 24,
			backgroundColor = { 24, 36, 64, 255 }, borderColor = "frameGold", borderWidth = 1,
			minItemsToShow = 1, maxItemsToShow = 6,
			Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center", offset = { 4, 0 } },
			Button = { x = 276, y = 0, width = 24, height = 24, backgroundColor = { 60, 84, 132, 255 }, borderColor = "frameGold", borderWidth = 1 },
			ListBox = { backgroundColor = { 14, 22, 42, 255 } },
		},
		[7] = { type = "Frame", name = "frmMapThumbnail", x = 352, y = 96, width = 150, height = 108,
		        backgroundColor = { 10, 16, 30, 255 }, borderColor = "frameGold", borderWidth = 1 },
		-- The slot table: its headings over the columns of the rows below (ping and ready in
		-- multiplayer only), then one row per slot.
		[8] = { type = "TextLabel", name = "txtLblPLAYERHEAD", x = 4, y = 206, width = 156, height = 22, text = "Player",
		        Text = { textStyle = "SmallText" } },
		[9] = { type = "TextLabel", name = "txtLblSLOTHEAD", x = 170, y = 206, width = 116, height = 22, text = "Slot",
		        Text = { textStyle = "SmallText" } },
		[10] = { type = "TextLabel", name = "txtLblRACEHEAD", x = 296, y = 206, width = 156, height = 22, text = "Race",
		         Text = { textStyle = "SmallText" } },
		[11] = { type = "TextLabel", name = "txtLblTEAMHEAD", x = 462, y = 206, width = 60, height = 22, text = "Team",
		         Text = { textStyle = "SmallText" } },
		[12] = { type = "TextLabel", name = "txtLblPOSHEAD", x = 532, y = 206, width = 60, height = 22, text = "Start",
		         Text = { textStyle = "SmallText" } },
		[13] = { type = "TextLabel", name = "txtLblPING", x = 598, y = 206, width = 52, height = 22, text = "Ping", visible = 0,
		         Text = { textStyle = "SmallText" } },
		[14] = { type = "TextLabel", name = "txtLblOK", x = 654, y = 206, width = 48, height = 22, text = "Ready", visible = 0,
		         Text = { textStyle = "SmallText" } },
		[15] =
		{
			type = "Frame", name = "frmPlayerSlots", x = 0, y = 228, width = 704, height = 192,
			[1] =
			{
				type = "Frame", name = "frmplr1frm", x = 0, y = 0, width = 704, height = 24, visible = 0,
				[1] = { type = "Frame", name = "frmPlayerInfoLocal", x = 0, y = 1, width = 160, height = 22,
				        backgroundColor = { 24, 36, 64, 255 },
				        [1] = { type = "TextLabel", name = "txtLblSelectedPlayerName", x = 4, y = 0, width = 152, height = 22,
				                Text = { textStyle = "SmallText" } } },
				[2] = { type = "Frame", name = "frmPlayerInfoOther", x = 0, y = 1, width = 160, height = 22,
				        backgroundColor = { 24, 36, 64, 255 },
				        [1] = { type = "TextLabel", name = "txtLblPlayerName", x = 4, y = 0, width = 152, height = 22,
				                Text = { textStyle = "SmallText" } } },
				[3] =
				{
					type = "DropDownListBox", name = "ddLstSlotControl", x = 166, y = 1, width = 120, height = 22,
					backgroundColor = { 24, 36, 64, 255 }, borderColor = "frameGold", borderWidth = 1, minItemsToShow = 1,
					Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center", offset = { 4, 0 } },
					Button = { x = 100, y = 0, width = 20, height = 22, backgroundColor = { 60, 84, 132, 255 } },
					ListBox = { backgroundColor = { 14, 22, 42, 255 } },
				},
				[4] =
				{
					type = "DropDownListBox", name = "ddLstDifficulty", x = 166, y = 1, width = 120, height = 22,
					backgroundColor = { 24, 36, 64, 255 }, borderColor = "frameGold", borderWidth = 1, minItemsToShow = 1,
					Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center", offset = { 4, 0 } },
					Button = { x = 100, y = 0, width = 20, height = 22, backgroundColor = { 60, 84, 132, 255 } },
					ListBox = { backgroundColor = { 14, 22, 42, 255 } },
				},
				[5] =
				{
					type = "DropDownListBox", name = "ddLstChooseRace", x = 292, y = 1, width = 160, height = 22,
					backgroundColor = { 24, 36, 64, 255 }, borderColor = "frameGold", borderWidth = 1, minItemsToShow = 1,
					Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center", offset = { 4, 0 } },
					Button = { x = 140, y = 0, width = 20, height = 22, backgroundColor = { 60, 84, 132, 255 } },
					-- Shown while no race is chosen (a random one): the race it will be, or "?".
					Unselected = { type = "Frame", x = 0, y = 0, width = 140, height = 22, eventOpaque = 0,
					               [1] = { type = "TextLabel", name = "itemText", x = 4, y = 0, width = 134, height = 22, text = "", eventOpaque = 0,
					                       Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center" } } },
					ListBox = { backgroundColor = { 14, 22, 42, 255 } },
				},
				[6] =
				{
					type = "DropDownListBox", name = "ddLstChooseTeam", x = 458, y = 1, width = 64, height = 22,
					backgroundColor = { 24, 36, 64, 255 }, borderColor = "frameGold", borderWidth = 1, minItemsToShow = 1,
					Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center", offset = { 4, 0 } },
					Button = { x = 44, y = 0, width = 20, height = 22, backgroundColor = { 60, 84, 132, 255 } },
					ListBox = { backgroundColor = { 14, 22, 42, 255 } },
				},
				[7] =
				{
					type = "DropDownListBox", name = "ddLstChoosePos", x = 528, y = 1, width = 64, height = 22,
					backgroundColor = { 24, 36, 64, 255 }, borderColor = "frameGold", borderWidth = 1, minItemsToShow = 1,
					Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center", offset = { 4, 0 } },
					Button = { x = 44, y = 0, width = 20, height = 22, backgroundColor = { 60, 84, 132, 255 } },
					ListBox = { backgroundColor = { 14, 22, 42, 255 } },
				},
				[8] = { type = "TextLabel", name = "txtLblpingpl1", x = 598, y = 1, width = 52, height = 22, text = "",
				        Text = { textStyle = "SmallText" } },
				[9] = { type = "TextButton", name = "btnPCheck", style = "PlainButton", x = 654, y = 1, width = 48, height = 22, text = "OK" },
			},
		},
		[16] = { type = "TextButton", name = "m_btnBack", style = "PlainButton", x = 0, y = 0, width = 96, height = 28, text = "Back" },
		[17] = { type = "TextButton", name = "txtBtnOPTIONPRESETS", style = "PlainButton", x = 100, y = 0, width = 96, height = 28, text = "Defaults" },
		[18] = { type = "TextButton", name = "txtBtnSTARTGAME", style = "PlainButton", x = 608, y = 0, width = 96, height = 28, text = "Start" },
		-- "Load" in skirmish only; "Replay" only when games are recorded (the option enablerecord).
		[19] = { type = "TextButton", name = "txtBtnLOADGAME", style = "PlainButton", x = 0, y = 176, width = 96, height = 30, text = "Load" },
		[20] = { type = "TextButton", name = "txtBtnLOADRECORDEDGAME", style = "PlainButton", x = 100, y = 176, width = 96, height = 30, text = "Replay", visible = 0 },
		[21] = { type = "TextButton", name = "txtBtnMOREOPTIONS", style = "PlainButton", x = 244, y = 176, width = 96, height = 30, text = "More", visible = 0 },
		[22] = { type = "TextLabel", name = "txtLblIPADDRESS", x = 352, y = 78, width = 352, height = 16, text = "", visible = 0,
		         Text = { textStyle = "SmallText" } },
		-- The lines of the game's chat, an input and Send; Mute beside Send for a Steam game.
		[23] =
		{
			type = "Frame", name = "frmRootChatBox", x = 510, y = 96, width = 194, height = 108, visible = 0,
			[1] = { type = "ListBox", name = "lstBoxChat", x = 0, y = 0, width = 194, height = 58, backgroundColor = { 14, 22, 42, 255 } },
			[2] =
			{
				type = "DestinationTextInput", name = "txtInputChat", x = 0, y = 62, width = 194, height = 20,
				backgroundColor = { 8, 12, 24, 255 }, borderColor = "frameGold", borderWidth = 1,
				Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center", offset = { 2, 0 } },
				cursorColor = "frameGold", cursorWidth = 2, maxTextLength = 120,
			},
			[3] = { type = "TextButton", name = "txtBtnSEND", style = "PlainButton", x = 0, y = 86, width = 94, height = 22, text = "Send" },
			[4] = { type = "TextButton", name = "btnSuppress", style = "PlainButton", x = 100, y = 86, width = 94, height = 22, text = "Mute", visible = 0 },
		},
	},
	-- Templates, never shown themselves. An entry takes the width of the list it joins, so that a
	-- drop-down shows its chosen entry within its box.
	[2] = { type = "TextListBoxItem", name = "listBoxItemToClone", style = "ListRow", width = 250, height = 22, visible = 0,
	        resizeToListBox = 1 },
	[5] = { type = "TextListBoxItem", name = "lstBoxChatTemplate", style = "ListRow", width = 180, height = 18, visible = 0 },
	[3] =
	{
		type = "ListBoxItem", name = "frmOptionToClone", x = 0, y = 0, width = 326, height = 24, visible = 0,
		backgroundColor = { 0, 0, 0, 0 }, overColor = { 0, 0, 0, 0 }, pressedColor = { 0, 0, 0, 0 },
		-- An option's name beside its values; a long name shrinks to fit at a small window.
		[1] = { type = "TextLabel", name = "txtLblOptionName", x = 0, y = 0, width = 160, height = 24,
		        Text = { textStyle = "SmallText", minShrink = 0.7 } },
		[2] =
		{
			type = "DropDownListBox", name = "ddLstOptionChoices", x = 162, y = 1, width = 164, height = 22,
			backgroundColor = { 24, 36, 64, 255 }, borderColor = "frameGold", borderWidth = 1, minItemsToShow = 1,
			Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center", offset = { 4, 0 } },
			Button = { x = 144, y = 0, width = 20, height = 22, backgroundColor = { 60, 84, 132, 255 } },
			ListBox = { backgroundColor = { 14, 22, 42, 255 } },
		},
	},
	[4] =
	{
		type = "Frame", name = "frmGameTypeToClone", x = 0, y = 0, width = 340, height = 26, visible = 0,
		[1] = { type = "TextLabel", name = "txtLblOptionName", x = 0, y = 1, width = 160, height = 24, text = "Game type",
		        Text = { textStyle = "SmallText" } },
		[2] =
		{
			type = "DropDownListBox", name = "ddLstOptionChoices", x = 162, y = 1, width = 148, height = 24,
			backgroundColor = { 24, 36, 64, 255 }, borderColor = "frameGold", borderWidth = 1, minItemsToShow = 1,
			Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center", offset = { 4, 0 } },
			Button = { x = 128, y = 0, width = 20, height = 24, backgroundColor = { 60, 84, 132, 255 } },
			ListBox = { backgroundColor = { 14, 22, 42, 255 } },
		},
		[3] = { type = "TextButton", name = "btnGameInfo", style = "PlainButton", x = 316, y = 1, width = 24, height = 24, text = "?" },
	},
}
