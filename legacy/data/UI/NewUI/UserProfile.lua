-- The profile list: one item per profile (copies of "m_itemToClone"), the current one selected;
-- create, player setup, delete, accept (the selected profile becomes current) and cancel.
UserProfile =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 0, 800, 600 },
	[1] =
	{
		type = "Frame", name = "m_frmProfiles", style = "panel", position = { 220, 140 }, size = { 360, 320 },
		[1] = { type = "TextLabel", name = "m_lblTitle", position = { 8, 6 }, size = { 344, 24 }, text = "Profiles",
		        Text = { textStyle = "title" } },
		[2] = { type = "ListBox", name = "m_listProfiles", style = "panel", position = { 20, 40 }, size = { 200, 230 } },
		[3] = { type = "TextButton", name = "m_btnCreateNew", position = { 232, 40 }, size = { 112, 24 }, text = "New" },
		[4] = { type = "TextButton", name = "m_btnPlayerSetup", position = { 232, 72 }, size = { 112, 24 }, text = "Setup" },
		[5] = { type = "TextButton", name = "m_btnDelete", position = { 232, 104 }, size = { 112, 24 }, text = "Delete" },
		[6] = { type = "TextButton", name = "m_btnAccept", position = { 40, 282 }, size = { 120, 24 }, text = "Accept" },
		[7] = { type = "TextButton", name = "m_btnCancel", position = { 200, 282 }, size = { 120, 24 }, text = "Cancel" },
	},
	[2] = { type = "TextListBoxItem", name = "m_itemToClone", size = { 180, 22 }, visible = 0, buttonStyle = "button" },
}
