-- The order menu in radial form: its entries are laid out here; each entry's customData3 names the
-- ship command that enables it, and its handler runs an in-game user event on the stored target.
RightClickRadialMenu =
{
	[1] =
	{
		type = "ContextMenu", name = "rightclickradialContextMenu",
		ItemTemplate =
		{
			type = "ContextMenuItem", width = 140, height = 22,
			[1] = { type = "TextLabel", name = "contextMenuItemText", x = 6, width = 130, height = 22, eventOpaque = 0 },
		},
		[1] = { type = "ContextMenuItem", name = "TargetName", text = "" },
		[2] = { type = "ContextMenuItem", name = "radialMove", text = "$3151", customData3 = INFO_CMD_Move,
		        onMouseClicked = "MainUI_UserEventDataTarget(" .. MUI_MoveCommand .. ", 2, 0)" },
		[3] = { type = "ContextMenuItem", name = "radialAttack", text = "$3152", customData3 = INFO_CMD_Attack,
		        onMouseClicked = "MainUI_UserEventDataTarget(" .. MUI_AttackCommand .. ", 2, 0)" },
		[4] = { type = "ContextMenuItem", name = "radialGuard", text = "$3153", customData3 = INFO_CMD_Guard,
		        onMouseClicked = "MainUI_UserEventDataTarget(" .. MUI_GuardCommand .. ", 2, 0)" },
		[5] = { type = "ContextMenuItem", name = "radialDock", text = "$3154", customData3 = INFO_CMD_Dock,
		        onMouseClicked = "MainUI_UserEventDataTarget(" .. MUI_DockCommand .. ", 2, 0)" },
	},
}
