-- The demo's styles: colours by name, a framed panel, buttons, list rows and the scroll bar every
-- bar starts from. Lua 4 has no booleans: 1 is on.
DemoStyles =
{
	StringAttributes =
	{
		{ name = "panelBlue", string = "24,40,72,220" },
		{ name = "frameGold", string = "214,178,92,255" },
		{ name = "textLight", string = "236,236,226,255" },
	},
	defaultTextStyle = "BodyText",
	defaultScrollBarStyle = "DemoScrollBar",
	-- What a menu made in code starts from: the sub-menus that cascading entries open.
	defaultContextMenuStyle = "SubMenu",

	BodyText = { type = "Text", font = "default", pixels = 16, rel = 600, color = "textLight" },
	SmallText = { type = "Text", font = "default", pixels = 12, rel = 600, color = "textLight", vAlign = "Center" },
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
		overColor = { 90, 120, 180, 255 },
		pressedColor = { 140, 110, 50, 255 },
		Text = { textStyle = "BodyText", hAlign = "Center", vAlign = "Center" },
	},
	ListRow =
	{
		type = "Button",
		backgroundColor = { 24, 36, 64, 255 },
		overColor = { 50, 72, 118, 255 },
		pressedColor = { 140, 110, 50, 255 },
		Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center" },
	},
	-- The text of a table cell: no frame of its own, the cell's colour shows through.
	CellText =
	{
		type = "Button",
		backgroundColor = { 0, 0, 0, 0 },
		Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center" },
	},
	-- A sub-menu's box, placed beside the entry that opens it.
	SubMenu =
	{
		type = "ContextMenu",
		eventOpaque = 0,
		width = 800, height = 600,
		contextItemFrame = { type = "Frame", width = 150, height = 48, arrangetype = "vertical",
		                     backgroundColor = "panelBlue", borderColor = "frameGold", borderWidth = 1 },
	},
	-- The tab buttons: the selected tab shows pressed.
	TabStyle =
	{
		type = "Button",
		width = 140, height = 26,
		backgroundColor = { 40, 62, 104, 255 },
		borderColor = "frameGold",
		borderWidth = 1,
		pressedColor = { 140, 110, 50, 255 },
		Text = { textStyle = "SmallText", hAlign = "Center", vAlign = "Center" },
	},
	MenuRow =
	{
		type = "Button",
		backgroundColor = { 60, 84, 132, 255 },
		overColor = { 90, 120, 180, 255 },
		pressedColor = { 140, 110, 50, 255 },
		Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center" },
	},
	-- A toggle that flashes in gold and sounds as it turns on and off.
	ToggleButton =
	{
		type = "Button",
		backgroundColor = { 60, 84, 132, 255 },
		borderColor = "frameGold",
		borderWidth = 1,
		overColor = { 90, 120, 180, 255 },
		clickedColor = { 140, 110, 50, 255 },
		pressedColor = { 170, 130, 40, 255 },
		pressoverColor = { 200, 160, 70, 255 },
		flashColor = { 230, 200, 110, 255 },
		overTextColor = { 255, 255, 200, 255 },
		pressedTextColor = { 20, 20, 30, 255 },
		flashSpeed = 500,
		Text = { textStyle = "BodyText", hAlign = "Center", vAlign = "Center" },
	},
	RadioRow =
	{
		type = "Button",
		backgroundColor = { 24, 36, 64, 255 },
		overColor = { 50, 72, 118, 255 },
		pressedColor = { 140, 110, 50, 255 },
		pressoverColor = { 170, 140, 70, 255 },
		Text = { textStyle = "SmallText", hAlign = "Center", vAlign = "Center" },
	},
	-- A horizontal slider of the options screen.
	DemoSlider =
	{
		type = "ScrollBar",
		height = 14,
		backgroundColor = { 10, 16, 30, 255 },
		LeftButton = { type = "Button", width = 14, height = 14, backgroundColor = "frameGold" },
		RightButton = { type = "Button", width = 14, height = 14, backgroundColor = "frameGold" },
		TrackHorzButton = { type = "Button", width = 18, height = 14, backgroundColor = { 120, 140, 180, 255 } },
	},
	-- The options screen's five tabs side by side.
	OptionsTabStyle =
	{
		type = "Button",
		width = 112, height = 30,
		backgroundColor = { 40, 62, 104, 255 },
		borderColor = "frameGold",
		borderWidth = 1,
		pressedColor = { 140, 110, 50, 255 },
		Text = { textStyle = "SmallText", hAlign = "Center", vAlign = "Center" },
	},
	DemoScrollBar =
	{
		type = "ScrollBar",
		width = 12,
		backgroundColor = { 10, 16, 30, 255 },
		UpButton = { type = "Button", width = 12, height = 12, backgroundColor = "frameGold" },
		DownButton = { type = "Button", width = 12, height = 12, backgroundColor = "frameGold" },
		TrackVertButton = { type = "Button", width = 12, backgroundColor = { 120, 140, 180, 255 } },
	},
}
