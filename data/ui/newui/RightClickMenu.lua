-- The order menu in list form: rows made at each opening from the templates below; a click on the
-- screen outside the rows closes it. The rows are wide and high enough for the longest order's name
-- in the smallest window, where the font keeps a size of its own and no longer follows the window.
RightClickMenu =
{
	[1] = { type = "Frame", name = "menu", x = 0, y = 0, width = 170, height = 24, autoarrange = 1, autosize = 1,
	        backgroundColor = { 14, 22, 42, 240 }, borderColor = { 200, 160, 60, 255 }, borderWidth = 1 },
	[2] = { type = "Frame", name = "subMenu", visible = 0, width = 170, height = 24, autoarrange = 1, autosize = 1,
	        backgroundColor = { 14, 22, 42, 240 }, borderColor = { 200, 160, 60, 255 }, borderWidth = 1 },
	[3] =
	{
		type = "Frame", name = "menuItem", visible = 0, width = 170, height = 24,
		[1] = { type = "TextButton", name = "text", x = 0, y = 0, width = 156, height = 24, text = "" },
		[2] = { type = "Frame", name = "rightarrow", x = 160, y = 8, width = 8, height = 8, backgroundColor = { 200, 160, 60, 255 } },
	},
	[4] = { type = "TextLabel", name = "menuLabel", visible = 0, width = 170, height = 24, eventOpaque = 0 },
}
