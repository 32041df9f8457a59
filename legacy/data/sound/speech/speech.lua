-- Speech plays beside the world, one line at a time.
destination = DT_2D
priority = 60
