-- The skirmish's set-up, as far as it is built: a panel and the way back to the main menu.
GameSetup =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 0, 800, 600 },
	[1] =
	{
		type = "Frame", name = "m_frmGameSetup", style = "panel", position = { 250, 200 }, size = { 300, 120 },
		[1] = { type = "TextLabel", name = "m_lblTitle", position = { 8, 6 }, size = { 284, 24 }, text = "Game setup",
		        Text = { textStyle = "title" } },
		[2] = { type = "TextButton", name = "m_btnBack", position = { 90, 80 }, size = { 120, 24 }, text = "Back",
		        onMouseClicked = "UI_ShowScreen('NewMainMenu', 1)" },
	},
}
