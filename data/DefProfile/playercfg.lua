-- The default player profile: every new profile starts as a copy of this folder, and a stored
-- profile is read over these values only while its version is this one.
version = 1

PlayerSetup =
{
	emblem = "",
	teamcolour = { 40, 90, 200 },
	stripecolour = { 230, 230, 230 },
	record = 0,
	taskbar = 0,
	colorswatches =
	{
		{ 40, 90, 200 },
		{ 200, 40, 40 },
		{ 40, 170, 60 },
		{ 220, 180, 30 },
	},
}

CPUSettings =
{
	{ teamcolour = { 200, 40, 40 }, stripecolour = { 20, 20, 20 }, emblem = "" },
	{ teamcolour = { 40, 170, 60 }, stripecolour = { 20, 20, 20 }, emblem = "" },
}

Options =
{
	AudioOptions =
	{
		sfxVolume = 1, speechVolume = 1, musicVolume = 1, uiVolume = 1,
		sfxChannels = 16, soundQuality = 2,
		enableBattleChatter = 1, enableSelectionSpeech = 1, voiceFrequency = 1,
	},
	VideoOptions =
	{
		screenResolutionW = 1024, screenResolutionH = 768, screenFullscreen = 0,
	},
	GameplayOptions =
	{
		enableDSCL = 1, enablePan = 1, enableMilitary = 1, enableRightClickMenu = 1,
		enableRightClickRadialMenu = 0, groupSelectionByStrikegroup = 1, orderFeedbackDelay = 3,
		dotScale = 1, mouseSensitivity = 1, enableSubtitles = 1, entSubstitutions = 0,
	},
	HUDOptions =
	{
		showTimer = 0, notifications = 1, cursorSkin = "Default", atiSkin = "Default",
	},
	ControlsOptions = {},
}
