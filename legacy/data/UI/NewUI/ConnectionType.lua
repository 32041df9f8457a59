-- The connection type screen, the first step of a multiplayer game: the ways to meet the other
-- players. The code gives "m_itemLAN" the connection 0 and "m_itemSteam" 2; the direct
-- connection's item carries its 1 here. All three accept the choice. Back returns to the main menu.
ConnectionType =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 0, 800, 600 },
	-- The format of the message that the chosen name is in use.
	nameInUseFormatID = 0,
	-- The messages in the order of their numbers: 1 entering the lobby, 2 no chat connection,
	-- 3 no player name, 6 the lobby disconnected; 4, 5 and 7 are not shown.
	ErrorMessages =
	{
		"Entering the lobby...",
		"Unable to connect to the lobby chat.",
		"Choose a player name first: a chat name in the player setup, or sign on to Steam.",
		"",
		"",
		"Disconnected from the lobby:",
		"",
	},
	[1] =
	{
		type = "Frame", name = "m_frmConnectionType", style = "panel", position = { 260, 150 }, size = { 280, 240 },
		[1] = { type = "TextLabel", name = "txtLblTITLE", position = { 8, 6 }, size = { 264, 28 }, text = "Multiplayer",
		        Text = { textStyle = "title" } },
		[2] = { type = "TextListBoxItem", name = "m_itemLAN", style = "button", position = { 40, 60 }, size = { 200, 32 },
		        text = "Local network" },
		[3] = { type = "TextListBoxItem", name = "m_itemSteam", style = "button", position = { 40, 104 }, size = { 200, 32 },
		        text = "Steam" },
		[4] = { type = "TextListBoxItem", name = "m_itemDirect", style = "button", position = { 40, 148 }, size = { 200, 32 },
		        text = "Direct connection", customData = 1 },
		[5] = { type = "TextButton", name = "m_btnBack", style = "button", position = { 76, 190 }, size = { 128, 28 },
		        text = "Back", onMouseClicked = "UI_ShowScreen('NewMainMenu', 1)" },
	},
}
