-- The demo's in-game screen: a strip along the bottom of the safe area with a status panel that
-- the front-end key Ctrl+T shows and hides (fekeys in keybindings.lua), at the lower left below the
-- demo screen's drop-down, clear of its production queues. Positions and sizes are pixels of an
-- 800 x 600 reference screen.
GameHUD =
{
	-- Only the strip and the panel take the mouse: clicks elsewhere reach the world.
	eventOpaque = 0,
	stylesheet = "DemoStyles",
	-- The screen itself lets the mouse through to the game: only its strip and panel take it.
	eventOpaque = 0,
	[1] =
	{
		type = "Frame",
		name = "m_hudStrip",
		x = 200, y = 560, width = 400, height = 32,
		backgroundColor = { 20, 32, 60, 230 },
		borderColor = { 200, 160, 60, 255 },
		borderWidth = 2,
		helpTip = "$1290",
	},
	[2] =
	{
		type = "Frame",
		name = "m_hudPanel",
		x = 24, y = 436, width = 164, height = 110,
		backgroundColor = { 30, 90, 60, 220 },
		borderColor = { 200, 160, 60, 255 },
		borderWidth = 2,
	},
}
