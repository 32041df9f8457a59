-- The legacy interface's settings: the style sheets, each section of its file by name.

StyleSheets = {
    DefaultStyleSheet = { filename = "DATA:\\UI\\NewUI\\StyleSheet.lua" },
}

-- The front end's screens, loaded when the front end starts (none shown until the flow shows
-- them); the game's own screens and the screens between the two (none yet).
FrontEndScreens =
{
	{ name = "Background", filename = "DATA:\\UI\\NewUI\\Background.lua", type = "UIScreen", activated = 0 },
	{ name = "NewMainMenu", filename = "DATA:\\UI\\NewUI\\NewMainMenu.lua", type = "MainMenu", activated = 0 },
	{ name = "NewProfile", filename = "DATA:\\UI\\NewUI\\NewProfile.lua", type = "NewProfile", activated = 0 },
	{ name = "UserProfile", filename = "DATA:\\UI\\NewUI\\UserProfile.lua", type = "UserProfile", activated = 0 },
	{ name = "MissionSelect", filename = "DATA:\\UI\\NewUI\\MissionSelect.lua", type = "SPMissionSelect", activated = 0 },
	{ name = "TutorialScreen", filename = "DATA:\\UI\\NewUI\\TutorialScreen.lua", type = "TutorialScreen", activated = 0 },
	{ name = "GameSetup", filename = "DATA:\\UI\\NewUI\\GameSetup.lua", type = "UIScreen", activated = 0 },
	{ name = "Stats", filename = "DATA:\\UI\\NewUI\\Stats.lua", type = "UIScreen", activated = 0 },
}

GameScreens =
{
}

TransientScreens =
{
}
