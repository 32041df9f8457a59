-- The launch menu: the carrier (chosen in the drop-down or by the selection), its health, the
-- squadrons docked in its hold as rows (a batch or a strike group docked together is one row with
-- its count), the occupied and total hold slots, the launch mode and the launch buttons.
-- "fstringDockedCount" is every count's format: the count, then the total. Its texts may shrink to
-- 0.6 of their size to fit their boxes in small windows, where the font keeps a size of its own; the
-- rows are as wide as the list beside its scroll bar. The menu stands below the unit counter and
-- ends above the taskbar.
NewLaunchMenu =
{
	eventOpaque = 1,
	fstringDockedCount = "%d/%d",
	drawToShipLineStubLength = 12,
	drawToShipLineAnchor = "frameShipGraphic",
	drawToShipLineColor = { 120, 200, 255, 255 },
	shipHealthColor = { 80, 220, 90, 255 },
	[1] =
	{
		type = "Frame", name = "frmLaunch", x = 560, y = 154, width = 236, height = 286, backgroundColor = { 18, 28, 52, 220 },
		[1] = { type = "Frame", name = "frameShipGraphic", x = 4, y = 4, width = 40, height = 40, backgroundColor = { 40, 60, 100, 255 } },
		[2] =
		{
			type = "DropDownListBox", name = "launchShipList", x = 48, y = 4, width = 140, height = 18,
			ListBox = { width = 140, height = 100, ItemToClone = { type = "TextListBoxItem", height = 16, Text = { minShrink = 0.6 } } },
		},
		[3] = { type = "TextListBoxItem", name = "launchShipItem", visible = 0, width = 140, height = 16 },
		[4] = { type = "Button", name = "btnPrev", DefaultGraphic = { texture = "ui/newui/art/taskbar/previous.tga" }, helpTip = "Previous carrier", x = 192, y = 4, width = 18, height = 18, backgroundColor = { 60, 90, 140, 255 } },
		[5] = { type = "Button", name = "btnNext", DefaultGraphic = { texture = "ui/newui/art/taskbar/next.tga" }, helpTip = "Next carrier", x = 214, y = 4, width = 18, height = 18, backgroundColor = { 60, 90, 140, 255 } },
		[6] = { type = "ProgressBar", name = "launchShipHealth", x = 48, y = 26, width = 184, height = 6 },
		[7] = { type = "RadioButton", name = "stayDockedButton", x = 48, y = 36, width = 90, height = 14, text = "Stay docked", Text = { minShrink = 0.6 } },
		[8] = { type = "RadioButton", name = "autoLaunchButton", x = 142, y = 36, width = 90, height = 14, text = "Launch", Text = { minShrink = 0.6 } },
		[9] =
		{
			type = "ListBox", name = "dockedShipList", x = 4, y = 54, width = 228, height = 200, multiSelect = 1,
			[1] =
			{
				type = "ListBoxItem", name = "dockedShipItem", width = 212, height = 22,
				[1] = { type = "Frame", name = "shipIcon", x = 2, y = 2, width = 18, height = 18 },
				[2] = { type = "ProgressBar", name = "shipHealth", x = 24, y = 14, width = 136, height = 4 },
				[3] = { type = "TextLabel", name = "shipCount", x = 164, y = 2, width = 44, height = 12, eventOpaque = 0, text = "", Text = { minShrink = 0.6 } },
			},
		},
		[10] = { type = "TextLabel", name = "dockedCountLabel", x = 4, y = 258, width = 100, height = 14, text = "", Text = { minShrink = 0.6 } },
		[11] = { type = "Button", name = "launchAllButton", DefaultGraphic = { texture = "ui/newui/art/taskbar/launch.tga" }, helpTip = "Launch every docked ship", x = 110, y = 258, width = 58, height = 18, backgroundColor = { 90, 120, 60, 255 } },
		[12] = { type = "Button", name = "launchButton", DefaultGraphic = { texture = "ui/newui/art/taskbar/launch.tga" }, helpTip = "Launch the chosen ships", x = 172, y = 258, width = 58, height = 18, backgroundColor = { 90, 120, 60, 255 } },
	},
}
