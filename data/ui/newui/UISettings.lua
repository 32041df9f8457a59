-- The interface's style sheets: each entry names a sheet's section and its file.
StyleSheets =
{
	DemoStyles = { filename = "data:ui\\newui\\DemoStyles.lua" },
}

-- Screen maps: { name, filename, type (a screen class, "UIScreen" when absent), activated }. The
-- front end loads its map on entering the menus (the backdrop, the main menu, the profile screens,
-- the game setup with its player setup, emblem list and rules information, the announced game's
-- information, the multiplayer connection type, direct connection (with its address screen) and
-- create-game screens, the lobby's game list, title room and game filter, the save and load dialog,
-- the statistics screen, the message box, the options screen, the mission select screen and the
-- movie gallery), the game loads "GameScreens" when it
-- starts and activates the flagged ones,
-- a loading screen loads "TransientScreens". Of the game's screens the taskbar starts active: its
-- first update applies the profile's phase (which may hide it again) and shows the resource and
-- unit cap screens with it; the order menus, the popups and the sensors legend stay loaded but
-- inactive until a click, a key or the sensors view shows them, as do the in-game menu with its
-- exit question and its save and load dialog, the game-over notice and the lagging notice, the speech recall, the events and
-- objectives lists and the playback menu; the floating chat lines show from the start, until the
-- chat screen opens.
FrontEndScreens =
{
	{ name = "Background", filename = "data:ui\\newui\\Background.lua", type = "UIScreen", activated = 0 },
	{ name = "NewMainMenu", filename = "data:ui\\newui\\NewMainMenu.lua", type = "MainMenu", activated = 0 },
	{ name = "NewProfile", filename = "data:ui\\newui\\NewProfile.lua", type = "NewProfile", activated = 0 },
	{ name = "UserProfile", filename = "data:ui\\newui\\UserProfile.lua", type = "UserProfile", activated = 0 },
	{ name = "GameSetup", filename = "data:ui\\newui\\GameSetup.lua", type = "GameSetup", activated = 0 },
	{ name = "PlayerSetup", filename = "data:ui\\newui\\PlayerSetup.lua", type = "PlayerSetup", activated = 0 },
	{ name = "EmblemSelect", filename = "data:ui\\newui\\EmblemSelect.lua", type = "EmblemSelect", activated = 0 },
	{ name = "GameTypeInfo", filename = "data:ui\\newui\\GameTypeInfo.lua", type = "GameTypeInfo", activated = 0 },
	{ name = "GameInfoScreen", filename = "data:ui\\newui\\GameInfoScreen.lua", type = "GameInfoScreen", activated = 0 },
	{ name = "LobbyScreen", filename = "data:ui\\newui\\LobbyScreen.lua", type = "LobbyScreen", activated = 0 },
	{ name = "LobbyTitleRoom", filename = "data:ui\\newui\\LobbyTitleRoom.lua", type = "LobbyTitleRoom", activated = 0 },
	{ name = "GameFilterScreen", filename = "data:ui\\newui\\GameFilterScreen.lua", type = "GameFilterScreen", activated = 0 },
	{ name = "ConnectionType", filename = "data:ui\\newui\\ConnectionType.lua", type = "ConnectionType", activated = 0 },
	{ name = "IPConnect", filename = "data:ui\\newui\\DirectConnection.lua", type = "UIScreen", activated = 0 },
	{ name = "DirectConnection", filename = "data:ui\\newui\\DirectConnection.lua", type = "DirectConnectionScreen", activated = 0 },
	{ name = "CreateGameScreen", filename = "data:ui\\newui\\CreateGameScreen.lua", type = "CreateGameScreen", activated = 0 },
	{ name = "SaveLoadDialog", filename = "data:ui\\newui\\SaveLoadDialog.lua", type = "SaveLoadDialog", activated = 0 },
	{ name = "Stats", filename = "data:ui\\newui\\StatisticsScreen.lua", type = "Statistics", activated = 0 },
	{ name = "ErrorMessage", filename = "data:ui\\newui\\ErrorMessage.lua", type = "ErrorMessage", activated = 0 },
	{ name = "FEGameOptions", filename = "data:ui\\newui\\OptionsScreen.lua", type = "FEGameOptions", activated = 0 },
	{ name = "MissionSelect", filename = "data:ui\\newui\\MissionSelect.lua", type = "SPMissionSelect", activated = 0 },
	{ name = "PlayMovies", filename = "data:ui\\newui\\PlayMovies.lua", type = "PlayMoviesScreen", activated = 0 },
	{ name = "FEChatScreen", filename = "data:ui\\newui\\FEChatScreen.lua", type = "FEChatScreen", activated = 0 },
}

GameScreens =
{
	{ name = "GameHUD", filename = "data:ui\\newui\\GameHUD.lua", type = "UIScreen", activated = 1 },
	{ name = "NewTaskbar", filename = "data:ui\\newui\\NewTaskbar.lua", type = "NewTaskbar", activated = 1 },
	{ name = "RightClickMenu", filename = "data:ui\\newui\\RightClickMenu.lua", type = "RightClickMenu", activated = 0 },
	{ name = "RightClickRadialMenu", filename = "data:ui\\newui\\RightClickRadialMenu.lua", type = "RightClickRadialMenu", activated = 0 },
	{ name = "ResourceMenu", filename = "data:ui\\newui\\ResourceMenu.lua", type = "ResourceMenu", activated = 0 },
	{ name = "UnitsMenu", filename = "data:ui\\newui\\UnitsMenu.lua", type = "UnitCapInfoPopup", activated = 0 },
	{ name = "SMFiltersMenu", filename = "data:ui\\newui\\SMFiltersMenu.lua", type = "SMFiltersMenu", activated = 0 },
	{ name = "PauseScreen", filename = "data:ui\\newui\\PauseScreen.lua", type = "UIScreen", activated = 0 },
	{ name = "ErrorMessage", filename = "data:ui\\newui\\ErrorMessage.lua", type = "ErrorMessage", activated = 0 },
	{ name = "WaitMessage", filename = "data:ui\\newui\\WaitMessage.lua", type = "WaitMessage", activated = 0 },
	{ name = "SubtitleScreen", filename = "data:ui\\newui\\SubtitleScreen.lua", type = "SubtitleScreen", activated = 0 },
	{ name = "SpeechRecall", filename = "data:ui\\newui\\SpeechRecall.lua", type = "SpeechRecall", activated = 0 },
	{ name = "EventsScreen", filename = "data:ui\\newui\\EventsScreen.lua", type = "EventsScreen", activated = 0 },
	{ name = "ObjectivesList", filename = "data:ui\\newui\\ObjectivesList.lua", type = "ObjectivesList", activated = 0 },
	{ name = "PlaybackMenu", filename = "data:ui\\newui\\PlaybackMenu.lua", type = "PlaybackMenu", activated = 0 },
	{ name = "BuildQueueMenu", filename = "data:ui\\newui\\BuildQueueMenu.lua", type = "BuildQueueMenu", activated = 0 },
	{ name = "BuildInfo", filename = "data:ui\\newui\\BuildInfo.lua", type = "BuildInfo", activated = 0 },
	{ name = "ResearchInfo", filename = "data:ui\\newui\\ResearchInfo.lua", type = "ResearchInfo", activated = 0 },
	{ name = "NewLaunchMenu", filename = "data:ui\\newui\\NewLaunchMenu.lua", type = "NewLaunchMenu", activated = 0 },
	{ name = "NewBuildMenu", filename = "data:ui\\newui\\NewBuildMenu.lua", type = "FinalBuildMenu", activated = 0 },
	{ name = "NewResearchMenu", filename = "data:ui\\newui\\NewResearchMenu.lua", type = "NewResearchMenu", activated = 0 },
	{ name = "Pointer", filename = "data:ui\\newui\\Pointer.lua", type = "Pointer", activated = 1 },
	{ name = "ChatFloating", filename = "data:ui\\newui\\ChatScreen.lua", type = "UIScreen", activated = 1 },
	{ name = "ChatScreen", filename = "data:ui\\newui\\ChatScreen.lua", type = "ChatScreen", activated = 0 },
	{ name = "DiplomacyScreen", filename = "data:ui\\newui\\DiplomacyScreen.lua", type = "DiplomacyScreen", activated = 0 },
	{ name = "InGameOptions", filename = "data:ui\\newui\\OptionsScreen.lua", type = "InGameOptions", activated = 0 },
	{ name = "InGameMenu", filename = "data:ui\\newui\\InGameMenu.lua", type = "GameMenu", activated = 0 },
	{ name = "SaveLoadDialog", filename = "data:ui\\newui\\SaveLoadDialog.lua", type = "SaveLoadDialog", activated = 0 },
	{ name = "YesNoDialog", filename = "data:ui\\newui\\YesNoDialog.lua", type = "UIDialog", activated = 0 },
	{ name = "GameOverScreen", filename = "data:ui\\newui\\GameOverScreen.lua", type = "GameOverScreen", activated = 0 },
	{ name = "PlayerLaggingScreen", filename = "data:ui\\newui\\PlayerLaggingScreen.lua", type = "PlayerLaggingScreen", activated = 0 },
}

TransientScreens =
{
	{ name = "LoadingScreen", filename = "data:ui\\newui\\LoadingScreen.lua", type = "UIScreen", activated = 0 },
}
