-- The pause banner, at the top of the demo's screen while the game is paused.
PauseScreen =
{
	stylesheet = "DemoStyles",
	clickThrough = 1,
	[1] =
	{
		type = "Frame",
		name = "m_frmPause",
		style = "FramedPanel",
		x = 370, y = 60, width = 100, height = 36,
		[1] = { type = "TextLabel", name = "m_lblPaused", width = 84, height = 20, text = "Paused",
		        Text = { textStyle = "BodyText", hAlign = "Center", vAlign = "Center" } },
	},
}
