-- The front end's backdrop, beneath every front-end screen: the dotted grid over the whole
-- interface and the game's name at the top.
Background =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 0, 800, 600 },
	[1] = { type = "Frame", name = "m_frmBackdrop", style = "grid", position = { 0, 0 }, size = { 800, 600 },
	        backgroundColor = { 6, 10, 22, 255 } },
	[2] = { type = "TextLabel", name = "m_lblGameName", position = { 200, 40 }, size = { 400, 40 }, text = "Quorvane",
	        Text = { textStyle = "title" } },
}
