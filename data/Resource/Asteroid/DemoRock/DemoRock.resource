-- A rock of the demo level (model: tools/demodata.sh).
a = StartAsteroidConfig()
a.resourceValue = 1000
LoadModel(a)
