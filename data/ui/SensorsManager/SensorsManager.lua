-- The demo's sensors view: the built-in zoom (0.33 s out to 60000) and dot colours.
smTwkZoomTime = 0.33
smTwkZoomOutDistance = 60000
smTwkMinZoomOutDistance = 25000
smTwkMaxZoomOutDistance = 100000
worldPlaneColour = { 0.64, 0.46, 0, 1 }
worldLineColour = { 0.64, 0.46, 0, 1 }
