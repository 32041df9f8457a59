-- The save and load dialog: the files of a folder by their titles in "m_listGames" (rows copied
-- from "m_listBoxItemToClone"), the typed name in "m_txtInput", one button for the dialog's
-- purpose, delete and cancel.
SaveLoadDialog =
{
	stylesheet = "DemoStyles",
	Load_Skirmish_Title_Text = "Load a game",
	Load_Campaign_Title_Text = "Load a campaign game",
	Load_Recorded_Title_Text = "Play a recording",
	Save_Skirmish_Title_Text = "Save the game",
	Save_Campaign_Title_Text = "Save the campaign game",
	Save_Recorded_Title_Text = "Keep the recording",
	[1] =
	{
		type = "Frame",
		name = "m_frmDialogRoot",
		style = "FramedPanel",
		x = 200, y = 100, width = 400, height = 400,
		[1] = { type = "TextLabel", name = "dialogWindow", x = 8, y = 4, width = 368, height = 28, text = "",
		        Text = { textStyle = "TitleText" } },
		[2] = { type = "ListBox", name = "m_listGames", x = 8, y = 40, width = 368, height = 230,
		        backgroundColor = { 14, 22, 42, 255 } },
		[3] =
		{
			type = "TextInput", name = "m_txtInput", x = 8, y = 280, width = 368, height = 28,
			backgroundColor = { 8, 12, 24, 255 }, borderColor = "frameGold", borderWidth = 1,
			Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center", offset = { 4, 0 } },
			cursorColor = "frameGold", cursorWidth = 2, maxTextLength = 64,
		},
		[4] = { type = "TextButton", name = "m_btnLoadSkirmish", style = "PlainButton", x = 8, y = 320, width = 116, height = 32, text = "Load" },
		[5] = { type = "TextButton", name = "m_btnLoadCampaign", style = "PlainButton", x = 8, y = 320, width = 116, height = 32, text = "Load" },
		[6] = { type = "TextButton", name = "m_btnLoadRecorded", style = "PlainButton", x = 8, y = 320, width = 116, height = 32, text = "Play" },
		[7] = { type = "TextButton", name = "m_btnSaveSkirmish", style = "PlainButton", x = 8, y = 320, width = 116, height = 32, text = "Save" },
		[8] = { type = "TextButton", name = "m_btnSaveCampaign", style = "PlainButton", x = 8, y = 320, width = 116, height = 32, text = "Save" },
		[9] = { type = "TextButton", name = "m_btnSaveRecorded", style = "PlainButton", x = 8, y = 320, width = 116, height = 32, text = "Keep" },
		[10] = { type = "TextButton", name = "m_btnDelete", style = "PlainButton", x = 132, y = 320, width = 116, height = 32, text = "Delete" },
		[11] = { type = "TextButton", name = "m_btnCancel", style = "PlainButton", x = 256, y = 320, width = 116, height = 32, text = "Cancel" },
	},
	[2] = { type = "TextListBoxItem", name = "m_listBoxItemToClone", style = "ListRow", width = 350, height = 22, visible = 0 },
}
