-- The new-profile box: the name typed into "m_txtProfileName" (its text here is the base of the
-- proposed names), "m_btnCreateNew" (or enter) creates the profile, "m_btnCancel" closes the box.
NewProfile =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 0, 800, 600 },
	[1] =
	{
		type = "Frame", name = "m_frmNewProfile", style = "panel", position = { 250, 230 }, size = { 300, 140 },
		[1] = { type = "TextLabel", name = "m_lblTitle", position = { 8, 6 }, size = { 284, 24 }, text = "New profile",
		        Text = { textStyle = "title" } },
		[2] = { type = "TextLabel", name = "m_lblName", position = { 20, 44 }, size = { 60, 20 }, text = "Name" },
		[3] = { type = "TextInput", name = "m_txtProfileName", backgroundColor = { 8, 12, 24, 255 },
		        position = { 84, 44 },
		        size = { 196, 20 }, text = "Player", maxTextLength = 16 },
		[4] = { type = "TextButton", name = "m_btnCreateNew", position = { 20, 100 }, size = { 120, 24 }, text = "Create" },
		[5] = { type = "TextButton", name = "m_btnCancel", position = { 160, 100 }, size = { 120, 24 }, text = "Cancel" },
	},
}
