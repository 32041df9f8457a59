-- The pause banner at the top of the interface while the universe is paused.
PauseScreen =
{
	stylesheet = "DefaultStyleSheet",
	size = { 300, 40, 200, 32 },
	[1] = { type = "TextLabel", name = "m_lblPaused", style = "panel", size = { 200, 32 }, text = "Paused",
	        Text = { textStyle = "title" } },
}
