-- The wait box: a message in the middle of the interface and a cancel button the code shows only
-- when the wait may be cancelled.
WaitMessage =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 0, 800, 600 },
	[1] =
	{
		type = "Frame", name = "m_frmWaitRoot", style = "panel", position = { 240, 250 }, size = { 320, 100 },
		[1] = { type = "TextLabel", name = "m_lblErrorMessage", position = { 8, 8 }, size = { 304, 50 }, wrapping = 1,
		        Text = { textStyle = "centred" } },
		[2] = { type = "TextButton", name = "m_btnCancel", position = { 104, 66 }, size = { 112, 24 }, text = "Cancel" },
	},
}
