-- The mission select screen: the missions of the chosen campaign (or the extra content) in
-- "listTutorials", each row a copy of "itemTutorialToClone" with its name and description, the
-- shown mission's thumbnail in "frmgr1mmapbtga", start, back, load a saved game and reset. The
-- thumbnail formats name the campaign, then the mission's level.
MissionSelect =
{
	stylesheet = "DemoStyles",
	incompleteMsg = "Not played to its end yet",
	completeMsg = "Won: play it again",
	strIncomplete = "",
	strComplete = "(won)",
	Extra_Choose_Text = "Extra missions",
	thumbnailPath = "data:LevelData\\Campaign\\%s\\%s.tga",
	thumbnailPathdds = "data:LevelData\\Campaign\\%s\\%s.dds",
	completeColor = { 120, 220, 120, 255 },
	incompleteColor = { 255, 255, 255, 255 },
	[1] =
	{
		type = "Frame",
		name = "frmMissionSelectRoot",
		style = "FramedPanel",
		x = 60, y = 60, width = 680, height = 480,
		[1] = { type = "TextLabel", name = "txtLblChooseLevel", x = 12, y = 8, width = 656, height = 28, text = "",
		        Text = { textStyle = "TitleText" } },
		[2] = { type = "ListBox", name = "listTutorials", x = 12, y = 48, width = 380, height = 360,
		        backgroundColor = { 14, 22, 42, 255 } },
		[3] = { type = "Frame", name = "frmgr1mmapbtga", x = 408, y = 48, width = 256, height = 192,
		        backgroundColor = { 8, 12, 24, 255 }, borderColor = "frameGold", borderWidth = 1 },
		[4] = { type = "TextButton", name = "btnStartMission", style = "PlainButton", x = 12, y = 424, width = 150, height = 36, text = "Start" },
		[5] = { type = "TextButton", name = "btnLoadSavedMission", style = "PlainButton", x = 174, y = 424, width = 150, height = 36, text = "Load" },
		[6] = { type = "TextButton", name = "txtBtnRESET", style = "PlainButton", x = 336, y = 424, width = 150, height = 36, text = "Reset" },
		[7] = { type = "TextButton", name = "m_btnBack", style = "PlainButton", x = 518, y = 424, width = 150, height = 36, text = "Back" },
	},
	[2] =
	{
		type = "ListBoxItem", name = "itemTutorialToClone", style = "ListRow", width = 360, height = 44, visible = 0,
		[1] = { type = "TextLabel", name = "txtLblTutName", x = 4, y = 2, width = 352, height = 20, text = "",
		        Text = { textStyle = "SmallText", hAlign = "Left" } },
		[2] = { type = "TextLabel", name = "txtLblTutDesc", x = 4, y = 22, width = 352, height = 20, text = "",
		        Text = { textStyle = "SmallText", hAlign = "Left" } },
	},
}
