-- The options screen shown over a running game: the gameplay switches, the volumes with the battle
-- chatter's voice choice (the frequency in hundredths as custom data) and the key bindings, on the
-- tabs of the front end's screen; the Video tab has nothing to choose in a game. Cancel closes it
-- keeping nothing, Accept keeps and applies everything at once.
dofilepath("data:UI\\NewUI\\OptionsParts.lua")

local tabs = OptionsTabButtons(40)

InGameOptions =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 0, 800, 600 },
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
			[3] = OptionsCheck("m_chkScreenPan", "Pan at the screen's edges", 20, 50),
			[4] = OptionsCheck("m_chkDSCL", "Double click selects the type", 20, 82),
			[5] = OptionsCheck("m_chkMilitarySelection", "Select warships only", 20, 114),
			[6] = OptionsCheck("m_chkRightClickMenu", "Right-click menu", 20, 146),
		},
		[7] = OptionsTab("m_tabAudio", OptionsVolumes(), {
			OptionsLabel("Effect channels", 20, 172), OptionsSlider("m_sbarSFXChannels", 200, 174),
		}),
		[8] =
		{
			type = "Frame", name = "m_tabVideo", position = { 10, 76 }, size = { 580, 300 },
			[1] = { type = "TextLabel", position = { 20, 12 }, size = { 540, 18 },
			        text = "The resolution and the effects are chosen in the main menu's options." },
		},
		[9] =
		{
			type = "Frame", name = "m_tabControls", position = { 10, 76 }, size = { 580, 300 },
			[1] = OptionsControlsTab(),
		},
		[10] = { type = "TextButton", name = "m_btnCancel", position = { 300, 390 }, size = { 130, 24 }, text = "Cancel" },
		[11] = { type = "TextButton", name = "m_btnAccept", position = { 450, 390 }, size = { 130, 24 }, text = "Accept" },
	},
}
