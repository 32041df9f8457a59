-- Interface texts code looks up by name: { name, string } where string is a text, a "$" followed
-- by a localised string's number, or that number.
StringTable =
{
	{ name = "yes", string = "Yes" },
	{ name = "no", string = "No" },
	{ name = "ok", string = "OK" },
	{ name = "cancel", string = "Cancel" },
	{ name = "quitQuestion", string = "Leave the game?" },
	-- The in-game questions of the menus' script library and the exit key.
	{ name = "ExitMsg", string = "Quit to the desktop?" },
	{ name = "RestartMsg", string = "Restart this mission? Progress since it began is lost." },
	{ name = "RetireMsg", string = "Retire from this game? It counts as a defeat." },
}
