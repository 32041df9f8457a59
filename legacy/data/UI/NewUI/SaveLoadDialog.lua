-- The save and load dialog (class "SaveLoadDialog"): the files of one folder in "m_listGames"
-- (copies of "m_listBoxItemToClone", shown by file name), the name in "m_txtInput"; of the six
-- frames (their headings) and six action buttons only the dialog type's are shown; delete and
-- cancel are always there.
SaveLoadDialog =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 0, 800, 600 },
	[1] =
	{
		type = "Frame", name = "m_frmDialog", style = "panel", position = { 220, 120 }, size = { 360, 360 },
		[1] = { type = "Frame", name = "m_frmLoadSkirmish", style = "plain", position = { 0, 0 }, size = { 360, 32 }, visible = 0,
		        [1] = { type = "TextLabel", name = "m_lblLoadSkirmish", position = { 8, 6 }, size = { 344, 24 },
		                text = "Load a game", Text = { textStyle = "title" } } },
		[2] = { type = "Frame", name = "m_frmLoadCampaign", style = "plain", position = { 0, 0 }, size = { 360, 32 }, visible = 0,
		        [1] = { type = "TextLabel", name = "m_lblLoadCampaign", position = { 8, 6 }, size = { 344, 24 },
		                text = "Load a campaign game", Text = { textStyle = "title" } } },
		[3] = { type = "Frame", name = "m_frmLoadRecorded", style = "plain", position = { 0, 0 }, size = { 360, 32 }, visible = 0,
		        [1] = { type = "TextLabel", name = "m_lblLoadRecorded", position = { 8, 6 }, size = { 344, 24 },
		                text = "Play a recorded game", Text = { textStyle = "title" } } },
		[4] = { type = "Frame", name = "m_frmSaveSkirmish", style = "plain", position = { 0, 0 }, size = { 360, 32 }, visible = 0,
		        [1] = { type = "TextLabel", name = "m_lblSaveSkirmish", position = { 8, 6 }, size = { 344, 24 },
		                text = "Save the game", Text = { textStyle = "title" } } },
		[5] = { type = "Frame", name = "m_frmSaveCampaign", style = "plain", position = { 0, 0 }, size = { 360, 32 }, visible = 0,
		        [1] = { type = "TextLabel", name = "m_lblSaveCampaign", position = { 8, 6 }, size = { 344, 24 },
		                text = "Save the campaign game", Text = { textStyle = "title" } } },
		[6] = { type = "Frame", name = "m_frmSaveRecorded", style = "plain", position = { 0, 0 }, size = { 360, 32 }, visible = 0,
		        [1] = { type = "TextLabel", name = "m_lblSaveRecorded", position = { 8, 6 }, size = { 344, 24 },
		                text = "Keep the recording", Text = { textStyle = "title" } } },
		[7] = { type = "ListBox", name = "m_listGames", style = "panel", position = { 20, 40 }, size = { 320, 220 } },
		[8] = { type = "TextInput", name = "m_txtInput", backgroundColor = { 8, 12, 24, 255 }, position = { 20, 270 },
		        size = { 320, 20 }, text = "", maxTextLength = 64 },
		[9] = { type = "TextButton", name = "m_btnLoadSkirmish", position = { 20, 320 }, size = { 100, 24 }, text = "Load", visible = 0 },
		[10] = { type = "TextButton", name = "m_btnLoadCampaign", position = { 20, 320 }, size = { 100, 24 }, text = "Load", visible = 0 },
		[11] = { type = "TextButton", name = "m_btnLoadRecorded", position = { 20, 320 }, size = { 100, 24 }, text = "Play", visible = 0 },
		[12] = { type = "TextButton", name = "m_btnSaveSkirmish", position = { 20, 320 }, size = { 100, 24 }, text = "Save", visible = 0 },
		[13] = { type = "TextButton", name = "m_btnSaveCampaign", position = { 20, 320 }, size = { 100, 24 }, text = "Save", visible = 0 },
		[14] = { type = "TextButton", name = "m_btnSaveRecorded", position = { 20, 320 }, size = { 100, 24 }, text = "Keep", visible = 0 },
		[15] = { type = "TextButton", name = "m_btnDelete", position = { 130, 320 }, size = { 100, 24 }, text = "Delete" },
		[16] = { type = "TextButton", name = "m_btnCancel", position = { 240, 320 }, size = { 100, 24 }, text = "Cancel" },
	},
	[2] = { type = "TextListBoxItem", name = "m_listBoxItemToClone", size = { 300, 20 }, visible = 0, buttonStyle = "button" },
}
