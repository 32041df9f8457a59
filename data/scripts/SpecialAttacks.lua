-- The special attacks ship types may name ("SpecialAttack" ability): each entry is the attack's
-- name and the localisation id of the text the interface shows for it. The index a ship type
-- stores is the entry's place in this table, from 0.
Attacks =
{
	{ "BurstFire", "$1292" },
	{ "RamTarget", "$1293" },
}
