-- The games filter of the lobby's list: texts a listed game's name, map and game mode must hold,
-- the least number of players and the longest ping (empty: not used). Clear empties the inputs;
-- Accept applies them and closes the screen.
GameFilterScreen =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 0, 800, 600 },
	[1] =
	{
		type = "Frame", name = "m_frmFilter", style = "panel", position = { 220, 160 }, size = { 360, 260 },
		[1] = { type = "TextLabel", name = "lblTitle", position = { 8, 6 }, size = { 344, 24 }, text = "Filter games",
		        Text = { textStyle = "title" } },
		[2] = { type = "TextLabel", name = "lblName", position = { 20, 44 }, size = { 140, 20 }, text = "Game name" },
		[3] = { type = "TextInput", name = "txtInputNameFilter", position = { 170, 44 }, size = { 170, 20 } },
		[4] = { type = "TextLabel", name = "lblMap", position = { 20, 74 }, size = { 140, 20 }, text = "Map" },
		[5] = { type = "TextInput", name = "txtInputMapFilter", position = { 170, 74 }, size = { 170, 20 } },
		[6] = { type = "TextLabel", name = "lblMode", position = { 20, 104 }, size = { 140, 20 }, text = "Game mode" },
		[7] = { type = "TextInput", name = "txtInputModeFilter", position = { 170, 104 }, size = { 170, 20 } },
		[8] = { type = "TextLabel", name = "lblMaxPlayers", position = { 20, 134 }, size = { 140, 20 }, text = "At least players" },
		[9] = { type = "TextInput", name = "txtInputMaxPlayersFilter", position = { 170, 134 }, size = { 60, 20 } },
		[10] = { type = "TextLabel", name = "lblPing", position = { 20, 164 }, size = { 140, 20 }, text = "Ping at most" },
		[11] = { type = "TextInput", name = "txtInputPingFilter", position = { 170, 164 }, size = { 60, 20 } },
		[12] = { type = "TextButton", name = "btnClear", position = { 20, 220 }, size = { 150, 24 }, text = "Clear" },
		[13] = { type = "TextButton", name = "btnAccept", position = { 190, 220 }, size = { 150, 24 }, text = "Accept" },
	},
}
