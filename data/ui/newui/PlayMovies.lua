-- The movie gallery: the movies of data:animatics/ that the profile has unlocked, listed in
-- "m_listGames" (rows copied from "m_listBoxItemToClone"), played by "m_btnPlayMovie" or a double
-- click.
PlayMovies =
{
	stylesheet = "DemoStyles",
	[1] =
	{
		type = "Frame",
		name = "frmPlayMoviesRoot",
		style = "FramedPanel",
		x = 200, y = 100, width = 400, height = 400,
		[1] = { type = "TextLabel", name = "lblTitle", x = 8, y = 4, width = 368, height = 28, text = "Movies",
		        Text = { textStyle = "TitleText" } },
		[2] = { type = "ListBox", name = "m_listGames", x = 8, y = 40, width = 368, height = 270,
		        backgroundColor = { 14, 22, 42, 255 } },
		[3] = { type = "TextButton", name = "m_btnPlayMovie", style = "PlainButton", x = 8, y = 320, width = 116, height = 32, text = "Play" },
		[4] = { type = "TextButton", name = "m_btnBack", style = "PlainButton", x = 256, y = 320, width = 116, height = 32, text = "Back",
		        onMouseClicked = "UI_ShowScreen('NewMainMenu', 1)" },
	},
	[2] = { type = "TextListBoxItem", name = "m_listBoxItemToClone", style = "ListRow", width = 350, height = 22, visible = 0 },
}
