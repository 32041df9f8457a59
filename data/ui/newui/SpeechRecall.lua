-- The speech recall: every line said so far in the game, newest at the bottom, each with its
-- speaker's portrait when it has one. Rows are copies of the hidden "listItem". Opened from the
-- taskbar's recall button; opening it closes the objectives list. Positions and sizes are pixels of
-- an 800 x 600 reference screen.
SpeechRecall =
{
	stylesheet = "DemoStyles",
	[1] =
	{
		type = "Frame", name = "frmRecall", x = 180, y = 120, width = 440, height = 300,
		backgroundColor = { 10, 16, 30, 220 }, borderColor = "frameGold", borderWidth = 1,
		[1] = { type = "TextLabel", name = "m_lblTitle", x = 8, y = 4, width = 424, height = 28, text = "Speech recall",
		        Text = { textStyle = "TitleText", hAlign = "Left", vAlign = "Center" } },
		[2] = { type = "ListBox", name = "listSpeech", x = 8, y = 34, width = 424, height = 230, hugBottom = 1,
		        backgroundColor = { 6, 10, 20, 200 } },
		[3] = { type = "TextButton", name = "m_btnBack", style = "PlainButton", x = 340, y = 268, width = 92, height = 24,
		        text = "Close", onMouseClicked = "UI_HideScreen('SpeechRecall')" },
	},
	[2] =
	{
		type = "ListBoxItem", name = "listItem", visible = 0, width = 424, height = 36,
		backgroundColor = { 0, 0, 0, 0 },
		[1] = { type = "Frame", name = "icon", x = 2, y = 2, width = 32, height = 32, eventOpaque = 0 },
		[2] = { type = "TextLabel", name = "text", x = 40, width = 380, height = 36, wrapping = 1, eventOpaque = 0,
		        Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center" } },
	},
}
