-- The icons of ship and subsystem types: each global table names a type (without regard to case)
-- and gives its large and/or small icon as a graphic description; "Default" serves every type
-- without an entry, and the menus' places where no type applies. Texture rectangles are in pixels.
Default =
{
	LargeIcon = { texture = "data:UI\\NewUI\\art\\button.tga", uvRect = { 0, 0, 32, 16 } },
	SmallIcon = { texture = "data:UI\\NewUI\\art\\button.tga", uvRect = { 32, 0, 48, 16 } },
}

Lancer =
{
	LargeIcon = { texture = "data:UI\\NewUI\\art\\panel.tga", uvRect = { 0, 0, 32, 16 } },
}
