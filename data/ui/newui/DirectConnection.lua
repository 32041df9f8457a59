-- Hosting or joining a game by address, without a lobby. Host opens the create-game dialog; Join
-- opens "IPConnect", where the host's address is typed into "m_txtInput" and accepted with Enter
-- or "m_btnConnect"; the create-game dialog then asks for the game's password. Back returns to the
-- connection type screen. Children lie inside the frames' margins.
DirectConnection =
{
	stylesheet = "DemoStyles",
	-- The name shown for a game joined by address.
	LocalizedMessages =
	{
		"Game at this address",
	},
	[1] =
	{
		type = "Frame",
		name = "m_frmDirectConnection",
		style = "FramedPanel",
		x = 260, y = 160, width = 280, height = 200,
		[1] = { type = "TextLabel", name = "txtLblTITLE", x = 0, y = 4, width = 264, height = 28, text = "Direct connection",
		        Text = { textStyle = "TitleText" } },
		[2] = { type = "TextButton", name = "m_btnHost", style = "PlainButton", x = 32, y = 48, width = 200, height = 32,
		        text = "Host" },
		[3] = { type = "TextButton", name = "m_btnJoin", style = "PlainButton", x = 32, y = 92, width = 200, height = 32,
		        text = "Join", onMouseClicked = "UI_ShowScreen('IPConnect', 0)" },
		[4] = { type = "TextButton", name = "m_btnBack", style = "PlainButton", x = 82, y = 148, width = 100, height = 32,
		        text = "Back", onMouseClicked = "UI_ShowScreen('ConnectionType', 1)" },
	},
}

IPConnect =
{
	stylesheet = "DemoStyles",
	[1] =
	{
		type = "Frame",
		name = "m_frmIPConnect",
		style = "FramedPanel",
		x = 240, y = 200, width = 320, height = 150,
		[1] = { type = "TextLabel", name = "txtLblTITLE", x = 0, y = 4, width = 304, height = 28, text = "Host address",
		        Text = { textStyle = "TitleText" } },
		[2] =
		{
			type = "TextInput", name = "m_txtInput", x = 12, y = 44, width = 280, height = 26,
			backgroundColor = { 8, 12, 24, 255 }, borderColor = "frameGold", borderWidth = 1,
			Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center", offset = { 4, 0 } },
			text = "", cursorColor = "frameGold", cursorWidth = 2, maxTextLength = 64,
		},
		[3] = { type = "TextButton", name = "m_btnConnect", style = "PlainButton", x = 32, y = 96, width = 110, height = 32,
		        text = "Connect" },
		[4] = { type = "TextButton", name = "m_btnCancel", style = "PlainButton", x = 162, y = 96, width = 110, height = 32,
		        text = "Cancel", onMouseClicked = "UI_HideScreen('IPConnect')" },
	},
}
