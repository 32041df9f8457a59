-- The ship commands as the interface shows them: the taskbar button of a command
-- (activateButtonName), the text of its row in the order menu (rightClickDisplayName, a "$" string
-- id or plain text; none: no row), whether its button is always shown (availableByDefault) and the
-- interface command that must be enabled for the selection's reports to count (mainUIDefine).
-- The INFO_ and MUI_ names are defined before this file is read.
CustomCommandDefinitions =
{
	{ commandID = INFO_CMD_Move, activateButtonName = "btnMove", rightClickDisplayName = "$3151", availableByDefault = 1, mainUIDefine = MUI_MoveCommand },
	{ commandID = INFO_CMD_Attack, activateButtonName = "btnAttack", rightClickDisplayName = "$3152", availableByDefault = 1, mainUIDefine = MUI_AttackCommand },
	{ commandID = INFO_CMD_AttackMove, activateButtonName = "btnAttackMove", mainUIDefine = MUI_MoveAttackCommand },
	{ commandID = INFO_CMD_Guard, activateButtonName = "btnGuard", rightClickDisplayName = "$3153", mainUIDefine = MUI_GuardCommand },
	{ commandID = INFO_CMD_Dock, activateButtonName = "btnDock", rightClickDisplayName = "$3154", mainUIDefine = MUI_DockCommand },
	{ commandID = INFO_CMD_Stop, activateButtonName = "btnStop", rightClickDisplayName = "$3156", availableByDefault = 1, mainUIDefine = MUI_StopCommand },
	{ commandID = INFO_CMD_Waypoints, activateButtonName = "btnWaypoints", rightClickDisplayName = "$3155" },
	{ commandID = INFO_CMD_Harvest, activateButtonName = "btnHarvest", rightClickDisplayName = "$3166", mainUIDefine = MUI_HarvestCommand },
	{ commandID = INFO_CMD_Hyperspace, activateButtonName = "btnHyperspace", mainUIDefine = MUI_HyperspaceCommand },
	{ commandID = INFO_CMD_Retire, activateButtonName = "btnRetire", rightClickDisplayName = "$3157", mainUIDefine = MUI_RetireCommand },
	{ commandID = INFO_CMD_SensorPing, activateButtonName = "btnSensorPing", rightClickDisplayName = "$3176", mainUIDefine = MUI_SensorPingCommand },
	{ commandID = INFO_CMD_DefenseField, activateButtonName = "btnDefenseField", rightClickDisplayName = "$3170", mainUIDefine = MUI_DefenseFieldCommand },
	{ commandID = INFO_CMD_Cloak, activateButtonName = "btnCloak", rightClickDisplayName = "$3169", mainUIDefine = MUI_CloakCommand },
	{ commandID = INFO_CMD_Repair, activateButtonName = "btnRepair", rightClickDisplayName = "$3168", mainUIDefine = MUI_RepairCommand },
	{ commandID = INFO_CMD_Mines, activateButtonName = "btnMines", rightClickDisplayName = "$3177", mainUIDefine = MUI_DropMinesCommand },
	{ commandID = INFO_CMD_Scuttle, rightClickDisplayName = "$3178", mainUIDefine = MUI_ScuttleCommand },
	{ commandID = INFO_CMD_Capture, activateButtonName = "btnCapture", rightClickDisplayName = "$3172", mainUIDefine = MUI_CaptureCommand },
	{ commandID = INFO_CMD_Salvage, rightClickDisplayName = "$3173", mainUIDefine = MUI_SalvageCommand },
	{ commandID = INFO_CMD_SalCap, rightClickDisplayName = "$3174", mainUIDefine = MUI_SalCapCommand },
	{ commandID = INFO_CMD_Kamikaze, activateButtonName = "btnKamikaze", rightClickDisplayName = "$3175", mainUIDefine = MUI_KamikazeCommand },
}
