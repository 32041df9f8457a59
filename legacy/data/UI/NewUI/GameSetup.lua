-- The game setup screen: the rules (the game-type frame, a copy of "frmGameTypeToClone", first in
-- "frmOptFrame"), one copy of "frmOptionToClone" per shown option under it, the level list with its
-- thumbnail, and six player slots, copies of "frmplr1frm" in "frmPlayerSlots". Every list item is a
-- copy of "listBoxItemToClone". The texts below are the screen's: a level's entry is "levelString"
-- filled with its players and name, a computer player's name "fStringCPU" with its slot's index.
-- Everything a player clicks lies in the layout's upper 468 rows: the legacy screens take no
-- clicks below the 600th pixel of a larger window.
GameSetup =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 0, 800, 600 },
	titleSkirmish = "Skirmish",
	titleMultiplayer = "Multiplayer game",
	subtitleSkirmish = "Level: %s",
	fStringCPU = "CPU %d",
	levelString = "(%d) %s",
	showLobbyPlayersText = "Show players",
	hideLobbyPlayersText = "Hide players",
	labelLobbyChat = "Lobby chat",
	posSkirmish = { 10, 60 },
	posMultiplayer = { 10, 60 },
	defaultThumbnail = "data:UI\\NewUI\\art\\tile.tga",
	subtitleMultiplayerJoinID = 0,
	subtitleMultiplayerHostID = 0,
	sayFormatID = 2840, whisperFormatID = 2841, whisperEchoFormatID = 2842, playerJoinedFormatID = 2847, playerLeftFormatID = 2848,
	-- Shown, with the reason, when the connection to the lobby is lost.
	ErrorMessages =
	{
		"The connection to the lobby was lost.",
	},
	[1] =
	{
		type = "Frame", name = "frmTop", style = "panel", position = { 10, 6 }, size = { 780, 50 },
		[1] = { type = "TextLabel", name = "txtLblTITLE", position = { 6, 2 }, size = { 400, 22 }, text = "",
		        Text = { textStyle = "title" } },
		[2] = { type = "TextLabel", name = "txtLblSUBTITLE", position = { 6, 24 }, size = { 400, 18 }, text = "" },
		[3] = { type = "TextLabel", name = "txtLblIPADDRESS", position = { 420, 24 }, size = { 200, 18 }, text = "", visible = 0 },
		[4] = { type = "TextLabel", name = "txtLblPING", position = { 640, 4 }, size = { 60, 18 }, text = "Ping", visible = 0 },
		[5] = { type = "TextLabel", name = "txtLblOK", position = { 710, 4 }, size = { 60, 18 }, text = "Ready", visible = 0 },
	},
	[2] =
	{
		type = "Frame", name = "frmSkirmish", style = "plain", position = { 10, 60 }, size = { 780, 354 },
		[1] = { type = "Frame", name = "frmPlayerSlots", style = "panel", position = { 0, 0 }, size = { 520, 244 },
		        autoarrange = 1, autoarrangeWidth = 508, autoarrangeSpace = 2 },
		[2] = { type = "Frame", name = "frmOptFrame", style = "panel", position = { 0, 250 }, size = { 520, 104 },
		        autoarrange = 1, autoarrangeWidth = 508, autoarrangeSpace = 2 },
		[3] = { type = "TextLabel", name = "txtLblMap", position = { 530, 0 }, size = { 240, 18 }, text = "Level" },
		[4] =
		{
			type = "DropDownListBox", name = "ddLstChooseMap", position = { 530, 20 }, size = { 240, 22 },
			minItemsToShow = 1, maxItemsToShow = 6,
			Button = { backgroundColor = { 90, 110, 140, 255 }, size = { 20, 20 } },
			ListBox = { style = "panel", size = { 240, 22 } },
		},
		[5] = { type = "Frame", name = "frmMapThumbnail", style = "panel", position = { 570, 50 }, size = { 160, 160 },
		        BackgroundGraphic = { texture = "data:UI\\NewUI\\art\\tile.tga", size = { 148, 148 } } },
		[6] = { type = "TextButton", name = "txtBtnOPTIONPRESETS", position = { 530, 250 }, size = { 120, 24 }, text = "Defaults" },
		[7] = { type = "TextButton", name = "txtBtnMOREOPTIONS", position = { 660, 250 }, size = { 110, 24 }, text = "More", visible = 0 },
		[8] = { type = "TextButton", name = "txtBtnLOADGAME", position = { 530, 282 }, size = { 120, 24 }, text = "Load game" },
	},
	-- The chat of a network game: the game's lines, or the lobby's with its players list (the
	-- collapse button hides the list and the chat list takes its place below the button).
	[3] =
	{
		type = "Frame", name = "frmRootChatBox", style = "panel", position = { 10, 456 }, size = { 780, 136 }, visible = 0,
		[1] = { type = "ListBox", name = "lstBoxLobbyPlayers", style = "panel", position = { 4, 4 }, size = { 160, 100 } },
		[2] = { type = "TextButton", name = "txtBtnCollapsePlayers", position = { 4, 108 }, size = { 160, 22 }, text = "",
		        BackgroundGraphic = { texture = "data:UI\\NewUI\\art\\tile.tga", size = { 160, 22 } },
		        BackgroundGraphic2 = { texture = "data:UI\\NewUI\\art\\tile.tga", size = { 160, 22 } } },
		[3] = { type = "ListBox", name = "lstBoxChat", style = "panel", position = { 170, 4 }, size = { 520, 100 } },
		[4] = { type = "DestinationTextInput", name = "txtInputChat", position = { 170, 108 }, size = { 420, 22 } },
		[5] = { type = "TextButton", name = "txtBtnSEND", position = { 596, 108 }, size = { 94, 22 }, text = "Send" },
		[6] = { type = "TextButton", name = "txtBtnLOBBYCHAT", position = { 696, 4 }, size = { 80, 22 }, text = "Lobby", visible = 0 },
		[7] = { type = "TextLabel", name = "txtLblLOBBYCHAT", position = { 696, 30 }, size = { 80, 18 }, text = "" },
		[8] = { type = "TextButton", name = "btnWhisper", position = { 696, 52 }, size = { 80, 18 }, text = "Whisper", visible = 0 },
		[9] = { type = "TextButton", name = "btnWhisperToList", position = { 696, 72 }, size = { 80, 18 }, text = "To list", visible = 0 },
		[10] = { type = "TextButton", name = "btnToAll", position = { 696, 92 }, size = { 80, 18 }, text = "To all", visible = 0 },
		[11] = { type = "TextButton", name = "btnSuppress", position = { 696, 112 }, size = { 80, 18 }, text = "Quiet", visible = 0 },
	},
	[4] =
	{
		type = "Frame", name = "frmButtons", style = "plain", position = { 10, 418 }, size = { 780, 34 },
		[1] = { type = "TextButton", name = "txtBtnBACK", position = { 10, 4 }, size = { 120, 26 }, text = "Back" },
		[2] = { type = "TextButton", name = "txtBtnSTARTGAME", position = { 650, 4 }, size = { 120, 26 }, text = "Start" },
	},

	-- Templates, never shown themselves.
	[9] = { type = "ListBoxItem", name = "lstBoxChatTemplate", size = { 520, 18 }, visible = 0,
	        [1] = { type = "TextLabel", name = "m_lblText", position = { 0, 0 }, size = { 520, 18 } } },
	[10] =
	{
		type = "ListBoxItem", name = "lstBoxLobbyPlayersTemplate", size = { 160, 18 }, visible = 0,
		[1] = { type = "TextLabel", name = "lblName", position = { 0, 0 }, size = { 100, 18 } },
		[2] = { type = "TextButton", name = "btnListAll", position = { 102, 0 }, size = { 18, 18 }, text = "A" },
		[3] = { type = "TextButton", name = "btnListWhisper", position = { 122, 0 }, size = { 18, 18 }, text = "W" },
		[4] = { type = "TextButton", name = "btnListIgnore", position = { 142, 0 }, size = { 18, 18 }, text = "I" },
	},
	[5] = { type = "TextListBoxItem", name = "listBoxItemToClone", size = { 150, 20 }, visible = 0, buttonStyle = "button" },
	[6] =
	{
		type = "Frame", name = "frmGameTypeToClone", style = "plain", size = { 508, 24 }, visible = 0,
		[1] = { type = "TextLabel", name = "txtLblGameType", position = { 4, 3 }, size = { 150, 18 }, text = "Game type" },
		[2] =
		{
			type = "DropDownListBox", name = "ddLstOptionChoices", position = { 160, 1 }, size = { 220, 22 },
			minItemsToShow = 1, maxItemsToShow = 6,
			Button = { backgroundColor = { 90, 110, 140, 255 }, size = { 20, 20 } },
			ListBox = { style = "panel", size = { 220, 22 } },
		},
		[3] = { type = "TextButton", name = "btnGameInfo", position = { 390, 1 }, size = { 24, 22 }, text = "?" },
	},
	[7] =
	{
		type = "Frame", name = "frmOptionToClone", style = "plain", size = { 508, 24 }, visible = 0,
		[1] = { type = "TextLabel", name = "txtLblOptionName", position = { 4, 3 }, size = { 150, 18 }, text = "" },
		[2] =
		{
			type = "DropDownListBox", name = "ddLstOptionChoices", position = { 160, 1 }, size = { 220, 22 },
			minItemsToShow = 1, maxItemsToShow = 6,
			Button = { backgroundColor = { 90, 110, 140, 255 }, size = { 20, 20 } },
			ListBox = { style = "panel", size = { 220, 22 } },
		},
	},
	[8] =
	{
		type = "Frame", name = "frmplr1frm", style = "plain", size = { 508, 38 }, visible = 0,
		[1] =
		{
			type = "DropDownListBox", name = "ddLstSlotControl", position = { 4, 8 }, size = { 150, 22 },
			minItemsToShow = 1, maxItemsToShow = 4,
			Button = { backgroundColor = { 90, 110, 140, 255 }, size = { 20, 20 } },
			ListBox = { style = "panel", size = { 190, 22 } },
		},
		[2] =
		{
			type = "Frame", name = "frmPlayerInfoLocal", style = "plain", position = { 4, 4 }, size = { 150, 30 },
			backgroundColor = { 60, 80, 120, 255 },
			[1] = { type = "TextLabel", name = "txtLblSelectedPlayerName", position = { 34, 6 }, size = { 112, 18 }, text = "" },
			[2] = { type = "Frame", name = "frmEmblem", position = { 2, 2 }, size = { 26, 26 }, backgroundColor = { 255, 255, 255, 255 } },
			[3] = { type = "Frame", name = "frmBadge", position = { 4, 4 }, size = { 22, 22 },
			        BackgroundGraphic = { texture = "data:UI\\NewUI\\art\\tile.tga", size = { 22, 22 } } },
			[4] = { type = "Frame", name = "frmStripe", position = { 2, 26 }, size = { 26, 2 },
			        BackgroundGraphic = { texture = "data:UI\\NewUI\\art\\tile.tga", size = { 26, 2 } } },
			[5] = { type = "Button", name = "btnEmblem", position = { 2, 2 }, size = { 26, 26 }, visible = 0 },
		},
		[3] =
		{
			type = "Frame", name = "frmPlayerInfoOther", style = "plain", position = { 160, 4 }, size = { 30, 30 },
			[1] = { type = "Frame", name = "frmEmblem", position = { 2, 2 }, size = { 26, 26 }, backgroundColor = { 255, 255, 255, 255 } },
			[2] = { type = "Frame", name = "frmBadge", position = { 4, 4 }, size = { 22, 22 },
			        BackgroundGraphic = { texture = "data:UI\\NewUI\\art\\tile.tga", size = { 22, 22 } } },
			[3] = { type = "Frame", name = "frmStripe", position = { 2, 26 }, size = { 26, 2 },
			        BackgroundGraphic = { texture = "data:UI\\NewUI\\art\\tile.tga", size = { 26, 2 } } },
			[4] = { type = "Button", name = "btnEmblem", position = { 2, 2 }, size = { 26, 26 }, visible = 0 },
		},
		[4] =
		{
			type = "DropDownListBox", name = "ddLstChooseRace", position = { 196, 8 }, size = { 110, 22 },
			minItemsToShow = 1, maxItemsToShow = 4,
			Button = { backgroundColor = { 90, 110, 140, 255 }, size = { 20, 20 } },
			ListBox = { style = "panel", size = { 190, 22 } },
		},
		[5] =
		{
			type = "DropDownListBox", name = "ddLstChooseTeam", position = { 312, 8 }, size = { 50, 22 },
			minItemsToShow = 1, maxItemsToShow = 6,
			Button = { backgroundColor = { 90, 110, 140, 255 }, size = { 20, 20 } },
			ListBox = { style = "panel", size = { 150, 22 } },
		},
		[6] =
		{
			type = "DropDownListBox", name = "ddLstChoosePos", position = { 368, 8 }, size = { 50, 22 },
			minItemsToShow = 1, maxItemsToShow = 6,
			Button = { backgroundColor = { 90, 110, 140, 255 }, size = { 20, 20 } },
			ListBox = { style = "panel", size = { 150, 22 } },
		},
		[7] =
		{
			type = "DropDownListBox", name = "ddLstDifficulty", position = { 424, 8 }, size = { 80, 22 },
			minItemsToShow = 1, maxItemsToShow = 6,
			Button = { backgroundColor = { 90, 110, 140, 255 }, size = { 20, 20 } },
			ListBox = { style = "panel", size = { 170, 22 } },
		},
		[8] = { type = "TextLabel", name = "txtLblpingpl1", position = { 424, 10 }, size = { 50, 18 }, text = "", visible = 0 },
		[9] = { type = "Button", name = "btnPCheck", position = { 480, 10 }, size = { 18, 18 }, visible = 0,
		        backgroundColor = { 90, 110, 140, 255 } },
	},
}
