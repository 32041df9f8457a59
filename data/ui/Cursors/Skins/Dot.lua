-- A second cursor skin: a round dot for every kind (the attack kinds in red).
Cursor_Info =
{
	DisplayName = "Dot",
	SymbolicName = "Dot",
}

Cursor =
{
	Tip_Above = 10,
	Tip_Below = 14,
	[1] = { Type = "Normal", Layer0 = { texture = "ui/Cursors/Skins/dot.tga", size = { 32, 32 }, position = { -16, -16 } } },
	[2] = { Type = "Attack", Layer0 = { texture = "ui/Cursors/Skins/dot.tga", size = { 32, 32 }, position = { -16, -16 }, color = { 255, 90, 80, 255 } } },
	[3] = { Type = "ForceAttack", Layer0 = { texture = "ui/Cursors/Skins/dot.tga", size = { 32, 32 }, position = { -16, -16 }, color = { 255, 90, 80, 255 } } },
	[4] = { Type = "Add", Layer0 = { texture = "ui/Cursors/Skins/dot.tga", size = { 32, 32 }, position = { -16, -16 } } },
	[5] = { Type = "Eye", Layer0 = { texture = "ui/Cursors/Skins/dot.tga", size = { 32, 32 }, position = { -16, -16 } } },
	[6] = { Type = "Shield", Layer0 = { texture = "ui/Cursors/Skins/dot.tga", size = { 32, 32 }, position = { -16, -16 } } },
	[7] = { Type = "Support", Layer0 = { texture = "ui/Cursors/Skins/dot.tga", size = { 32, 32 }, position = { -16, -16 } } },
	[8] = { Type = "Dock", Layer0 = { texture = "ui/Cursors/Skins/dot.tga", size = { 32, 32 }, position = { -16, -16 } } },
	[9] = { Type = "Cloak", Layer0 = { texture = "ui/Cursors/Skins/dot.tga", size = { 32, 32 }, position = { -16, -16 } } },
	[10] = { Type = "Mine", Layer0 = { texture = "ui/Cursors/Skins/dot.tga", size = { 32, 32 }, position = { -16, -16 } } },
	[11] = { Type = "Waypoint", Layer0 = { texture = "ui/Cursors/Skins/dot.tga", size = { 32, 32 }, position = { -16, -16 } } },
	[12] = { Type = "Resource", Layer0 = { texture = "ui/Cursors/Skins/dot.tga", size = { 32, 32 }, position = { -16, -16 } } },
	[13] = { Type = "Move", Layer0 = { texture = "ui/Cursors/Skins/dot.tga", size = { 32, 32 }, position = { -16, -16 } } },
	[14] = { Type = "RelativeMove", Layer0 = { texture = "ui/Cursors/Skins/dot.tga", size = { 32, 32 }, position = { -16, -16 } } },
	[15] = { Type = "Hand", Layer0 = { texture = "ui/Cursors/Skins/dot.tga", size = { 32, 32 }, position = { -16, -16 } } },
	[16] = { Type = "Capture", Layer0 = { texture = "ui/Cursors/Skins/dot.tga", size = { 32, 32 }, position = { -16, -16 } } },
	[17] = { Type = "Hyperspace", Layer0 = { texture = "ui/Cursors/Skins/dot.tga", size = { 32, 32 }, position = { -16, -16 } } },
	[18] = { Type = "FormGate", Layer0 = { texture = "ui/Cursors/Skins/dot.tga", size = { 32, 32 }, position = { -16, -16 } } },
	[19] = { Type = "SpecialAttack", Layer0 = { texture = "ui/Cursors/Skins/dot.tga", size = { 32, 32 }, position = { -16, -16 }, color = { 255, 90, 80, 255 } } },
	[20] = { Type = "RallyPoint", Layer0 = { texture = "ui/Cursors/Skins/dot.tga", size = { 32, 32 }, position = { -16, -16 } } },
	[21] = { Type = "DefenseField", Layer0 = { texture = "ui/Cursors/Skins/dot.tga", size = { 32, 32 }, position = { -16, -16 } } },
	[22] = { Type = "MoveAttack", Layer0 = { texture = "ui/Cursors/Skins/dot.tga", size = { 32, 32 }, position = { -16, -16 }, color = { 255, 90, 80, 255 } } },
	[23] = { Type = "Military", Layer0 = { texture = "ui/Cursors/Skins/dot.tga", size = { 32, 32 }, position = { -16, -16 } } },
	[24] = { Type = "Salvage", Layer0 = { texture = "ui/Cursors/Skins/dot.tga", size = { 32, 32 }, position = { -16, -16 } } },
	[25] = { Type = "PanLeft", Layer0 = { texture = "ui/Cursors/Skins/dot.tga", size = { 32, 32 }, position = { -16, -16 } } },
	[26] = { Type = "PanRight", Layer0 = { texture = "ui/Cursors/Skins/dot.tga", size = { 32, 32 }, position = { -16, -16 } } },
	[27] = { Type = "PanUp", Layer0 = { texture = "ui/Cursors/Skins/dot.tga", size = { 32, 32 }, position = { -16, -16 } } },
	[28] = { Type = "PanDown", Layer0 = { texture = "ui/Cursors/Skins/dot.tga", size = { 32, 32 }, position = { -16, -16 } } },
	[29] = { Type = "Kamikaze", Layer0 = { texture = "ui/Cursors/Skins/dot.tga", size = { 32, 32 }, position = { -16, -16 } } },
}
