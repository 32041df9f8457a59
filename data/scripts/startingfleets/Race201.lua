-- The match fleet's start fleet 1 (the option startFleet=1), given to each player of that race at
-- its start position "StartPos<n>" in a game outside the campaigns: the cruiser, which the fleet
-- arrives around, two frigates, two resource collectors and a mobile refinery. The demo levels
-- place their own fleets, so no start fleet 0 is shipped: they are played as they are made.
PersistantData =
{
	RUs = 0,
	Squadrons =
	{
		{ name = "StartWarden", type = "Warden", tactic = 1, hotkey = 8 },
		{ name = "StartKestrel", type = "Kestrel", tactic = 0, hotkey = 16, number = 2 },
		{ name = "StartGleaner", type = "Gleaner", tactic = 2, hotkey = 32, number = 2 },
		{ name = "StartCistern", type = "Cistern", tactic = 2, hotkey = 64 },
	},
}
