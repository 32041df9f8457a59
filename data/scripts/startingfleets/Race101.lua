-- The demo fleet's start fleet 1 (the option startFleet=1), given to each player of that race at its
-- start position "StartPos<n>" in a game outside the campaigns: the cruiser, which the fleet arrives
-- around, two frigates and a batch of fighters, which the cruiser takes into its hold. The demo
-- levels place their own fleets, so no start fleet 0 is shipped: they are played as they are made.
PersistantData =
{
	RUs = 0,
	Squadrons =
	{
		{ name = "StartWarden", type = "Warden", tactic = 1, hotkey = 8 },
		{ name = "StartKestrel", type = "Kestrel", tactic = 0, hotkey = 16, number = 2 },
		{ name = "StartDart", type = "Dart", tactic = 0, hotkey = 32 },
	},
}
