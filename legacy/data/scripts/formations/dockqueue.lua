-- Dock queues: one row per dock family waiting at a path, stacked in the order below.
-- addDockQueueFamily(dock family, row depth, spacing between two squadrons of the row)
addDockQueueFamily("Frigate", 300, 200)
addDockQueueFamily("Corvette", 200, 150)
addDockQueueFamily("Fighter", 150, 100)
addDockQueueFamily("Utility", 300, 150)
