-- The emblem choice, opened from the player setup screen: one item per badge file (copies of
-- "emblemItem"), its picture in "emblem" or, for a file that cannot be an emblem, "imageError"
-- instead; a double click or "acceptbutton" takes the selected one.
EmblemSelect =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 0, 800, 600 },
	[1] =
	{
		type = "Frame", name = "m_frmEmblems", style = "panel", position = { 250, 120 }, size = { 300, 360 },
		[1] = { type = "TextLabel", name = "m_lblTitle", position = { 8, 6 }, size = { 284, 24 }, text = "Emblem",
		        Text = { textStyle = "title" } },
		[2] = { type = "ListBox", name = "emblemList", style = "panel", position = { 20, 36 }, size = { 260, 280 } },
		[3] = { type = "TextButton", name = "acceptbutton", position = { 90, 326 }, size = { 120, 24 }, text = "Accept" },
	},
	[2] =
	{
		type = "ListBoxItem", name = "emblemItem", size = { 236, 72 }, visible = 0,
		buttonStyle = "colouredItem",
		[1] = { type = "Frame", name = "emblem", position = { 86, 4 }, size = { 64, 64 },
		        BackgroundGraphic = { texture = "data:UI\\NewUI\\art\\panel.tga", size = { 64, 64 } } },
		[2] = { type = "TextLabel", name = "imageError", position = { 8, 24 }, size = { 220, 24 }, visible = 0,
		        text = "This picture cannot be an emblem", Text = { textStyle = "centred" } },
	},
}
