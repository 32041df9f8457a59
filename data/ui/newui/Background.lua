-- The front end's backdrop: a deep blue field with the game's name, under every menu. Positions
-- and sizes are pixels of an 800 x 600 reference screen.
Background =
{
	stylesheet = "DemoStyles",
	[1] =
	{
		type = "Frame",
		name = "m_frmBackdrop",
		x = 0, y = 0, width = 800, height = 600,
		backgroundColor = { 8, 14, 30, 255 },
		[1] = { type = "TextLabel", name = "m_lblTitle", x = 200, y = 40, width = 400, height = 40, text = "QUORVANE",
		        Text = { textStyle = "TitleText" } },
	},
}
