-- The plain burn of the first definition form: a list of texture names, each of size 0.
type = "POINT"
version = 1
radius = 5
scarProbability = 1
minScarDist = 3
textureOrient = 1
fxProbability = 0
textures = {"burn.tga", "burn_ring.tga"}
