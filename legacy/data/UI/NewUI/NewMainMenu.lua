-- The main menu: the campaign, the tutorial, a skirmish set up on the game-setup screen, the
-- quick skirmish on the level chosen in "listLevels" (its items are copies of
-- "m_levelListBoxItem", the level's name and id), the profiles, the options, quitting.
-- "lblVersion" is the format of the version's two numbers. A network game starts at the
-- connection type screen from "btnMultiplayer", in a frame of its own: the menu takes the button
-- reading as "$2605" out of the tutorial button's frame.
NewMainMenu =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 0, 800, 600 },
	[1] =
	{
		type = "Frame", name = "m_frmMenu", style = "panel", position = { 280, 120 }, size = { 240, 372 },
		[1] = { type = "TextLabel", name = "m_lblTitle", position = { 8, 6 }, size = { 224, 24 }, text = "Main menu",
		        Text = { textStyle = "title" } },
		[2] = { type = "TextButton", name = "btnCampaign", position = { 40, 40 }, size = { 160, 24 }, text = "Campaign" },
		[3] = { type = "TextButton", name = "btnTutorial", position = { 40, 72 }, size = { 160, 24 }, text = "Tutorial" },
		[4] = { type = "TextButton", name = "btnPlayerVsCPU", position = { 40, 104 }, size = { 160, 24 },
		        text = "Player vs CPU" },
		[5] = { type = "TextLabel", name = "m_lblLevel", position = { 20, 140 }, size = { 200, 18 }, text = "Level",
		        Text = { textStyle = "centred" } },
		[6] =
		{
			type = "DropDownListBox", name = "listLevels", borderWidth = 1, borderColor = { 170, 190, 220, 255 },
			position = { 20, 160 }, size = { 200, 24 },
			minItemsToShow = 1, maxItemsToShow = 4,
			Button = { backgroundColor = { 90, 110, 140, 255 }, size = { 20, 20 } },
			ListBox = { style = "panel", size = { 200, 24 } },
		},
		[7] = { type = "TextButton", name = "btnQuickSkirmish", position = { 40, 196 }, size = { 160, 24 },
		        text = "Quick skirmish", onMouseClicked = "UI_StartGameWithSelectedLevel()" },
		[8] = { type = "TextButton", name = "btnProfiles", position = { 40, 236 }, size = { 160, 24 }, text = "Profiles",
		        onMouseClicked = "UI_ShowScreen('UserProfile', 1)" },
		[9] = { type = "TextButton", name = "btnQuit", position = { 40, 300 }, size = { 160, 24 }, text = "Quit",
		        onMouseClicked = "FE_ExitToWindows()" },
		[10] = { type = "TextLabel", name = "lblVersion", position = { 20, 340 }, size = { 200, 20 }, text = "Version %d.%d",
		         Text = { textStyle = "centred" } },
		[11] = { type = "TextButton", name = "btnOptions", position = { 40, 268 }, size = { 160, 24 }, text = "Options",
		         onMouseClicked = "UI_ShowScreen('FEGameOptions', 1)" },
	},
	[2] = { type = "TextListBoxItem", name = "m_levelListBoxItem", size = { 176, 24 }, visible = 0,
	        buttonStyle = "button" },
	[3] =
	{
		type = "Frame", name = "m_frmNetwork", style = "panel", position = { 280, 500 }, size = { 240, 40 },
		[1] = { type = "TextButton", name = "btnMultiplayer", position = { 40, 8 }, size = { 160, 24 }, text = "Multiplayer",
		        onMouseClicked = "UI_ShowScreen('ConnectionType', 1)" },
	},
}
