-- The groups of the options screen's controls list: each a header (a localised text's number) and
-- pairs of a key binding's unique id (locale:scripts/keybindings.lua) and whether the player may
-- change it (0: shown only).
KeyBindingList =
{
	{ title = 3091, keys = { 2, 1, 3, 1, 4, 1, 10, 1, 11, 1, 12, 1, 42, 1, 43, 1 } },
	{ title = 3090, keys = { 1, 0, 7, 0, 8, 1, 5, 1, 6, 1 } },
	{ title = 3092, keys = { 9, 1, 40, 1, 20, 1, 21, 1, 22, 1, 30, 1, 31, 1, 32, 1 } },
}
