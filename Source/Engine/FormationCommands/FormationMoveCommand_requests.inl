// Inside FormationMoveCommand: a squadron's move command takes a new point under way itself, so
// the formation's move has nothing of its own to add.
