-- The profile list: one row per profile copied from "m_itemToClone", with buttons to create, set
-- up, delete, accept and go back.
UserProfile =
{
	stylesheet = "DemoStyles",
	nextScreen = "NewMainMenu",
	previousScreen = "NewMainMenu",
	[1] =
	{
		type = "Frame",
		name = "m_frmProfiles",
		style = "FramedPanel",
		x = 230, y = 140, width = 340, height = 320,
		[1] =
		{
			type = "ListBox",
			name = "m_listProfiles",
			x = 8, y = 8, width = 308, height = 200,
			backgroundColor = { 14, 22, 42, 255 },
		},
		[2] = { type = "TextListBoxItem", name = "m_itemToClone", style = "ListRow", width = 290, height = 24, visible = 0 },
		[3] = { type = "TextButton", name = "m_btnCreateNew", style = "PlainButton", x = 8, y = 216, width = 96, height = 28, text = "New" },
		[4] = { type = "TextButton", name = "m_btnPlayerSetup", style = "PlainButton", x = 112, y = 216, width = 96, height = 28, text = "Setup" },
		[5] = { type = "TextButton", name = "m_btnDelete", style = "PlainButton", x = 216, y = 216, width = 96, height = 28, text = "Delete" },
		[6] = { type = "TextButton", name = "m_btnAccept", style = "PlainButton", x = 8, y = 256, width = 148, height = 32, text = "Accept" },
		[7] = { type = "TextButton", name = "m_btnCancel", style = "PlainButton", x = 164, y = 256, width = 148, height = 32, text = "Back" },
	},
}
