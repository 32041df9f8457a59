-- The loading screen: the level's picture in "bgImage" (a plain field when the level has none),
-- two title lines and the progress of the game's modules as they start.
LoadingScreen =
{
	stylesheet = "DemoStyles",
	[1] =
	{
		type = "Frame",
		name = "bgImage",
		x = 0, y = 0, width = 800, height = 600,
		backgroundColor = { 10, 18, 36, 255 },
	},
	[2] = { type = "TextLabel", name = "titleLabel1", x = 100, y = 420, width = 600, height = 32, text = "",
	        Text = { textStyle = "TitleText" } },
	[3] = { type = "TextLabel", name = "titleLabel2", x = 100, y = 456, width = 600, height = 24, text = "",
	        Text = { textStyle = "BodyText", hAlign = "Center", vAlign = "Center" } },
	[4] =
	{
		type = "ProgressBar",
		name = "loadingProgress",
		x = 150, y = 520, width = 500, height = 24,
		backgroundColor = { 20, 24, 40, 255 },
		borderColor = "frameGold",
		borderWidth = 1,
		progressColor = { 214, 178, 92, 255 },
		Text = { textStyle = "SmallText", hAlign = "Center", vAlign = "Center" },
	},
}
