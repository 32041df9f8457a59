-- The Kestrel's own icon entry (read when the common icon file has none for it).
Kestrel =
{
	LargeIcon = { texture = "ui/newui/art/button.tga", uvRect = { 0, 32, 32, 64 } },
	SmallIcon = { texture = "ui/newui/art/button.tga", uvRect = { 32, 32, 64, 64 } },
}
