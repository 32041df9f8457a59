-- The notice that another player of a network game lags: "message" names the player through the
-- format "fstringMessage" (one text: the name); "btnKick" drops the player, "btnNoMore" stops such
-- notices for the rest of the game. The notice closes by itself once the player keeps up again.
PlayerLaggingScreen =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 0, 800, 600 },
	fstringMessage = "$2920",
	[1] =
	{
		type = "Frame", name = "m_frmLagging", style = "panel", position = { 250, 60 }, size = { 300, 96 },
		[1] = { type = "TextLabel", name = "message", position = { 8, 8 }, size = { 284, 40 }, wrapping = 1,
		        Text = { textStyle = "centred" } },
		[2] = { type = "TextButton", name = "btnKick", position = { 20, 60 }, size = { 120, 24 }, text = "Drop player" },
		[3] = { type = "TextButton", name = "btnNoMore", position = { 160, 60 }, size = { 120, 24 }, text = "No more" },
	},
}
