-- The front end's options screen: four tabs of the current profile's options, each a radio button
-- over its frame ("m_btnGameplay" shows "m_tabGameplay" ...). "m_lblSubTitle" is the heading's
-- format, filled with the chosen tab's text. The Video tab lists the display's resolutions in
-- "m_comboVideoResolution" and the effect choices of "CustomFX" in "m_frameFXOptionContainer",
-- each a copy of "m_fxFrameToClone" with copies of "m_itemToClone" as its choices; an effect's
-- name is one of the profile's eight options-screen names. The battle chatter's items carry the
-- voice frequency in hundredths as custom data.
dofilepath("data:UI\\NewUI\\OptionsParts.lua")

local tabs = OptionsTabButtons(40)

FEGameOptions =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 0, 800, 600 },
	previousScreen = "NewMainMenu",
	CustomFX =
	{
		{ name = "fxShadows", title = "Shadows", helpText = "Ships cast shadows on one another.",
		  Choices = { { text = "Off" }, { text = "On" } } },
		{ name = "fxDamageFX", title = "Damage effects", helpText = "Fire and sparks on damaged ships.",
		  Choices = { { text = "Off" }, { text = "Low" }, { text = "High" } } },
		{ name = "fxHyperspaceQuality", title = "Hyperspace", helpText = "The look of the hyperspace window.",
		  Choices = { { text = "Low" }, { text = "High" } } },
		{ name = "fxLightLOD", title = "Lights", helpText = "How many lights shine on each ship.",
		  Choices = { { text = "One" }, { text = "Two" }, { text = "Three" }, { text = "Four" } } },
		{ name = "fxGreebles", title = "Surface detail", helpText = "Small details on the hulls.",
		  Choices = { { text = "Off" }, { text = "On" } } },
		{ name = "fxAutoLOD", title = "Automatic detail", helpText = "Less detail when the frame rate drops.",
		  enabled = 1, Choices = { { text = "Off" }, { text = "On" } } },
	},
	[1] =
	{
		type = "Frame", name = "m_frmOptions", style = "panel", position = { 100, 30 }, size = { 600, 430 },
		[1] = { type = "TextLabel", name = "m_lblSubTitle", position = { 8, 6 }, size = { 584, 26 }, text = "Options: %s",
		        Text = { textStyle = "title" } },
		[2] = tabs[1], [3] = tabs[2], [4] = tabs[3], [5] = tabs[4],
		[6] =
		{
			type = "Frame", name = "m_tabGameplay", position = { 10, 76 }, size = { 580, 300 },
			[1] = OptionsLabel("Order feedback", 20, 12),
			[2] = OptionsSlider("m_sbarOrderFeedback", 200, 14),
			[3] = OptionsLabel("Mouse sensitivity", 20, 42),
			[4] = OptionsSlider("m_sbarMouseSensitivity", 200, 44),
			[5] = OptionsCheck("m_chkScreenPan", "Pan at the screen's edges", 20, 80),
			[6] = OptionsCheck("m_chkDSCL", "Double click selects the type", 20, 112),
			[7] = OptionsCheck("m_chkMilitarySel", "Select warships only", 20, 144),
			[8] = OptionsCheck("m_chkRightClickMenu", "Right-click menu", 20, 176),
		},
		[7] = OptionsTab("m_tabAudio", OptionsVolumes(), {
			OptionsCheck("m_chkBattleChatter", "Battle chatter", 20, 176),
			OptionsCheck("m_chkSelectionSpeech", "Speech on selection", 20, 208),
			{ type = "RadioButton", name = "m_radioVoice1", position = { 20, 248 }, size = { 120, 24 }, text = "Voice 1" },
			{ type = "RadioButton", name = "m_radioVoice2", position = { 150, 248 }, size = { 120, 24 }, text = "Voice 2" },
			{ type = "RadioButton", name = "m_radioVoice3", position = { 280, 248 }, size = { 120, 24 }, text = "Voice 3" },
		}),
		[8] =
		{
			type = "Frame", name = "m_tabVideo", position = { 10, 76 }, size = { 580, 300 },
			[1] = OptionsLabel("Detail", 20, 12),
			[2] = OptionsDropDown("m_comboVideoPresets", 200, 8, 180, { { "Low", 0 }, { "Medium", 1 }, { "High", 2 } }),
			[3] = OptionsLabel("Resolution", 20, 42),
			[4] = OptionsDropDown("m_comboVideoResolution", 200, 38, 180, {}),
			[5] = OptionsLabel("Gamma", 20, 72),
			[6] = OptionsSlider("m_sbarGamma", 200, 74),
			[7] = OptionsCheck("m_chkVsync", "Vertical sync", 400, 8),
			[8] = { type = "ListBox", name = "m_frameFXOptionContainer", style = "panel", position = { 10, 104 },
			        size = { 560, 190 } },
		},
		[9] =
		{
			type = "Frame", name = "m_tabControls", position = { 10, 76 }, size = { 580, 300 },
			[1] = OptionsControlsTab(),
		},
		[10] = { type = "TextButton", name = "m_btnRestoreDefaultOptions", position = { 20, 390 }, size = { 180, 24 },
		         text = "Restore defaults" },
		[11] = { type = "TextButton", name = "m_btnBack", position = { 300, 390 }, size = { 130, 24 }, text = "Back",
		         onMouseClicked = "UI_ShowScreen('NewMainMenu', 1)" },
		[12] = { type = "TextButton", name = "m_btnAccept", position = { 450, 390 }, size = { 130, 24 }, text = "Accept" },
	},
	[2] =
	{
		type = "ListBoxItem", name = "m_fxFrameToClone", size = { 536, 30 }, visible = 0, selectable = 0,
		[1] = { type = "TextLabel", name = "m_lblFXTitle", position = { 8, 6 }, size = { 200, 18 } },
		[2] = OptionsDropDown("m_comboFX", 260, 3, 180, {}),
	},
	[3] = { type = "TextListBoxItem", name = "m_itemToClone", size = { 156, 20 }, visible = 0, buttonStyle = "button" },
}
