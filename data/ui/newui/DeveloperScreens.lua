-- The development screens, each shown by the taskbar with the interface: the game balance screen
-- (only with the command-line option "balance") edits the selected ship's properties in its grid,
-- the developer screen (only with "developer") and the property editor carry their tools, and the
-- mod screen is the mods' own corner of the in-game interface, empty in the demo. Positions and
-- sizes are pixels of an 800 x 600 reference screen.
GameBalanceScreen =
{
	stylesheet = "DemoStyles",
	[1] =
	{
		type = "PropertyGrid", name = "PropertyGrid", x = 8, y = 80, width = 220, height = 260,
		backgroundColor = { 10, 16, 30, 200 },
	},
}

DeveloperScreen =
{
	stylesheet = "DemoStyles",
	[1] = { type = "TextLabel", name = "m_lblDeveloper", x = 8, y = 60, width = 200, height = 16, text = "Developer",
	        Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center" } },
}

PropertyEditorScreen =
{
	stylesheet = "DemoStyles",
	[1] =
	{
		type = "PropertyGrid", name = "PropertyGrid", x = 572, y = 80, width = 220, height = 260,
		backgroundColor = { 10, 16, 30, 200 },
	},
}

InGameModScreen =
{
	stylesheet = "DemoStyles",
	clickThrough = 1,
}
