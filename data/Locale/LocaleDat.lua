-- The string tables of the chosen language, relative to its locale folder.
Dictionaries =
{
	{ name = "ui.dat" },
	{ name = "keys.dat" },
	{ name = "overlay.dat" },
	{ name = "orders.dat" },
	{ name = "sensors.dat" },
	{ name = "diplomacy.dat" },
	{ name = "events.dat" },
	{ name = "ingame.dat" },
	{ name = "chat.dat" },
	{ name = "chatcommands.dat" },
	{ name = "chatchannels.dat" },
}
