-- The interface's style sheets: each entry names a sheet's section and its file.
StyleSheets =
{
	DemoStyles = { filename = "data:ui\\newui\\DemoStyles.lua" },
}

-- Screen maps: { name, filename, type (a screen class, "UIScreen" when absent), activated }. The
-- front end loads its map on entering the menus, the game loads "GameScreens" when it starts and
-- activates the flagged ones, a loading screen loads "TransientScreens".
FrontEndScreens =
{
}

GameScreens =
{
	{ name = "GameHUD", filename = "data:ui\\newui\\GameHUD.lua", type = "UIScreen", activated = 1 },
	{ name = "NewTaskbar", filename = "data:ui\\newui\\NewTaskbar.lua", type = "NewTaskbar", activated = 0 },
	{ name = "RightClickMenu", filename = "data:ui\\newui\\RightClickMenu.lua", type = "RightClickMenu", activated = 0 },
	{ name = "RightClickRadialMenu", filename = "data:ui\\newui\\RightClickRadialMenu.lua", type = "RightClickRadialMenu", activated = 0 },
	{ name = "ResourceMenu", filename = "data:ui\\newui\\ResourceMenu.lua", type = "ResourceMenu", activated = 0 },
	{ name = "UnitsMenu", filename = "data:ui\\newui\\UnitsMenu.lua", type = "UnitCapInfoPopup", activated = 0 },
	{ name = "SMFiltersMenu", filename = "data:ui\\newui\\SMFiltersMenu.lua", type = "SMFiltersMenu", activated = 0 },
	{ name = "SubtitleScreen", filename = "data:ui\\newui\\SubtitleScreen.lua", type = "SubtitleScreen", activated = 0 },
}

TransientScreens =
{
}
