-- The in-game chat (class "ChatScreen") at the bottom left: who receives a line without a typed
-- destination ("player1" to "player5", filled and enabled by the screen with the other players in
-- the game, then the allies and everyone), the field a line is typed into (a "/name>" prefix
-- whispers that player), and the received lines, copies of the hidden "listItem". The formats are
-- texts of chat.dat: %1% a name, then the target's name where there is one, then the line.
ChatScreen =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 0, 800, 600 },
	sayFormatID = 2840,
	whisperFormatID = 2841,
	whisperEchoFormatID = 2842,
	whisperTeamEchoFormatID = 2843,
	[1] =
	{
		type = "Frame", name = "frmChatDest", style = "panel", position = { 8, 324 }, size = { 384, 44 },
		[1] = { type = "RadioButton", name = "player1", position = { 4, 2 }, size = { 72, 18 }, text = "" },
		[2] = { type = "RadioButton", name = "player2", position = { 80, 2 }, size = { 72, 18 }, text = "" },
		[3] = { type = "RadioButton", name = "player3", position = { 156, 2 }, size = { 72, 18 }, text = "" },
		[4] = { type = "RadioButton", name = "player4", position = { 232, 2 }, size = { 72, 18 }, text = "" },
		[5] = { type = "RadioButton", name = "player5", position = { 308, 2 }, size = { 72, 18 }, text = "" },
		[6] = { type = "RadioButton", name = "teambutton", position = { 4, 22 }, size = { 120, 18 }, text = "$2845" },
		[7] = { type = "RadioButton", name = "allbutton", position = { 128, 22 }, size = { 120, 18 }, text = "$2846" },
	},
	[2] = { type = "ListBox", name = "listChat", style = "panel", position = { 8, 372 }, size = { 384, 140 } },
	[3] =
	{
		type = "DestinationTextInput", name = "chatInput", position = { 8, 516 }, size = { 384, 22 },
		backgroundColor = { 8, 12, 24, 230 },
	},
	[4] =
	{
		type = "ListBoxItem", name = "listItem", visible = 0, size = { 380, 16 },
		[1] = { type = "TextLabel", name = "text", position = { 4, 0 }, size = { 376, 16 }, text = "" },
	},
}
