-- The build menu (section "NewBuildMenu") and the build information popup (section "BuildInfo").
-- The menu finds its elements by name after loading: the facility buttons are the radio buttons
-- named after the display families, moved into "frameButtonGroup" in the families' order; the
-- build list "listBuild" shows copies of "m_buildItemToClone" (or, in the show-all view, copies of
-- "showAllFamilyItemToClone" holding copies of "showAllItemToClone" in "frmSmallShipItems"),
-- filled up with copies of the empty items; the two queues are copies of "collapsableQueue" in
-- "frameQueues", whose custom data is the gap kept between the list and the queues and whose
-- bottom stays at "queuesFramePos". A queue row's name label sits on its progress bar, so that the
-- name over the filled part is drawn black.
NewBuildMenu =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 40, 300, 460 },
	textureFolder = "DATA:\\UI\\NewUI\\art\\",
	drawToShipLineWidth = 2,
	drawToShipLineStubLength = 24,
	drawToShipLineColor = { 200, 160, 60, 255 },
	drawToShipLineElement = "frameShipGraphic",
	notYetAvailBorderColor = { 120, 120, 120, 255 },
	neverAvailBordedColor = { 70, 70, 70, 255 },
	unitCapsReachedColor = { 150, 50, 40, 255 },
	unitCapsReachedTextColor = { 230, 70, 50, 255 },
	shipNameDisabledColor = { 130, 130, 130, 255 },
	subsysColor = { 90, 170, 230, 255 },
	menuColor = { 200, 200, 220, 255 },
	fstringRU = "%d RU",
	fstringQueue = "%s (%d)",
	fstringHardpoints = "%d/%d",
	fstringUnitCaps = "<c=%06x>%d/%d</c>",
	fstringSubsytemsReplace = "%d RU (replace)",
	shipQueueTitle = "No ships queued",
	subsystemQueueTitle = "No subsystems queued",
	queuesFramePos = 452,
	[1] =
	{
		type = "Frame", name = "frmPanel", position = { 0, 0 }, size = { 300, 460 },
		backgroundColor = { 14, 22, 42, 230 }, borderColor = { 200, 160, 60, 255 }, borderWidth = 1,
	},
	[2] = { type = "TextLabel", name = "lblCurrentFacility", position = { 8, 4 }, size = { 200, 16 }, text = "" },
	[3] = { type = "TextLabel", name = "lblFacilityUnitCaps", position = { 210, 4 }, size = { 82, 16 }, text = "" },
	[4] =
	{
		type = "Frame", name = "frameButtonGroup", position = { 8, 22 }, size = { 230, 22 },
		autoarrange = 1, autoarrangeWidth = 230, autoarrangeSpace = 2,
		[1] = { type = "RadioButton", name = "Fighter", size = { 44, 20 }, text = "Fig", backgroundColor = { 40, 62, 104, 255 },
		        pressedColor = { 110, 150, 210, 255 }, helpTip = "Fighters" },
		[2] = { type = "RadioButton", name = "Corvette", size = { 44, 20 }, text = "Cor", backgroundColor = { 40, 62, 104, 255 },
		        pressedColor = { 110, 150, 210, 255 }, helpTip = "Corvettes" },
		[3] = { type = "RadioButton", name = "Frigate", size = { 44, 20 }, text = "Fri", backgroundColor = { 40, 62, 104, 255 },
		        pressedColor = { 110, 150, 210, 255 }, helpTip = "Frigates" },
		[4] = { type = "RadioButton", name = "Capital", size = { 44, 20 }, text = "Cap", backgroundColor = { 40, 62, 104, 255 },
		        pressedColor = { 110, 150, 210, 255 }, helpTip = "Capital ships" },
		[5] = { type = "RadioButton", name = "Utility", size = { 44, 20 }, text = "Uti", backgroundColor = { 40, 62, 104, 255 },
		        pressedColor = { 110, 150, 210, 255 }, helpTip = "Utility ships" },
	},
	[5] = { type = "TextButton", name = "btnShowAll", position = { 244, 22 }, size = { 48, 20 }, text = "All", toggleButton = 1,
	        backgroundColor = { 40, 62, 104, 255 }, pressedColor = { 110, 150, 210, 255 }, helpTip = "Everything" },
	[6] =
	{
		type = "DropDownListBox", name = "comboBuildShip", position = { 56, 48 }, size = { 180, 22 },
		minItemsToShow = 1, maxItemsToShow = 6,
		Button = { backgroundColor = { 90, 110, 140, 255 }, size = { 20, 20 } },
		ListBox = { style = "panel", size = { 180, 22 } },
	},
	[7] = { type = "Frame", name = "frameShipGraphic", position = { 8, 48 }, size = { 44, 40 }, backgroundColor = { 40, 62, 104, 255 } },
	[8] = { type = "ProgressBar", name = "buildShipHealth", position = { 56, 74 }, size = { 180, 6 },
	        backgroundColor = { 30, 36, 48, 255 }, progressColor = { 90, 200, 90, 255 } },
	[9] = { type = "TextButton", name = "btnPrev", position = { 240, 48 }, size = { 24, 22 }, text = "<" },
	[10] = { type = "TextButton", name = "btnNext", position = { 268, 48 }, size = { 24, 22 }, text = ">" },
	[11] = { type = "TextLabel", name = "lblProductionCount", position = { 56, 82 }, size = { 56, 10 }, text = "" },
	[12] = { type = "TextLabel", name = "lblSensorsCount", position = { 116, 82 }, size = { 56, 10 }, text = "" },
	[13] = { type = "TextLabel", name = "lblModuleCount", position = { 176, 82 }, size = { 56, 10 }, text = "" },
	[14] = { type = "ListBox", name = "listBuild", style = "panel", position = { 8, 96 }, size = { 284, 200 } },
	[15] = { type = "Frame", name = "frameQueues", position = { 8, 302 }, size = { 284, 150 }, customData = 6,
	         autoarrange = 1, autoarrangeWidth = 284, autoarrangeSpace = 2, autosize = 1 },
	-- The templates, hidden.
	[16] =
	{
		type = "ListBoxItem", name = "m_buildItemToClone", size = { 256, 32 }, visible = 0, selectable = 0,
		backgroundColor = { 30, 44, 74, 255 }, overColor = { 50, 70, 110, 255 },
		[1] = { type = "Button", name = "m_btnItemButton", giveParentMouseInput = 1, position = { 0, 0 }, size = { 256, 32 },
		        backgroundColor = { 30, 44, 74, 255 },
		        BackgroundGraphic = { texture = "data:UI\\NewUI\\art\\panel.tga", size = { 256, 32 } },
		        BackgroundGraphic2 = { texture = "data:UI\\NewUI\\art\\panel.tga", size = { 256, 32 } },
		        backgroundGraphic2Visible = 0 },
		[2] = { type = "Frame", name = "frameIcon", giveParentMouseInput = 1, position = { 2, 2 }, size = { 36, 28 },
		        backgroundColor = { 60, 80, 120, 255 } },
		[3] = { type = "TextLabel", name = "lblShipName", giveParentMouseInput = 1, position = { 42, 2 }, size = { 150, 14 },
		        textColor = { 235, 235, 240, 255 }, text = "" },
		[4] = { type = "TextLabel", name = "lblShipNameUnitsReached", giveParentMouseInput = 1, position = { 42, 2 }, size = { 150, 14 },
		        visible = 0, textColor = { 230, 70, 50, 255 }, text = "" },
		[5] = { type = "TextLabel", name = "lblShipPrice", giveParentMouseInput = 1, position = { 42, 17 }, size = { 150, 14 },
		        textColor = { 200, 200, 120, 255 }, text = "" },
		[6] = { type = "TextLabel", name = "lblShipPriceReplace", giveParentMouseInput = 1, position = { 42, 17 }, size = { 150, 14 },
		        visible = 0, textColor = { 120, 200, 230, 255 }, text = "" },
		[7] = { type = "TextLabel", name = "lblNotAvailable", giveParentMouseInput = 1, position = { 42, 17 }, size = { 150, 14 },
		        visible = 0, textColor = { 130, 130, 130, 255 }, text = "" },
		[8] = { type = "TextLabel", name = "lblAlreadyBuilt", giveParentMouseInput = 1, position = { 42, 17 }, size = { 150, 14 },
		        visible = 0, textColor = { 120, 220, 120, 255 }, text = "Built" },
		[9] = { type = "Frame", name = "buildInfo", position = { 240, 6 }, size = { 20, 20 }, backgroundColor = { 80, 100, 140, 255 } },
	},
	[17] = { type = "ListBoxItem", name = "m_emptyBuildItemToClone", size = { 256, 32 }, visible = 0, selectable = 0,
	         enabled = 0, backgroundColor = { 20, 28, 48, 255 } },
	[18] = { type = "ListBoxItem", name = "m_emptyShowAllItemToClone", size = { 256, 40 }, visible = 0, selectable = 0,
	         enabled = 0, backgroundColor = { 20, 28, 48, 255 } },
	[19] =
	{
		type = "ListBoxItem", name = "showAllFamilyItemToClone", size = { 256, 60 }, visible = 0, selectable = 0,
		backgroundColor = { 24, 34, 58, 255 },
		[1] = { type = "TextLabel", name = "lblTitle", position = { 4, 2 }, size = { 180, 14 }, text = "" },
		[2] = { type = "TextLabel", name = "lblShowAllFamilyUnitCaps", position = { 190, 2 }, size = { 70, 14 }, text = "" },
		[3] = { type = "Frame", name = "frmSmallShipItems", position = { 4, 18 }, size = { 256, 40 },
		        autoarrange = 1, autoarrangeWidth = 256, autoarrangeSpace = 2 },
	},
	[20] =
	{
		type = "Button", name = "showAllItemToClone", size = { 62, 40 }, visible = 0,
		backgroundColor = { 40, 62, 104, 255 }, overColor = { 70, 100, 150, 255 },
		[1] = { type = "TextLabel", name = "lblShipName", giveParentMouseInput = 1, position = { 2, 2 }, size = { 58, 14 }, text = "" },
		[2] = { type = "TextLabel", name = "lblShipNameUnitsReached", giveParentMouseInput = 1, position = { 2, 2 }, size = { 58, 14 },
		        visible = 0, textColor = { 230, 70, 50, 255 }, text = "" },
		[3] = { type = "TextLabel", name = "lblShipPrice", giveParentMouseInput = 1, position = { 2, 20 }, size = { 58, 14 },
		        textColor = { 200, 200, 120, 255 }, text = "" },
	},
	[21] = { type = "TextListBoxItem", name = "buildShipDropDownListBoxItem", size = { 176, 20 }, visible = 0, buttonStyle = "button" },
	[22] =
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
				backgroundColor = { 40, 48, 60, 255 }, progressColor = { 230, 200, 60, 255 },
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

-- The popup beside the build list: "lblName" holds the format the item's name goes into.
BuildInfo =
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
