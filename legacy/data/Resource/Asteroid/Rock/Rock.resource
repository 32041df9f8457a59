-- A rock of the legacy demo data (model: tools/demodata.sh).
a = StartAsteroidConfig()
a.displayedName = "Asteroid"
a.maxhealth = 5000
a.resourceValue = 1000
a.blobRadius = 300
a.pixelSize = 2
a.pixelColour = {160, 140, 120, 255}
a.AttackFamily = "Resource"
a.CollisionFamily = "Unmoveable"
a.AvoidanceFamily = "BigRock"
a.maxAngularVelocity = 0.1
-- Seen across the field: drawn out to 60000 and grown with the distance (3 % of it), so that the
-- small rock stays in sight; neither touches the game.
a.meshRenderLimit = 60000
a.dsclFar = 0.03
LoadModel(a)
