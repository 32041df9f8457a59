-- What the match fleet's cruiser builds: the frigate, the resource collector and the mobile
-- refinery (Type 0, ships).
build = {
    { Type = 0, ThingToBuild = "Kestrel", DisplayedName = "Kestrel" },
    { Type = 0, ThingToBuild = "Gleaner", DisplayedName = "Gleaner" },
    { Type = 0, ThingToBuild = "Cistern", DisplayedName = "Cistern" },
}
