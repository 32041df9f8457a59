-- The interface's sounds by name: each global table with a "filename" is one sound patch.
click = { filename = "data:sound/sfx/ui_click" }
-- Subsystems picked (the ship tuning's subSystemMouseClickSound).
SubsystemClick = { filename = "data:sound/sfx/ui_click" }
