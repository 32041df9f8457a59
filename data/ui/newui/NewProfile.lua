-- The new profile's name box, over the main menu: the name typed in "m_txtProfileName" (its text
-- here is the base of the names it proposes), created with "m_btnCreateNew" or Enter.
NewProfile =
{
	stylesheet = "DemoStyles",
	[1] =
	{
		type = "Frame",
		name = "m_frmProfile",
		style = "FramedPanel",
		x = 250, y = 200, width = 300, height = 150,
		[1] = { type = "TextLabel", name = "m_lblPrompt", x = 8, y = 8, width = 268, height = 24, text = "Name your profile",
		        Text = { textStyle = "BodyText", hAlign = "Center", vAlign = "Center" } },
		[2] =
		{
			type = "TextInput",
			name = "m_txtProfileName",
			x = 8, y = 44, width = 268, height = 28,
			backgroundColor = { 8, 12, 24, 255 },
			borderColor = "frameGold",
			borderWidth = 1,
			Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center", offset = { 4, 0 } },
			text = "Commander",
			cursorColor = "frameGold",
			cursorWidth = 2,
			maxTextLength = 16,
		},
		[3] = { type = "TextButton", name = "m_btnCreateNew", style = "PlainButton", x = 8, y = 90, width = 128, height = 32,
		        text = "Create" },
		[4] = { type = "TextButton", name = "m_btnCancel", style = "PlainButton", x = 148, y = 90, width = 128, height = 32,
		        text = "Cancel" },
	},
}
