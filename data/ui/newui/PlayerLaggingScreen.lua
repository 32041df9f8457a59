-- The notice that a multiplayer player lags (class "PlayerLaggingScreen"), under the top edge of
-- the demo's screen: "message" shows fstringMessage with the player's name, "btnKick" (shown only
-- to who may kick) drops the player, "btnNoMore" turns the notices off for the rest of the game.
PlayerLaggingScreen =
{
	stylesheet = "DemoStyles",
	fstringMessage = "%s is lagging behind",
	[1] =
	{
		type = "Frame",
		name = "m_frmLagging",
		style = "FramedPanel",
		x = 220, y = 40, width = 360, height = 80,
		[1] = { type = "TextLabel", name = "message", width = 344, height = 24,
		        Text = { textStyle = "BodyText", hAlign = "Center", vAlign = "Center" } },
		[2] = { type = "TextButton", name = "btnKick", style = "PlainButton", x = 0, y = 30, width = 140, height = 32,
		        text = "Drop player" },
		[3] = { type = "TextButton", name = "btnNoMore", style = "PlainButton", x = 152, y = 30, width = 192, height = 32,
		        text = "Do not show again" },
	},
}
