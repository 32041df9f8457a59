-- The research menu: a facility button per display family with upgrades and a show-all button, a
-- row per upgraded ship type or family with the buttons of the upgrades that can start now, and
-- the research under way in a queue below. "fStringCost" is an upgrade's price (the cost). Its
-- texts may shrink to 0.6 of their size to fit their boxes in small windows, where the font keeps a
-- size of its own. The menu stands where the build menu does: below the unit counter, above the
-- taskbar. An upgrade's button holds its name on a line of its own above its price.
NewResearchMenu =
{
	eventOpaque = 1,
	fStringCost = "%d RU",
	queueTitle = "No research under way",
	menuColor = { 200, 220, 255, 255 },
	-- The queues' foot at the foot of the menu frame (a position in the frame, out of 600).
	queuesFramePos = 286,
	defaultDisplayPriority = 100,
	[1] =
	{
		type = "Frame", name = "frmResearch", x = 540, y = 154, width = 256, height = 290, backgroundColor = { 30, 24, 56, 220 },
		[1] =
		{
			type = "Frame", name = "m_frameButtonGroup", x = 4, y = 4, width = 200, height = 22, arrangetype = "horizontal",
			[1] = { type = "RadioButton", name = "Frigate", width = 60, height = 20, helpTip = "Frigates", text = "Frigates", backgroundColor = { 70, 60, 130, 255 }, Text = { minShrink = 0.6 } },
			[2] = { type = "RadioButton", name = "Utility", width = 60, height = 20, helpTip = "Utility", text = "Utility", backgroundColor = { 70, 60, 130, 255 }, Text = { minShrink = 0.6 } },
			[3] = { type = "RadioButton", name = "Fighter", width = 60, height = 20, helpTip = "Fighters", text = "Fighters", backgroundColor = { 70, 60, 130, 255 }, Text = { minShrink = 0.6 } },
		},
		[2] = { type = "Button", name = "btnShowAll", x = 208, y = 4, width = 44, height = 20, toggleButton = 1, helpTip = "All", backgroundColor = { 90, 120, 60, 255 } },
		[3] = { type = "TextLabel", name = "lblCurrentFacility", x = 4, y = 30, width = 248, height = 14, text = "", Text = { minShrink = 0.6 } },
		[4] = { type = "ListBox", name = "m_listResearch", x = 4, y = 48, width = 248, height = 130 },
		[5] = { type = "Frame", name = "frameQueues", x = 4, y = 182, width = 248, height = 104, customData = 4 },
	},
	-- Templates the menu copies; never shown themselves. The list's rows are as wide as the list
	-- beside its scroll bar.
	[2] =
	{
		type = "Frame", name = "frmTemplates", visible = 0, width = 248, height = 200,
		[1] = { type = "ListBoxItem", name = "emptyShipUpgradeItemToClone", width = 232, height = 48, backgroundColor = { 36, 30, 64, 200 } },
		[2] =
		{
			type = "ListBoxItem", name = "shipUpgradeItemToClone", width = 232, height = 48, backgroundColor = { 48, 40, 90, 255 },
			[1] = { type = "Frame", name = "researchIconFrame", x = 2, y = 2, width = 36, height = 36, backgroundColor = { 70, 60, 120, 255 } },
			[2] = { type = "TextLabel", name = "lblShipName", x = 42, y = 2, width = 186, height = 12, eventOpaque = 0, text = "", Text = { minShrink = 0.6 } },
			[3] = { type = "Frame", name = "upgradesFrame", x = 42, y = 16, width = 186, height = 30, arrangetype = "horizontal" },
		},
	},
	[3] =
	{
		type = "Frame", name = "frmUpgradeTemplates", visible = 0, width = 248, height = 40,
		[1] =
		{
			type = "Button", name = "btnUpgradeToClone", width = 62, height = 30, backgroundColor = { 90, 80, 160, 255 },
			[1] = { type = "TextLabel", name = "lblUpgrade", x = 2, y = 1, width = 58, height = 14, eventOpaque = 0, text = "", Text = { minShrink = 0.6 } },
			[2] = { type = "Frame", name = "frmIcon", x = 2, y = 18, width = 8, height = 8, eventOpaque = 0 },
			[3] = { type = "TextLabel", name = "lblCost", x = 12, y = 15, width = 48, height = 14, eventOpaque = 0, text = "", Text = { minShrink = 0.6 } },
		},
		[2] =
		{
			type = "Button", name = "btnUpgradeToClone3", width = 62, height = 30, backgroundColor = { 110, 80, 140, 255 },
			[1] = { type = "TextLabel", name = "lblUpgrade", x = 2, y = 1, width = 58, height = 14, eventOpaque = 0, text = "", Text = { minShrink = 0.6 } },
			[2] = { type = "Frame", name = "frmIcon", x = 2, y = 18, width = 8, height = 8, eventOpaque = 0 },
			[3] = { type = "TextLabel", name = "lblCost", x = 12, y = 15, width = 48, height = 14, eventOpaque = 0, text = "", Text = { minShrink = 0.6 } },
		},
		[3] =
		{
			type = "Button", name = "btnUpgradeToClone2", width = 62, height = 30, backgroundColor = { 80, 90, 150, 255 },
			[1] = { type = "TextLabel", name = "lblUpgrade", x = 2, y = 1, width = 58, height = 14, eventOpaque = 0, text = "", Text = { minShrink = 0.6 } },
			[2] = { type = "Frame", name = "frmIcon", x = 2, y = 18, width = 8, height = 8, eventOpaque = 0 },
			[3] = { type = "TextLabel", name = "lblCost", x = 12, y = 15, width = 48, height = 14, eventOpaque = 0, text = "", Text = { minShrink = 0.6 } },
		},
		[4] =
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
				type = "ListBoxItem", name = "queueListBoxItem", width = 200, height = 30, visible = 0, backgroundColor = { 48, 40, 90, 255 },
				[1] = { type = "ProgressBar", name = "progressYella", x = 2, y = 20, width = 160, height = 6 },
				[2] = { type = "TextLabel", name = "lblName", x = 2, y = 2, width = 160, height = 14, text = "", Text = { minShrink = 0.6 } },
				[3] = { type = "TextLabel", name = "lblResearchName", x = 2, y = 2, width = 160, height = 14, text = "", Text = { minShrink = 0.6 } },
				[4] = { type = "Frame", name = "frmResearchIcon", x = 166, y = 2, width = 10, height = 10 },
				[5] = { type = "Button", name = "btnCancelBuildQueueItem", DefaultGraphic = { texture = "ui/newui/art/taskbar/retire.tga" }, helpTip = "Cancel", x = 182, y = 6, width = 14, height = 14, backgroundColor = { 140, 60, 50, 255 } },
				[6] = { type = "Button", name = "btnMoveBuildQueueItemToTop", DefaultGraphic = { texture = "ui/newui/art/taskbar/show.tga" }, helpTip = "Research it next", x = 166, y = 6, width = 14, height = 14, backgroundColor = { 60, 90, 140, 255 } },
			},
		},
	},
}
