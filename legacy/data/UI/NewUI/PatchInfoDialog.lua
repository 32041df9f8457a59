-- What an update brings: its title and description in a dialog of its own.
PatchInfoDialog =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 0, 800, 600 },
	[1] =
	{
		type = "Frame", name = "m_frmDialogRoot", style = "panel", position = { 220, 180 }, size = { 360, 240 },
		[1] = { type = "TextLabel", name = "lblTitle", position = { 8, 6 }, size = { 344, 24 }, text = "Update",
		        Text = { textStyle = "title" } },
		[2] = { type = "TextLabel", name = "lblDescription", position = { 8, 36 }, size = { 344, 190 }, wrapping = 1 },
	},
}
