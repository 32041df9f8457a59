-- The mark a stream of shots leaves along a hull: a scorched dot where the first shot lands, then
-- scorched dashes joining the dots of the shots after it, sized for the fleet's hulls (about two
-- units across). A shot more than 0.8 from the trail's end, from another weapon or over a second
-- later starts a trail of its own; one within 0.1 of the end adds nothing.
type = "TRAIL"
radius = 0.4
shallowAngleDeg = 80
minScarDist = 0.3
minExtendDist = 0.1
maxExtendDist = 0.8
batchRender = 1
dashOverDot = 1
fxProbability = 0
dotTextures = {"trail_dot.tga"}
dashTextures = {"trail_dash.tga"}
fxs = {}
transitionFXs = {}
