-- The game-over notice (class "GameOverScreen"), at the top of the demo's screen: one of its three
-- labels shows, by how the game ended.
GameOverScreen =
{
	stylesheet = "DemoStyles",
	clickThrough = 1,
	[1] =
	{
		type = "Frame",
		name = "m_frmGameOver",
		style = "FramedPanel",
		x = 280, y = 100, width = 240, height = 44,
		[1] = { type = "TextLabel", name = "m_lblVictory", width = 224, height = 28, text = "Victory",
		        Text = { textStyle = "BodyText", hAlign = "Center", vAlign = "Center" } },
		[2] = { type = "TextLabel", name = "m_lblDefeat", width = 224, height = 28, text = "Defeat",
		        Text = { textStyle = "BodyText", hAlign = "Center", vAlign = "Center" } },
		[3] = { type = "TextLabel", name = "m_lblExit", width = 224, height = 28, text = "The game is over",
		        Text = { textStyle = "BodyText", hAlign = "Center", vAlign = "Center" } },
	},
}
