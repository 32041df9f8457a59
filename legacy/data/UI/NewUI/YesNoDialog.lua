-- The yes/no question in the middle of the interface: its text in "m_lblMessage"; "m_btnAccept"
-- answers yes and "m_btnCancel" no (each answers the dialog, whose answers the code that shows it
-- wires). The label holds a question of two wrapped lines above the buttons even in a small window.
YesNoDialog =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 0, 800, 600 },
	[1] =
	{
		type = "Frame", name = "m_frmDialog", style = "panel", position = { 250, 225 }, size = { 300, 150 },
		[1] = { type = "TextLabel", name = "m_lblMessage", position = { 8, 8 }, size = { 284, 96 }, wrapping = 1,
		        Text = { textStyle = "centred" } },
		[2] = { type = "TextButton", name = "m_btnAccept", position = { 20, 114 }, size = { 120, 24 }, text = "Yes",
		        onMouseClicked = "UI_DialogAccept()" },
		[3] = { type = "TextButton", name = "m_btnCancel", position = { 160, 114 }, size = { 120, 24 }, text = "No",
		        onMouseClicked = "UI_DialogCancel()" },
	},
}
