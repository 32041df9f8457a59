-- The statistics after a game, as far as they are built: a panel and the way back to the main menu.
Stats =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 0, 800, 600 },
	[1] =
	{
		type = "Frame", name = "m_frmStats", style = "panel", position = { 250, 200 }, size = { 300, 120 },
		[1] = { type = "TextLabel", name = "m_lblTitle", position = { 8, 6 }, size = { 284, 24 }, text = "Statistics",
		        Text = { textStyle = "title" } },
		[2] = { type = "TextButton", name = "m_btnBack", position = { 90, 80 }, size = { 120, 24 }, text = "Back",
		        onMouseClicked = "UI_ShowScreen('NewMainMenu', 1)" },
	},
}
