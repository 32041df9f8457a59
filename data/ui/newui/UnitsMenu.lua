-- The unit counter below the resource display: a row per unit-cap family, the count against the
-- cap ("maxColor" once it is reached). The count label's text is the row format: colour, count, cap;
-- the colour value goes into a colour tag, which the label draws as the colour of what it holds.
-- The texts may shrink to 0.6 of their size to fit their boxes in small windows, where the font
-- keeps a size of its own. Only the frame takes the mouse.
UnitsMenu =
{
	eventOpaque = 0,
	maxColor = { 230, 80, 60, 255 },
	availColor = { 200, 220, 240, 255 },
	[1] =
	{
		type = "Frame", name = "frmUnits", x = 680, y = 30, width = 116, height = 120, backgroundColor = { 20, 32, 60, 200 },
		[1] = { type = "Frame", name = "frmItems", x = 2, y = 2, width = 112, height = 116, autoarrange = 1 },
		[2] =
		{
			type = "Frame", name = "frmItemToClone", visible = 0, width = 112, height = 16,
			[1] = { type = "Frame", name = "frmName", width = 72, height = 16, autoarrange = 1, autoarrangeWidth = 72 },
			[2] =
			{
				type = "TextLabel", name = "lblUnitCap", x = 74, width = 38, height = 16, eventOpaque = 0, text = "<c=%06x>%d/%d</c>",
				Text = { textStyle = "SmallText", hAlign = "Right", minShrink = 0.6 },
			},
		},
		[3] = { type = "Frame", name = "frmTabSpacer", visible = 0, width = 6, height = 16 },
		[4] = { type = "TextLabel", name = "lblNameToClone", visible = 0, width = 66, height = 16, eventOpaque = 0, Text = { textStyle = "SmallText", minShrink = 0.6 } },
	},
}
