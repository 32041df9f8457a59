-- The player's fleet of the demo campaign's mission 2 when no fleet was carried over from mission 1
-- (a campaign started at mission 2): the cruiser with three frigates and some resource units.
PersistantData =
{
	RUs = 500,
	Squadrons =
	{
		{ name = "Warden0", type = "Warden", tactic = 1, hotkey = 8 },
		{ name = "Kestrel0a", type = "Kestrel", tactic = 1, hotkey = 16 },
		{ name = "Kestrel0b", type = "Kestrel", tactic = 1, hotkey = 16 },
		{ name = "Kestrel0c", type = "Kestrel", tactic = 1, hotkey = 16 },
	},
}
