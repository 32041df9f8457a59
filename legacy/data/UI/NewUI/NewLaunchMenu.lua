-- The launch menu (section "NewLaunchMenu"): the launch ship chosen in "launchShipList" (copies of
-- "launchShipItem"), its icon in "frameShipGraphic" and its health on "launchShipHealth"; the
-- squadrons docked in its hold as copies of "dockedShipItem" in "dockedShipList" (several can be
-- chosen), each with its icon "shipIcon", its name as help tip and its health bar "shipHealth" in
-- "shipHealthColor", the list filled up with disabled copies one item beyond its height;
-- "dockedCountLabel" shows "fstringDockedCount" with the docked squadrons and the hold's capacity.
-- The pointer line runs from the middle of the left edge of "drawToShipLineElement" to the ship.
NewLaunchMenu =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 40, 240, 300 },
	fstringDockedCount = "%d/%d",
	drawToShipLineWidth = 2,
	drawToShipLineStubLength = 24,
	drawToShipLineColor = { 120, 200, 255, 255 },
	drawToShipLineElement = "frameShipGraphic",
	shipHealthColor = { 80, 220, 90, 255 },
	[1] =
	{
		type = "Frame", name = "frmPanel", position = { 0, 0 }, size = { 240, 300 },
		backgroundColor = { 14, 22, 42, 230 }, borderColor = { 120, 200, 255, 255 }, borderWidth = 1,
	},
	[2] = { type = "Frame", name = "frameShipGraphic", position = { 8, 8 }, size = { 40, 40 }, backgroundColor = { 40, 62, 104, 255 } },
	[3] =
	{
		type = "DropDownListBox", name = "launchShipList", position = { 52, 8 }, size = { 124, 20 },
		minItemsToShow = 1, maxItemsToShow = 6,
		Button = { backgroundColor = { 90, 110, 140, 255 }, size = { 18, 18 } },
		ListBox = { style = "panel", size = { 124, 20 } },
	},
	[4] = { type = "TextButton", name = "btnPrev", position = { 180, 8 }, size = { 24, 20 }, text = "<" },
	[5] = { type = "TextButton", name = "btnNext", position = { 208, 8 }, size = { 24, 20 }, text = ">" },
	[6] = { type = "ProgressBar", name = "launchShipHealth", position = { 52, 32 }, size = { 180, 6 },
	        backgroundColor = { 30, 36, 48, 255 }, progressColor = { 80, 220, 90, 255 } },
	[7] = { type = "RadioButton", name = "stayDockedButton", position = { 52, 42 }, size = { 88, 16 }, text = "Stay docked",
	        backgroundColor = { 40, 62, 104, 255 }, pressedColor = { 110, 150, 210, 255 } },
	[8] = { type = "RadioButton", name = "autoLaunchButton", position = { 144, 42 }, size = { 88, 16 }, text = "Launch",
	        backgroundColor = { 40, 62, 104, 255 }, pressedColor = { 110, 150, 210, 255 } },
	[9] = { type = "ListBox", name = "dockedShipList", style = "panel", position = { 8, 64 }, size = { 224, 196 } },
	[10] = { type = "TextLabel", name = "dockedCountLabel", position = { 8, 270 }, size = { 70, 16 }, text = "" },
	[11] = { type = "TextButton", name = "launchAllButton", position = { 82, 268 }, size = { 72, 22 }, text = "Launch all",
	         backgroundColor = { 60, 100, 60, 255 }, helpTip = "Launch every docked squadron" },
	[12] = { type = "TextButton", name = "launchButton", position = { 160, 268 }, size = { 72, 22 }, text = "Launch",
	         backgroundColor = { 60, 100, 60, 255 }, helpTip = "Launch the chosen squadrons" },
	-- The templates, hidden.
	[13] = { type = "TextListBoxItem", name = "launchShipItem", size = { 124, 18 }, visible = 0, text = "" },
	[14] =
	{
		type = "ListBoxItem", name = "dockedShipItem", size = { 204, 24 }, visible = 0,
		backgroundColor = { 30, 44, 74, 255 }, pressedColor = { 90, 130, 190, 255 },
		[1] = { type = "Frame", name = "shipIcon", position = { 2, 2 }, size = { 20, 20 }, backgroundColor = { 60, 80, 120, 255 } },
		[2] = { type = "ProgressBar", name = "shipHealth", position = { 28, 9 }, size = { 170, 6 },
		        backgroundColor = { 30, 36, 48, 255 }, progressColor = { 80, 220, 90, 255 } },
	},
}
