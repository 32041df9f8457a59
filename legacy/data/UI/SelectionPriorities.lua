-- How the mouse-over and the band box choose among the objects they meet. The mix rules weigh the
-- screen distance to the cursor, the camera depth (natural log, up to depthLogMax) and the type's
-- priority; a band box takes only objects scoring at least priorityMin of the best. The priority
-- rules multiply a type's priority per command mode (each entry names its mode): byType, byOwner
-- and byAbility hold pairs of (index, multiplier).
MouseOverMix = { dist2DModifier = 1.0, depthModifier = 1.0, depthLogMax = 12.0, priorityMin = 0.9 }
BandBoxMix = { dist2DModifier = 1.0, depthModifier = 1.0, depthLogMax = 12.0, priorityMin = 0.9 }

MouseOverPriorities =
{
	{ mode = MUI_CM_Normal, byOwner = { SOS_Friendly, 1.2 } },
	{ mode = MUI_CM_Attack, byOwner = { SOS_Enemy, 2.0, SOS_Friendly, 0.5 } },
	{ mode = MUI_CM_Harvest, byType = { EntType_Asteroid, 2.0, EntType_Salvage, 1.5 } },
	{ mode = MUI_CM_Dock, byAbility = { AB_AcceptDocking, 2.0 } },
	{ mode = MUI_CM_Repair, byOwner = { SOS_Friendly, 1.5, SOS_Allied, 1.5 } },
	{ mode = MUI_CM_Capture, byOwner = { SOS_Enemy, 2.0 } },
}

BandBoxPriorities =
{
	{ mode = MUI_CM_Normal, byType = { EntType_Ship, 1.0, EntType_SubSystem, 0.5 }, byOwner = { SOS_Friendly, 2.0 } },
	{ mode = MUI_CM_Attack, byOwner = { SOS_Enemy, 2.0 } },
}

-- The modes the mouse-over vote walks, in this order: a later mode wins a tie, so the plain moves
-- come first and the targeted orders after them; with no vote the first mode stands.
ModeOrder = { MUI_CM_Normal, MUI_CM_Move, MUI_CM_ShipRelativeMove, MUI_CM_WaypointMove, MUI_CM_Guard,
	MUI_CM_Capture, MUI_CM_Repair, MUI_CM_Dock, MUI_CM_Harvest, MUI_CM_Attack }
