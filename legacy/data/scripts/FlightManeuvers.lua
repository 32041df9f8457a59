-- The legacy edition's flight maneuvers: the entries of flightManeuvers, numbered from 0, each a
-- name and its flight points. Entry n has the identifier n + 100. A point's forward and up are in
-- the frame the ship held when the maneuver began (x side, y up, z forward); its wish speeds are
-- fractions of the ship's top speeds; its rotation speeds, in degrees, scale the top rotation speed
-- (57.29578 turns at the full rate); ignoreOrientation = 1 leaves the point once its time is up.
flightManeuvers = {
    -- Turn about and fly back the way the ship came.
    [0] = {
        name = "mirror",
        points = {
            { forward = { 1, 0, 0 }, up = { 0, 1, 0 }, timeDelay = 0.5, wishForwardBackwardSpeed = 0.5,
              accelerationMultiplier = 1, rotationAccelerationMultiplier = 1.5 },
            { forward = { 0, 0, -1 }, up = { 0, 1, 0 }, timeDelay = 0.5, wishForwardBackwardSpeed = 1,
              accelerationMultiplier = 1, rotationAccelerationMultiplier = 1.5 },
        },
    },
    -- A full roll about the heading at the top roll rate, flying on, then level again.
    [1] = {
        name = "barrelRoll",
        points = {
            { timeDelay = 2, wishForwardBackwardSpeed = 1, wishRotationZSpeed = 57.29578, ignoreOrientation = 1,
              accelerationMultiplier = 1, rotationAccelerationMultiplier = 2 },
            { forward = { 0, 0, 1 }, up = { 0, 1, 0 }, timeDelay = 0.3, wishForwardBackwardSpeed = 1 },
        },
    },
    -- Climb, over the top, and away on the opposite heading, upright.
    [2] = {
        name = "specialTurn",
        points = {
            { forward = { 0, 1, 0 }, up = { 0, 0, -1 }, timeDelay = 0.5, wishForwardBackwardSpeed = 0.8,
              wishUpDownSpeed = 0.2, rotationAccelerationMultiplier = 2 },
            { forward = { 0, 0, -1 }, up = { 0, 1, 0 }, timeDelay = 1, wishForwardBackwardSpeed = 1,
              accelerationMultiplier = 1.5 },
        },
    },
}
