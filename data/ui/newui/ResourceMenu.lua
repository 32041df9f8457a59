-- The resource display at the top right of an 800 x 600 layout: the local player's resource units,
-- written when they change (the text below stands until then). Only the frame takes the mouse.
ResourceMenu =
{
	eventOpaque = 0,
	[1] =
	{
		type = "Frame", name = "frmResources", x = 680, y = 4, width = 116, height = 24,
		backgroundColor = { 20, 32, 60, 220 }, borderColor = { 200, 160, 60, 255 }, borderWidth = 1,
		[1] = { type = "TextLabel", name = "lblResourceUnits", x = 6, y = 2, width = 104, height = 20, eventOpaque = 0, text = "0" },
	},
}
