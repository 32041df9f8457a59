-- The loading screen: the level's picture in "bgImage" (this plain field when the level has none),
-- two title lines, the progress bar of the game's modules as they start and the module's name.
LoadingScreen =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 0, 800, 600 },
	[1] = { type = "Frame", name = "bgImage", size = { 800, 600 }, backgroundColor = { 10, 18, 36, 255 },
	        BackgroundGraphic = { texture = "data:UI\\NewUI\\art\\tile.tga", size = { 800, 600 } } },
	[2] = { type = "TextLabel", name = "titleLabel1", position = { 100, 400 }, size = { 600, 28 }, visible = 0,
	        Text = { textStyle = "title" } },
	[3] = { type = "TextLabel", name = "titleLabel2", position = { 100, 432 }, size = { 600, 20 }, visible = 0,
	        Text = { textStyle = "centred" } },
	[4] = { type = "ProgressBar", name = "loadingProgress", position = { 150, 500 }, size = { 500, 20 },
	        backgroundColor = { 20, 24, 40, 255 }, borderWidth = 1, borderColor = { 170, 190, 220, 255 },
	        progressColor = { 255, 210, 90, 255 } },
	[5] = { type = "TextLabel", name = "moduleLabel", position = { 150, 524 }, size = { 500, 18 },
	        Text = { textStyle = "centred" } },
}
