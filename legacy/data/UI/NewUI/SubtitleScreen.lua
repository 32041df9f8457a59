-- The subtitle screen: the labels and icons the subtitle regions of "data:UI\subtitle.lua" name.
-- The subtitle system shows and hides them, sets their texts, colours and scrolling and the
-- speakers' portraits; all start hidden. Clicks go through to the game.
SubtitleScreen =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 0, 800, 600 },
	clickThrough = 1,
	[1] = { type = "TextLabel", name = "DialogueText", visible = 0, position = { 150, 440 }, size = { 600, 64 }, wrapping = 1, text = "" },
	[2] = { type = "Frame", name = "DialogueIcon", visible = 0, position = { 84, 436 }, size = { 56, 56 } },
	[3] = { type = "TextLabel", name = "DialogueNarrowText", visible = 0, position = { 150, 440 }, size = { 460, 64 }, wrapping = 1, text = "" },
	[4] = { type = "TextLabel", name = "LocationCardText", visible = 0, position = { 100, 100 }, size = { 600, 30 }, text = "",
	        Text = { hAlign = "Center" } },
	[5] = { type = "TextLabel", name = "CountdownText", visible = 0, position = { 300, 40 }, size = { 200, 24 }, text = "",
	        Text = { hAlign = "Center" } },
	[6] = { type = "TextLabel", name = "MessageText", visible = 0, position = { 150, 280 }, size = { 500, 40 }, wrapping = 1, text = "" },
	[7] = { type = "TextLabel", name = "MovieText", visible = 0, position = { 20, 548 }, size = { 760, 40 }, text = "",
	        Text = { hAlign = "Center", vAlign = "Center" } },
	[8] = { type = "TextLabel", name = "Spare0Text", visible = 0, position = { 150, 400 }, size = { 500, 30 }, text = "" },
	[9] = { type = "TextLabel", name = "Spare2Text", visible = 0, position = { 150, 360 }, size = { 500, 30 }, text = "" },
}
