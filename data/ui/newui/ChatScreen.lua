-- The in-game chat at the bottom left of an 800 x 600 layout: the received lines, the field a line
-- is typed into (a "/name>" prefix whispers that player) and the drop-down choosing who receives a
-- line without one. The players' and the groups' rows of the drop-down are made from the two
-- hidden templates after loading; received lines from the hidden "listItem". The formats are
-- localised texts: %1% the name, %2% the line (the echo to the allies has the line only).
ChatScreen =
{
	stylesheet = "DemoStyles",
	sayFormatID = 2840,
	whisperFormatID = 2841,
	whisperEchoFormatID = 2842,
	whisperTeamEchoFormatID = 2843,
	whisperTeamFormatID = 2844,
	eventOpaque = 0,
	[1] =
	{
		type = "ListBox", name = "listChat", x = 8, y = 372, width = 384, height = 140, hugBottom = 1,
		backgroundColor = { 10, 16, 30, 200 },
	},
	[2] =
	{
		type = "DestinationTextInput", name = "chatInput", x = 8, y = 516, width = 280, height = 22,
		maxTextLength = 200,
		backgroundColor = { 8, 12, 24, 230 }, borderColor = "frameGold", borderWidth = 1,
		Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center", offset = { 4, 0 } },
	},
	[3] =
	{
		type = "DropDownListBox", name = "playerSelectDropDown", x = 292, y = 516, width = 100, height = 22,
		backgroundColor = { 24, 36, 64, 255 }, borderColor = "frameGold", borderWidth = 1,
		minItemsToShow = 1,
		Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center", offset = { 4, 0 } },
		ListBox = { backgroundColor = { 14, 22, 42, 255 } },
	},
	[4] =
	{
		type = "ListBoxItem", name = "listItem", visible = 0, width = 384, height = 16,
		backgroundColor = { 0, 0, 0, 0 },
		[1] = { type = "TextLabel", name = "text", x = 4, width = 380, height = 16, eventOpaque = 0,
		        Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center" } },
	},
	[5] = { type = "TextListBoxItem", name = "playerListBoxItemTemplate", style = "ListRow", visible = 0, height = 20 },
	[6] = { type = "TextListBoxItem", name = "groupListBoxItemTemplate", style = "ListRow", visible = 0, height = 20 },
}

-- The lines received while the chat is closed, each for ten seconds of game time: copies of the
-- hidden "listItem" stacked in "listChat". Takes no input.
ChatFloating =
{
	stylesheet = "DemoStyles",
	eventOpaque = 0,
	[1] =
	{
		type = "Frame", name = "listChat", x = 8, y = 392, width = 384, height = 120, arrangetype = "vertical", eventOpaque = 0,
	},
	[2] =
	{
		type = "Frame", name = "listItem", visible = 0, width = 384, height = 16, eventOpaque = 0,
		backgroundColor = { 10, 16, 30, 160 },
		[1] = { type = "TextLabel", name = "text", x = 4, width = 380, height = 16, eventOpaque = 0,
		        Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center" } },
	},
}
