-- Effects: placed in the world.
destination = DT_3D
