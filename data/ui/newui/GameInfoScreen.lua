-- The information on one announced game, opened from the lobby's game list: a row per setting
-- (name, map, game mode, maximum players, then every option of the rules) cloned from
-- "listBoxTemplate" into "listBoxInfo", the setting's name in "optionName" and its value in
-- "optionValue". Back and Join close it. Children lie inside the frame's margins (384 x 344).
GameInfoScreen =
{
	stylesheet = "DemoStyles",
	-- The row names of the four fixed settings, by their numbers.
	LocalizedMessages =
	{
		[LM_GameName] = "Game name",
		[LM_Map] = "Map",
		[LM_GameMode] = "Game mode",
		[LM_MaxPlayers] = "Maximum players",
	},
	[1] =
	{
		type = "Frame",
		name = "m_frmDialogRoot",
		style = "FramedPanel",
		x = 200, y = 120, width = 400, height = 360,
		[1] = { type = "TextLabel", name = "TitleText", x = 0, y = 4, width = 384, height = 28, text = "Game information",
		        Text = { textStyle = "TitleText" } },
		[2] =
		{
			type = "ListBox", name = "listBoxInfo", x = 0, y = 40, width = 384, height = 268,
			backgroundColor = { 14, 22, 42, 255 },
		},
		[3] = { type = "TextButton", name = "m_btnBack", style = "PlainButton", x = 76, y = 312, width = 100, height = 28, text = "Back" },
		[4] = { type = "TextButton", name = "m_btnJoin", style = "PlainButton", x = 208, y = 312, width = 100, height = 28, text = "Join" },
	},
	-- The row template, never shown itself.
	[2] =
	{
		type = "ListBoxItem", name = "listBoxTemplate", style = "ListRow", width = 370, height = 22, visible = 0,
		[1] = { type = "TextLabel", name = "optionName", x = 4, y = 0, width = 176, height = 22, text = "",
		        Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center" } },
		[2] = { type = "TextLabel", name = "optionValue", x = 184, y = 0, width = 182, height = 22, text = "",
		        Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center" } },
	},
}
