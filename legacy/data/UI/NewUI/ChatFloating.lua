-- The chat lines received while the chat screen is closed, each shown for ten seconds of game
-- time: copies of the hidden "listItem" in "listChat". Clicks go through to the game.
ChatFloating =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 0, 800, 600 },
	clickThrough = 1,
	[1] = { type = "ListBox", name = "listChat", position = { 8, 392 }, size = { 384, 120 } },
	[2] =
	{
		type = "ListBoxItem", name = "listItem", visible = 0, size = { 380, 16 },
		[1] = { type = "TextLabel", name = "text", position = { 4, 0 }, size = { 376, 16 }, text = "" },
	},
}
