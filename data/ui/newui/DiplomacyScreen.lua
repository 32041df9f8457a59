-- The diplomacy screen in the middle of an 800 x 600 layout: the other players (at most eight) as
-- buttons on the left, each with its team colour, its name, a mark while allied and one while its
-- alliance request waits; the actions on the right apply to the chosen player. The screen enables
-- and names the actions itself.
DiplomacyScreen =
{
	stylesheet = "DemoStyles",
	[1] =
	{
		type = "Frame", name = "diplomacyPanel", x = 200, y = 80, width = 400, height = 300, style = "FramedPanel", eventOpaque = 0,
		[1] = { type = "TextLabel", name = "title", width = 384, height = 28, text = "$2910", eventOpaque = 0,
		        Text = { textStyle = "TitleText" } },
	},
	[2] =
	{
		type = "Button", name = "player1", x = 212, y = 120, width = 200, height = 26, toggleButton = 0,
		backgroundColor = { 24, 36, 64, 255 }, overColor = { 50, 72, 118, 255 }, pressedColor = { 140, 110, 50, 255 },
		[1] = { type = "Frame", name = "teamcolor", x = 4, y = 5, width = 16, height = 16, eventOpaque = 0 },
		[2] = { type = "TextLabel", name = "name", x = 26, width = 130, height = 26, eventOpaque = 0,
		        Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center" } },
		[3] = { type = "Frame", name = "iconallies", x = 160, y = 7, width = 12, height = 12, visible = 0, eventOpaque = 0,
		        backgroundColor = { 80, 200, 110, 255 } },
		[4] = { type = "Frame", name = "iconrequest", x = 180, y = 7, width = 12, height = 12, visible = 0, eventOpaque = 0,
		        backgroundColor = { 230, 190, 60, 255 } },
	},
	[3] =
	{
		type = "Button", name = "player2", x = 212, y = 150, width = 200, height = 26, toggleButton = 0,
		backgroundColor = { 24, 36, 64, 255 }, overColor = { 50, 72, 118, 255 }, pressedColor = { 140, 110, 50, 255 },
		[1] = { type = "Frame", name = "teamcolor", x = 4, y = 5, width = 16, height = 16, eventOpaque = 0 },
		[2] = { type = "TextLabel", name = "name", x = 26, width = 130, height = 26, eventOpaque = 0,
		        Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center" } },
		[3] = { type = "Frame", name = "iconallies", x = 160, y = 7, width = 12, height = 12, visible = 0, eventOpaque = 0,
		        backgroundColor = { 80, 200, 110, 255 } },
		[4] = { type = "Frame", name = "iconrequest", x = 180, y = 7, width = 12, height = 12, visible = 0, eventOpaque = 0,
		        backgroundColor = { 230, 190, 60, 255 } },
	},
	[4] =
	{
		type = "Button", name = "player3", x = 212, y = 180, width = 200, height = 26, toggleButton = 0,
		backgroundColor = { 24, 36, 64, 255 }, overColor = { 50, 72, 118, 255 }, pressedColor = { 140, 110, 50, 255 },
		[1] = { type = "Frame", name = "teamcolor", x = 4, y = 5, width = 16, height = 16, eventOpaque = 0 },
		[2] = { type = "TextLabel", name = "name", x = 26, width = 130, height = 26, eventOpaque = 0,
		        Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center" } },
		[3] = { type = "Frame", name = "iconallies", x = 160, y = 7, width = 12, height = 12, visible = 0, eventOpaque = 0,
		        backgroundColor = { 80, 200, 110, 255 } },
		[4] = { type = "Frame", name = "iconrequest", x = 180, y = 7, width = 12, height = 12, visible = 0, eventOpaque = 0,
		        backgroundColor = { 230, 190, 60, 255 } },
	},
	[5] =
	{
		type = "Button", name = "player4", x = 212, y = 210, width = 200, height = 26, toggleButton = 0,
		backgroundColor = { 24, 36, 64, 255 }, overColor = { 50, 72, 118, 255 }, pressedColor = { 140, 110, 50, 255 },
		[1] = { type = "Frame", name = "teamcolor", x = 4, y = 5, width = 16, height = 16, eventOpaque = 0 },
		[2] = { type = "TextLabel", name = "name", x = 26, width = 130, height = 26, eventOpaque = 0,
		        Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center" } },
		[3] = { type = "Frame", name = "iconallies", x = 160, y = 7, width = 12, height = 12, visible = 0, eventOpaque = 0,
		        backgroundColor = { 80, 200, 110, 255 } },
		[4] = { type = "Frame", name = "iconrequest", x = 180, y = 7, width = 12, height = 12, visible = 0, eventOpaque = 0,
		        backgroundColor = { 230, 190, 60, 255 } },
	},
	[6] =
	{
		type = "Button", name = "player5", x = 212, y = 240, width = 200, height = 26, toggleButton = 0,
		backgroundColor = { 24, 36, 64, 255 }, overColor = { 50, 72, 118, 255 }, pressedColor = { 140, 110, 50, 255 },
		[1] = { type = "Frame", name = "teamcolor", x = 4, y = 5, width = 16, height = 16, eventOpaque = 0 },
		[2] = { type = "TextLabel", name = "name", x = 26, width = 130, height = 26, eventOpaque = 0,
		        Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center" } },
		[3] = { type = "Frame", name = "iconallies", x = 160, y = 7, width = 12, height = 12, visible = 0, eventOpaque = 0,
		        backgroundColor = { 80, 200, 110, 255 } },
		[4] = { type = "Frame", name = "iconrequest", x = 180, y = 7, width = 12, height = 12, visible = 0, eventOpaque = 0,
		        backgroundColor = { 230, 190, 60, 255 } },
	},
	[7] =
	{
		type = "Button", name = "player6", x = 212, y = 270, width = 200, height = 26, toggleButton = 0,
		backgroundColor = { 24, 36, 64, 255 }, overColor = { 50, 72, 118, 255 }, pressedColor = { 140, 110, 50, 255 },
		[1] = { type = "Frame", name = "teamcolor", x = 4, y = 5, width = 16, height = 16, eventOpaque = 0 },
		[2] = { type = "TextLabel", name = "name", x = 26, width = 130, height = 26, eventOpaque = 0,
		        Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center" } },
		[3] = { type = "Frame", name = "iconallies", x = 160, y = 7, width = 12, height = 12, visible = 0, eventOpaque = 0,
		        backgroundColor = { 80, 200, 110, 255 } },
		[4] = { type = "Frame", name = "iconrequest", x = 180, y = 7, width = 12, height = 12, visible = 0, eventOpaque = 0,
		        backgroundColor = { 230, 190, 60, 255 } },
	},
	[8] =
	{
		type = "Button", name = "player7", x = 212, y = 300, width = 200, height = 26, toggleButton = 0,
		backgroundColor = { 24, 36, 64, 255 }, overColor = { 50, 72, 118, 255 }, pressedColor = { 140, 110, 50, 255 },
		[1] = { type = "Frame", name = "teamcolor", x = 4, y = 5, width = 16, height = 16, eventOpaque = 0 },
		[2] = { type = "TextLabel", name = "name", x = 26, width = 130, height = 26, eventOpaque = 0,
		        Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center" } },
		[3] = { type = "Frame", name = "iconallies", x = 160, y = 7, width = 12, height = 12, visible = 0, eventOpaque = 0,
		        backgroundColor = { 80, 200, 110, 255 } },
		[4] = { type = "Frame", name = "iconrequest", x = 180, y = 7, width = 12, height = 12, visible = 0, eventOpaque = 0,
		        backgroundColor = { 230, 190, 60, 255 } },
	},
	[9] =
	{
		type = "Button", name = "player8", x = 212, y = 330, width = 200, height = 26, toggleButton = 0,
		backgroundColor = { 24, 36, 64, 255 }, overColor = { 50, 72, 118, 255 }, pressedColor = { 140, 110, 50, 255 },
		[1] = { type = "Frame", name = "teamcolor", x = 4, y = 5, width = 16, height = 16, eventOpaque = 0 },
		[2] = { type = "TextLabel", name = "name", x = 26, width = 130, height = 26, eventOpaque = 0,
		        Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center" } },
		[3] = { type = "Frame", name = "iconallies", x = 160, y = 7, width = 12, height = 12, visible = 0, eventOpaque = 0,
		        backgroundColor = { 80, 200, 110, 255 } },
		[4] = { type = "Frame", name = "iconrequest", x = 180, y = 7, width = 12, height = 12, visible = 0, eventOpaque = 0,
		        backgroundColor = { 230, 190, 60, 255 } },
	},
	[10] =
	{
		type = "TextButton", name = "requestAlliance", x = 424, y = 120, width = 164, height = 26, style = "PlainButton",
		Text = { textStyle = "SmallText", hAlign = "Center", vAlign = "Center" },
	},
	[11] =
	{
		type = "TextButton", name = "breakAlliance", x = 424, y = 150, width = 164, height = 26, style = "PlainButton",
		Text = { textStyle = "SmallText", hAlign = "Center", vAlign = "Center" },
	},
	[12] =
	{
		type = "TextButton", name = "ignoreAlliance", x = 424, y = 180, width = 164, height = 26, style = "PlainButton",
		Text = { textStyle = "SmallText", hAlign = "Center", vAlign = "Center" },
	},
	[13] =
	{
		type = "TextButton", name = "transferShips", x = 424, y = 210, width = 164, height = 26, style = "PlainButton", text = "$2905",
		Text = { textStyle = "SmallText", hAlign = "Center", vAlign = "Center" },
	},
	[14] =
	{
		type = "TextButton", name = "donate500", x = 424, y = 240, width = 164, height = 26, style = "PlainButton", text = "$2906",
		Text = { textStyle = "SmallText", hAlign = "Center", vAlign = "Center" },
	},
	[15] =
	{
		type = "TextButton", name = "donate1000", x = 424, y = 270, width = 164, height = 26, style = "PlainButton", text = "$2907",
		Text = { textStyle = "SmallText", hAlign = "Center", vAlign = "Center" },
	},
	[16] =
	{
		type = "TextButton", name = "donate5000", x = 424, y = 300, width = 164, height = 26, style = "PlainButton", text = "$2908",
		Text = { textStyle = "SmallText", hAlign = "Center", vAlign = "Center" },
	},
	[17] =
	{
		type = "TextButton", name = "donateAll", x = 424, y = 330, width = 164, height = 26, style = "PlainButton", text = "$2909",
		Text = { textStyle = "SmallText", hAlign = "Center", vAlign = "Center" },
	},
}
