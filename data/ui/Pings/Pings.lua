-- The demo's ping looks: new ships and hyperspace jumps of the local player, and the sensors
-- view's battle and damage pings. No graphics: the pings pulse without a picture.
templates = {
  newShip = { minGrowSize = 0, maxGrowSize = 100, minWorldSize = 25, growTime = 1, pauseTime = 0, lifespan = 3 },
  hyperspaceIn = { minGrowSize = 0, maxGrowSize = 100, minWorldSize = 25, growTime = 1, pauseTime = 0, lifespan = 3 },
  hyperspaceOut = { minGrowSize = 0, maxGrowSize = 100, minWorldSize = 25, growTime = 1, pauseTime = 0, lifespan = 3 },
  battle = { minGrowSize = 0, maxGrowSize = 200, minWorldSize = 50, growTime = 1, pauseTime = 1, lifespan = 4 },
  damage = { minGrowSize = 0, maxGrowSize = 100, minWorldSize = 25, growTime = 1, pauseTime = 1, lifespan = 4 },
}
