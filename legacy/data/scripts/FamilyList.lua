-- The legacy edition's families: ten lists, each an ordered list of named classes of object types.
-- A family's index is its position in its list, so the order here is part of the data: in the
-- collision list a larger index is a bigger ship, and the two families the collision response
-- names, "Small" and "Unmoveable", are the smallest and the last.
-- An attack family whose numParam is 0 is never attacked (resources are harvested, not fought).
attackFamily = {
    { name = "Fighter", numParam = 1 },
    { name = "Corvette", numParam = 1 },
    { name = "Frigate", numParam = 1 },
    { name = "Capital", numParam = 1 },
    { name = "Utility", numParam = 1 },
    { name = "Resource", numParam = 0 },
}
avoidanceFamily = {
    { name = "Strikecraft", numParam = 0 },
    { name = "Frigate", numParam = 1 },
    { name = "SmallRock", numParam = 2 },
    { name = "Capital", numParam = 3 },
    { name = "BigRock", numParam = 4 },
}
collisionFamily = {
    { name = "Small" },
    { name = "Medium" },
    { name = "Big" },
    { name = "Unmoveable" },
}
buildFamily = {
    { name = "Fighter" },
    { name = "Corvette" },
    { name = "Frigate" },
    { name = "Capital" },
    { name = "Utility" },
    { name = "SubSystem" },
}
dockFamily = {
    { name = "Fighter" },
    { name = "Corvette" },
    { name = "Frigate" },
    { name = "Utility" },
}
displayFamily = {
    { name = "Fighter", numParam = 1 },
    { name = "Corvette", numParam = 2 },
    { name = "Frigate", numParam = 3 },
    { name = "Capital", numParam = 4 },
    { name = "Utility", numParam = 5 },
}
autoFormationFamily = {
    { name = "Fighter" },
    { name = "Corvette" },
    { name = "Frigate" },
    { name = "Capital" },
}
armourFamily = {
    { name = "Unarmoured" },
    { name = "LightArmour" },
    { name = "MediumArmour" },
    { name = "HeavyArmour" },
    { name = "ResArmour" },
}
unitcapsFamily = {
    { name = "Fighter", numParam = 100 },
    { name = "Corvette", numParam = 200 },
    { name = "Frigate", numParam = 300 },
    { name = "Capital", numParam = 400 },
    { name = "Utility", numParam = 500 },
}
unitcapsShipType = {
    { name = "Interceptor", numParam = 101 },
    { name = "Bomber", numParam = 102 },
    { name = "Gunship", numParam = 201 },
    { name = "Assault", numParam = 202 },
    { name = "Destroyer", numParam = 401 },
    { name = "Carrier", numParam = 402 },
    { name = "Mothership", numParam = 403 },
    { name = "Collector", numParam = 501 },
    { name = "Refinery", numParam = 502 },
}
