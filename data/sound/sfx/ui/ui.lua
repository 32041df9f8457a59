-- The in-game interface's cues are heard as they are, not placed in the world.
destination = DT_2D
