-- The demo's screen: a framed panel at the top left of the safe area (a nine-slice picture inside a
-- bordered box) with the fleet's title and a textured button; below it a framed window (title, close button, a title bar that drags it) holding a
-- list of ship classes with a scroll bar; a table of the fleet at the top right; a menu of
-- orders that a right click on the panel opens, with a checked entry, one that opens a sub-menu and
-- one added by the screen's script; a drop-down list of ship classes below the window and two tabbed
-- pages beside it; two linked production queues at the bottom right (made by the front end from a
-- queue frame); at the right a panel of controls: a toggle that flashes, a layered button whose
-- sprite-sheet cells cross-fade, a radio group, a bar with its text in two colours, a layered bar, a
-- name field and a mission clock. Positions and sizes are pixels of an 800 x 600 reference screen.
--
-- The screen's script ("onShow") sets what it shows through the interface library as it opens: the
-- title and the button's text, the hull bar, the clock, the drop-down's choice, the pages' texts and
-- one more order for the menu (once for each load of the screen: "onLoad" forgets it); its first
-- update asks the yes/no question, whose answer lands in "demoAnswer" (1 yes, 0 no).
-- A menu entry: a check-mark box, the text, and a mark for entries that open a sub-menu.
MenuEntry =
{
	width = 150, height = 24,
	backgroundColor = { 60, 84, 132, 255 },
	[1] = { type = "Frame", name = "contextMenuItemIcon", x = 4, y = 4, width = 16, height = 16 },
	[2] = { type = "TextLabel", name = "contextMenuItemText", x = 24, width = 110, height = 24, eventOpaque = 0,
	        Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center" } },
	[3] = { type = "Frame", name = "contextMenuSubMenuIcon", x = 138, y = 8, width = 8, height = 8, visible = 0,
	        backgroundColor = { 200, 170, 90, 255 } },
	CheckedIconGraphic = { texture = "ui/newui/art/button.tga", uvRect = { 0.5, 1, 1, 0 } },
}

DemoScreen =
{
	stylesheet = "DemoStyles",
	-- Over a running level the mouse reaches the game between the screen's panels.
	eventOpaque = 0,
	onLoad = "demoOrderAdded = nil",
	onShow = [[
		UI_SetTextLabelText("DemoScreen", "m_lblTitle", "$1290")
		UI_SetButtonText("DemoScreen", "m_btnAccept", "$1291")
		UI_SetProgressBarPercent("DemoScreen", "m_barHull", 0.6)
		UI_TimerStart("DemoScreen", "m_tmrMission")
		UI_SelectDropDownListboxItemIndex("DemoScreen", "m_ddClass", 2)
		UI_SetTextLabelText("DemoScreen", "m_lblFleetPage", "$1297")
		UI_SetTextLabelText("DemoScreen", "m_lblOrdersPage", "$1292")
		if not demoOrderAdded then
			UI_AddContextMenuItem("DemoScreen", "m_mnuOrders", "", "Scatter", 4, "scatter")
			demoOrderAdded = 1
		end
		demoQuestionPending = 1
	]],
	-- The question is asked at the first update after the screen shows: a screen shown while this one
	-- is being shown would be queued below it, out of reach of the pointer.
	onUpdate = [[
		if demoQuestionPending then
			demoQuestionPending = nil
			UI_SetTextLabelText("YesNoDialog", "m_lblMessage", "$1301")
			UI_ShowDialog("YesNoDialog", "demoAnswer = 1", "demoAnswer = 0", "", ePopup)
		end
	]],
	-- Keys of this screen while it is shown: N counts its presses.
	Hotkeys =
	{
		{ 201, "demoHotkeys = (demoHotkeys or 0) + 1", INKE_KeyDown, 0, "Count", { NKEY } },
	},
	[1] =
	{
		type = "Frame",
		name = "m_panel",
		style = "FramedPanel",
		x = 16, y = 16, width = 260, height = 120,
		contextMenu = "m_mnuOrders",
		backgroundColor = { 0, 0, 0, 0 },
		BackgroundGraphic = { texture = "ui/newui/art/panel.tga", patch_X = { 8, -16, 8 }, patch_Y = { 8, -16, 8 },
		                      color = { 150, 180, 255, 255 } },
		[1] =
		{
			type = "TextLabel",
			name = "m_lblTitle",
			width = 244, height = 34,
			Text = { textStyle = "TitleText" },
		},
		[2] =
		{
			type = "TextButton",
			name = "m_btnAccept",
			style = "PlainButton",
			x = 60, y = 52, width = 124, height = 36,
			helpTip = "$1291",
			BackgroundGraphic = { texture = "ui/newui/art/button.tga", patch_X = { 3, -26, 3 }, patch_Y = { 3, -26, 3 } },
			onMouseClicked = "demoButtonClicks = (demoButtonClicks or 0) + 1",
			helpTip = "$1291",
		},
	},
	[2] =
	{
		type = "NxWindow",
		name = "m_wndShips",
		x = 16, y = 150, width = 200, height = 176,
		WindowTemplate =
		{
			backgroundColor = "panelBlue",
			borderColor = "frameGold",
			borderWidth = 2,
			TitleTextName = "m_lblWindowTitle",
			CloseButtonName = "m_btnClose",
			DragItemName = "m_dragBar",
			ContentAreaName = "m_content",
			HasCloseButton = 1,
			AllowDrag = 1,
			[1] = { type = "DragHandle", name = "m_dragBar", width = 200, height = 24, dragType = "pos", screenBound = 1,
			        backgroundColor = { 40, 62, 104, 255 } },
			[2] = { type = "TextLabel", name = "m_lblWindowTitle", x = 8, width = 160, height = 24, eventOpaque = 0,
			        Text = { textStyle = "SmallText" } },
			[3] = { type = "TextButton", name = "m_btnClose", style = "PlainButton", x = 178, y = 4, width = 16, height = 16,
			        text = "x" },
			[4] = { type = "Frame", name = "m_content", x = 6, y = 30, width = 188, height = 140 },
		},
		TitleText = "$1294",
		[1] =
		{
			type = "ListBox",
			name = "m_lstShips",
			width = 188, height = 100,
			backgroundColor = { 14, 22, 42, 255 },
			selected = 1,
			[1] = { type = "TextListBoxItem", style = "ListRow", height = 24, text = "$1295" },
			[2] = { type = "TextListBoxItem", style = "ListRow", height = 24, text = "$1296" },
			[3] = { type = "TextListBoxItem", style = "ListRow", height = 24, text = "$1297" },
			[4] = { type = "TextListBoxItem", style = "ListRow", height = 24, text = "$1298" },
			[5] = { type = "TextListBoxItem", style = "ListRow", height = 24, text = "$1299" },
			[6] = { type = "TextListBoxItem", style = "ListRow", height = 24, text = "$1290" },
		},
	},
	[3] =
	{
		type = "Table",
		name = "m_tblFleet",
		x = 560, y = 16, width = 224, height = 112,
		backgroundColor = "panelBlue",
		borderColor = "frameGold",
		borderWidth = 1,
		showRowTitles = 0,
		titleHeight = 22,
		defaultRowHeight = 36,
		selectedRowColor = { 140, 110, 50, 255 },
		Columns =
		{
			{ width = 0.7, TitleCell = { type = "TextTableCell", backgroundColor = { 40, 62, 104, 255 }, TextButton = { buttonStyle = "CellText", text = "$1294" } } },
			{ width = 0.3, TitleCell = { type = "TextTableCell", backgroundColor = { 40, 62, 104, 255 }, TextButton = { buttonStyle = "CellText", text = "#" } } },
		},
		Rows =
		{
			{ Cells = { { type = "TextTabelCell", TextButton = { buttonStyle = "CellText", text = "$1297" } }, { type = "TextTabelCell", TextButton = { buttonStyle = "CellText", text = "4" } } } },
			{ Cells = { { type = "TextTabelCell", TextButton = { buttonStyle = "CellText", text = "$1298" } }, { type = "TextTabelCell", TextButton = { buttonStyle = "CellText", text = "2" } } } },
			{ Cells = { { type = "TextTabelCell", TextButton = { buttonStyle = "CellText", text = "$1299" } }, { type = "TextTabelCell", TextButton = { buttonStyle = "CellText", text = "1" } } } },
		},
	},
	[4] =
	{
		type = "ContextMenu",
		name = "m_mnuOrders",
		eventOpaque = 0,
		width = 800, height = 600,
		forceSubItemFill = 1,
		contextItemFrame = { type = "Frame", width = 150, height = 96, arrangetype = "vertical",
		                     backgroundColor = "panelBlue", borderColor = "frameGold", borderWidth = 1 },
		-- What the script's entries are made from.
		ItemToClone = { type = "ContextMenuItem", UseTemplate = MenuEntry },
		[1] = { type = "ContextMenuItem", UseTemplate = MenuEntry, text = "$1291" },
		[2] = { type = "ContextMenuItem", UseTemplate = MenuEntry, text = "$1292", isCheckable = 1, isChecked = 1,
		        onCheckChanged = "demoBurst = %b" },
		[3] = { type = "ContextMenuItem", UseTemplate = MenuEntry, text = "$1293",
		        [1] = { type = "ContextMenuItem", UseTemplate = MenuEntry, text = "$1297" },
		        [2] = { type = "ContextMenuItem", UseTemplate = MenuEntry, text = "$1298" } },
	},
	[5] =
	{
		type = "Frame",
		name = "m_pnlControls",
		style = "FramedPanel",
		x = 550, y = 140, width = 240, height = 236,
		[1] = { type = "TextButton", name = "m_btnToggle", buttonStyle = "ToggleButton", toggleButton = 1, x = 0, y = 0,
		        width = 150, height = 30, text = "$1292" },
		[2] =
		{
			type = "ButtonHD",
			name = "m_btnLayered",
			x = 170, y = 0, width = 40, height = 40,
			TintGraphics = 1,
			backgroundColor = { 255, 255, 255, 255 },
			borderColor = { 200, 210, 255, 255 },
			overBorderColor = { 255, 230, 150, 255 },
			clickedBorderColor = { 255, 160, 60, 255 },
			pressedBorderColor = { 120, 255, 140, 255 },
			flashBorderColor = { 255, 255, 255, 255 },
			toggleButton = 1,
			stateBaseCells = { 0, 0, 1, 1, 0, 1, 1, 1 },
			stateBaseOfs = { 0.5, 0 },
			DefaultGraphic = { texture = "ui/newui/art/button.tga", uvRect = { 0, 1, 0.5, 0 },
			                    Surface = { surface = "ui_layered";
			                                { prop = "state0", float3 = { 0, 0, 1 } }, { prop = "state1", float3 = { 0, 0, 0 } },
			                                { prop = "state2", float3 = { 0, 0, 0 } }, { prop = "decal", float3 = { 0, 0, 0 } },
			                                { prop = "tint_0", float4 = { 255, 255, 255, 255 } }, { prop = "tint_1", float4 = { 255, 255, 255, 255 } },
			                                { prop = "tint_2", float4 = { 255, 255, 255, 255 } }, { prop = "tint_d", float4 = { 255, 255, 255, 255 } } } },
		},
		[3] =
		{
			type = "Frame",
			name = "m_grpStance",
			x = 0, y = 50, width = 220, height = 26,
			arrangetype = "horizontal",
			[1] = { type = "RadioButton", buttonStyle = "RadioRow", name = "m_radHold", width = 72, height = 26, text = "1", pressed = 1 },
			[2] = { type = "RadioButton", buttonStyle = "RadioRow", name = "m_radGuard", width = 72, height = 26, text = "2" },
			[3] = { type = "RadioButton", buttonStyle = "RadioRow", name = "m_radHunt", width = 72, height = 26, text = "3" },
		},
		[4] =
		{
			type = "ProgressBar",
			name = "m_barHull",
			x = 0, y = 88, width = 220, height = 26,
			backgroundColor = { 20, 24, 40, 255 },
			borderColor = "frameGold",
			borderWidth = 1,
			progressColor = { 60, 150, 90, 255 },
			useProgressAsTooltip = 1,
			Text = { textStyle = "SmallText", hAlign = "Center", vAlign = "Center" },
			text = "$1290",
			filledTextColor = { 10, 20, 10, 255 },
			emptyTextColor = { 230, 230, 210, 255 },
		},
		[5] =
		{
			type = "ProgressBar",
			name = "m_barLayered",
			x = 0, y = 122, width = 220, height = 18,
			progress = 40,
			coreArt = { texture = "ui/newui/art/button.tga", uvRect = { 0, 1, 0.5, 0 },
			                    Surface = { surface = "ui_layered";
			                                { prop = "state0", float3 = { 0, 0, 1 } }, { prop = "state1", float3 = { 0, 0, 0 } },
			                                { prop = "state2", float3 = { 0, 0, 0 } }, { prop = "decal", float3 = { 0, 0, 0 } },
			                                { prop = "tint_0", float4 = { 255, 255, 255, 255 } }, { prop = "tint_1", float4 = { 255, 255, 255, 255 } },
			                                { prop = "tint_2", float4 = { 255, 255, 255, 255 } }, { prop = "tint_d", float4 = { 255, 255, 255, 255 } } } },
			coreCells = { 0, 0, 1, 1 },
			coreOfs = { 0.5, 0 },
		},
		[6] =
		{
			type = "TextInput",
			name = "m_txtName",
			x = 0, y = 150, width = 220, height = 26,
			backgroundColor = { 8, 12, 24, 255 },
			borderColor = "frameGold",
			borderWidth = 1,
			Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center", offset = { 4, 0 } },
			text = "$1290",
			cursorColor = "frameGold",
			cursorWidth = 2,
			maxTextLength = 24,
		},
		[7] =
		{
			type = "TimerControl",
			name = "m_tmrMission",
			x = 0, y = 186, width = 100, height = 26,
			backgroundColor = { 24, 36, 64, 255 },
			Text = { textStyle = "SmallText", hAlign = "Center", vAlign = "Center" },
			customFormat = "%M:%S",
		},
	},
	[6] =
	{
		type = "DropDownListBox",
		name = "m_ddClass",
		x = 16, y = 400, width = 200, height = 24,
		backgroundColor = { 24, 36, 64, 255 },
		borderColor = "frameGold",
		borderWidth = 1,
		minItemsToShow = 2,
		maxItemsToShow = 4,
		onSelectedItemChanged = "demoClassChanges = (demoClassChanges or 0) + 1",
		Button = { x = 176, y = 0, width = 24, height = 24, backgroundColor = { 60, 84, 132, 255 }, borderColor = "frameGold", borderWidth = 1 },
		ListBox =
		{
			backgroundColor = { 14, 22, 42, 255 },
			[1] = { type = "TextListBoxItem", style = "ListRow", height = 24, text = "$1295", customDataString = "interceptor" },
			[2] = { type = "TextListBoxItem", style = "ListRow", height = 24, text = "$1296", customDataString = "bomber" },
			[3] = { type = "TextListBoxItem", style = "ListRow", height = 24, text = "$1297", customDataString = "frigate" },
		},
	},
	[7] =
	{
		type = "TabControl",
		name = "m_tabs",
		x = 240, y = 400, width = 290, height = 150,
		UseTemplate =
		{
			backgroundColor = "panelBlue",
			borderColor = "frameGold",
			borderWidth = 1,
			[1] = { type = "Frame", name = "TabButtonsFrame", x = 2, y = 2, width = 286, height = 26, arrangetype = "horizontal" },
			[2] = { type = "Frame", name = "TabContentsFrame", x = 2, y = 30, width = 286, height = 118 },
		},
		TabButtonStyle = "TabStyle",
		defaultSelection = "m_pgOrders",
		[1] =
		{
			type = "TabPage", name = "m_pgFleet", text = "$1297", width = 286, height = 118,
			[1] = { type = "TextLabel", name = "m_lblFleetPage", x = 8, y = 8, width = 270, height = 30, Text = { textStyle = "SmallText" } },
		},
		[2] =
		{
			type = "TabPage", name = "m_pgOrders", text = "$1298", width = 286, height = 118,
			[1] = { type = "TextLabel", name = "m_lblOrdersPage", x = 8, y = 8, width = 270, height = 30, Text = { textStyle = "SmallText" } },
		},
	},
	-- The production queues' frame, which the front end copies into two linked queues below the
	-- controls panel: one open at a time.
	[8] =
	{
		type = "Frame",
		name = "m_tplQueue",
		visible = 0,
		x = 550, y = 392, width = 240, height = 100,
		backgroundColor = "panelBlue",
		borderColor = "frameGold",
		borderWidth = 1,
		[1] =
		{
			type = "Frame", name = "frameNonCollapsable", width = 240, height = 30,
			[1] = { type = "Frame", name = "frameBuildQueueHeader", x = 2, y = 2, width = 176, height = 26 },
			[2] = { type = "TextLabel", name = "lblNoTasksPending", x = 8, y = 2, width = 170, height = 26, eventOpaque = 0,
			        Text = { textStyle = "SmallText", vAlign = "Center" } },
			[3] = { type = "TextLabel", name = "lblItemCount", x = 182, y = 2, width = 24, height = 26, eventOpaque = 0,
			        Text = { textStyle = "SmallText", vAlign = "Center" } },
		},
		[2] =
		{
			type = "Frame", name = "frameCollapsable", y = 30, width = 240, height = 70,
			[1] = { type = "ListBox", name = "listQueue", x = 2, width = 236, height = 68, backgroundColor = { 14, 22, 42, 255 } },
		},
		[3] =
		{
			type = "Frame", name = "frameButtons", x = 210, y = 3, width = 26, height = 24,
			[1] = { type = "Button", name = "btnExpandQueue", width = 24, height = 24, backgroundColor = { 60, 84, 132, 255 } },
			[2] = { type = "Button", name = "btnCollapseQueue", width = 24, height = 24, backgroundColor = { 140, 110, 50, 255 } },
			[3] = { type = "Button", name = "btnExpandEmptyQueue", width = 24, height = 24, backgroundColor = { 40, 50, 70, 255 } },
			[4] = { type = "Button", name = "btnCollapseEmptyQueue", width = 24, height = 24, backgroundColor = { 90, 80, 50, 255 } },
		},
		[4] =
		{
			type = "ListBoxItem", name = "queueListBoxItem", visible = 0, width = 176, height = 24,
			backgroundColor = { 24, 36, 64, 255 },
			[1] = { type = "ProgressBar", name = "progressYella", x = 4, y = 4, width = 140, height = 16,
			        backgroundColor = { 20, 24, 40, 255 }, progressColor = { 200, 170, 90, 255 },
			        Text = { textStyle = "SmallText", vAlign = "Center", offset = { 4, 0 } },
			        filledTextColor = { 20, 20, 30, 255 }, emptyTextColor = "textLight" },
			[2] = { type = "TextLabel", name = "lblName", visible = 0, width = 10, height = 10 },
			[3] = { type = "TextLabel", name = "lblResearchName", visible = 0, width = 10, height = 10 },
			[4] = { type = "Frame", name = "frmResearchIcon", x = 146, y = 4, width = 4, height = 16 },
			[5] = { type = "Button", name = "btnCancelBuildQueueItem", x = 160, y = 4, width = 14, height = 16,
			        backgroundColor = { 150, 60, 50, 255 } },
			[6] = { type = "Button", name = "btnMoveBuildQueueItemToTop", x = 146, y = 4, width = 12, height = 16,
			        backgroundColor = { 60, 150, 90, 255 } },
		},
	},
}
