-- The sensors view's legend at the right of an 800 x 600 layout: one row per kind of dot, its
-- colour and its name, made from the row template after loading. Only the list takes the mouse.
SMFiltersMenu =
{
	eventOpaque = 0,
	[1] =
	{
		type = "Frame", name = "filterList", x = 640, y = 160, width = 156, height = 120, autoarrange = 1,
		backgroundColor = { 10, 16, 30, 200 },
	},
	[2] =
	{
		type = "Frame", name = "filterItem", visible = 0, width = 156, height = 18,
		[1] = { type = "Frame", name = "colorBlock", x = 4, y = 4, width = 10, height = 10 },
		[2] = { type = "TextLabel", name = "filterLabel", x = 20, width = 132, height = 18, eventOpaque = 0 },
	},
}
