-- At most six frigates for each player of the race (the match level starts each with two).
supplyLimit("Frigate", 6)
-- At most seven collectors and one mobile refinery.
supplyLimit("Utility", 7)
supplyLimit("Refinery", 1)
