-- The sensors view's colour legend at the right of the 800 x 600 interface: the list, and the row
-- template the screen copies once per kind of dot after loading (own, allied, enemy, neutral,
-- missile, other), each copy with the dot's colour in its block and the kind's name in its label.
-- The list stacks the rows 20 units apart and sizes itself to hold them (156 x 122 for six).
SMFiltersMenu =
{
	size = { 640, 160, 156, 122 },
	[1] =
	{
		type = "Frame", name = "filterList", position = { 0, 0 },
		autoarrange = 1, autoarrangeWidth = 156, autoarrangeSpace = 2, autosize = 1,
		backgroundColor = { 10, 16, 30, 200 },
	},
	[2] =
	{
		type = "Frame", name = "filterItem", visible = 0, size = { 152, 18 },
		[1] = { type = "Frame", name = "colorBlock", position = { 4, 4 }, size = { 10, 10 } },
		[2] = { type = "TextLabel", name = "filterLabel", position = { 20, 0 }, size = { 132, 18 } },
	},
}
