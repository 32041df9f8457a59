-- The options screen, in the front end ("FEGameOptions", back to the main menu on Accept) and in a
-- game ("InGameOptions", the same layout; the code leaves its resolution and full-screen lists
-- alone). Five tabs: sound, gameplay, video (resolution, window mode and the graphics choices of
-- "CustomFX"), controls (the key-binding editor built from "m_frameControlsTab") and interface.
-- "m_lblSubTitle" is the format of the heading, filled with the chosen tab's text. The hidden
-- templates are copied by the code: "m_itemToClone" (and its _DEF and _MAX kinds) for the items of
-- the lists it fills, "m_fxFrameToClone" for one graphics choice, the three rows of the controls
-- list. Chatter items carry the frequency in hundredths as custom data.

function OptionsCheck(name, text, y)
	return { type = "TextButton", name = name, style = "PlainButton", toggleButton = 1, x = 12, y = y, width = 300, height = 30,
	         text = text }
end

function OptionsLabel(text, x, y)
	return { type = "TextLabel", x = x, y = y, width = 180, height = 22, text = text, Text = { textStyle = "SmallText" } }
end

function OptionsSlider(name, y, low, high)
	return { type = "ScrollBar", name = name, scrollBarStyle = "DemoSlider", orientation = "Horizontal",
	         x = 196, y = y, width = 260, height = 14, range = { low, high }, stepSize = (high - low) / 20,
	         pageSize = (high - low) / 5 }
end

function OptionsDropDown(name, x, y, width, items)
	local list = { backgroundColor = { 14, 22, 42, 255 } }
	local i = 1
	while items[i] do
		list[i] = { type = "TextListBoxItem", style = "ListRow", height = 22, text = items[i][1], customData = items[i][2] }
		i = i + 1
	end
	return { type = "DropDownListBox", name = name, x = x, y = y, width = width, height = 22,
	         backgroundColor = { 24, 36, 64, 255 }, borderColor = "frameGold", borderWidth = 1,
	         minItemsToShow = 2, maxItemsToShow = 6,
	         Button = { x = width - 22, y = 0, width = 22, height = 22, backgroundColor = { 60, 84, 132, 255 },
	                    borderColor = "frameGold", borderWidth = 1 },
	         ListBox = list }
end

function OptionsScreenLayout(previous)
	return
	{
		stylesheet = "DemoStyles",
		previousScreen = previous,
		CustomFX =
		{
			{ name = "CFG_Anti_Alias", title = "Anti-aliasing", helpText = "Smooths the edges of ships.",
			  Choices = { { text = "Off" }, { text = "2x" }, { text = "4x" }, { text = "8x" } } },
			{ name = "CFG_UI_FX", title = "Interface effects", helpText = "Glow and blur behind the menus.",
			  Choices = { { text = "Off" }, { text = "On" } } },
		},
		[1] =
		{
			type = "Frame",
			name = "m_frmOptions",
			style = "FramedPanel",
			-- Below the front end's backdrop title; children lie inside the frame's margins (564 x 464).
			x = 110, y = 88, width = 580, height = 480,
			[1] = { type = "TextLabel", name = "m_lblSubTitle", x = 0, y = 4, width = 564, height = 28, text = "Options: %s",
			        Text = { textStyle = "TitleText" } },
			[2] =
			{
				type = "TabControl",
				name = "m_optionTabControl",
				x = 0, y = 36, width = 564, height = 384,
				UseTemplate =
				{
					backgroundColor = "panelBlue",
					borderColor = "frameGold",
					borderWidth = 1,
					[1] = { type = "Frame", name = "TabButtonsFrame", x = 2, y = 2, width = 560, height = 30, arrangetype = "horizontal" },
					[2] = { type = "Frame", name = "TabContentsFrame", x = 2, y = 34, width = 560, height = 348 },
				},
				TabButtonStyle = "OptionsTabStyle",
				defaultSelection = "m_tabVideo",
				[2] =
				{
					type = "TabPage", name = "m_tabGameplay", text = "Gameplay", width = 560, height = 348,
					[1] = OptionsCheck("m_chkScreenPan", "Pan at the screen's edge", 8),
					[2] = OptionsCheck("m_chkDSCL", "Ships dodge at a distance", 42),
					[3] = OptionsCheck("m_chkMilitarySel", "Select warships first", 76),
					[4] = OptionsCheck("m_chkRightClickMenu", "Order menu on right click", 110),
					[5] = OptionsCheck("m_chkGroupSelectionByStrikegroup", "Select strike groups whole", 144),
					[6] = OptionsCheck("m_chkSubtitles", "Subtitles", 178),
					[7] = OptionsLabel("Order feedback", 12, 218),
					[8] = OptionsSlider("m_sbarOrderFeedback", 222, 0, 1),
					[9] = OptionsLabel("Dot size", 12, 248),
					[10] = OptionsSlider("m_sbarDotScale", 252, 0.5, 2),
				},
				[1] =
				{
					type = "TabPage", name = "m_tabAudio", text = "Sound", width = 560, height = 348,
					[1] = OptionsLabel("Effects", 12, 12),
					[2] = OptionsSlider("m_sbarSFXVolume", 16, 0, 1),
					[3] = OptionsLabel("Speech", 12, 42),
					[4] = OptionsSlider("m_sbarSpeechVolume", 46, 0, 1),
					[5] = OptionsLabel("Music", 12, 72),
					[6] = OptionsSlider("m_sbarMusicVolume", 76, 0, 1),
					[7] = OptionsLabel("Interface", 12, 102),
					[8] = OptionsSlider("m_sbarUIVolume", 106, 0, 1),
					[9] = OptionsLabel("Battle chatter", 12, 136),
					[10] = OptionsDropDown("m_comboBattleChatter", 196, 136, 160,
					                       { { "Off", 0 }, { "Rare", 25 }, { "Some", 50 }, { "Often", 75 }, { "Always", 100 } }),
				},
				[3] =
				{
					type = "TabPage", name = "m_tabVideo", text = "Video", width = 560, height = 348,
					[1] = OptionsLabel("Resolution", 12, 12),
					[2] = OptionsDropDown("m_comboVideoResolution", 196, 12, 180, {}),
					[3] = OptionsLabel("Display", 12, 42),
					[4] = OptionsDropDown("m_comboFullscreen", 196, 42, 180, { { "Windowed", 0 }, { "Full screen", 1 } }),
					[5] = { type = "ListBox", name = "m_frameFXOptionContainer", x = 12, y = 76, width = 530, height = 200,
					        backgroundColor = { 14, 22, 42, 255 } },
					[6] =
					{
						type = "ListBoxItem", name = "m_fxFrameToClone", style = "ListRow", visible = 0, width = 510, height = 28,
						[1] = { type = "TextLabel", name = "m_lblFXTitle", x = 4, y = 3, width = 170, height = 22, Text = { textStyle = "SmallText" } },
						[2] = OptionsDropDown("m_comboFX", 180, 3, 160, {}),
					},
					[7] = { type = "TextListBoxItem", name = "m_itemToClone", style = "ListRow", visible = 0, width = 160, height = 22 },
					[8] = { type = "TextListBoxItem", name = "m_itemToClone_DEF", style = "ListRow", visible = 0, width = 160, height = 22,
					        backgroundColor = { 40, 62, 104, 255 } },
					[9] = { type = "TextListBoxItem", name = "m_itemToClone_MAX", style = "ListRow", visible = 0, width = 160, height = 22,
					        backgroundColor = { 60, 30, 30, 255 } },
				},
				[4] =
				{
					type = "TabPage", name = "m_tabControls", text = "Controls", width = 560, height = 348,
					[1] =
					{
						type = "Frame", name = "m_frameControlsTab", width = 560, height = 348,
						[1] = { type = "ListBox", name = "m_listControls", x = 8, y = 8, width = 540, height = 290,
						        backgroundColor = { 14, 22, 42, 255 } },
						[2] =
						{
							type = "ListBoxItem", name = "m_headerListBoxItemToClone", visible = 0, width = 520, height = 24,
							backgroundColor = { 40, 62, 104, 255 },
							[1] = { type = "TextLabel", name = "m_lblHeaderTitle", x = 6, y = 2, width = 500, height = 20,
							        Text = { textStyle = "SmallText" } },
						},
						[3] =
						{
							type = "ListBoxItem", name = "m_editableListBoxItemToClone", style = "ListRow", visible = 0, width = 520, height = 26,
							[1] = { type = "TextLabel", name = "m_lblKeyName", x = 12, y = 2, width = 280, height = 22, Text = { textStyle = "SmallText" } },
							[2] = { type = "TextButton", name = "m_btnKey", style = "PlainButton", x = 300, y = 2, width = 210, height = 22 },
						},
						[4] =
						{
							type = "ListBoxItem", name = "m_nonEditableListBoxItemToClone", style = "ListRow", visible = 0, width = 520, height = 26,
							[1] = { type = "TextLabel", name = "m_lblKeyName", x = 12, y = 2, width = 280, height = 22, Text = { textStyle = "SmallText" } },
							[2] = { type = "TextButton", name = "m_btnKey", style = "PlainButton", x = 300, y = 2, width = 210, height = 22, enabled = 0 },
						},
						[5] = { type = "TextButton", name = "m_btnReset", style = "PlainButton", x = 8, y = 308, width = 160, height = 30, text = "Clear key" },
						[6] = { type = "TextButton", name = "m_btnRestoreDefaults", style = "PlainButton", x = 176, y = 308, width = 200, height = 30,
						        text = "Default keys" },
					},
				},
				[5] =
				{
					type = "TabPage", name = "m_tabUI", text = "Interface", width = 560, height = 348,
					[1] = OptionsLabel("Selection scale", 12, 12),
					[2] = OptionsSlider("m_sbarSelectionHUDScale", 16, 0.5, 1.5),
					[3] = OptionsLabel("Command scale", 12, 42),
					[4] = OptionsSlider("m_sbarCommandHUDScale", 46, 0.5, 1.5),
					[5] = OptionsLabel("Top menus scale", 12, 72),
					[6] = OptionsSlider("m_sbarTopMenusHUDScale", 76, 0.5, 1.5),
					[7] = OptionsLabel("Utility icons scale", 12, 102),
					[8] = OptionsSlider("m_sbarUtilityIconsHUDScale", 106, 0.5, 1.5),
					[9] = OptionsLabel("Bottom scale", 12, 132),
					[10] = OptionsSlider("m_sbarBottomMiddleHUDScale", 136, 0.5, 1.5),
					[11] = OptionsCheck("m_showtimer", "Show the game timer", 164),
					[12] = OptionsCheck("m_notifications", "Chat notifications", 198),
					[13] = OptionsLabel("Pointer", 12, 238),
					[14] = OptionsDropDown("m_cursorSkin", 196, 238, 180, {}),
					[15] = OptionsLabel("Tactical overlay", 12, 268),
					[16] = OptionsDropDown("m_atiSkin", 196, 268, 180, {}),
				},
			},
			[3] = { type = "TextButton", name = "m_btnAccept", style = "PlainButton", x = 0, y = 430, width = 180, height = 32, text = "Accept" },
			[4] = { type = "TextButton", name = "m_btnCancel", style = "PlainButton", x = 192, y = 430, width = 180, height = 32, text = "Cancel" },
			[5] = { type = "TextButton", name = "m_btnRestoreDefaultOptions", style = "PlainButton", x = 384, y = 430, width = 180, height = 32,
			        text = "Defaults" },
		},
	}
end

FEGameOptions = OptionsScreenLayout("NewMainMenu")
InGameOptions = OptionsScreenLayout(nil)
