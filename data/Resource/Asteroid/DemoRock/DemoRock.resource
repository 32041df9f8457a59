-- A rock of the demo level (model: tools/demodata.sh).
a = StartAsteroidConfig()
a.resourceValue = 1000
a.maxAngularVelocity = 0.1
a.meshRenderLimit = 20000
a.dotRenderLimit = 40000
LoadModel(a)
