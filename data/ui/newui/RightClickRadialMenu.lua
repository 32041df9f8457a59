-- The order menu in radial form: its entries are laid out here; each entry's customData3 names the
-- ship command that enables it, and its handler runs an in-game user event on the stored target.
RadialEntry =
{
	width = 140, height = 22,
	backgroundColor = { 60, 84, 132, 255 },
	[1] = { type = "Frame", name = "contextMenuItemIcon", x = 2, y = 3, width = 16, height = 16 },
	[2] = { type = "TextLabel", name = "contextMenuItemText", x = 22, width = 110, height = 22, eventOpaque = 0 },
	[3] = { type = "Frame", name = "contextMenuSubMenuIcon", x = 130, y = 7, width = 8, height = 8, visible = 0 },
}

RightClickRadialMenu =
{
	[1] =
	{
		type = "ContextMenu",
		name = "rightclickradialContextMenu",
		width = 800, height = 600,
		contextItemFrame = { type = "Frame", width = 140, height = 110, arrangetype = "vertical",
		                     backgroundColor = { 14, 22, 42, 240 }, borderColor = { 200, 160, 60, 255 }, borderWidth = 1 },
		ItemToClone = { type = "ContextMenuItem", UseTemplate = RadialEntry },
		[1] = { type = "ContextMenuItem", UseTemplate = RadialEntry, name = "TargetName", text = "" },
		[2] = { type = "ContextMenuItem", UseTemplate = RadialEntry, name = "radialMove", text = "$3151", customData3 = INFO_CMD_Move,
		        onMouseClicked = "MainUI_UserEventDataTarget(" .. MUI_MoveCommand .. ", 2, 0)" },
		[3] = { type = "ContextMenuItem", UseTemplate = RadialEntry, name = "radialAttack", text = "$3152", customData3 = INFO_CMD_Attack,
		        onMouseClicked = "MainUI_UserEventDataTarget(" .. MUI_AttackCommand .. ", 2, 0)" },
		[4] = { type = "ContextMenuItem", UseTemplate = RadialEntry, name = "radialGuard", text = "$3153", customData3 = INFO_CMD_Guard,
		        onMouseClicked = "MainUI_UserEventDataTarget(" .. MUI_GuardCommand .. ", 2, 0)" },
		[5] = { type = "ContextMenuItem", UseTemplate = RadialEntry, name = "radialDock", text = "$3154", customData3 = INFO_CMD_Dock,
		        onMouseClicked = "MainUI_UserEventDataTarget(" .. MUI_DockCommand .. ", 2, 0)" },
	},
}
