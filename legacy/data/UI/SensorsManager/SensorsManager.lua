-- The sensors view: the zoom between the normal view and the sensors view (seconds, and the share
-- of it at which the far view comes into force), the camera distances of the sensors view, the
-- clip planes and the move disc's reach there, the letterbox bars, and the world plane with its
-- horizon ring. worldGraphics is the head-up display's template: parameter 4 is the plane's
-- colour, 5 the line colour, 1 the plane's scale (the world's size), 2 the horizon ring's scale and 3
-- its centre (the camera's target); SVF_Above and SVF_Below say on which side of the plane the camera is.
-- The plane is a quarter opaque: it is drawn after the blobs, which leave no depth, and an opaque
-- plane would cover every blob in front of it.
smTwkZoomTime = 0.33
smTwkZoomMainView = 0.25
smTwkZoomOutDistance = 60000
smTwkMinZoomOutDistance = 25000
smTwkMaxZoomOutDistance = 100000
smTwkNearClipPlane = 20000
smTwkFarClipPlane = 2000000
smTwkMaxMovementDistance = 300000
smTwkWidescreen = 1

worldPlaneColour = {0.64, 0.46, 0.0, 0.25}
worldLineColour = {0.64, 0.46, 0.0, 1.0}
worldPlaneToWorldBoundSize = 1.0
horizonToCameraZoom = 2.0
letterboxAspect = 1.85

worldGraphics = {
    plane = { scaleParam = 1, colourParam = 4, mesh = { LODs = { 0, "UI/SensorsManager/worldplane.pmx" }, colour = {1, 1, 1, 1} },
              placement3D = { visibility = {"SVF_Above"} } },
    planeBelow = { scaleParam = 1, colourParam = 4, mesh = { LODs = { 0, "UI/SensorsManager/worldplane.pmx" }, colour = {1, 1, 1, 1} },
                   placement3D = { visibility = {"SVF_Below"}, scale = {0.98, 1.0, 0.98} } },
    horizon = { positionParam = 3, scaleParam = 2, colourParam = 5, mesh = { LODs = { 0, "UI/SensorsManager/horizon.pmx" }, colour = {1, 1, 1, 1} },
                placement3D = { visibility = {}, scale = {1.0, 1.0, 1.0} } },
}
