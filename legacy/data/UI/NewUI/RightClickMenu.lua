-- The order menu: the four templates the screen copies at each opening. The menu frame and every
-- sub-menu frame stack their entries downwards and size themselves to hold them; the layout keys
-- are spelled as the loader reads them ("autoarrange", "autoarrangeWidth", "autosize"). The root
-- covers the whole 800 x 600 interface, so that a release outside the entries closes the menu.
RightClickMenu =
{
	size = { 0, 0, 800, 600 },
	[1] =
	{
		type = "Frame", name = "menu", position = { 0, 0 }, size = { 160, 20 },
		autoarrange = 1, autoarrangeWidth = 160, autoarrangeSpace = 0, autosize = 1,
		backgroundColor = { 14, 22, 42, 240 }, borderColor = { 200, 160, 60, 255 }, borderWidth = 1,
	},
	[2] =
	{
		type = "Frame", name = "subMenu", visible = 0, position = { 0, 0 }, size = { 160, 20 },
		autoarrange = 1, autoarrangeWidth = 160, autoarrangeSpace = 0, autosize = 1,
		backgroundColor = { 14, 22, 42, 240 }, borderColor = { 200, 160, 60, 255 }, borderWidth = 1,
	},
	[3] =
	{
		type = "Frame", name = "menuItem", visible = 0, size = { 160, 20 },
		[1] = { type = "TextButton", name = "text", position = { 0, 0 }, size = { 146, 20 }, text = "" },
		[2] = { type = "Frame", name = "rightarrow", position = { 148, 6 }, size = { 8, 8 },
		        backgroundColor = { 200, 160, 60, 255 } },
	},
	[4] = { type = "TextLabel", name = "menuLabel", visible = 0, size = { 160, 20 } },
}
