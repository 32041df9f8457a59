-- The rules' description, opened by the game setup screen's "?" next to the game type.
GameTypeInfo =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 0, 800, 600 },
	[1] =
	{
		type = "Frame", name = "frmGameTypeInfo", style = "panel", position = { 220, 180 }, size = { 360, 200 },
		[1] = { type = "TextLabel", name = "txtLblTitle", position = { 8, 6 }, size = { 344, 24 }, text = "Game type",
		        Text = { textStyle = "title" } },
		[2] = { type = "TextLabel", name = "txtLblDescription", position = { 12, 40 }, size = { 336, 110 }, text = "" },
		[3] = { type = "TextButton", name = "btnClose", position = { 120, 162 }, size = { 120, 24 }, text = "Close",
		        onMouseClicked = "UI_HideScreen('GameTypeInfo')" },
	},
}
