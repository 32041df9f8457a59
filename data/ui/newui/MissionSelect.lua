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
	-- Below the backdrop's title; coordinates of children are inside the frame's margins (664 x 464).
	[1] =
	{
		type = "Frame",
		name = "frmMissionSelectRoot",
		style = "FramedPanel",
		x = 60, y = 88, width = 680, height = 480,
		[1] = { type = "TextLabel", name = "txtLblChooseLevel", x = 0, y = 4, width = 664, height = 28, text = "",
		        Text = { textStyle = "TitleText" } },
		[2] = { type = "ListBox", name = "listTutorials", x = 0, y = 40, width = 400, height = 368,
		        backgroundColor = { 14, 22, 42, 255 } },
		[3] = { type = "Frame", name = "frmgr1mmapbtga", x = 416, y = 40, width = 248, height = 186,
		        backgroundColor = { 8, 12, 24, 255 }, borderColor = "frameGold", borderWidth = 1 },
		[4] = { type = "TextButton", name = "btnStartMission", style = "PlainButton", x = 0, y = 424, width = 154, height = 36, text = "Start" },
		[5] = { type = "TextButton", name = "btnLoadSavedMission", style = "PlainButton", x = 170, y = 424, width = 154, height = 36, text = "Load" },
		[6] = { type = "TextButton", name = "txtBtnRESET", style = "PlainButton", x = 340, y = 424, width = 154, height = 36, text = "Reset" },
		[7] = { type = "TextButton", name = "m_btnBack", style = "PlainButton", x = 510, y = 424, width = 154, height = 36, text = "Back" },
	},
	-- A mission's row: its name, and its description over two lines (a long one wraps rather than
	-- running past the list's edge).
	[2] =
	{
		type = "ListBoxItem", name = "itemTutorialToClone", style = "ListRow", width = 380, height = 78, visible = 0,
		[1] = { type = "TextLabel", name = "txtLblTutName", x = 4, y = 2, width = 372, height = 22, text = "",
		        Text = { textStyle = "SmallText", hAlign = "Left" } },
		[2] = { type = "TextLabel", name = "txtLblTutDesc", x = 4, y = 24, width = 372, height = 52, text = "", wrapping = 1,
		        Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Top" } },
	},
}
