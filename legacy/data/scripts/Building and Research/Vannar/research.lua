-- The Vannar research tree: one entry per research item, in the order the research list shows them.
research = {
    { name = "FighterDrive", displayName = "Fighter Drive", cost = 450, time = 45 },
}
