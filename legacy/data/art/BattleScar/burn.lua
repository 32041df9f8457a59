-- Burn marks of cannon and missile hits: a round scorch around the hit, either of two textures,
-- the ring drawn for heavy damage.
type = "POINT"
version = 2
radius = 6
scarProbability = 1
minScarDist = 3
textureOrient = 0
fxProbability = 0
textures = {
    {"burn.tga", 4},
}
heavyDamageTextures = {
    {"burn_ring.tga", 6},
}
