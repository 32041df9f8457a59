-- The scar every hit leaves whose fire names no kind of its own: a small scorch around the hit,
-- sized for the fleet's hulls (about two units across), the ring left by heavy damage. New scars
-- closer than half a unit to an old one are left out.
type = "POINT"
version = 2
radius = 0.5
scarProbability = 1
minScarDist = 0.5
textureOrient = 0
fxProbability = 0
textures = {
    {"burn.tga", 0.4},
}
heavyDamageTextures = {
    {"burn_ring.tga", 0.6},
}
