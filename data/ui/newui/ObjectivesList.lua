-- The mission objectives: the primary and the secondary objectives, each row showing the title in
-- the label and frame of its state (incomplete, complete or failed; the others stay hidden), and
-- the description lines of the selected one. Rows are copies of the hidden "listItem" and
-- "descriptionItem". Opening it closes diplomacy and the speech recall. Positions and sizes are
-- pixels of an 800 x 600 reference screen.
ObjectivesList =
{
	stylesheet = "DemoStyles",
	[1] =
	{
		type = "Frame", name = "frmObjectives", x = 160, y = 100, width = 480, height = 340,
		backgroundColor = { 10, 16, 30, 220 }, borderColor = "frameGold", borderWidth = 1,
		-- The headings in the body's size, in gold: a heading's width holds its text.
		[1] = { type = "TextLabel", name = "m_lblPrimary", x = 8, y = 4, width = 220, height = 24, text = "Primary objectives",
		        Text = { textStyle = "BodyText", color = "frameGold", hAlign = "Left", vAlign = "Center" } },
		[2] = { type = "ListBox", name = "primaryList", x = 8, y = 30, width = 220, height = 126,
		        backgroundColor = { 6, 10, 20, 200 } },
		[3] = { type = "TextLabel", name = "m_lblSecondary", x = 8, y = 160, width = 220, height = 24, text = "Secondary objectives",
		        Text = { textStyle = "BodyText", color = "frameGold", hAlign = "Left", vAlign = "Center" } },
		[4] = { type = "ListBox", name = "secondaryList", x = 8, y = 186, width = 220, height = 116,
		        backgroundColor = { 6, 10, 20, 200 } },
		[5] = { type = "ListBox", name = "descriptionList", x = 236, y = 26, width = 236, height = 276,
		        backgroundColor = { 6, 10, 20, 200 } },
		[6] = { type = "TextButton", name = "m_btnBack", style = "PlainButton", x = 380, y = 308, width = 92, height = 24,
		        text = "Close", onMouseClicked = "UI_HideScreen('ObjectivesList')" },
	},
	[2] =
	{
		type = "ListBoxItem", name = "listItem", visible = 0, width = 220, height = 22,
		backgroundColor = { 0, 0, 0, 0 },
		[1] = { type = "Frame", name = "iconincomplete", visible = 0, x = 2, y = 5, width = 12, height = 12, eventOpaque = 0,
		        backgroundColor = { 200, 200, 200, 255 } },
		[2] = { type = "Frame", name = "iconcomplete", visible = 0, x = 2, y = 5, width = 12, height = 12, eventOpaque = 0,
		        backgroundColor = { 60, 200, 80, 255 } },
		[3] = { type = "Frame", name = "iconfailed", visible = 0, x = 2, y = 5, width = 12, height = 12, eventOpaque = 0,
		        backgroundColor = { 220, 60, 60, 255 } },
		[4] = { type = "TextLabel", name = "textincomplete", visible = 0, x = 18, width = 200, height = 22, eventOpaque = 0,
		        Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center" } },
		[5] = { type = "TextLabel", name = "textcomplete", visible = 0, x = 18, width = 200, height = 22, eventOpaque = 0,
		        textColor = { 120, 220, 130, 255 }, Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center" } },
		[6] = { type = "TextLabel", name = "textfailed", visible = 0, x = 18, width = 200, height = 22, eventOpaque = 0,
		        textColor = { 230, 100, 100, 255 }, Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center" } },
	},
	[3] =
	{
		type = "ListBoxItem", name = "descriptionItem", visible = 0, width = 236, height = 32,
		backgroundColor = { 0, 0, 0, 0 },
		[1] = { type = "TextLabel", name = "text", visible = 0, x = 4, width = 228, height = 32, wrapping = 1, eventOpaque = 0,
		        Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Top" } },
		[2] = { type = "TextLabel", name = "textcomplete", visible = 0, x = 4, width = 228, height = 32, wrapping = 1, eventOpaque = 0,
		        textColor = { 120, 220, 130, 255 }, Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Top" } },
		[3] = { type = "TextLabel", name = "textfailed", visible = 0, x = 4, width = 228, height = 32, wrapping = 1, eventOpaque = 0,
		        textColor = { 230, 100, 100, 255 }, Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Top" } },
	},
}
