-- The demo campaign's team colours: { team, stripe, badge, trail } by player index.
teamcolours =
{
	[0] = { { 0.2, 0.45, 0.9 }, { 0.9, 0.9, 0.95 }, "" },
	[1] = { { 0.85, 0.25, 0.15 }, { 0.2, 0.2, 0.2 }, "", { 1, 0.5, 0.2 } },
}
