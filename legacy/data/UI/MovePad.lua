-- The move disc: circle segments, the mouse ray's reach, the feet's closeness to the plane, the
-- screen sizes of the destination circles and feet, how fast the height and the box's angle follow
-- the mouse, how long the disc takes to appear and go, and its colours (red, green, blue, alpha
-- from 0 to 1). "Default" gives every order's inner, range and outer colours; a table named after
-- an order overrides them for that order.
pieTwkPiePieces = 32
pieTwkHorizonPieces = 24
pieTwkMaxMovementDist = 40000
pieTwkShipCloseToPlaneDistance = 100
pieTwkPieCircleSizeMax = 0.33
pieTwkPieCircleSizeMin = 0.01
pieTwkHeightFactor = 1.5
pieTwkBoxAngleFactor = 90
pieTwkScaleUpTime = 0.2
pieTwkScaleDownTime = 0.2
pieTwkInvalidDestinationColour = { 1, 0, 0, 1 }
pieTwkMoveToDiscColour = { 1, 1, 0, 1 }
pieTwkMoveToPlanarDiscColour = { 0.5, 0.5, 0, 1 }
pieTwkShipOnPlaneColour = { 0.7, 0.5, 0, 1 }
pieTwkClosestShipOnPlaneColour = { 1, 1, 0, 1 }
pieTwkSeperateDiscs = 0
pieTwkBlobThreshold = 1000

Default = { innerPieColour = { 0.3, 0.7, 1, 0.8 }, rangePieColour = { 0.3, 0.7, 1, 0.2 }, outerPieColour = { 0.3, 0.7, 1, 0.4 } }
Move = { innerPieColour = { 0.3, 0.9, 0.4, 0.8 }, rangePieColour = { 0.3, 0.9, 0.4, 0.2 } }
Hyperspace = { innerPieColour = { 0.6, 0.3, 1, 0.8 }, rangePieColour = { 0.6, 0.3, 1, 0.2 } }
AttackMove = { innerPieColour = { 1, 0.3, 0.2, 0.8 }, rangePieColour = { 1, 0.3, 0.2, 0.2 } }
SetRallyPoint = { innerPieColour = { 1, 0.9, 0.3, 0.8 }, rangePieColour = { 1, 0.9, 0.3, 0.2 } }
