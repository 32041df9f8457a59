-- The emblem list: one row per usable badge image of the badge folders ("emblemItem" copied into
-- "emblemList"; its "emblem" shows the image, "imageError" marks one that cannot be used), each in
-- the team colour. "acceptbutton" (or a double click) hands the chosen file back to the player
-- setup.
EmblemSelect =
{
	stylesheet = "DemoStyles",
	[1] =
	{
		type = "Frame",
		name = "m_frmEmblems",
		style = "FramedPanel",
		x = 200, y = 80, width = 400, height = 440,
		[1] = { type = "TextLabel", name = "txtLblTITLE", x = 8, y = 4, width = 368, height = 28, text = "Emblem",
		        Text = { textStyle = "TitleText" } },
		[2] = { type = "ListBox", name = "emblemList", x = 8, y = 40, width = 368, height = 320, backgroundColor = { 14, 22, 42, 255 } },
		[3] = { type = "TextButton", name = "acceptbutton", style = "PlainButton", x = 128, y = 372, width = 124, height = 32, text = "Accept" },
	},
	[2] =
	{
		type = "ListBoxItem", name = "emblemItem", style = "ListRow", width = 350, height = 40, visible = 0,
		[1] = { type = "Frame", name = "emblem", x = 4, y = 4, width = 32, height = 32 },
		[2] = { type = "TextLabel", name = "imageError", x = 44, y = 0, width = 300, height = 40, text = "This image cannot be used", visible = 0,
		        Text = { textStyle = "SmallText" } },
	},
}
