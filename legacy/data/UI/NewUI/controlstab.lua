-- The groups of the options screens' controls list: each a header (a localised text's number,
-- locale:controls.dat) and pairs of a key binding's unique id (locale:scripts/keybindings.lua)
-- and whether the player may change it (0: shown only). The menu key and the modifiers' release
-- halves are shown only.
KeyBindingList =
{
	{ title = 3090, keys = { 1, 0, 17, 1, 18, 1, 19, 1, 35, 1, 36, 1 } },
	{ title = 3091, keys = { 2, 1, 3, 1, 4, 1, 7, 1, 8, 1, 9, 1, 10, 1, 15, 1, 16, 1 } },
	{ title = 3092, keys = { 20, 1, 21, 1, 22, 1, 23, 1, 24, 1, 25, 1, 14, 1 } },
	{ title = 3093, keys = { 27, 1, 28, 1, 29, 1, 30, 0, 31, 1, 32, 0 } },
}
