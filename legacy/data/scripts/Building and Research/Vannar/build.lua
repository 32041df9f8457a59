-- What the Vannar build, in the order the build list shows them. Type 0 is a ship, 1 a subsystem;
-- the display priority sorts the list within a display family (the family's number comes first).
build = {
    {
        Type = 0,
        ThingToBuild = "Raider",
        DisplayPriority = 1,
        DisplayedName = "Raider",
        Description = "A light fighter, built in squadrons.",
        RequiredResearch = "",
        RequiredShipSubSystems = "",
        RequiredFleetSubSystems = "",
    },
    {
        Type = 0,
        ThingToBuild = "Warden",
        DisplayPriority = 5,
        DisplayedName = "Warden",
        Description = "A gunship frigate with a hold for fighters.",
        RequiredResearch = "FighterDrive",
        RequiredShipSubSystems = "",
        RequiredFleetSubSystems = "",
    },
}
