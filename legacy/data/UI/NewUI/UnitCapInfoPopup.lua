-- The unit-cap popup: a panel above the taskbar's right end listing the player's unit caps. Each
-- line is a copy of "frmItemToClone": its "frmName" takes one "frmTabSpacer" per indent and then a
-- copy of "lblNameToClone" with the line's name; its "lblUnitCap" text is the format the popup
-- fills with the colour (red * 65536 + green * 256 + blue), the units used and the cap. The lines
-- stack downwards in "frmItems".
UnitCapInfoPopup =
{
	stylesheet = "DefaultStyleSheet",
	size = { 560, 248, 232, 192 },
	maxColor = { 230, 70, 50, 255 },
	availColor = { 120, 220, 120, 255 },
	[1] =
	{
		type = "Frame", name = "frmPanel", position = { 0, 0 }, size = { 232, 192 },
		backgroundColor = { 14, 22, 42, 230 }, borderColor = { 200, 160, 60, 255 }, borderWidth = 1,
	},
	[2] =
	{
		type = "Frame", name = "frmItems", position = { 8, 8 }, size = { 216, 176 },
		autoarrange = 1, autoarrangeWidth = 216, autoarrangeSpace = 0,
	},
	[3] =
	{
		type = "Frame", name = "frmItemToClone", visible = 0, size = { 216, 18 },
		[1] = { type = "Frame", name = "frmName", position = { 0, 0 }, size = { 150, 18 },
		        autoarrange = 1, autoarrangeWidth = 150, autoarrangeSpace = 0 },
		[2] = { type = "TextLabel", name = "lblUnitCap", position = { 150, 0 }, size = { 66, 18 },
		        text = "<c=%06x>%d/%d</c>" },
	},
	[4] = { type = "Frame", name = "frmTabSpacer", visible = 0, size = { 14, 18 } },
	[5] = { type = "TextLabel", name = "lblNameToClone", visible = 0, size = { 136, 18 }, text = "" },
}
