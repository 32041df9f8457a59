-- The default cursor skin (skin 0): the box and text of help tips, the tip offsets and the scale
-- curve, and one cursor set per cursor type. Arrow sets have their hot spot at the arrow's tip; the
-- attack kinds use a cross-hair centred on the hot spot. Each set is tinted so that the kinds can
-- be told apart.
Cursor_Info =
{
	DisplayName = "Quorvane Nexform",
	SymbolicName = "Default",
}

Cursor =
{
	InfoArea = { texture = "ui/Cursors/infobox.tga", patch_X = { 4, -8, 4 }, patch_Y = { 4, -8, 4 },
	             patch_PadX = { 5, -5 }, patch_PadY = { 4, -4 } },
	InfoText = { font = "default", pixels = 14, color = { 240, 235, 200, 255 }, hAlign = "Left", vAlign = "Top" },
	Tip_Above = 8,
	Tip_Below = 22,
	Min_Height = 480, Min_Scale = 1.0,
	Mid_Height = 600, Mid_Scale = 1.0,
	Max_Height = 2160, Max_Scale = 2.0,
	[1] = { Type = "Normal", Layer0 = { texture = "ui/Cursors/arrow.tga", size = { 32, 32 }, position = { 0, 0 }, color = { 255, 255, 255, 255 } } },
	[2] = { Type = "Attack", Tip_Above = 16, Tip_Below = 18, Layer0 = { texture = "ui/Cursors/target.tga", size = { 32, 32 }, position = { -16, -16 }, color = { 255, 234, 140, 255 } } },
	[3] = { Type = "ForceAttack", Tip_Above = 16, Tip_Below = 18, Layer0 = { texture = "ui/Cursors/target.tga", size = { 32, 32 }, position = { -16, -16 }, color = { 181, 255, 140, 255 } } },
	[4] = { Type = "Add", Layer0 = { texture = "ui/Cursors/arrow.tga", size = { 32, 32 }, position = { 0, 0 }, color = { 140, 255, 193, 255 } } },
	[5] = { Type = "Eye", Layer0 = { texture = "ui/Cursors/arrow.tga", size = { 32, 32 }, position = { 0, 0 }, color = { 140, 221, 255, 255 } } },
	[6] = { Type = "Shield", Layer0 = { texture = "ui/Cursors/arrow.tga", size = { 32, 32 }, position = { 0, 0 }, color = { 152, 140, 255, 255 } } },
	[7] = { Type = "Support", Layer0 = { texture = "ui/Cursors/arrow.tga", size = { 32, 32 }, position = { 0, 0 }, color = { 247, 140, 255, 255 } } },
	[8] = { Type = "Dock", Layer0 = { texture = "ui/Cursors/arrow.tga", size = { 32, 32 }, position = { 0, 0 }, color = { 255, 140, 168, 255 } } },
	[9] = { Type = "Cloak", Layer0 = { texture = "ui/Cursors/arrow.tga", size = { 32, 32 }, position = { 0, 0 }, color = { 255, 206, 140, 255 } } },
	[10] = { Type = "Mine", Layer0 = { texture = "ui/Cursors/arrow.tga", size = { 32, 32 }, position = { 0, 0 }, color = { 209, 255, 140, 255 } } },
	[11] = { Type = "Waypoint", Layer0 = { texture = "ui/Cursors/arrow.tga", size = { 32, 32 }, position = { 0, 0 }, color = { 140, 255, 165, 255 } } },
	[12] = { Type = "Resource", Layer0 = { texture = "ui/Cursors/arrow.tga", size = { 32, 32 }, position = { 0, 0 }, color = { 140, 250, 255, 255 } } },
	[13] = { Type = "Move", Layer0 = { texture = "ui/Cursors/arrow.tga", size = { 32, 32 }, position = { 0, 0 }, color = { 140, 155, 255, 255 } } },
	[14] = { Type = "RelativeMove", Layer0 = { texture = "ui/Cursors/arrow.tga", size = { 32, 32 }, position = { 0, 0 }, color = { 218, 140, 255, 255 } } },
	[15] = { Type = "Hand", Layer0 = { texture = "ui/Cursors/arrow.tga", size = { 32, 32 }, position = { 0, 0 }, color = { 255, 140, 196, 255 } } },
	[16] = { Type = "Capture", Layer0 = { texture = "ui/Cursors/arrow.tga", size = { 32, 32 }, position = { 0, 0 }, color = { 255, 178, 140, 255 } } },
	[17] = { Type = "Hyperspace", Layer0 = { texture = "ui/Cursors/arrow.tga", size = { 32, 32 }, position = { 0, 0 }, color = { 237, 255, 140, 255 } } },
	[18] = { Type = "FormGate", Layer0 = { texture = "ui/Cursors/arrow.tga", size = { 32, 32 }, position = { 0, 0 }, color = { 143, 255, 140, 255 } } },
	[19] = { Type = "SpecialAttack", Tip_Above = 16, Tip_Below = 18, Layer0 = { texture = "ui/Cursors/target.tga", size = { 32, 32 }, position = { -16, -16 }, color = { 140, 255, 231, 255 } } },
	[20] = { Type = "RallyPoint", Layer0 = { texture = "ui/Cursors/arrow.tga", size = { 32, 32 }, position = { 0, 0 }, color = { 140, 184, 255, 255 } } },
	[21] = { Type = "DefenseField", Layer0 = { texture = "ui/Cursors/arrow.tga", size = { 32, 32 }, position = { 0, 0 }, color = { 190, 140, 255, 255 } } },
	[22] = { Type = "MoveAttack", Tip_Above = 16, Tip_Below = 18, Layer0 = { texture = "ui/Cursors/target.tga", size = { 32, 32 }, position = { -16, -16 }, color = { 255, 140, 224, 255 } } },
	[23] = { Type = "Military", Layer0 = { texture = "ui/Cursors/arrow.tga", size = { 32, 32 }, position = { 0, 0 }, color = { 255, 149, 140, 255 } } },
	[24] = { Type = "Salvage", Layer0 = { texture = "ui/Cursors/arrow.tga", size = { 32, 32 }, position = { 0, 0 }, color = { 255, 244, 140, 255 } } },
	[25] = { Type = "PanLeft", Layer0 = { texture = "ui/Cursors/arrow.tga", size = { 32, 32 }, position = { 0, 0 }, color = { 171, 255, 140, 255 } } },
	[26] = { Type = "PanRight", Layer0 = { texture = "ui/Cursors/arrow.tga", size = { 32, 32 }, position = { 0, 0 }, color = { 140, 255, 203, 255 } } },
	[27] = { Type = "PanUp", Layer0 = { texture = "ui/Cursors/arrow.tga", size = { 32, 32 }, position = { 0, 0 }, color = { 140, 212, 255, 255 } } },
	[28] = { Type = "PanDown", Layer0 = { texture = "ui/Cursors/arrow.tga", size = { 32, 32 }, position = { 0, 0 }, color = { 162, 140, 255, 255 } } },
	[29] = { Type = "Kamikaze", Tip_Above = 16, Tip_Below = 18, Layer0 = { texture = "ui/Cursors/target.tga", size = { 32, 32 }, position = { -16, -16 }, color = { 255, 140, 253, 255 } } },
}
