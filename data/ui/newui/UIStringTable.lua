-- Interface texts code looks up by name: { name, string } where string is a text, a "$" followed
-- by a localised string's number, or that number.
StringTable =
{
	{ name = "yes", string = "Yes" },
	{ name = "no", string = "No" },
	{ name = "quitQuestion", string = "Leave the game?" },
	{ name = "fleetTitle", string = "$1290" },
	{ name = "RefitSubsystem", string = "Replace the %s?" },
	{ name = "ExitMsg", string = "Quit the game?" },
	{ name = "BadProfileName", string = "A profile name needs at least one letter." },
	{ name = "ProfileAlreadyExists", string = "A profile of that name exists already." },
	{ name = "NoProfileSelected", string = "Choose a profile first." },
	{ name = "ProfileDelete", string = "Delete this profile?" },
}
