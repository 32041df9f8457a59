-- The legacy front end's keys: each binding is { unique id, command id or Lua text, key event,
-- value, display text, { keys } }; the last key fires it while the others are held.

fekeys =
{
	{ 103, "UI_ExitApp()", INKE_KeyDown, 0, "Quit", { CONTROLKEY, XKEY } },
}
