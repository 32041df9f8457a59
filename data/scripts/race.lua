-- The races: name, display name, two texts, default time, playable, hash name.
races = {
    { "Race1", "Demo fleet", "", "", 0, 1, "RACE1" },
    { "Race2", "Match fleet", "", "", 0, 1, "RACE2" },
}
