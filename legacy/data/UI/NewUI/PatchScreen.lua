-- The game update screen. Its messages are numbered by the LM_ values the screen sets before this
-- file is read; "LocalizedMessages" holds them in that order. No update service is connected: the
-- screen says so and leads back to the main menu.
PatchScreen =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 0, 800, 600 },
	extraInfoFormatID = 0,
	extraInfoUnknownFormatID = 0,
	LocalizedMessages =
	{
		"Checking for an update...",
		"An update is available.",
		"No update is available.",
		"Choose where to download from.",
		"Downloading...",
		"Downloading the update's description...",
		"Finding the update's size...",
		"The download could not start.",
		"The download is complete.",
		"Cancelled.",
		"That could not be started.",
		"Getting more information...",
		"The list of download sites could not be read.",
		"There is nowhere to download from.",
		"The update's address is not valid.",
	},
	[1] =
	{
		type = "Frame", name = "m_frmPatch", style = "panel", position = { 200, 150 }, size = { 400, 300 },
		[1] = { type = "TextLabel", name = "lblTitle", position = { 8, 6 }, size = { 384, 24 }, text = "Game update",
		        Text = { textStyle = "title" } },
		[2] = { type = "TextLabel", name = "lblProgress", position = { 20, 40 }, size = { 360, 24 },
		        text = "No update is available." },
		[3] = { type = "TextLabel", name = "lblProgress2", position = { 20, 66 }, size = { 360, 24 } },
		[4] = { type = "ProgressBar", name = "progressDownload", position = { 20, 96 }, size = { 360, 16 } },
		[5] = { type = "ListBox", name = "lstBoxMirrors", style = "panel", position = { 20, 120 }, size = { 360, 100 } },
		[6] = { type = "ListBox", name = "lstBoxDummy", position = { 20, 120 }, size = { 360, 100 }, visible = 0 },
		[7] = { type = "TextButton", name = "txtBtnCANCEL", position = { 20, 232 }, size = { 112, 24 }, text = "Cancel" },
		[8] = { type = "TextButton", name = "txtBtnDOWNLOAD", position = { 144, 232 }, size = { 112, 24 }, text = "Download" },
		[9] = { type = "TextButton", name = "txtBtnAPPLY", position = { 268, 232 }, size = { 112, 24 }, text = "Apply" },
		[10] = { type = "TextButton", name = "txtBtnEXTRAINFO", position = { 20, 264 }, size = { 112, 24 }, text = "More" },
		[11] = { type = "TextButton", name = "txtBtnBACK", position = { 268, 264 }, size = { 112, 24 }, text = "Back" },
	},
	[2] = { type = "TextListBoxItem", name = "lstBoxMirrorsTemplate", size = { 340, 22 }, visible = 0, buttonStyle = "button" },
}
