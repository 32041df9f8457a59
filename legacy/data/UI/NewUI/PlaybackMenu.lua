-- The panel shown while a recorded game plays back, at the top of the interface: "playbackProgress"
-- runs from frame 0 to the recording's last frame and shows the frame played, "btnPlayer" names the
-- player whose view is shown, and of "btnPlay" and "btnPause" the panel shows the one that fits: "btnPlay"
-- while the game runs, "btnPause" while it is paused.
PlaybackMenu =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 0, 800, 600 },
	[1] =
	{
		type = "Frame", name = "frmPlayback", style = "panel", position = { 240, 8 }, size = { 320, 64 },
		[1] = { type = "ProgressBar", name = "playbackProgress", position = { 10, 8 }, size = { 300, 12 },
		        backgroundColor = { 20, 24, 40, 255 }, borderWidth = 1, borderColor = { 170, 190, 220, 255 },
		        progressColor = { 255, 210, 90, 255 } },
		[2] = { type = "TextButton", name = "btnPlayer", position = { 10, 28 }, size = { 200, 26 }, text = "" },
		[3] = { type = "TextButton", name = "btnPlay", position = { 220, 28 }, size = { 90, 26 }, text = "Pause" },
		[4] = { type = "TextButton", name = "btnPause", position = { 220, 28 }, size = { 90, 26 }, text = "Play",
		        visible = 0 },
	},
}
