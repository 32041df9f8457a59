-- The special attacks a ship type may name in its "SpecialAttack" ability: each entry gives the
-- attack's name and the localisation id of the text the interface shows for it. A ship type keeps
-- the entry's place in this table, counted from 0.
Attacks =
{
	{ "VolleyFire", "$2210" },
	{ "IonSweep", "$2211" },
	{ "RammingRun", "$2212" },
}
