-- The statistics screen after a skirmish or a multiplayer game ("Stats"): the level, the game's
-- length and a victory or defeat subtitle; one row per player (cloned from
-- "framePlayerInfoToClone", its values from "frameStatSlotToClone" with "statCount" labels copied
-- from "lblStat") and one column per statistic (titles copied from "lblStatTitle"); a tab button per
-- entry of "StatTabs" (copied from "btnTabButtonToClone"). "btnBack" leaves for the screen the game
-- that ended leads to; the recording buttons show with "enablerecord".
Stats =
{
	stylesheet = "DemoStyles",
	noTimeKilledText = "Survived",
	statCount = 6,
	playerCount = 8,
	Victory_Text = "Victory",
	Defeat_Text = "Defeat",
	onMPDone = "NewMainMenu",
	onSPSkirmishDone = "NewMainMenu",
	StatTabs =
	{
		{
			name = "tabOverview", title = "Overview", helpTip = "The scores of every field.";
			{ type = "PlayerStat", name = "overview", title = "Total", helpTip = "All four scores together.", stat = "OverviewTotal", fstring = "%d", position = 0 },
			{ type = "PlayerStat", name = "combat", title = "Combat", helpTip = "Ships built, captured and destroyed, less those lost.", stat = "CombatTotal", fstring = "%d", position = 1 },
			{ type = "PlayerStat", name = "resources", title = "Resources", helpTip = "Resources gathered and spent, collectors and refineries built.", stat = "ResourceTotal", fstring = "%d", position = 2 },
			{ type = "PlayerStat", name = "building", title = "Building", helpTip = "Subsystems, builder ships and research.", stat = "BuildingTotal", fstring = "%d", position = 3 },
			{ type = "PlayerStat", name = "diplomacy", title = "Diplomacy", helpTip = "Tribute and survival.", stat = "DiplomacyTotal", fstring = "%d", position = 4 },
			{ type = "PlayerStat", name = "team", title = "Team", helpTip = "The player's team.", stat = "Team", fstring = "%d", position = 5 },
		},
		{
			name = "tabCombat", title = "Combat", helpTip = "Ships built, lost, destroyed and captured.";
			{ type = "PlayerStat", name = "built", title = "Built", helpTip = "Ships built.", stat = "TotalShipsBuilt", fstring = "%d", position = 0 },
			{ type = "PlayerStat", name = "lost", title = "Lost", helpTip = "Ships lost or captured by an enemy.", stat = "TotalShipsLost", fstring = "%d", position = 1 },
			{ type = "PlayerStat", name = "destroyed", title = "Destroyed", helpTip = "Enemy ships destroyed.", stat = "TotalShipsDestroyed", fstring = "%d", position = 2 },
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
			{ type = "PlayerStat", name = "research", title = "Research", helpTip = "Share of the research done.", stat = "ResearchPercent", fstring = "%d%%", position = 2 },
			{ type = "PlayerStat", name = "researchCost", title = "Research cost", helpTip = "Resource units spent on research.", stat = "ResearchCost", fstring = "%d", position = 3 },
		},
	},
	[1] =
	{
		type = "Frame",
		name = "m_frmStatsRoot",
		style = "FramedPanel",
		x = 40, y = 40, width = 720, height = 520,
		[1] = { type = "TextLabel", name = "txtLblTITLE", x = 8, y = 4, width = 688, height = 28, text = "Statistics",
		        Text = { textStyle = "TitleText" } },
		[2] = { type = "TextLabel", name = "txtLblSUBTITLE", x = 8, y = 34, width = 688, height = 22, text = "",
		        Text = { textStyle = "BodyText", hAlign = "Center", vAlign = "Center" } },
		[3] = { type = "TextLabel", name = "lblLevelName", x = 8, y = 60, width = 400, height = 20, text = "Level: %s",
		        Text = { textStyle = "SmallText" } },
		[4] = { type = "TextLabel", name = "lblTotalTime", x = 420, y = 60, width = 276, height = 20, text = "Game time: %d h %d min %d s",
		        Text = { textStyle = "SmallText", hAlign = "Right" } },
		[5] = { type = "Frame", name = "frameTabButtons", x = 8, y = 88, width = 688, height = 26, arrangetype = "horizontal" },
		[6] = { type = "Frame", name = "statTitlesParentFrame", x = 196, y = 122, width = 500, height = 22, arrangetype = "horizontal" },
		[7] = { type = "Frame", name = "framePlayers", x = 8, y = 148, width = 184, height = 300, arrangetype = "vertical" },
		[8] = { type = "Frame", name = "frameStats", x = 196, y = 148, width = 500, height = 300, arrangetype = "vertical" },
		[9] = { type = "TextButton", name = "btnBack", style = "PlainButton", x = 576, y = 460, width = 120, height = 32, text = "Back" },
		[10] = { type = "TextButton", name = "btnReplay", style = "PlainButton", x = 8, y = 460, width = 120, height = 32, text = "Replay", visible = 0 },
		[11] = { type = "TextButton", name = "btnSaveRecorded", style = "PlainButton", x = 136, y = 460, width = 150, height = 32, text = "Keep recording", visible = 0 },
		[12] = { type = "TextButton", name = "btnMainMenu", style = "PlainButton", x = 294, y = 460, width = 120, height = 32, text = "Main menu", visible = 0 },
		[13] = { type = "TextButton", name = "btnNewGame", style = "PlainButton", x = 422, y = 460, width = 120, height = 32, text = "New game", visible = 0 },
		[14] = { type = "Frame", name = "frameSteam", x = 8, y = 420, width = 400, height = 32, visible = 0,
		         [1] = { type = "TextLabel", name = "lblSteam", x = 0, y = 0, width = 400, height = 32, text = "Back to the game's lobby room",
		                 Text = { textStyle = "SmallText" } } },
	},
	[2] =
	{
		type = "Frame", name = "framePlayerInfoToClone", width = 184, height = 36, visible = 0,
		[1] =
		{
			type = "Frame", name = "frmPlayerInfo", x = 0, y = 2, width = 184, height = 32,
			[1] = { type = "Frame", name = "frmEmblem", x = 2, y = 2, width = 28, height = 28, backgroundColor = { 128, 128, 128, 255 },
			        [1] = { type = "Frame", name = "frmBadge", x = 2, y = 2, width = 24, height = 24 } },
			[2] = { type = "Frame", name = "frmStripe", x = 32, y = 2, width = 6, height = 28, backgroundColor = { 128, 128, 128, 255 } },
			[3] = { type = "TextLabel", name = "lblName", x = 44, y = 0, width = 138, height = 32, text = "",
			        Text = { textStyle = "SmallText" } },
		},
	},
	[3] =
	{
		type = "Frame", name = "frameStatSlotToClone", width = 500, height = 36, visible = 0,
		[1] = { type = "Frame", name = "frameStats", x = 0, y = 2, width = 500, height = 32, arrangetype = "horizontal" },
	},
	[4] = { type = "TextLabel", name = "lblStat", width = 82, height = 32, text = "", visible = 0,
	        Text = { textStyle = "SmallText", hAlign = "Center", vAlign = "Center" } },
	[5] = { type = "TextLabel", name = "lblStatTitle", width = 82, height = 22, text = "", visible = 0,
	        Text = { textStyle = "SmallText", hAlign = "Center", vAlign = "Center" } },
	[6] = { type = "RadioButton", name = "btnTabButtonToClone", style = "TabStyle", width = 120, height = 26, text = "", visible = 0 },
}
