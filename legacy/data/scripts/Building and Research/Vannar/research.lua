-- The Vannar research tree, in the order the research list shows them. UpgradeType 0 raises a
-- multiplier, 1 grants an ability, 2 upgrades nothing; TargetType 0 is every ship, 1 a display
-- family, 2 one ship type.
research = {
    {
        Name = "FighterDrive",
        DisplayedName = "Fighter Drive",
        ShortDisplayedName = "Drive",
        Description = "Faster fighters.",
        Icon = "FighterDrive",
        Cost = 450,
        Time = 27,
        DisplayPriority = 1,
        RequiredResearch = "",
        RequiredSubSystems = "",
        UpgradeType = 0,
        UpgradeName = "Speed",
        UpgradeValue = 1.2,
        TargetType = 1,
        TargetName = "Fighter",
    },
    {
        Name = "FrigateArmour",
        DisplayedName = "Frigate Armour",
        ShortDisplayedName = "Armour",
        Description = "Tougher frigates.",
        Icon = "FrigateArmour",
        Cost = 900,
        Time = 70,
        DisplayPriority = 2,
        RequiredResearch = "FighterDrive",
        RequiredSubSystems = "",
        UpgradeType = 0,
        UpgradeName = "MaxHealth",
        UpgradeValue = 1.3,
        TargetType = 2,
        TargetName = "Warden",
    },
}
