-- The demo's styles: colours by name, a framed panel and a button. Lua 4 has no booleans: 1 is on.
DemoStyles =
{
	StringAttributes =
	{
		{ name = "panelBlue", string = "24,40,72,220" },
		{ name = "frameGold", string = "214,178,92,255" },
		{ name = "textLight", string = "236,236,226,255" },
	},
	defaultTextStyle = "BodyText",

	BodyText = { type = "Text", font = "default", pixels = 16, rel = 600, color = "textLight" },
	TitleText = { type = "Text", font = "title", pixels = 22, rel = 600, color = "frameGold", hAlign = "Center", vAlign = "Center" },

	FramedPanel =
	{
		type = "InterfaceElement",
		backgroundColor = "panelBlue",
		borderColor = "frameGold",
		borderWidth = 2,
		outerBorderWidth = 1,
		marginWidth = 8,
		marginHeight = 8,
	},
	PlainButton =
	{
		type = "Button",
		backgroundColor = { 60, 84, 132, 255 },
		borderColor = "frameGold",
		borderWidth = 1,
		hoverColor = { 90, 120, 180, 255 },
		pressedColor = { 140, 110, 50, 255 },
		Text = { textStyle = "BodyText", hAlign = "Center", vAlign = "Center" },
	},
}
