-- The lobby's game filter: the texts a game's name, map and rules must hold, the least number of
-- player slots, and whether games with a password are hidden. Clear empties the entries; Accept
-- applies them to the lobby's list. Children lie inside the frame's margins (344 x 284).
GameFilterScreen =
{
	stylesheet = "DemoStyles",
	[1] =
	{
		type = "Frame",
		name = "m_frmDialogRoot",
		style = "FramedPanel",
		x = 220, y = 140, width = 360, height = 300,
		[1] = { type = "TextLabel", name = "TitleText", x = 0, y = 4, width = 344, height = 28, text = "Filter games",
		        Text = { textStyle = "TitleText" } },
		[2] = { type = "TextLabel", name = "lblName", x = 0, y = 44, width = 130, height = 26, text = "Name", Text = { textStyle = "SmallText", hAlign = "Left" } },
		[3] = { type = "TextInput", name = "txtInputNameFilter", x = 132, y = 44, width = 212, height = 26, backgroundColor = { 8, 12, 24, 255 },
		        borderColor = "frameGold", borderWidth = 1, Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center", offset = { 4, 0 } },
		        cursorColor = "frameGold", cursorWidth = 2, maxTextLength = 64 },
		[4] = { type = "TextLabel", name = "lblMap", x = 0, y = 78, width = 130, height = 26, text = "Map", Text = { textStyle = "SmallText", hAlign = "Left" } },
		[5] = { type = "TextInput", name = "txtInputMapFilter", x = 132, y = 78, width = 212, height = 26, backgroundColor = { 8, 12, 24, 255 },
		        borderColor = "frameGold", borderWidth = 1, Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center", offset = { 4, 0 } },
		        cursorColor = "frameGold", cursorWidth = 2, maxTextLength = 64 },
		[6] = { type = "TextLabel", name = "lblMode", x = 0, y = 112, width = 130, height = 26, text = "Rules", Text = { textStyle = "SmallText", hAlign = "Left" } },
		[7] = { type = "TextInput", name = "txtInputModeFilter", x = 132, y = 112, width = 212, height = 26, backgroundColor = { 8, 12, 24, 255 },
		        borderColor = "frameGold", borderWidth = 1, Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center", offset = { 4, 0 } },
		        cursorColor = "frameGold", cursorWidth = 2, maxTextLength = 64 },
		[8] = { type = "TextLabel", name = "lblMaxPlayers", x = 0, y = 146, width = 130, height = 26, text = "Players", Text = { textStyle = "SmallText", hAlign = "Left" } },
		[9] = { type = "TextInput", name = "txtInputMaxPlayersFilter", x = 132, y = 146, width = 60, height = 26, backgroundColor = { 8, 12, 24, 255 },
		        borderColor = "frameGold", borderWidth = 1, Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center", offset = { 4, 0 } },
		        cursorColor = "frameGold", cursorWidth = 2, maxTextLength = 4 },
		[10] = { type = "TextButton", name = "PasswordFilter", style = "PlainButton", x = 0, y = 184, width = 300, height = 28, text = "Hide games with a password", toggleButton = 1 },
		[11] = { type = "TextButton", name = "btnClear", style = "PlainButton", x = 52, y = 254, width = 110, height = 30, text = "Clear" },
		[12] = { type = "TextButton", name = "btnAccept", style = "PlainButton", x = 182, y = 254, width = 110, height = 30, text = "Accept" },
	},
}
