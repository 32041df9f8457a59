-- The speech recall: every line said so far, newest last, each a copy of "listItem" with the
-- speaker's portrait in "icon" and the line in "text". The list keeps the last 40 lines.
SpeechRecall =
{
	stylesheet = "DefaultStyleSheet",
	size = { 160, 100, 480, 340 },
	[1] =
	{
		type = "Frame", name = "frmRecall", position = { 0, 0 }, size = { 480, 340 },
		backgroundColor = { 14, 22, 42, 230 }, borderColor = { 200, 160, 60, 255 }, borderWidth = 1,
		[1] = { type = "ListBox", name = "listSpeech", position = { 8, 8 }, size = { 464, 292 }, maxItems = 40,
		        hugBottom = 1, backgroundColor = { 6, 10, 20, 200 } },
		[2] = { type = "TextButton", name = "btnClose", position = { 380, 308 }, size = { 92, 24 }, text = "Close",
		        onMouseClicked = "UI_HideScreen('SpeechRecall')" },
	},
	[2] =
	{
		type = "ListBoxItem", name = "listItem", visible = 0, size = { 448, 48 }, backgroundColor = { 0, 0, 0, 0 },
		[1] = { type = "Frame", name = "icon", position = { 2, 2 }, size = { 44, 44 } },
		[2] = { type = "TextLabel", name = "text", position = { 52, 2 }, size = { 392, 44 }, wrapping = 1, text = "" },
	},
}
