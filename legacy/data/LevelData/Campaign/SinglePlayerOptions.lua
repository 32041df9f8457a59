-- The options of a single-player game: the campaign's missions start with these.
GameRulesName = "Single Player"
Description = "The campaign's missions, one player against the computer."

GameSetupOptions = {
    { name = "resources", locName = "Starting resources", default = 1 },
}
