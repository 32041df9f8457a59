-- The families the demo's ship and resource types name.
collisionFamily = {
    { name = "Frigate" },
    { name = "Capital" },
    { name = "Resource" },
    -- Named by the collision response (no demo type is in them): a frigate launched from the
    -- cruiser's hold is the first to touch another ship.
    { name = "Small" },
    { name = "Unmoveable" },
}
avoidanceFamily = {
    { name = "Frigate" },
    { name = "Capital" },
    { name = "Asteroid" },
}
-- The cruiser builds frigates and takes them into its hold; the race's unit caps count them.
buildFamily = {
    { name = "Frigate" },
}
dockFamily = {
    { name = "Frigate" },
}
displayFamily = {
    { name = "Frigate" },
}
unitcapsFamily = {
    { name = "Frigate" },
}
