-- The older tutorial screen: its titles, the list "listTutorials" and the thumbnail frame; it
-- fills no list of its own.
TutorialScreen =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 0, 800, 600 },
	thumbnailPath = "data:LevelData\\Campaign\\%s\\%s.tga",
	completeMsg = "You have completed this lesson",
	incompleteMsg = "You have not completed this lesson yet",
	[1] =
	{
		type = "Frame", name = "m_frmTutorials", style = "panel", position = { 100, 80 }, size = { 600, 440 },
		[1] = { type = "TextLabel", name = "txtLblTITLE", position = { 8, 6 }, size = { 584, 24 }, text = "Tutorial",
		        Text = { textStyle = "title" } },
		[2] = { type = "TextLabel", name = "txtLblSUBTITLE", position = { 8, 32 }, size = { 584, 18 },
		        text = "Learn to command a fleet", Text = { textStyle = "centred" } },
		[3] = { type = "ListBox", name = "listTutorials", style = "panel", position = { 20, 60 }, size = { 320, 320 } },
		[4] = { type = "Frame", name = "frmgr1mmapbtga", position = { 360, 60 }, size = { 220, 165 },
		        backgroundColor = { 0, 0, 0, 255 } },
		[5] = { type = "TextButton", name = "m_btnBack", position = { 20, 396 }, size = { 120, 24 }, text = "Back",
		        onMouseClicked = "UI_ShowScreen('NewMainMenu', 1)" },
	},
}
