-- The rules' information dialog: the name ("TitleText") and description ("lblDescription") of one
-- rule set, centred on the screen over the setup that opened it.
GameTypeInfo =
{
	stylesheet = "DemoStyles",
	[1] =
	{
		type = "Frame",
		name = "m_frmDialogRoot",
		style = "FramedPanel",
		x = 220, y = 180, width = 360, height = 240,
		[1] = { type = "TextLabel", name = "TitleText", x = 8, y = 4, width = 328, height = 28, text = "",
		        Text = { textStyle = "TitleText" } },
		[2] = { type = "TextLabel", name = "lblDescription", x = 8, y = 40, width = 328, height = 140, text = "", wrapping = 1,
		        Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Top" } },
		[3] = { type = "TextButton", name = "m_btnCancel", style = "PlainButton", x = 118, y = 192, width = 100, height = 28, text = "Close",
		        onMouseClicked = "UI_HideScreen('GameTypeInfo')" },
	},
}
