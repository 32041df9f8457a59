-- One listed game's settings: a row per setting (the labels below, in the order of the LM_ values
-- the screen sets before this file is read), then a row per option of the current rules. Back
-- closes it.
GameInfoScreen =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 0, 800, 600 },
	LocalizedMessages =
	{
		"Game name",
		"Map",
		"Game mode",
		"Maximum players",
	},
	[1] =
	{
		type = "Frame", name = "m_frmInfo", style = "panel", position = { 200, 130 }, size = { 400, 340 },
		[1] = { type = "TextLabel", name = "lblTitle", position = { 8, 6 }, size = { 384, 24 }, text = "Game information",
		        Text = { textStyle = "title" } },
		[2] = { type = "ListBox", name = "listBoxInfo", style = "panel", position = { 20, 40 }, size = { 360, 250 } },
		[3] = { type = "TextButton", name = "m_btnBack", position = { 268, 302 }, size = { 112, 24 }, text = "Back" },
	},
	[2] =
	{
		type = "ListBoxItem", name = "listBoxTemplate", size = { 340, 22 }, visible = 0, selectable = 0,
		[1] = { type = "TextLabel", name = "optionName", position = { 4, 2 }, size = { 160, 18 } },
		[2] = { type = "TextLabel", name = "optionValue", position = { 170, 2 }, size = { 166, 18 } },
	},
}
