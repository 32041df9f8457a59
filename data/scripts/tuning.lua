-- Gameplay tuning values by table and key (Docking, Formation, ...); a value not given here takes
-- its built-in default.

Docking = {
    -- A squadron sent to a carrier turns to its dock path within this many times the distance of
    -- the path's queue from the carrier. Left at 0 it waits to come within the two ships' radii,
    -- which a ship planning its route round the carrier's box may never do: it would hover over the
    -- carrier for ever, in the way of those flying in.
    approachDistanceMultiplier = 1.0,
}

Ship = {
    -- The interface's click when the player picks subsystems (a name of data:ui/newui/uisound.lua).
    subSystemMouseClickSound = "SubsystemClick",
}
