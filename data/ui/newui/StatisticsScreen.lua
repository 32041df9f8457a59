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
			{ type = "PlayerStat", name = "researchCost", title = "Research\ncost", helpTip = "Resource units spent on research.", stat = "ResearchCost", fstring = "%d", position = 3 },
		},
	},
	-- Below the backdrop's title; coordinates of children are inside the frame's margins (704 x 488):
	-- the title lines, the tabs, the players' column beside the statistics' columns (eight rows),
	-- the Steam line and the buttons.
	[1] =
	{
		type = "Frame",
		name = "m_frmStatsRoot",
		style = "FramedPanel",
		x = 40, y = 88, width = 720, height = 504,
		[1] = { type = "TextLabel", name = "txtLblTITLE", x = 0, y = 0, width = 704, height = 28, text = "Statistics",
		        Text = { textStyle = "TitleText" } },
		[2] = { type = "TextLabel", name = "txtLblSUBTITLE", x = 0, y = 30, width = 704, height = 22, text = "",
		        Text = { textStyle = "BodyText", hAlign = "Center", vAlign = "Center" } },
		[3] = { type = "TextLabel", name = "lblLevelName", x = 0, y = 56, width = 400, height = 22, text = "Level: %s",
		        Text = { textStyle = "SmallText" } },
		[4] = { type = "TextLabel", name = "lblTotalTime", x = 420, y = 56, width = 284, height = 22, text = "Game time: %d h %d min %d s",
		        Text = { textStyle = "SmallText", hAlign = "Right" } },
		[5] = { type = "Frame", name = "frameTabButtons", x = 0, y = 80, width = 704, height = 30, arrangetype = "horizontal" },
		[6] = { type = "Frame", name = "statTitlesParentFrame", x = 154, y = 114, width = 550, height = 48, arrangetype = "horizontal" },
		[7] = { type = "Frame", name = "framePlayers", x = 0, y = 164, width = 150, height = 240, arrangetype = "vertical" },
		[8] = { type = "Frame", name = "frameStats", x = 154, y = 164, width = 550, height = 240, arrangetype = "vertical" },
		[9] = { type = "TextButton", name = "btnBack", style = "PlainButton", x = 584, y = 452, width = 120, height = 32, text = "Back" },
		[10] = { type = "TextButton", name = "btnReplay", style = "PlainButton", x = 0, y = 452, width = 110, height = 32, text = "Replay", visible = 0 },
		[11] = { type = "TextButton", name = "btnSaveRecorded", style = "PlainButton", x = 121, y = 452, width = 170, height = 32, text = "Keep recording", visible = 0 },
		[12] = { type = "TextButton", name = "btnMainMenu", style = "PlainButton", x = 302, y = 452, width = 130, height = 32, text = "Main menu", visible = 0 },
		[13] = { type = "TextButton", name = "btnNewGame", style = "PlainButton", x = 443, y = 452, width = 130, height = 32, text = "New game", visible = 0 },
		[14] = { type = "Frame", name = "frameSteam", x = 0, y = 410, width = 400, height = 24, visible = 0,
		         [1] = { type = "TextLabel", name = "lblSteam", x = 0, y = 0, width = 400, height = 24, text = "Back to the game's lobby room",
		                 Text = { textStyle = "SmallText" } } },
	},
	[2] =
	{
		type = "Frame", name = "framePlayerInfoToClone", width = 150, height = 30, visible = 0,
		[1] =
		{
			type = "Frame", name = "frmPlayerInfo", x = 0, y = 1, width = 150, height = 28,
			[1] = { type = "Frame", name = "frmEmblem", x = 2, y = 2, width = 24, height = 24, backgroundColor = { 128, 128, 128, 255 },
			        [1] = { type = "Frame", name = "frmBadge", x = 2, y = 2, width = 20, height = 20 } },
			[2] = { type = "Frame", name = "frmStripe", x = 28, y = 2, width = 6, height = 24, backgroundColor = { 128, 128, 128, 255 } },
			[3] = { type = "TextLabel", name = "lblName", x = 40, y = 0, width = 108, height = 28, text = "",
			        Text = { textStyle = "SmallText", minShrink = 0.75 } },
		},
	},
	[3] =
	{
		type = "Frame", name = "frameStatSlotToClone", width = 550, height = 30, visible = 0,
		[1] = { type = "Frame", name = "frameStats", x = 0, y = 1, width = 550, height = 28, arrangetype = "horizontal" },
	},
	-- Six columns of values under their titles, a title of two lines at most, the titles a little
	-- apart. A title or a value longer than its column at a small window shrinks to fit rather than
	-- running into the next, as does a long name.
	[4] = { type = "TextLabel", name = "lblStat", width = 91, height = 28, text = "", visible = 0,
	        Text = { textStyle = "SmallText", hAlign = "Center", vAlign = "Center", minShrink = 0.75 } },
	[5] = { type = "TextLabel", name = "lblStatTitle", width = 91, height = 48, text = "", visible = 0, marginWidth = 3,
	        Text = { textStyle = "SmallText", hAlign = "Center", vAlign = "Bottom", minShrink = 0.65 } },
	[6] = { type = "RadioButton", name = "btnTabButtonToClone", style = "TabStyle", width = 120, height = 30, text = "", visible = 0 },
}
