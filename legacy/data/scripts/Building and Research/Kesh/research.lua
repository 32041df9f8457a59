-- The Kesh research tree: one entry per research item, in the order the research list shows them.
research = {
    { name = "FighterDrive", displayName = "Fighter Drive", cost = 400, time = 40 },
    { name = "FrigateArmour", displayName = "Frigate Armour", cost = 800, time = 60 },
}
