-- Burn marks of cannon and missile hits: a round scorch around the hit, glowing embers at first.
type = "POINT"
version = 3
radius = 6
scarProbability = 1
minScarDist = 3
textureOrient = 0
fxProbability = 0
textures = {
    {"burn.tga", 4},
}
