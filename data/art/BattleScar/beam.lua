-- The marks a beam would draw across a hull: dots where it touches, dashes along its path.
type = "TRAIL"
radius = 4
shallowAngleDeg = 75
minScarDist = 2
minExtendDist = 1
maxExtendDist = 12
batchRender = 1
dashOverDot = 1
dotTextures = {"burn.tga"}
dashTextures = {"burn.tga"}
