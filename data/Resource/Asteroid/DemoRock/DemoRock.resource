-- A rock of the demo level (model: tools/demodata.sh).
a = StartAsteroidConfig()
a.resourceValue = 1000
-- How far the rock reaches when rocks group in the sensors view.
a.blobRadius = 300
a.CollisionFamily = "Resource"
a.AvoidanceFamily = "Asteroid"
a.maxAngularVelocity = 0.1
a.meshRenderLimit = 20000
a.dotRenderLimit = 40000
LoadModel(a)
