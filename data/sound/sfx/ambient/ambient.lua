-- The level's ambient loops.
loopCount = 0
