-- The game setup: a game against the computer on the first level of the catalogue, started with
-- "m_btnStart"; "m_btnBack" returns to the main menu.
GameSetup =
{
	stylesheet = "DemoStyles",
	previousScreen = "NewMainMenu",
	[1] =
	{
		type = "Frame",
		name = "m_frmSetup",
		style = "FramedPanel",
		x = 230, y = 180, width = 340, height = 200,
		[1] = { type = "TextLabel", name = "m_lblTitle", x = 8, y = 8, width = 308, height = 28, text = "Player vs CPU",
		        Text = { textStyle = "TitleText" } },
		[2] = { type = "TextLabel", name = "m_lblLevel", x = 8, y = 48, width = 308, height = 24, text = "Two fleets among the rocks",
		        Text = { textStyle = "BodyText", hAlign = "Center", vAlign = "Center" } },
		[3] = { type = "TextButton", name = "m_btnStart", style = "PlainButton", x = 8, y = 120, width = 148, height = 36,
		        text = "Start" },
		[4] = { type = "TextButton", name = "m_btnBack", style = "PlainButton", x = 164, y = 120, width = 148, height = 36,
		        text = "Back", onMouseClicked = "UI_ShowScreen('NewMainMenu', 1)" },
	},
}
