-- The maneuver a kamikaze run starts its dive with: one short point that changes nothing, so the
-- ship leaves its formation flight and flies on its own.
name = "Empty"
points = { { timeDelay = 0.1 } }
