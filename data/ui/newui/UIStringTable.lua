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
	{ name = "RestoreDefaultOptions", string = "Put every option back to its default?" },
	{ name = "RestoreControlDefaults", string = "Put every key back to its default?" },
	{ name = "ResetKey", string = "Clear this command's keys?" },
	{ name = "EnterKey", string = "Press a key..." },
	{ name = "KeyUnassiged", string = "(none)" },
	{ name = "KeyUnavailable", string = "%s cannot be used (%s)." },
	{ name = "KeyTaken", string = "%s is used by %s. Take it over?" },
	{ name = "KeyUpSequence", string = "%s shares its keys with a release command: one key only (%s)." },
}
