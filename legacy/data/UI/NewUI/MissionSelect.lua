-- The mission select screen: the missions of a campaign or of the tutorial (copies of
-- "itemTutorialToClone": "txtLblTutName" the name with its state, "txtLblTutDesc" the
-- description), the selected mission's thumbnail in "frmgr1mmapbtga", start, load, reset and back.
-- thumbnailPath: its first "%s" is the campaign, the second the mission's file name.
MissionSelect =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 0, 800, 600 },
	thumbnailPath = "data:LevelData\\Campaign\\%s\\%s.tga",
	completeMsg = "You have completed this mission",
	incompleteMsg = "You have not completed this mission yet",
	strComplete = "(complete)",
	strIncomplete = "(incomplete)",
	completeColor = { 120, 230, 120, 255 },
	incompleteColor = { 230, 200, 120, 255 },
	[1] =
	{
		type = "Frame", name = "m_frmMissions", style = "panel", position = { 100, 80 }, size = { 600, 440 },
		[1] = { type = "TextLabel", name = "txtLblCampaignName", position = { 8, 6 }, size = { 584, 24 },
		        Text = { textStyle = "title" } },
		[2] = { type = "TextLabel", name = "txtLblTITLE", position = { 8, 32 }, size = { 584, 18 }, text = "Campaign",
		        Text = { textStyle = "centred" } },
		[3] = { type = "TextLabel", name = "txtLblSUBTITLE", position = { 8, 50 }, size = { 584, 18 },
		        text = "Continue the war", Text = { textStyle = "centred" } },
		[4] = { type = "TextLabel", name = "txtLblTITLETUT", position = { 8, 32 }, size = { 584, 18 }, text = "Tutorial",
		        Text = { textStyle = "centred" } },
		[5] = { type = "TextLabel", name = "txtLblSUBTITLETUT", position = { 8, 50 }, size = { 584, 18 },
		        text = "Learn to command a fleet", Text = { textStyle = "centred" } },
		[6] = { type = "TextLabel", name = "txtLblChooseMission", position = { 20, 76 }, size = { 300, 18 },
		        text = "Choose a mission" },
		[7] = { type = "TextLabel", name = "txtLblChooseTut", position = { 20, 76 }, size = { 300, 18 },
		        text = "Choose a lesson" },
		[8] = { type = "ListBox", name = "listTutorials", style = "panel", position = { 20, 98 }, size = { 320, 280 } },
		[9] = { type = "Frame", name = "frmgr1mmapbtga", position = { 360, 98 }, size = { 220, 165 },
		        backgroundColor = { 0, 0, 0, 255 }, borderWidth = 1, borderColor = { 170, 190, 220, 255 } },
		[10] = { type = "TextButton", name = "btnStartMission", position = { 360, 280 }, size = { 220, 24 }, text = "Start" },
		[11] = { type = "TextButton", name = "btnLoadSavedMission", position = { 360, 312 }, size = { 220, 24 },
		         text = "Load a saved game" },
		[12] = { type = "TextButton", name = "txtBtnRESET", position = { 360, 344 }, size = { 220, 24 }, text = "Reset" },
		[13] = { type = "TextButton", name = "m_btnBack", position = { 20, 396 }, size = { 120, 24 }, text = "Back",
		         onMouseClicked = "UI_ShowScreen('NewMainMenu', 1)" },
	},
	[2] =
	{
		type = "ListBoxItem", name = "itemTutorialToClone", size = { 300, 44 }, visible = 0, buttonStyle = "button",
		[1] = { type = "TextLabel", name = "txtLblTutName", position = { 6, 2 }, size = { 288, 20 } },
		[2] = { type = "TextLabel", name = "txtLblTutDesc", position = { 6, 22 }, size = { 288, 20 } },
	},
}
