-- The default player profile: every new profile starts as a copy of this folder, and a stored
-- profile is read over these values only while its version is this one.
version = 1

PlayerSetup =
{
	emblem = "",
	teamcolour = { 40, 90, 200 },
	stripecolour = { 230, 230, 230 },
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
	{ teamcolour = { 220, 180, 30 }, stripecolour = { 20, 20, 20 }, emblem = "" },
}

Options =
{
	AudioOptions =
	{
		sfxVolume = 1, speechVolume = 1, musicVolume = 1, uiVolume = 1, sfxChannels = 16,
		soundQuality = 2, enableBattleChatter = 1, enableSelectionSpeech = 1, voiceFrequency = 1,
	},
	VideoOptions =
	{
		screenResolutionW = 1024, screenResolutionH = 768, textureQuality = 2,
		anisotropicFiltering = 0, minLOD = 0, maxLOD = 3, enableVsync = 0,
	},
	GameplayOptions =
	{
		enableDSCL = 1, enablePan = 1, enableMilitary = 1, enableRightClickMenu = 1,
		orderFeedbackDelay = 0.5, mouseSensitivity = 1,
	},
	ControlsOptions = {},
	FXOptions =
	{
		shadows = 1, distanceFog = 1, damageFX = 1, weaponFX = 1, hyperspaceQuality = 1, lightLOD = 3,
		greebles = 1, autoLOD = 1,
	},
}
