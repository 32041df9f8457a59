-- The research menu (section "NewResearchMenu") and the research information popup (section
-- "ResearchInfo"). The menu finds its elements by name after loading: the facility buttons are the
-- radio buttons named after the display families, moved into "m_frameButtonGroup" in the families'
-- order; the research list "m_listResearch" shows copies of "shipUpgradeItemToClone", each holding
-- in its "upgradesFrame" the upgrade buttons (copies of "btnUpgradeToClone" for modifiers,
-- "btnUpgradeToClone3" for abilities, "btnUpgradeToClone2" for the rest), filled up with copies of
-- "emptyShipUpgradeItemToClone"; the queue is a copy of "collapsableQueue" in "frameQueues", whose
-- custom data is the gap kept between the list and the queue and whose bottom stays at
-- "queuesFramePos". "FamilyIcons" rows are { race name, display family, icon name }.
NewResearchMenu =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 40, 300, 460 },
	menuColor = { 200, 200, 220, 255 },
	fStringCost = "%d RU",
	queueTitle = "No research under way",
	queuesFramePos = 452,
	defaultDisplayPriority = 1000,
	FamilyIcons =
	{
		{ "Kesh", "Fighter", "Fighter" },
		{ "Kesh", "Corvette", "Corvette" },
		{ "Kesh", "Frigate", "Frigate" },
		{ "Kesh", "Capital", "Capital" },
		{ "Kesh", "Utility", "Utility" },
		{ "Vannar", "Fighter", "Fighter" },
		{ "Vannar", "Corvette", "Corvette" },
		{ "Vannar", "Frigate", "Frigate" },
		{ "Vannar", "Capital", "Capital" },
		{ "Vannar", "Utility", "Utility" },
	},
	[1] =
	{
		type = "Frame", name = "frmPanel", position = { 0, 0 }, size = { 300, 460 },
		backgroundColor = { 14, 22, 42, 230 }, borderColor = { 200, 160, 60, 255 }, borderWidth = 1,
	},
	[2] = { type = "TextLabel", name = "lblCurrentFacility", position = { 8, 4 }, size = { 284, 16 }, text = "" },
	[3] =
	{
		type = "Frame", name = "m_frameButtonGroup", position = { 8, 22 }, size = { 230, 22 },
		autoarrange = 1, autoarrangeWidth = 230, autoarrangeSpace = 2,
		[1] = { type = "RadioButton", name = "Fighter", size = { 44, 20 }, text = "Fig", backgroundColor = { 40, 62, 104, 255 },
		        pressedColor = { 110, 150, 210, 255 }, disabledColor = { 30, 36, 48, 255 }, helpTip = "Fighter research" },
		[2] = { type = "RadioButton", name = "Corvette", size = { 44, 20 }, text = "Cor", backgroundColor = { 40, 62, 104, 255 },
		        pressedColor = { 110, 150, 210, 255 }, disabledColor = { 30, 36, 48, 255 }, helpTip = "Corvette research" },
		[3] = { type = "RadioButton", name = "Frigate", size = { 44, 20 }, text = "Fri", backgroundColor = { 40, 62, 104, 255 },
		        pressedColor = { 110, 150, 210, 255 }, disabledColor = { 30, 36, 48, 255 }, helpTip = "Frigate research" },
		[4] = { type = "RadioButton", name = "Capital", size = { 44, 20 }, text = "Cap", backgroundColor = { 40, 62, 104, 255 },
		        pressedColor = { 110, 150, 210, 255 }, disabledColor = { 30, 36, 48, 255 }, helpTip = "Capital ship research" },
		[5] = { type = "RadioButton", name = "Utility", size = { 44, 20 }, text = "Uti", backgroundColor = { 40, 62, 104, 255 },
		        pressedColor = { 110, 150, 210, 255 }, disabledColor = { 30, 36, 48, 255 }, helpTip = "Utility research" },
	},
	[4] = { type = "TextButton", name = "btnShowAll", position = { 244, 22 }, size = { 48, 20 }, text = "All", toggleButton = 1,
	        backgroundColor = { 40, 62, 104, 255 }, pressedColor = { 110, 150, 210, 255 }, helpTip = "All research" },
	[5] = { type = "ListBox", name = "m_listResearch", style = "panel", position = { 8, 50 }, size = { 284, 246 } },
	[6] = { type = "Frame", name = "frameQueues", position = { 8, 302 }, size = { 284, 150 }, customData = 6,
	        autoarrange = 1, autoarrangeWidth = 284, autoarrangeSpace = 2, autosize = 1 },
	-- The templates, hidden.
	[7] =
	{
		type = "ListBoxItem", name = "shipUpgradeItemToClone", size = { 256, 62 }, visible = 0, selectable = 0,
		backgroundColor = { 24, 34, 58, 255 },
		[1] = { type = "Frame", name = "researchIconFrame", position = { 2, 2 }, size = { 36, 28 }, backgroundColor = { 60, 80, 120, 255 } },
		[2] = { type = "TextLabel", name = "lblShipName", position = { 42, 2 }, size = { 218, 14 },
		        textColor = { 235, 235, 240, 255 }, text = "" },
		[3] = { type = "Frame", name = "upgradesFrame", position = { 42, 18 }, size = { 218, 42 },
		        autoarrange = 1, autoarrangeWidth = 218, autoarrangeSpace = 2 },
	},
	[8] = { type = "ListBoxItem", name = "emptyShipUpgradeItemToClone", size = { 256, 62 }, visible = 0, selectable = 0,
	        enabled = 0, backgroundColor = { 20, 28, 48, 255 } },
	[9] =
	{
		type = "Button", name = "btnUpgradeToClone", size = { 70, 42 }, visible = 0,
		backgroundColor = { 40, 62, 104, 255 }, overColor = { 70, 100, 150, 255 },
		[1] = { type = "Frame", name = "frmIcon", giveParentMouseInput = 1, position = { 2, 2 }, size = { 14, 14 },
		        BackgroundGraphic = { texture = "data:UI\\NewUI\\art\\panel.tga", size = { 14, 14 } },
		        backgroundColor = { 90, 170, 230, 255 } },
		[2] = { type = "TextLabel", name = "lblUpgrade", giveParentMouseInput = 1, position = { 18, 2 }, size = { 50, 14 }, text = "" },
		[3] = { type = "TextLabel", name = "lblCost", giveParentMouseInput = 1, position = { 2, 24 }, size = { 50, 14 },
		        textColor = { 200, 200, 120, 255 }, text = "" },
		[4] = { type = "Frame", name = "btnMoreInfo", position = { 54, 24 }, size = { 14, 14 }, backgroundColor = { 80, 100, 140, 255 } },
	},
	[10] =
	{
		type = "Button", name = "btnUpgradeToClone2", size = { 70, 42 }, visible = 0,
		backgroundColor = { 56, 56, 80, 255 }, overColor = { 80, 80, 120, 255 },
		[1] = { type = "Frame", name = "frmIcon", giveParentMouseInput = 1, position = { 2, 2 }, size = { 14, 14 },
		        BackgroundGraphic = { texture = "data:UI\\NewUI\\art\\panel.tga", size = { 14, 14 } },
		        backgroundColor = { 170, 170, 190, 255 } },
		[2] = { type = "TextLabel", name = "lblUpgrade", giveParentMouseInput = 1, position = { 18, 2 }, size = { 50, 14 }, text = "" },
		[3] = { type = "TextLabel", name = "lblCost", giveParentMouseInput = 1, position = { 2, 24 }, size = { 50, 14 },
		        textColor = { 200, 200, 120, 255 }, text = "" },
		[4] = { type = "Frame", name = "btnMoreInfo", position = { 54, 24 }, size = { 14, 14 }, backgroundColor = { 80, 100, 140, 255 } },
	},
	[11] =
	{
		type = "Button", name = "btnUpgradeToClone3", size = { 70, 42 }, visible = 0,
		backgroundColor = { 40, 84, 64, 255 }, overColor = { 60, 120, 90, 255 },
		[1] = { type = "Frame", name = "frmIcon", giveParentMouseInput = 1, position = { 2, 2 }, size = { 14, 14 },
		        BackgroundGraphic = { texture = "data:UI\\NewUI\\art\\panel.tga", size = { 14, 14 } },
		        backgroundColor = { 120, 220, 120, 255 } },
		[2] = { type = "TextLabel", name = "lblUpgrade", giveParentMouseInput = 1, position = { 18, 2 }, size = { 50, 14 }, text = "" },
		[3] = { type = "TextLabel", name = "lblCost", giveParentMouseInput = 1, position = { 2, 24 }, size = { 50, 14 },
		        textColor = { 200, 200, 120, 255 }, text = "" },
		[4] = { type = "Frame", name = "btnMoreInfo", position = { 54, 24 }, size = { 14, 14 }, backgroundColor = { 80, 100, 140, 255 } },
	},
	[12] =
	{
		type = "Frame", name = "collapsableQueue", size = { 284, 120 }, visible = 0,
		backgroundColor = { 18, 26, 46, 255 }, borderColor = { 90, 110, 140, 255 }, borderWidth = 1,
		[1] = { type = "Frame", name = "frameNonCollapsable", position = { 0, 0 }, size = { 284, 46 } },
		[2] =
		{
			type = "Frame", name = "frameCollapsable", position = { 0, 46 }, size = { 284, 74 },
			[1] = { type = "ListBox", name = "listQueue", position = { 0, 0 }, size = { 284, 74 } },
		},
		[3] = { type = "TextLabel", name = "lblNoTasksPending", position = { 4, 2 }, size = { 200, 16 }, text = "" },
		[4] = { type = "TextLabel", name = "lblItemCount", position = { 210, 2 }, size = { 24, 16 }, text = "" },
		[5] = { type = "Frame", name = "frameBuildQueueHeader", position = { 0, 20 }, size = { 284, 26 } },
		[6] = { type = "TextButton", name = "btnPauseQueue", position = { 236, 2 }, size = { 18, 16 }, text = "||",
		        flashColor = { 220, 200, 80, 255 } },
		[7] = { type = "TextButton", name = "btnExpandQueue", position = { 258, 2 }, size = { 22, 16 }, text = "v" },
		[8] = { type = "TextButton", name = "btnCollapseQueue", position = { 258, 2 }, size = { 22, 16 }, text = "^" },
		[9] = { type = "TextButton", name = "btnExpandEmptyQueue", position = { 258, 2 }, size = { 22, 16 }, text = "v",
		        backgroundColor = { 40, 48, 60, 255 } },
		[10] = { type = "TextButton", name = "btnCollapseEmptyQueue", position = { 258, 2 }, size = { 22, 16 }, text = "^",
		         backgroundColor = { 40, 48, 60, 255 } },
		[11] =
		{
			type = "ListBoxItem", name = "queueListBoxItem", size = { 264, 24 }, visible = 0, selectable = 0,
			backgroundColor = { 30, 44, 74, 255 }, borderColor = { 90, 110, 140, 255 }, borderWidth = 1,
			[1] =
			{
				type = "ProgressBar", name = "progressYella", position = { 2, 2 }, size = { 200, 20 },
				backgroundColor = { 40, 48, 60, 255 }, progressColor = { 120, 200, 230, 255 },
				[1] = { type = "TextLabel", name = "lblName", position = { 4, 3 }, size = { 192, 14 },
				        textColor = { 235, 235, 240, 255 }, text = "" },
				[2] = { type = "TextLabel", name = "lblResearchName", position = { 4, 3 }, size = { 192, 14 }, visible = 0,
				        textColor = { 235, 235, 240, 255 }, text = "" },
			},
			[2] = { type = "Frame", name = "frmResearchIcon", position = { 204, 2 }, size = { 14, 20 }, visible = 0 },
			[3] = { type = "TextButton", name = "btnMoveBuildQueueItemToTop", position = { 220, 2 }, size = { 20, 20 }, text = "^" },
			[4] = { type = "TextButton", name = "btnCancelBuildQueueItem", position = { 242, 2 }, size = { 20, 20 }, text = "x" },
		},
	},
}

-- The popup beside the research list: "lblName" holds the format the research's name goes into.
ResearchInfo =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 0, 220, 90 },
	[1] =
	{
		type = "Frame", name = "frmPanel", position = { 0, 0 }, size = { 220, 90 },
		backgroundColor = { 14, 22, 42, 240 }, borderColor = { 200, 160, 60, 255 }, borderWidth = 1,
	},
	[2] = { type = "TextLabel", name = "lblName", position = { 6, 4 }, size = { 208, 16 }, text = "%s" },
	[3] = { type = "TextLabel", name = "lblDescription", position = { 6, 22 }, size = { 208, 64 }, text = "", wrapping = 1 },
}
