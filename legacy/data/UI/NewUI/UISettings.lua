-- The legacy interface's settings: the style sheets, each section of its file by name, and the
-- screen maps.

StyleSheets = {
    DefaultStyleSheet = { filename = "DATA:\\UI\\NewUI\\StyleSheet.lua" },
}

-- Screen maps: { name, filename, type (a screen class, "UIScreen" when absent), activated }. The
-- front end loads "FrontEndScreens" on entering the menus, a game loads "GameScreens" when it
-- starts and activates the flagged ones, a loading screen loads "TransientScreens". Every screen
-- here but the taskbar, which a game shows from its start, waits inactive until its code shows it: the front end's background, menus and profile
-- screens, the message boxes and the yes/no question in the menus and in a game; the in-game
-- menu with its options screen, the pause banner, the game-over notice, the sensors legend, the events
-- list, the objectives, the subtitle screen and the speech recall in a game;
-- the loading screen between the two. "Stats" shows the statistics of the game that ended;
-- "GameSetup" sets up a skirmish, "PlayerSetup" a player's colours, badge and chat name;
-- "GameFilterScreen" and "GameInfoScreen" filter and describe the lobby's listed games;
-- "CreateGameScreen" names a network game and its password before it is hosted or joined;
-- "LobbyScreen" lists the lobby's games to join or host, "ConnectionType" chooses the way to
-- meet the other players, "LobbyTitleRoom" lists an online lobby's rooms; "DirectConnection"
-- hosts or joins a game by address, typed on "IPConnect".
FrontEndScreens =
{
	{ name = "Background", filename = "DATA:\\UI\\NewUI\\Background.lua", type = "UIScreen", activated = 0 },
	{ name = "NewMainMenu", filename = "DATA:\\UI\\NewUI\\NewMainMenu.lua", type = "MainMenu", activated = 0 },
	{ name = "NewProfile", filename = "DATA:\\UI\\NewUI\\NewProfile.lua", type = "NewProfile", activated = 0 },
	{ name = "UserProfile", filename = "DATA:\\UI\\NewUI\\UserProfile.lua", type = "UserProfile", activated = 0 },
	{ name = "MissionSelect", filename = "DATA:\\UI\\NewUI\\MissionSelect.lua", type = "SPMissionSelect", activated = 0 },
	{ name = "TutorialScreen", filename = "DATA:\\UI\\NewUI\\TutorialScreen.lua", type = "TutorialScreen", activated = 0 },
	{ name = "GameSetup", filename = "DATA:\\UI\\NewUI\\GameSetup.lua", type = "GameSetup", activated = 0 },
	{ name = "PlayerSetup", filename = "DATA:\\UI\\NewUI\\PlayerSetup.lua", type = "PlayerSetup", activated = 0 },
	{ name = "GameTypeInfo", filename = "DATA:\\UI\\NewUI\\GameTypeInfo.lua", type = "GameTypeInfo", activated = 0 },
	{ name = "Stats", filename = "DATA:\\UI\\NewUI\\Stats.lua", type = "Statistics", activated = 0 },
	{ name = "FEGameOptions", filename = "DATA:\\UI\\NewUI\\FEGameOptions.lua", type = "FEGameOptions", activated = 0 },
	{ name = "ErrorMessage", filename = "DATA:\\UI\\NewUI\\ErrorMessage.lua", type = "ErrorMessage", activated = 0 },
	{ name = "WaitMessage", filename = "DATA:\\UI\\NewUI\\WaitMessage.lua", type = "WaitMessage", activated = 0 },
	{ name = "YesNoDialog", filename = "DATA:\\UI\\NewUI\\YesNoDialog.lua", type = "UIDialog", activated = 0 },
	{ name = "GameFilterScreen", filename = "DATA:\\UI\\NewUI\\GameFilterScreen.lua", type = "GameFilterScreen", activated = 0 },
	{ name = "GameInfoScreen", filename = "DATA:\\UI\\NewUI\\GameInfoScreen.lua", type = "GameInfoScreen", activated = 0 },
	{ name = "CreateGameScreen", filename = "DATA:\\UI\\NewUI\\CreateGameScreen.lua", type = "CreateGameScreen", activated = 0 },
	{ name = "LobbyScreen", filename = "DATA:\\UI\\NewUI\\LobbyScreen.lua", type = "LobbyScreen", activated = 0 },
	{ name = "ConnectionType", filename = "DATA:\\UI\\NewUI\\ConnectionType.lua", type = "ConnectionType", activated = 0 },
	{ name = "LobbyTitleRoom", filename = "DATA:\\UI\\NewUI\\LobbyTitleRoom.lua", type = "LobbyTitleRoom", activated = 0 },
	{ name = "IPConnect", filename = "DATA:\\UI\\NewUI\\DirectConnection.lua", type = "UIScreen", activated = 0 },
	{ name = "DirectConnection", filename = "DATA:\\UI\\NewUI\\DirectConnection.lua", type = "DirectConnectionScreen", activated = 0 },
}

GameScreens =
{
	{ name = "SMFiltersMenu", filename = "DATA:\\UI\\NewUI\\SMFiltersMenu.lua", type = "SMFiltersMenu", activated = 0 },
	{ name = "NewTaskbar", filename = "DATA:\\UI\\NewUI\\NewTaskbar.lua", type = "NewTaskbar", activated = 1 },
	{ name = "RightClickMenu", filename = "DATA:\\UI\\NewUI\\RightClickMenu.lua", type = "RightClickMenu", activated = 0 },
	{ name = "UnitCapInfoPopup", filename = "DATA:\\UI\\NewUI\\UnitCapInfoPopup.lua", type = "UnitCapInfoPopup", activated = 0 },
	{ name = "NewBuildMenu", filename = "DATA:\\UI\\NewUI\\buildmenu.lua", type = "FinalBuildMenu", activated = 0 },
	{ name = "BuildInfo", filename = "DATA:\\UI\\NewUI\\buildmenu.lua", type = "BuildInfo", activated = 0 },
	{ name = "BuildQueueMenu", filename = "DATA:\\UI\\NewUI\\BuildQueueMenu.lua", type = "BuildQueueMenu", activated = 0 },
	{ name = "NewLaunchMenu", filename = "DATA:\\UI\\NewUI\\NewLaunchMenu.lua", type = "NewLaunchMenu", activated = 0 },
	{ name = "NewResearchMenu", filename = "DATA:\\UI\\NewUI\\researchmenu.lua", type = "NewResearchMenu", activated = 0 },
	{ name = "ResearchInfo", filename = "DATA:\\UI\\NewUI\\researchmenu.lua", type = "ResearchInfo", activated = 0 },
	{ name = "PauseScreen", filename = "DATA:\\UI\\NewUI\\PauseScreen.lua", type = "UIScreen", activated = 0 },
	{ name = "ErrorMessage", filename = "DATA:\\UI\\NewUI\\ErrorMessage.lua", type = "ErrorMessage", activated = 0 },
	{ name = "WaitMessage", filename = "DATA:\\UI\\NewUI\\WaitMessage.lua", type = "WaitMessage", activated = 0 },
	{ name = "InGameMenu", filename = "DATA:\\UI\\NewUI\\InGameMenu.lua", type = "GameMenu", activated = 0 },
	{ name = "InGameOptions", filename = "DATA:\\UI\\NewUI\\InGameOptions.lua", type = "InGameOptions", activated = 0 },
	{ name = "PlaybackMenu", filename = "DATA:\\UI\\NewUI\\PlaybackMenu.lua", type = "PlaybackMenu", activated = 0 },
	{ name = "YesNoDialog", filename = "DATA:\\UI\\NewUI\\YesNoDialog.lua", type = "UIDialog", activated = 0 },
	{ name = "GameOverScreen", filename = "DATA:\\UI\\NewUI\\GameOverScreen.lua", type = "GameOverScreen", activated = 0 },
	{ name = "DiplomacyScreen", filename = "DATA:\\UI\\NewUI\\DiplomacyScreen.lua", type = "DiplomacyScreen", activated = 0 },
	{ name = "PlayerLaggingScreen", filename = "DATA:\\UI\\NewUI\\PlayerLaggingScreen.lua", type = "PlayerLaggingScreen", activated = 0 },
	{ name = "EventsScreen", filename = "DATA:\\UI\\NewUI\\EventsScreen.lua", type = "EventsScreen", activated = 0 },
	{ name = "ObjectivesList", filename = "DATA:\\UI\\NewUI\\ObjectivesList.lua", type = "ObjectivesList", activated = 0 },
	{ name = "SubtitleScreen", filename = "DATA:\\UI\\NewUI\\SubtitleScreen.lua", type = "SubtitleScreen", activated = 0 },
	{ name = "SpeechRecall", filename = "DATA:\\UI\\NewUI\\SpeechRecall.lua", type = "SpeechRecall", activated = 0 },
	{ name = "ChatFloating", filename = "DATA:\\UI\\NewUI\\ChatFloating.lua", type = "UIScreen", activated = 0 },
	{ name = "ChatScreen", filename = "DATA:\\UI\\NewUI\\ChatScreen.lua", type = "ChatScreen", activated = 0 },
}

TransientScreens =
{
	{ name = "LoadingScreen", filename = "DATA:\\UI\\NewUI\\LoadingScreen.lua", type = "UIScreen", activated = 0 },
}
