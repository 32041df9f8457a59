-- The string tables of the chosen language, relative to its locale folder: most of this data's
-- texts are written out where they are used; the tables hold those its scripts name by id.
Dictionaries =
{
	{ name = "ingame.dat" },
	{ name = "controls.dat" },
	{ name = "cinematics.dat" },
	{ name = "frontend.dat" },
	{ name = "connection.dat" },
	{ name = "version.dat" },
	{ name = "ingamemenus.dat" },
	{ name = "mainmenu.dat" },
	{ name = "missions.dat" },
	{ name = "diplomacy.dat" },
	{ name = "lobby.dat" },
	{ name = "chat.dat" },
	{ name = "chatlists.dat" },
	{ name = "sensors.dat" },
}
