-- The playback menu, shown while a recorded game plays back: how far it has come, whose view is
-- shown (a click switches to the next player) and play, pause and fast forward. Only one of play and
-- pause shows at a time. Positions and sizes are pixels of an 800 x 600 reference screen.
PlaybackMenu =
{
	stylesheet = "DemoStyles",
	[1] =
	{
		type = "Frame", name = "frmPlayback", x = 240, y = 8, width = 320, height = 58,
		backgroundColor = { 10, 16, 30, 220 }, borderColor = "frameGold", borderWidth = 1,
		[1] = { type = "ProgressBar", name = "playbackProgress", x = 8, y = 8, width = 304, height = 8,
		        backgroundColor = { 40, 48, 70, 255 }, progressColor = { 214, 178, 90, 255 } },
		[2] = { type = "TextButton", name = "btnPlayer", style = "PlainButton", x = 8, y = 22, width = 160, height = 28,
		        text = "", onMouseClicked = "RecorderSwitchPlayer()" },
		[3] = { type = "TextButton", name = "btnPlay", style = "PlainButton", x = 172, y = 22, width = 72, height = 28,
		        text = "Pause", onMouseClicked = "RecorderPauseUniverse()" },
		[4] = { type = "TextButton", name = "btnPause", style = "PlainButton", x = 172, y = 22, width = 72, height = 28,
		        visible = 0, text = "Play", onMouseClicked = "RecorderPauseUniverse()" },
		[5] = { type = "TextButton", name = "btnFastForward", style = "PlainButton", x = 248, y = 22, width = 64, height = 28,
		        text = ">>", onMouseClicked = "RecorderFastForwardToggle()" },
	},
}
