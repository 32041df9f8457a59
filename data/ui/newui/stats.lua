-- Weights of the statistics screen's composite scores: what one resource unit of each count, or one
-- second of survival, is worth. Read in this order; a missing key ends the reading.
smShipBuiltRU = 0.01
smShipsCapturedRU = 0.02
smShipsDestroyedRU = 0.02
smShipsLostRU = 0.01
smResourcesHarvestedRU = 0.01
smResourcesSpentRU = 0.01
smCollectorsBuiltRU = 0.01
smRefineriesRU = 0.01
smBuildShipsRU = 0.01
smSubsystemsRU = 0.01
smResearchRU = 0.01
smTributeDonatedRU = 0.01
smTributeReceivedRU = 0.01
smDeathTimeLoserSec = 0.05
smDeathTimeWinnerSec = 0.1
