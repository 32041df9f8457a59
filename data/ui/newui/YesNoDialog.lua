-- The yes/no question, at the top of the demo's screen between its panels: its text in
-- "m_lblMessage", an optional heading above it in "m_lblTitle" (empty unless the asker sets one),
-- "m_btnAccept" answers yes and "m_btnCancel" no (the code that loads it wires both).
-- A countdown, when the code asks for one, shows on "m_btnCancel".
YesNoDialog =
{
	stylesheet = "DemoStyles",
	[1] =
	{
		type = "Frame",
		name = "m_pnlDialog",
		style = "FramedPanel",
		x = 296, y = 16, width = 246, height = 120,
		[1] = { type = "TextLabel", name = "m_lblMessage", width = 230, height = 50, wrapping = 1,
		        Text = { textStyle = "BodyText", hAlign = "Center", vAlign = "Center" } },
		[4] = { type = "TextLabel", name = "m_lblTitle", width = 230, height = 12,
		        Text = { textStyle = "SmallText", hAlign = "Center", vAlign = "Center" } },
		[2] = { type = "TextButton", name = "m_btnAccept", style = "PlainButton", x = 6, y = 64, width = 90, height = 32,
		        text = "Yes" },
		[3] = { type = "TextButton", name = "m_btnCancel", style = "PlainButton", x = 102, y = 64, width = 128, height = 32,
		        text = "No" },
	},
}
