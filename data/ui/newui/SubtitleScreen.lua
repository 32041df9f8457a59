-- The subtitle screen: the named lines and the speaker icon that the subtitle regions of
-- data:UI\subtitle.lua write. Every element starts hidden; the subtitle system shows a line while
-- its region has something to say and activates the screen only then. Positions and sizes are
-- pixels of an 800 x 600 reference screen: the dialogue above the in-game strip, location cards
-- and messages in the upper middle, the countdown at the top right.
SubtitleScreen =
{
	stylesheet = "DemoStyles",
	[1] = { type = "TextLabel", name = "DialogueText", visible = 0, x = 100, y = 440, width = 600, height = 100,
	        wrapping = 1, Text = { textStyle = "BodyText", hAlign = "Center", vAlign = "Center" } },
	[2] = { type = "TextLabel", name = "DialogueNarrowText", visible = 0, x = 200, y = 440, width = 400, height = 100,
	        wrapping = 1, Text = { textStyle = "BodyText", hAlign = "Center", vAlign = "Center" } },
	[3] = { type = "Frame", name = "DialogueIcon", visible = 0, x = 44, y = 466, width = 48, height = 48 },
	[4] = { type = "TextLabel", name = "LocationCardText", visible = 0, x = 200, y = 120, width = 400, height = 40,
	        wrapping = 1, Text = { textStyle = "TitleText", hAlign = "Center", vAlign = "Center" } },
	[5] = { type = "TextLabel", name = "CountdownText", visible = 0, x = 184, y = 16, width = 600, height = 40,
	        Text = { textStyle = "BodyText", hAlign = "Right", vAlign = "Center" } },
	[6] = { type = "TextLabel", name = "MessageText", visible = 0, x = 200, y = 170, width = 400, height = 48,
	        wrapping = 1, Text = { textStyle = "BodyText", hAlign = "Center", vAlign = "Center" } },
	[7] = { type = "TextLabel", name = "MovieText", visible = 0, x = 100, y = 530, width = 600, height = 40,
	        wrapping = 1, Text = { textStyle = "BodyText", hAlign = "Center", vAlign = "Center" } },
	[8] = { type = "TextLabel", name = "Spare0Text", visible = 0, x = 200, y = 230, width = 400, height = 28,
	        Text = { textStyle = "BodyText", hAlign = "Center", vAlign = "Center" } },
	[9] = { type = "TextLabel", name = "Spare2Text", visible = 0, x = 200, y = 260, width = 400, height = 28,
	        Text = { textStyle = "BodyText", hAlign = "Center", vAlign = "Center" } },
}
