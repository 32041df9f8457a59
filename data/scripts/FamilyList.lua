-- The families the demo's ship and resource types name.
-- What the demo ships attack (a family is attackable with a number parameter above 0).
attackFamily = {
    { name = "Frigate", numParam = 1 },
    { name = "Capital", numParam = 1 },
    { name = "Fighter", numParam = 1 },
}
collisionFamily = {
    { name = "Frigate" },
    { name = "Capital" },
    { name = "Resource" },
    -- Named by the collision response: a frigate launched from the cruiser's hold is the first to
    -- touch another ship. The demo's fighters are small.
    { name = "Small" },
    { name = "Unmoveable" },
}
avoidanceFamily = {
    { name = "Frigate" },
    { name = "Capital" },
    { name = "Asteroid" },
    -- Ships of a family ranked above it launch from carriers without planning a path.
    { name = "SmallRock", numParam = 1 },
    -- Fighters: ranked below the rocks, so they plan their path out of a carrier.
    { name = "Strikecraft" },
}
-- The cruiser builds frigates and takes them into its hold; the race's unit caps count them. The
-- match fleet's cruiser also builds its utility ships (collectors and a mobile refinery), whose
-- collectors dock with the cruiser and the refinery to unload.
buildFamily = {
    { name = "Frigate" },
    { name = "Utility" },
}
dockFamily = {
    { name = "Frigate" },
    { name = "Collector" },
    -- The demo's fighters dock with the cruiser by its "Fighter" dock path.
    { name = "Fighter" },
}
displayFamily = {
    { name = "Frigate" },
    { name = "Utility" },
    { name = "Fighter" },
}
-- The unit counter names each family by its "stringParam".
unitcapsFamily = {
    { name = "Frigate", stringParam = "Frigates" },
    { name = "Utility", stringParam = "Utility" },
    { name = "Refinery", stringParam = "Refineries" },
}
