-- The wait box, in the middle of the demo's screen: the text in "m_lblErrorMessage" and, when the
-- caller allows it, "m_btnCancel".
WaitMessage =
{
	stylesheet = "DemoStyles",
	[1] =
	{
		type = "Frame",
		name = "m_frmDialogRoot",
		style = "FramedPanel",
		x = 262, y = 300, width = 316, height = 120,
		[1] = { type = "TextLabel", name = "m_lblErrorMessage", width = 300, height = 60, wrapping = 1,
		        Text = { textStyle = "BodyText", hAlign = "Center", vAlign = "Center" } },
		[2] = { type = "TextButton", name = "m_btnCancel", style = "PlainButton", x = 94, y = 70, width = 128, height = 32,
		        text = "Cancel" },
	},
}
