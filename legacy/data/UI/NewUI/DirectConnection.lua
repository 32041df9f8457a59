-- Hosting or joining a game by address, without a lobby. Host opens the create-game dialog; Join
-- opens "IPConnect", where the host's address is typed into "m_txtInput" and accepted with Enter
-- or "m_btnConnect"; the create-game dialog then asks for the game's password. Back returns to the
-- connection type screen.
DirectConnection =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 0, 800, 600 },
	-- The name shown for a game joined by address.
	LocalizedMessages =
	{
		"Game at this address",
	},
	[1] =
	{
		type = "Frame", name = "m_frmDirectConnection", style = "panel", position = { 260, 150 }, size = { 280, 240 },
		[1] = { type = "TextLabel", name = "txtLblTITLE", position = { 8, 6 }, size = { 264, 28 }, text = "Direct connection",
		        Text = { textStyle = "title" } },
		[2] = { type = "TextButton", name = "m_btnHost", style = "button", position = { 40, 60 }, size = { 200, 32 },
		        text = "Host" },
		[3] = { type = "TextButton", name = "m_btnJoin", style = "button", position = { 40, 104 }, size = { 200, 32 },
		        text = "Join", onMouseClicked = "UI_ShowScreen('IPConnect', 0)" },
		[4] = { type = "TextButton", name = "m_btnBack", style = "button", position = { 76, 190 }, size = { 128, 28 },
		        text = "Back", onMouseClicked = "UI_ShowScreen('ConnectionType', 1)" },
	},
}

IPConnect =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 0, 800, 600 },
	[1] =
	{
		type = "Frame", name = "m_frmIPConnect", style = "panel", position = { 240, 200 }, size = { 320, 150 },
		[1] = { type = "TextLabel", name = "txtLblTITLE", position = { 8, 6 }, size = { 304, 28 }, text = "Host address",
		        Text = { textStyle = "title" } },
		[2] = { type = "TextInput", name = "m_txtInput", backgroundColor = { 8, 12, 24, 255 }, position = { 20, 48 },
		        size = { 280, 22 }, text = "", maxTextLength = 64 },
		[3] = { type = "TextButton", name = "m_btnConnect", style = "button", position = { 40, 100 }, size = { 110, 28 },
		        text = "Connect" },
		[4] = { type = "TextButton", name = "m_btnCancel", style = "button", position = { 170, 100 }, size = { 110, 28 },
		        text = "Cancel", onMouseClicked = "UI_HideScreen('IPConnect')" },
	},
}
