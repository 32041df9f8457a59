-- The options screens' shared pieces, read by FEGameOptions.lua and InGameOptions.lua (dofilepath):
-- check buttons, labels, sliders, drop-downs, the four tab buttons and the controls tab's layout.

function OptionsCheck(name, text, x, y)
	return { type = "TextButton", name = name, toggleButton = 1, position = { x, y }, size = { 250, 24 }, text = text }
end

function OptionsLabel(text, x, y)
	return { type = "TextLabel", position = { x, y }, size = { 170, 18 }, text = text }
end

function OptionsSlider(name, x, y)
	return { type = "ScrollBar", name = name, orientation = "Horizontal", position = { x, y }, size = { 240, 16 },
	         range = { 0, 100 }, stepSize = 5, pageSize = 20 }
end

-- items: { text, custom data } pairs.
function OptionsDropDown(name, x, y, width, items)
	local list = { style = "panel", size = { width, 24 } }
	local i = 1
	while items[i] do
		list[i] = { type = "TextListBoxItem", name = name .. "_" .. i, size = { width - 24, 20 }, text = items[i][1],
		            customData = items[i][2], buttonStyle = "button" }
		i = i + 1
	end
	return { type = "DropDownListBox", name = name, borderWidth = 1, borderColor = { 170, 190, 220, 255 },
	         position = { x, y }, size = { width, 24 }, minItemsToShow = 1, maxItemsToShow = 5,
	         Button = { backgroundColor = { 90, 110, 140, 255 }, size = { 20, 20 } }, ListBox = list }
end

-- The battle chatter's choices: the voice frequency in hundredths.
OptionsChatter = { { "Rarely", 50 }, { "Normally", 100 }, { "Often", 125 }, { "Constantly", 150 } }

function OptionsTabButtons(y)
	return {
		{ type = "RadioButton", name = "m_btnGameplay", position = { 20, y }, size = { 130, 24 }, text = "Gameplay", buttonStyle = "button" },
		{ type = "RadioButton", name = "m_btnAudio", position = { 160, y }, size = { 130, 24 }, text = "Audio", buttonStyle = "button" },
		{ type = "RadioButton", name = "m_btnVideo", position = { 300, y }, size = { 130, 24 }, text = "Video", buttonStyle = "button" },
		{ type = "RadioButton", name = "m_btnControls", position = { 440, y }, size = { 130, 24 }, text = "Controls", buttonStyle = "button" },
	}
end

-- The controls tab's frame: the code builds the key-binding editor from it (its list, its two
-- buttons and the three hidden rows it copies).
function OptionsControlsTab()
	return {
		type = "Frame", name = "m_frameControlsTab", position = { 0, 0 }, size = { 580, 300 },
		-- Its own narrow bar: the list box style's would cover the key buttons.
		[1] = { type = "ListBox", name = "m_listControls", style = "panel", position = { 10, 6 }, size = { 560, 250 },
		        ScrollBar = { type = "ScrollBar", size = { 16, 250 }, backgroundColor = { 30, 40, 70, 255 },
		                      UpButton = { type = "Button", size = { 16, 16 } },
		                      DownButton = { type = "Button", size = { 16, 16 } },
		                      TrackVertButton = { type = "Button", size = { 16, 40 } } } },
		[2] = { type = "TextButton", name = "m_btnRestoreDefaults", position = { 10, 266 }, size = { 180, 24 },
		        text = "Default keys" },
		[3] = { type = "TextButton", name = "m_btnReset", position = { 200, 266 }, size = { 180, 24 }, text = "Clear key" },
		[4] = { type = "ListBoxItem", name = "m_headerListBoxItemToClone", size = { 540, 22 }, visible = 0,
		        selectable = 0,
		        [1] = { type = "TextLabel", name = "m_lblHeaderTitle", position = { 4, 2 }, size = { 532, 18 },
		                Text = { textStyle = "title" } } },
		[5] = { type = "ListBoxItem", name = "m_editableListBoxItemToClone", size = { 540, 24 }, visible = 0,
		        [1] = { type = "TextLabel", name = "m_lblKeyName", position = { 4, 3 }, size = { 300, 18 } },
		        [2] = { type = "TextButton", name = "m_btnKey", position = { 320, 0 }, size = { 200, 24 } } },
		[6] = { type = "ListBoxItem", name = "m_nonEditableListBoxItemToClone", size = { 540, 24 }, visible = 0,
		        [1] = { type = "TextLabel", name = "m_lblKeyName", position = { 4, 3 }, size = { 300, 18 } },
		        [2] = { type = "TextButton", name = "m_btnKey", position = { 320, 0 }, size = { 200, 24 }, enabled = 0 } },
	}
end

-- A tab's frame: the elements given, then those of `more` after them.
function OptionsTab(name, elements, more)
	local tab = { type = "Frame", name = name, position = { 10, 76 }, size = { 580, 300 } }
	local n = 0
	local lists = { elements, more or {} }
	local k = 1
	while lists[k] do
		local i = 1
		while lists[k][i] do
			n = n + 1
			tab[n] = lists[k][i]
			i = i + 1
		end
		k = k + 1
	end
	return tab
end

-- The Audio tab's four volumes and the battle chatter's choice, which both screens show first.
function OptionsVolumes()
	return {
		OptionsLabel("Effects", 20, 12), OptionsSlider("m_sbarSFXVolume", 200, 14),
		OptionsLabel("Speech", 20, 42), OptionsSlider("m_sbarSpeechVolume", 200, 44),
		OptionsLabel("Music", 20, 72), OptionsSlider("m_sbarMusicVolume", 200, 74),
		OptionsLabel("Interface", 20, 102), OptionsSlider("m_sbarUIVolume", 200, 104),
		OptionsLabel("Battle chatter", 20, 136), OptionsDropDown("m_comboBattleChatter", 200, 132, 180, OptionsChatter),
	}
end
