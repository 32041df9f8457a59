-- The icons of ship and subsystem types: each global table names a type (without regard to case)
-- and gives its large and/or small icon as a graphic description; "Default" serves every type
-- without an entry. Texture rectangles are in pixels. A type may keep its entry in its own folder
-- instead (Ship/<type>/ShipIcons.lua).
Default =
{
	LargeIcon = { texture = "ui/newui/art/button.tga", uvRect = { 0, 0, 32, 32 } },
	SmallIcon = { texture = "ui/newui/art/button.tga", uvRect = { 32, 0, 64, 32 } },
}

Cistern =
{
	LargeIcon = { texture = "ui/newui/art/panel.tga", uvRect = { 0, 0, 32, 32 } },
}

Gleaner =
{
	LargeIcon = { texture = "ui/newui/art/panel.tga", uvRect = { 0, 0, 16, 16 } },
	SmallIcon = { texture = "ui/newui/art/panel.tga", uvRect = { 16, 0, 32, 16 } },
}
