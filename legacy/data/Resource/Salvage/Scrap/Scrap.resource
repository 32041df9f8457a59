-- The scrap a dying ship leaves (model: tools/demodata.sh).
a = StartSalvageConfig()
a.displayedName = "Scrap"
a.maxhealth = 200
a.resourceValue = 50
a.salvageSpeedFraction = 0.5
a.pixelColour = {200, 200, 200, 255}
a.AttackFamily = "Resource"
a.CollisionFamily = "Small"
a.AvoidanceFamily = "SmallRock"
a.linearFriction = 0.2
a.angularFriction = 0.2
LoadModel(a)
