-- The mission objectives: the primary and the secondary objectives, each item showing the title in
-- the label and icon of its state (incomplete, complete or failed; the others stay hidden), and the
-- description lines of the selected one. Items are copies of the hidden "listItem" and
-- "descriptionItem". Opening it closes diplomacy and the speech recall.
ObjectivesList =
{
	stylesheet = "DefaultStyleSheet",
	size = { 160, 100, 480, 340 },
	[1] =
	{
		type = "Frame", name = "frmObjectives", position = { 0, 0 }, size = { 480, 340 },
		backgroundColor = { 14, 22, 42, 230 }, borderColor = { 200, 160, 60, 255 }, borderWidth = 1,
		[1] = { type = "TextLabel", name = "lblPrimary", position = { 8, 4 }, size = { 220, 24 }, text = "Primary",
		        textColor = { 200, 160, 60, 255 } },
		[2] = { type = "ListBox", name = "primaryList", position = { 8, 28 }, size = { 220, 128 },
		        backgroundColor = { 6, 10, 20, 200 } },
		[3] = { type = "TextLabel", name = "lblSecondary", position = { 8, 160 }, size = { 220, 24 }, text = "Secondary",
		        textColor = { 200, 160, 60, 255 } },
		[4] = { type = "ListBox", name = "secondaryList", position = { 8, 184 }, size = { 220, 118 },
		        backgroundColor = { 6, 10, 20, 200 } },
		[5] = { type = "ListBox", name = "descriptionList", position = { 236, 28 }, size = { 236, 274 },
		        backgroundColor = { 6, 10, 20, 200 } },
		[6] = { type = "TextButton", name = "btnClose", position = { 380, 308 }, size = { 92, 24 }, text = "Close",
		        onMouseClicked = "UI_HideScreen('ObjectivesList')" },
	},
	[2] =
	{
		type = "ListBoxItem", name = "listItem", visible = 0, size = { 204, 32 }, backgroundColor = { 0, 0, 0, 0 },
		[1] = { type = "Frame", name = "iconincomplete", visible = 0, position = { 2, 10 }, size = { 12, 12 },
		        backgroundColor = { 200, 200, 200, 255 } },
		[2] = { type = "Frame", name = "iconcomplete", visible = 0, position = { 2, 10 }, size = { 12, 12 },
		        backgroundColor = { 60, 200, 80, 255 } },
		[3] = { type = "Frame", name = "iconfailed", visible = 0, position = { 2, 10 }, size = { 12, 12 },
		        backgroundColor = { 220, 60, 60, 255 } },
		[4] = { type = "TextLabel", name = "textincomplete", visible = 0, position = { 18, 0 }, size = { 184, 32 }, text = "" },
		[5] = { type = "TextLabel", name = "textcomplete", visible = 0, position = { 18, 0 }, size = { 184, 32 }, text = "",
		        textColor = { 120, 220, 130, 255 } },
		[6] = { type = "TextLabel", name = "textfailed", visible = 0, position = { 18, 0 }, size = { 184, 32 }, text = "",
		        textColor = { 230, 100, 100, 255 } },
	},
	[3] =
	{
		type = "ListBoxItem", name = "descriptionItem", visible = 0, size = { 220, 64 }, backgroundColor = { 0, 0, 0, 0 },
		[1] = { type = "TextLabel", name = "text", visible = 0, position = { 4, 0 }, size = { 212, 64 }, wrapping = 1, text = "" },
		[2] = { type = "TextLabel", name = "textcomplete", visible = 0, position = { 4, 0 }, size = { 212, 64 }, wrapping = 1,
		        text = "", textColor = { 120, 220, 130, 255 } },
		[3] = { type = "TextLabel", name = "textfailed", visible = 0, position = { 4, 0 }, size = { 212, 64 }, wrapping = 1,
		        text = "", textColor = { 230, 100, 100, 255 } },
	},
}
