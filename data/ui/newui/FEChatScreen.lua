-- The front end's chat window along the bottom of an 800 x 600 layout, below y 440 where the
-- lobby's screens and the game setup end, so that it covers none of them; shown while a chat
-- channel is open: one tab per channel in "m_chatTabControl", each a copy of
-- "m_channelTabPageTemplate" with its lines ("lstBoxChat", rows copied from "lstBoxChatTemplate"),
-- its players ("lstBoxLobbyPlayers", rows copied from "lstBoxLobbyPlayersTemplate", a right click
-- opens "playerContextMenu") and their count; below them the chat line "txtInputChat", which the
-- screen edits itself ("/" opens "helpContextMenu" with the commands), and "txtBtnSEND".
-- The formats are localised texts: the first %s a player's name, the second the line.
ChatMenuEntry =
{
	width = 150, height = 22,
	backgroundColor = { 60, 84, 132, 255 },
	[1] = { type = "Frame", name = "contextMenuItemIcon", x = 4, y = 3, width = 16, height = 16 },
	[2] = { type = "TextLabel", name = "contextMenuItemText", x = 24, width = 120, height = 22, eventOpaque = 0,
	        Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center" } },
	[3] = { type = "Frame", name = "contextMenuSubMenuIcon", x = 138, y = 7, width = 8, height = 8, visible = 0 },
}

FEChatScreen =
{
	stylesheet = "DemoStyles",
	eventOpaque = 0,
	sayFormatID = 5501,
	whisperFormatID = 5502,
	whisperEchoFormatID = 5503,
	replyFormatID = 5504,
	replyEchoFormatID = 5505,
	playerJoinedFormatID = 5506,
	playerLeftFormatID = 5507,
	inviteFormatID = 5508,
	inviteEchoFormatID = 5509,
	playerNameFormatID = 5510,
	playerAFKFormatID = 5511,
	playerInLobbyFormatID = 5512,
	playerInGameFormatID = 5513,
	playerJoinedGameFormatID = 5520,
	playerLeftGameFormatID = 5521,
	playerMutedFormatID = 5522,
	playerUnmutedFormatID = 5523,
	playerIsAFKFormatID = 5524,
	invalidCommandFormatID = 5525,
	youAreNowAFKFormatID = 5526,
	youAreNoLongerAFKFormatID = 5527,
	errorMuteInvalidID = 5528,
	[1] =
	{
		type = "Frame",
		name = "m_frmChatWindow",
		style = "FramedPanel",
		x = 40, y = 444, width = 720, height = 152,
		-- Inside the frame's margins: 704 x 136.
		[1] =
		{
			type = "TabControl",
			name = "m_chatTabControl",
			x = 0, y = 0, width = 704, height = 106,
			UseTemplate =
			{
				backgroundColor = "panelBlue",
				borderColor = "frameGold",
				borderWidth = 1,
				[1] = { type = "Frame", name = "TabButtonsFrame", x = 2, y = 2, width = 700, height = 26, arrangetype = "horizontal" },
				[2] = { type = "Frame", name = "TabContentsFrame", x = 2, y = 30, width = 700, height = 74 },
			},
			TabButtonStyle = "TabStyle",
		},
		[2] =
		{
			type = "TextInput", name = "txtInputChat", x = 0, y = 112, width = 596, height = 24,
			backgroundColor = { 8, 12, 24, 255 }, borderColor = "frameGold", borderWidth = 1,
			Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center", offset = { 4, 0 } },
			cursorColor = "frameGold", cursorWidth = 2, maxTextLength = 255,
		},
		[3] = { type = "TextButton", name = "txtBtnSEND", style = "PlainButton", x = 604, y = 110, width = 100, height = 26, text = "Send" },
	},
	-- One channel's page, copied for each channel.
	[2] =
	{
		type = "TabPage", name = "m_channelTabPageTemplate", text = "", width = 700, height = 74, visible = 0,
		[1] =
		{
			type = "Frame", name = "frmRootChatBox", x = 0, y = 0, width = 700, height = 74,
			[1] = { type = "ListBox", name = "lstBoxChat", x = 2, y = 2, width = 508, height = 70, maxItems = 200,
			        backgroundColor = { 14, 22, 42, 255 } },
			[2] = { type = "TextLabel", name = "lblPlayerCount", x = 516, y = 2, width = 180, height = 16, text = "",
			        Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center" } },
			[3] = { type = "ListBox", name = "lstBoxLobbyPlayers", x = 516, y = 20, width = 180, height = 52,
			        backgroundColor = { 14, 22, 42, 255 } },
		},
	},
	-- A line of a channel.
	[3] =
	{
		type = "ListBoxItem", name = "lstBoxChatTemplate", width = 494, height = 18, visible = 0,
		backgroundColor = { 0, 0, 0, 0 },
		[1] = { type = "TextLabel", name = "m_lblText", x = 4, width = 488, height = 18, eventOpaque = 0,
		        Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center" } },
	},
	-- A player of a channel: the status icon shows one of eight bands of its texture.
	[4] =
	{
		type = "ListBoxItem", name = "lstBoxLobbyPlayersTemplate", width = 166, height = 20, visible = 0,
		backgroundColor = { 0, 0, 0, 0 }, contextMenu = "playerContextMenu",
		[1] = { type = "Frame", name = "StatusIcon", x = 2, y = 2, width = 16, height = 16, eventOpaque = 0,
		        backgroundGraphic = { texture = "ui/newui/art/button.tga", uvRect = { 0, 0, 1, 0.125 } } },
		[2] = { type = "TextLabel", name = "lblName", x = 22, width = 124, height = 20, eventOpaque = 0,
		        Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center" } },
		[3] = { type = "Button", name = "btnListAll", x = 150, y = 4, width = 12, height = 12, visible = 0 },
		[4] = { type = "Button", name = "btnListWhisper", x = 150, y = 4, width = 12, height = 12, visible = 0 },
		[5] = { type = "Button", name = "btnListIgnore", x = 150, y = 4, width = 12, height = 12, visible = 0 },
	},
	-- What a player's row offers; the mute or unmute entry joins while the menu is open.
	[5] =
	{
		type = "ContextMenu",
		name = "playerContextMenu",
		eventOpaque = 0,
		width = 800, height = 600,
		contextItemFrame = { type = "Frame", width = 150, height = 66, arrangetype = "vertical",
		                     backgroundColor = "panelBlue", borderColor = "frameGold", borderWidth = 1 },
		[1] = { type = "ContextMenuItem", name = "contextWhisper", UseTemplate = ChatMenuEntry, text = "Whisper" },
		[2] = { type = "ContextMenuItem", name = "contextInvite", UseTemplate = ChatMenuEntry, text = "Invite" },
		[3] = { type = "ContextMenuItem", name = "contextMute", UseTemplate = ChatMenuEntry, text = "Mute" },
		[4] = { type = "ContextMenuItem", name = "contextUnMute", UseTemplate = ChatMenuEntry, text = "Unmute" },
	},
	-- The commands, offered when a line begins with "/"; a click types the command.
	[6] =
	{
		type = "ContextMenu",
		name = "helpContextMenu",
		eventOpaque = 0,
		width = 800, height = 600,
		contextItemFrame = { type = "Frame", width = 150, height = 132, arrangetype = "vertical",
		                     backgroundColor = "panelBlue", borderColor = "frameGold", borderWidth = 1 },
		[1] = { type = "ContextMenuItem", name = "contextHelpWhisper", UseTemplate = ChatMenuEntry, text = "/whisper" },
		[2] = { type = "ContextMenuItem", name = "contextHelpReply", UseTemplate = ChatMenuEntry, text = "/reply" },
		[3] = { type = "ContextMenuItem", name = "contextHelpInvite", UseTemplate = ChatMenuEntry, text = "/invite" },
		[4] = { type = "ContextMenuItem", name = "contextHelpMute", UseTemplate = ChatMenuEntry, text = "/mute" },
		[5] = { type = "ContextMenuItem", name = "contextHelpUnmute", UseTemplate = ChatMenuEntry, text = "/unmute" },
		[6] = { type = "ContextMenuItem", name = "contextHelpAFK", UseTemplate = ChatMenuEntry, text = "/afk" },
	},
}
