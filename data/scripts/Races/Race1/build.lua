-- What the demo fleet's builders make: the frigate (Type 0, a ship).
build = {
    { Type = 0, ThingToBuild = "Kestrel", DisplayedName = "Kestrel" },
}
