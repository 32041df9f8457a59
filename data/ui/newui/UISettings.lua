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
}

TransientScreens =
{
}
