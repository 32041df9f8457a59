-- The build menu: the builder (chosen in the drop-down, by the selection or the first ship that
-- builds), its picture and health, one button per facility (a display family of the family list)
-- and a show-all button, the build list of the chosen facility and the builder's ship queue below.
-- The demo race builds no subsystems, so its hardpoint counters stay hidden. "fstringRU" is a price
-- (the cost), "fstringQueue" a queue row (the name, then the count), "fstringUnitCaps" the unit-cap
-- label (colour, used, supply), "fstringHardpoints" a hardpoint counter (used, total). Its texts
-- may shrink to 0.6 of their size to fit their boxes in small windows, where the font keeps a size
-- of its own. The menu stands below the unit counter and ends above the taskbar, so that both stay in
-- view beside it; its queue lists two jobs below the one under way and scrolls for more.
NewBuildMenu =
{
	eventOpaque = 1,
	textureFolder = "data:ui\\newui\\art",
	drawToShipLineStubLength = 16,
	drawToShipLineAnchor = "buildMenuShipLine",
	drawToShipLineColor = { 120, 200, 255, 255 },
	notYetAvailBorderColor = { 200, 60, 60, 255 },
	neverAvailBordedColor = { 90, 90, 90, 255 },
	unitCapsReachedColor = { 120, 40, 40, 255 },
	unitCapsReachedTextColor = { 255, 80, 80, 255 },
	buildItemUnavailableColor = { 30, 30, 40, 220 },
	shipNameDisabledColor = { 120, 120, 130, 255 },
	subsysColor = { 120, 160, 255, 255 },
	menuColor = { 18, 28, 52, 220 },
	fstringRU = "%d RU",
	fstringQueue = "%s x%d",
	fstringHardpoints = "%d/%d",
	fstringUnitCaps = "<c=%06x>%d</c>/%d",
	fstringSubsytemsReplace = "%d RU",
	-- The queues' foot at the foot of the menu frame (a position in the frame, out of 600).
	queuesFramePos = 286,
	shipQueueTitle = "No ships queued",
	subsystemQueueTitle = "No subsystems queued",
	[1] =
	{
		type = "Frame", name = "frmBuild", x = 540, y = 154, width = 256, height = 290, backgroundColor = { 18, 28, 52, 220 },
		[1] =
		{
			type = "Frame", name = "frameShipGraphic", x = 4, y = 4, width = 40, height = 40, backgroundColor = { 40, 60, 100, 255 },
			Anchor_Spawns = { { anchorName = "buildMenuShipLine", relativePos = { 0, 0.5 } } },
		},
		[2] =
		{
			type = "DropDownListBox", name = "comboBuildShip", x = 48, y = 4, width = 160, height = 18,
			ListBox = { width = 160, height = 100, ItemToClone = { type = "TextListBoxItem", height = 16, Text = { minShrink = 0.6 } } },
		},
		[3] = { type = "Button", name = "btnPrev", DefaultGraphic = { texture = "ui/newui/art/taskbar/previous.tga" }, helpTip = "Previous builder", x = 212, y = 4, width = 18, height = 18, backgroundColor = { 60, 90, 140, 255 } },
		[4] = { type = "Button", name = "btnNext", DefaultGraphic = { texture = "ui/newui/art/taskbar/next.tga" }, helpTip = "Next builder", x = 234, y = 4, width = 18, height = 18, backgroundColor = { 60, 90, 140, 255 } },
		[5] = { type = "ProgressBar", name = "buildShipHealth", x = 48, y = 26, width = 204, height = 6 },
		[6] =
		{
			type = "Frame", name = "frameButtonGroup", x = 4, y = 48, width = 200, height = 22, arrangetype = "horizontal",
			[1] = { type = "RadioButton", name = "Frigate", width = 60, height = 20, helpTip = "Frigates", text = "Frigates", backgroundColor = { 60, 90, 140, 255 }, Text = { minShrink = 0.6 } },
			[2] = { type = "RadioButton", name = "Utility", width = 60, height = 20, helpTip = "Utility", text = "Utility", backgroundColor = { 60, 90, 140, 255 }, Text = { minShrink = 0.6 } },
			[3] = { type = "RadioButton", name = "Fighter", width = 60, height = 20, helpTip = "Fighters", text = "Fighters", backgroundColor = { 60, 90, 140, 255 }, Text = { minShrink = 0.6 } },
		},
		[7] = { type = "Button", name = "btnShowAll", x = 208, y = 48, width = 44, height = 20, toggleButton = 1, helpTip = "All", backgroundColor = { 90, 120, 60, 255 } },
		[8] = { type = "TextLabel", name = "lblCurrentFacility", x = 4, y = 74, width = 150, height = 14, text = "", Text = { minShrink = 0.6 } },
		[9] = { type = "TextLabel", name = "lblFacilityUnitCaps", x = 160, y = 74, width = 92, height = 14, text = "", Text = { minShrink = 0.6 } },
		[10] = { type = "ListBox", name = "listBuild", x = 4, y = 92, width = 248, height = 86 },
		[11] = { type = "Frame", name = "frameQueues", x = 4, y = 182, width = 248, height = 104, customData = 4 },
	},
	-- Templates the menu copies; never shown themselves. The list's rows are as wide as the list
	-- beside its scroll bar.
	[2] =
	{
		type = "Frame", name = "frmTemplates", visible = 0, width = 248, height = 200,
		[1] = { type = "TextListBoxItem", name = "buildShipDropDownListBoxItem", width = 160, height = 16, Text = { minShrink = 0.6 } },
		[2] = { type = "ListBoxItem", name = "m_emptyBuildItemToClone", width = 232, height = 30, backgroundColor = { 24, 34, 60, 200 } },
		[3] = { type = "ListBoxItem", name = "m_emptyShowAllItemToClone", width = 232, height = 40, backgroundColor = { 24, 34, 60, 200 } },
		[4] =
		{
			type = "ListBoxItem", name = "m_buildItemToClone", width = 232, height = 30, backgroundColor = { 32, 48, 84, 255 },
			[1] = { type = "Frame", name = "frameIcon", x = 2, y = 2, width = 26, height = 26, backgroundColor = { 50, 70, 110, 255 } },
			[2] = { type = "TextLabel", name = "lblShipName", x = 32, y = 2, width = 124, height = 14, eventOpaque = 0, text = "", textColor = { 230, 230, 240, 255 }, Text = { minShrink = 0.6 } },
			[3] = { type = "TextLabel", name = "lblShipNameUnitsReached", x = 32, y = 2, width = 124, height = 14, eventOpaque = 0, visible = 0, text = "", Text = { minShrink = 0.6 } },
			[4] = { type = "TextLabel", name = "lblShipPrice", x = 160, y = 2, width = 68, height = 14, eventOpaque = 0, text = "", Text = { minShrink = 0.6 } },
			[5] = { type = "TextLabel", name = "lblShipPriceReplace", x = 160, y = 2, width = 68, height = 14, eventOpaque = 0, visible = 0, text = "", Text = { minShrink = 0.6 } },
			[6] = { type = "TextLabel", name = "lblNotAvailable", x = 160, y = 2, width = 68, height = 14, eventOpaque = 0, visible = 0, text = "", Text = { minShrink = 0.6 } },
			[7] = { type = "TextLabel", name = "lblAlreadyBuilt", x = 160, y = 2, width = 68, height = 14, eventOpaque = 0, visible = 0, text = "Built", Text = { minShrink = 0.6 } },
			[8] = { type = "Button", name = "m_btnItemButton", x = 32, y = 18, width = 196, height = 10, eventOpaque = 0, backgroundColor = { 32, 48, 84, 255 } },
		},
		[5] =
		{
			type = "Button", name = "showAllItemToClone", width = 76, height = 30, backgroundColor = { 32, 48, 84, 255 },
			[1] = { type = "TextLabel", name = "lblShipName", x = 2, y = 2, width = 72, height = 12, eventOpaque = 0, text = "", Text = { minShrink = 0.6 } },
			[2] = { type = "TextLabel", name = "lblShipNameUnitsReached", x = 2, y = 2, width = 72, height = 12, eventOpaque = 0, visible = 0, text = "", Text = { minShrink = 0.6 } },
			[3] = { type = "TextLabel", name = "lblShipPrice", x = 2, y = 16, width = 72, height = 12, eventOpaque = 0, text = "", Text = { minShrink = 0.6 } },
		},
		[6] =
		{
			type = "ListBoxItem", name = "showAllFamilyItemToClone", width = 232, height = 52, backgroundColor = { 24, 40, 70, 255 },
			[1] = { type = "TextLabel", name = "lblTitle", x = 4, y = 2, width = 140, height = 14, eventOpaque = 0, text = "", Text = { minShrink = 0.6 } },
			[2] = { type = "TextLabel", name = "lblShowAllFamilyUnitCaps", x = 148, y = 2, width = 80, height = 14, eventOpaque = 0, text = "", Text = { minShrink = 0.6 } },
			[3] = { type = "Frame", name = "frmSmallShipItems", x = 4, y = 18, width = 224, height = 32, arrangetype = "horizontal" },
		},
		[7] =
		{
			type = "Frame", name = "collapsableQueue", width = 248, height = 104,
			[1] =
			{
				type = "Frame", name = "frameNonCollapsable", width = 248, height = 32,
				[1] = { type = "Frame", name = "frameBuildQueueHeader", width = 200, height = 30 },
				[2] = { type = "TextLabel", name = "lblNoTasksPending", x = 4, y = 8, width = 180, height = 14, text = "", Text = { minShrink = 0.6 } },
				[3] = { type = "TextLabel", name = "lblItemCount", x = 200, y = 8, width = 20, height = 14, text = "", Text = { minShrink = 0.6 } },
				[4] = { type = "Button", name = "btnPauseQueue", DefaultGraphic = { texture = "ui/newui/art/taskbar/pause.tga" }, helpTip = "Pause the queue", x = 224, y = 6, width = 20, height = 18, backgroundColor = { 90, 120, 60, 255 } },
			},
			[2] =
			{
				type = "Frame", name = "frameButtons", y = 32, width = 248, height = 12,
				[1] = { type = "Button", name = "btnExpandQueue", DefaultGraphic = { texture = "ui/newui/art/taskbar/hide.tga" }, helpTip = "Show the queue", width = 20, height = 12 },
				[2] = { type = "Button", name = "btnCollapseQueue", DefaultGraphic = { texture = "ui/newui/art/taskbar/show.tga" }, helpTip = "Fold the queue", x = 20, width = 20, height = 12 },
				[3] = { type = "Button", name = "btnExpandEmptyQueue", DefaultGraphic = { texture = "ui/newui/art/taskbar/hide.tga" }, helpTip = "Show the empty queue", x = 40, width = 20, height = 12 },
				[4] = { type = "Button", name = "btnCollapseEmptyQueue", DefaultGraphic = { texture = "ui/newui/art/taskbar/show.tga" }, helpTip = "Fold the empty queue", x = 60, width = 20, height = 12 },
			},
			[3] =
			{
				type = "Frame", name = "frameCollapsable", y = 44, width = 248, height = 60,
				[1] = { type = "ListBox", name = "listQueue", width = 248, height = 60 },
			},
			[4] =
			{
				type = "ListBoxItem", name = "queueListBoxItem", width = 200, height = 30, visible = 0, backgroundColor = { 32, 48, 84, 255 },
				[1] = { type = "ProgressBar", name = "progressYella", x = 2, y = 20, width = 160, height = 6 },
				[2] = { type = "TextLabel", name = "lblName", x = 2, y = 2, width = 160, height = 14, text = "", Text = { minShrink = 0.6 } },
				[3] = { type = "TextLabel", name = "lblResearchName", x = 2, y = 2, width = 160, height = 14, visible = 0, text = "", Text = { minShrink = 0.6 } },
				[4] = { type = "Frame", name = "frmResearchIcon", x = 166, y = 2, width = 10, height = 10, visible = 0 },
				[5] = { type = "Button", name = "btnCancelBuildQueueItem", DefaultGraphic = { texture = "ui/newui/art/taskbar/retire.tga" }, helpTip = "Cancel", x = 182, y = 6, width = 14, height = 14, backgroundColor = { 140, 60, 50, 255 } },
				[6] = { type = "Button", name = "btnMoveBuildQueueItemToTop", DefaultGraphic = { texture = "ui/newui/art/taskbar/show.tga" }, helpTip = "Build it next", x = 166, y = 6, width = 14, height = 14, backgroundColor = { 60, 90, 140, 255 } },
			},
		},
	},
}
