-- What the Vannar build, in the order the build list shows them. Type 0 is a ship, 1 a subsystem;
-- the display priority sorts the list within a display family (the family's number comes first).
build = {
    {
        Type = 0,
        ThingToBuild = "Lancer",
        DisplayPriority = 1,
        DisplayedName = "Lancer",
        Description = "A light fighter, built in squadrons.",
        RequiredResearch = "",
        RequiredShipSubSystems = "",
        RequiredFleetSubSystems = "",
    },
    {
        Type = 0,
        ThingToBuild = "Bastion",
        DisplayPriority = 5,
        DisplayedName = "Bastion",
        Description = "A gunship frigate with a hold for fighters.",
        RequiredResearch = "FighterDrive",
        RequiredShipSubSystems = "",
        RequiredFleetSubSystems = "",
    },
}
