-- The main menu: a column of buttons in the middle of the backdrop. The campaign, tutorial and
-- extra buttons show only when the campaign catalogue has such content; the multiplayer button is
-- enabled once the program's main loop runs and leads to the connection type screen.
-- "lblVersion" is the format of the version's two numbers.
NewMainMenu =
{
	stylesheet = "DemoStyles",
	[1] =
	{
		type = "Frame",
		name = "m_frmMenu",
		style = "FramedPanel",
		x = 280, y = 140, width = 240, height = 312,
		[1] = { type = "TextButton", name = "btnCampaign", style = "PlainButton", x = 12, y = 12, width = 200, height = 32,
		        text = "Campaign" },
		[2] = { type = "TextButton", name = "btnTutorial", style = "PlainButton", x = 12, y = 52, width = 200, height = 32,
		        text = "Tutorial" },
		[3] = { type = "TextButton", name = "btnExtra", style = "PlainButton", x = 12, y = 92, width = 200, height = 32,
		        text = "Extras" },
		[4] = { type = "TextButton", name = "btnPlayerVsCPU", style = "PlainButton", x = 12, y = 132, width = 200, height = 32,
		        text = "Player vs CPU" },
		[5] = { type = "TextButton", name = "btnMultiplayer", style = "PlainButton", x = 12, y = 172, width = 200, height = 32,
		        text = "Multiplayer", onMouseClicked = "UI_ShowScreen('ConnectionType', 1)" },
		[8] = { type = "TextButton", name = "btnOptions", style = "PlainButton", x = 12, y = 212, width = 200, height = 32,
		        text = "Options", onMouseClicked = "UI_ShowScreen('FEGameOptions', 1)" },
		[6] = { type = "TextLabel", name = "lblVersion", x = 12, y = 252, width = 200, height = 20, text = "Version %d.%d",
		        Text = { textStyle = "SmallText", hAlign = "Center" } },
		[7] = { type = "TextLabel", name = "lblBuildNumber", x = 12, y = 272, width = 200, height = 20, text = "Build",
		        Text = { textStyle = "SmallText", hAlign = "Center" } },
	},
}
