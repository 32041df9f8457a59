-- The pointer screen: draws the line from a menu's anchor to the ship the menu concerns (the build
-- menu's builder, the launch menu's carrier); it has no elements of its own.
Pointer =
{
	eventOpaque = 0,
}
