-- The game-over banner: one of its three labels shows, by how the game ended.
GameOverScreen =
{
	stylesheet = "DefaultStyleSheet",
	size = { 200, 120, 400, 60 },
	[1] =
	{
		type = "Frame", name = "m_frmGameOver", style = "panel", size = { 400, 60 },
		[1] = { type = "TextLabel", name = "m_lblVictory", size = { 388, 48 }, text = "Victory", Text = { textStyle = "title" } },
		[2] = { type = "TextLabel", name = "m_lblDefeat", size = { 388, 48 }, text = "Defeat", Text = { textStyle = "title" } },
		[3] = { type = "TextLabel", name = "m_lblExit", size = { 388, 48 }, text = "Game over", Text = { textStyle = "title" } },
	},
}
