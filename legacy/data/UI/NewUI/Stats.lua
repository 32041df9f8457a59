-- The statistics after a game ("Stats", class "Statistics"). The weights of the composite scores
-- come first: what one resource unit of each count, or one second of survival, is worth (read in
-- this order when the screen is made; a missing one ends the reading). Then the screen: one panel
-- per player (copies of "framePlayerInfoToClone", up to "playerCount"), beside each a row of
-- "statCount" values (copies of "lblStat" in a copy of "frameStatSlotToClone"), the column titles
-- (copies of "lblStatTitle") and a tab button per entry of "StatTabs" (copies of
-- "btnTabButtonToClone"). The recording buttons show with "-enablerecord".
smShipBuiltRU = 0.01
smShipsCapturedRU = 0.02
smShipsDestroyedRU = 0.02
smShipsLostRU = 0.01
smResourcesHarvestedRU = 0.01
smResourcesSpentRU = 0.01
smCollectorsBuiltRU = 0.01
smRefineriesRU = 0.01
smBuildShipsRU = 0.01
smSubsystemsRU = 0.01
smResearchRU = 0.01
smTributeDonatedRU = 0.01
smTributeReceivedRU = 0.01
smDeathTimeLoserSec = 0.05
smDeathTimeWinnerSec = 0.1

Stats =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 0, 800, 600 },
	noTimeKilledText = "Survived",
	statCount = 6,
	playerCount = 6,
	onMPDone = "NewMainMenu",
	onSPSkirmishDone = "GameSetup",
	StatTabs =
	{
		{
			name = "tabOverview", title = "Overview", helpTip = "The scores of every field.";
			{ type = "PlayerStat", name = "overview", title = "Total", helpTip = "All four scores together.", stat = "OverviewTotal", fstring = "%d", position = 0 },
			{ type = "PlayerStat", name = "combat", title = "Combat", helpTip = "Ships built, captured and destroyed, less those lost.", stat = "CombatTotal", fstring = "%d", position = 1 },
			{ type = "PlayerStat", name = "resources", title = "Resources", helpTip = "Resources gathered and spent, collectors and refineries.", stat = "ResourceTotal", fstring = "%d", position = 2 },
			{ type = "PlayerStat", name = "building", title = "Building", helpTip = "Builder ships, subsystems and research.", stat = "BuildingTotal", fstring = "%d", position = 3 },
			{ type = "PlayerStat", name = "diplomacy", title = "Diplomacy", helpTip = "Tribute and survival.", stat = "DiplomacyTotal", fstring = "%d", position = 4 },
			{ type = "PlayerStat", name = "team", title = "Team", helpTip = "The player's team.", stat = "Team", fstring = "%d", position = 5 },
		},
		{
			name = "tabCombat", title = "Combat", helpTip = "Ships built, lost, destroyed and captured.";
			{ type = "PlayerStat", name = "built", title = "Built", helpTip = "Ships built.", stat = "TotalShipsBuilt", fstring = "%d", position = 0 },
			{ type = "PlayerStat", name = "lost", title = "Lost", helpTip = "Squadrons lost and ships captured by an enemy.", stat = "TotalShipsLost", fstring = "%d", position = 1 },
			{ type = "PlayerStat", name = "destroyed", title = "Destroyed", helpTip = "Enemy squadrons destroyed.", stat = "TotalShipsDestroyed", fstring = "%d", position = 2 },
			{ type = "PlayerStat", name = "captured", title = "Captured", helpTip = "Enemy ships captured.", stat = "TotalShipsCaptured", fstring = "%d", position = 3 },
			{ type = "PlayerStat", name = "death", title = "Eliminated", helpTip = "When the player was eliminated.", stat = "TimeOfDeath", fstring = "%d:%02d:%02d", position = 4 },
		},
		{
			name = "tabResources", title = "Resources", helpTip = "Resources and their gatherers.";
			{ type = "PlayerStat", name = "harvested", title = "Harvested", helpTip = "Resource units gathered.", stat = "TotalRUHarvested", fstring = "%d", position = 0 },
			{ type = "PlayerStat", name = "spent", title = "Spent", helpTip = "Resource units spent.", stat = "TotalRUSpent", fstring = "%d", position = 1 },
			{ type = "PlayerStat", name = "collectors", title = "Collectors", helpTip = "Resource collectors built.", stat = "ResourceCollectors", fstring = "%d", position = 2 },
			{ type = "PlayerStat", name = "refineries", title = "Refineries", helpTip = "Mobile refineries built.", stat = "MobileRefineries", fstring = "%d", position = 3 },
			{ type = "PlayerStat", name = "received", title = "Received", helpTip = "Tribute received.", stat = "TributeReceived", fstring = "%d", position = 4 },
			{ type = "PlayerStat", name = "donated", title = "Donated", helpTip = "Tribute given.", stat = "TributeDonated", fstring = "%d", position = 5 },
		},
		{
			name = "tabBuilding", title = "Building", helpTip = "Builder ships, subsystems and research.";
			{ type = "PlayerStat", name = "builders", title = "Builders", helpTip = "Ships that build.", stat = "BuildCapableShips", fstring = "%d", position = 0 },
			{ type = "PlayerStat", name = "subsystems", title = "Subsystems", helpTip = "Subsystems built.", stat = "TotalSubsystems", fstring = "%d", position = 1 },
			{ type = "PlayerStat", name = "research", title = "Research", helpTip = "Share of the research done.", stat = "Research%", fstring = "%d%%", position = 2 },
			{ type = "PlayerStat", name = "researchCost", title = "Research cost", helpTip = "Resource units spent on research.", stat = "ResearchCost", fstring = "%d", position = 3 },
		},
	},
	[1] =
	{
		type = "Frame", name = "m_frmStats", style = "panel", position = { 40, 40 }, size = { 720, 520 },
		[1] = { type = "TextLabel", name = "m_lblTitle", position = { 8, 6 }, size = { 704, 24 }, text = "Statistics",
		        Text = { textStyle = "title" } },
		[2] = { type = "TextLabel", name = "lblSubtitleVictory", position = { 8, 32 }, size = { 704, 22 }, text = "Victory",
		        visible = 0, Text = { textStyle = "centred" } },
		[3] = { type = "TextLabel", name = "lblSubtitleDefeat", position = { 8, 32 }, size = { 704, 22 }, text = "Defeat",
		        visible = 0, Text = { textStyle = "centred" } },
		[4] = { type = "TextLabel", name = "lblLevelName", position = { 8, 58 }, size = { 400, 20 }, text = "Level: %s" },
		[5] = { type = "TextLabel", name = "lblTotalTime", position = { 420, 58 }, size = { 292, 20 }, text = "Game time: %d:%02d:%02d" },
		[6] = { type = "Frame", name = "frameTabButtons", position = { 8, 82 }, size = { 704, 24 }, autoarrange = 1, autoarrangeWidth = 704 },
		[7] = { type = "Frame", name = "statTitlesParentFrame", position = { 168, 110 }, size = { 544, 24 }, autoarrange = 1, autoarrangeWidth = 544 },
		[8] = { type = "Frame", name = "framePlayers", position = { 8, 138 }, size = { 156, 216 }, autoarrange = 1, autoarrangeWidth = 156 },
		[9] = { type = "Frame", name = "frameStats", position = { 168, 138 }, size = { 544, 216 }, autoarrange = 1, autoarrangeWidth = 544 },
		[10] = { type = "Frame", name = "frameSteam", position = { 8, 400 }, size = { 400, 24 }, visible = 0,
		         [1] = { type = "TextLabel", name = "lblSteam", position = { 0, 0 }, size = { 400, 24 }, text = "Back to the game's lobby room" } },
		[11] = { type = "TextButton", name = "btnReplay", position = { 8, 480 }, size = { 110, 24 }, text = "Replay", visible = 0 },
		[12] = { type = "TextButton", name = "btnSaveRecorded", position = { 126, 480 }, size = { 150, 24 }, text = "Keep recording", visible = 0 },
		[13] = { type = "TextButton", name = "btnMainMenu", position = { 284, 480 }, size = { 130, 24 }, text = "Main menu", visible = 0 },
		[14] = { type = "TextButton", name = "btnNewGame", position = { 422, 480 }, size = { 130, 24 }, text = "New game", visible = 0 },
		[15] = { type = "TextButton", name = "btnBack", position = { 592, 480 }, size = { 120, 24 }, text = "Back" },
	},
	[2] =
	{
		type = "Frame", name = "framePlayerInfoToClone", size = { 156, 36 }, visible = 0,
		[1] =
		{
			type = "Frame", name = "frmPlayerInfo", position = { 0, 2 }, size = { 156, 32 },
			[1] = { type = "Frame", name = "frmEmblem", position = { 2, 2 }, size = { 28, 28 }, backgroundColor = { 128, 128, 128, 255 },
			        [1] = { type = "Frame", name = "frmBadge", position = { 2, 2 }, size = { 24, 24 } } },
			[2] = { type = "Frame", name = "frmStripe", position = { 32, 2 }, size = { 6, 28 }, backgroundColor = { 128, 128, 128, 255 } },
			[3] = { type = "TextLabel", name = "lblName", position = { 44, 4 }, size = { 110, 24 }, text = "" },
		},
	},
	[3] =
	{
		type = "Frame", name = "frameStatSlotToClone", size = { 544, 36 }, visible = 0,
		[1] = { type = "Frame", name = "frameStats", position = { 0, 2 }, size = { 544, 32 }, autoarrange = 1, autoarrangeWidth = 544 },
	},
	[4] = { type = "TextLabel", name = "lblStat", size = { 88, 28 }, text = "", visible = 0, Text = { textStyle = "centred" } },
	[5] = { type = "TextLabel", name = "lblStatTitle", size = { 88, 24 }, text = "", visible = 0, Text = { textStyle = "centred" } },
	[6] = { type = "RadioButton", name = "btnTabButtonToClone", size = { 120, 24 }, text = "", visible = 0 },
}
