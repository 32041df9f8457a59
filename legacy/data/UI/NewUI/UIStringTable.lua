-- Interface texts code looks up by name: { name, string } where string is a text, a "$" followed
-- by a localised string's number, or that number.
StringTable =
{
	{ name = "yes", string = "Yes" },
	{ name = "no", string = "No" },
	{ name = "ok", string = "OK" },
	{ name = "cancel", string = "Cancel" },
	{ name = "quitQuestion", string = "Leave the game?" },
}
