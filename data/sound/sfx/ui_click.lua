-- The interface's click is not placed in the world.
destination = DT_2D
