-- At most six frigates for each player of the race (the match level starts each with two).
supplyLimit("Frigate", 6)
