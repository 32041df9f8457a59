-- The families the demo's ship and resource types name.
collisionFamily = {
    { name = "Frigate" },
    { name = "Capital" },
    { name = "Resource" },
}
avoidanceFamily = {
    { name = "Frigate" },
    { name = "Capital" },
    { name = "Asteroid" },
}
