-- The connection type screen, the first step of a multiplayer game: a list of the ways to meet the
-- other players. The code gives "m_itemLAN" the connection 0 and "m_itemSteam" 2; the direct
-- connection's item carries its 1 here. Steam is offered only while Steam runs signed on and the
-- game runs from its standard archives alone. Back returns to the main menu. Children lie inside
-- the frame's margins (264 x 244).
ConnectionType =
{
	stylesheet = "DemoStyles",
	-- The messages in the order of their numbers (LM_UnableToConnect 2, LM_InvalidNickname 3,
	-- LM_Connecting 4, LM_Disconnected 6); 1 and 5 are not used.
	ErrorMessages =
	{
		"",
		"Unable to connect to the lobby.",
		"Choose a chat name in the player setup first.",
		"Connecting...",
		"",
		"Disconnected from the lobby:",
	},
	[1] =
	{
		type = "Frame",
		name = "m_frmConnectionType",
		style = "FramedPanel",
		x = 260, y = 140, width = 280, height = 260,
		[1] = { type = "TextLabel", name = "txtLblTITLE", x = 0, y = 4, width = 264, height = 28, text = "Multiplayer",
		        Text = { textStyle = "TitleText" } },
		[2] =
		{
			type = "ListBox", name = "m_lstConnectionTypes", x = 12, y = 44, width = 240, height = 140,
			backgroundColor = { 14, 22, 42, 255 },
			[1] = { type = "TextListBoxItem", name = "m_itemLAN", style = "ListRow", height = 40, text = "Local network" },
			[2] = { type = "TextListBoxItem", name = "m_itemSteam", style = "ListRow", height = 40, text = "Steam" },
			[3] = { type = "TextListBoxItem", name = "m_itemDirect", style = "ListRow", height = 40, text = "Direct connection",
			        customData = 1 },
		},
		[3] = { type = "TextButton", name = "m_btnBack", style = "PlainButton", x = 82, y = 208, width = 100, height = 32,
		        text = "Back", onMouseClicked = "UI_ShowScreen('NewMainMenu', 1)" },
	},
}
