-- The rules' description, opened by the "?" next to a game type (the game setup and create-game
-- screens).
GameTypeInfo =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 0, 800, 600 },
	[1] =
	{
		type = "Frame", name = "m_frmDialogRoot", style = "panel", position = { 220, 180 }, size = { 360, 200 },
		[1] = { type = "TextLabel", name = "lblTitle", position = { 8, 6 }, size = { 344, 24 }, text = "Game type",
		        Text = { textStyle = "title" } },
		[2] = { type = "TextLabel", name = "lblDescription", position = { 12, 40 }, size = { 336, 110 }, text = "" },
		[3] = { type = "TextButton", name = "btnClose", position = { 120, 162 }, size = { 120, 24 }, text = "Close",
		        onMouseClicked = "UI_HideScreen('GameTypeInfo')" },
	},
}
