-- The demo's screen: a framed panel at the top left of the safe area with the fleet's title and a
-- button. Positions and sizes are pixels of an 800 x 600 reference screen.
DemoScreen =
{
	stylesheet = "DemoStyles",
	[1] =
	{
		type = "Frame",
		name = "m_panel",
		style = "FramedPanel",
		x = 16, y = 16, width = 260, height = 120,
		[1] =
		{
			type = "TextLabel",
			name = "m_lblTitle",
			width = 244, height = 34,
			Text = { textStyle = "TitleText" },
			text = "$1290",
		},
		[2] =
		{
			type = "TextButton",
			name = "m_btnAccept",
			style = "PlainButton",
			x = 60, y = 52, width = 124, height = 36,
			text = "$1291",
			onMouseClicked = "demoButtonClicks = (demoButtonClicks or 0) + 1",
		},
	},
}
