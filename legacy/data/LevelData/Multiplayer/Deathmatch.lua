-- Deathmatch: every player for himself until one fleet is left.
GameRulesName = "Deathmatch"
Description = "Destroy every enemy ship. The last fleet standing wins."

-- The skirmish levels these rules play on (the folder the level catalogue reads).
Directories = {
    Levels = "data:LevelData\\Multiplayer\\Deathmatch\\",
}

-- The options game setup offers, each with its values as (shown name, value text) pairs: the
-- asteroids' share of their level's resources, and the unit-caps script (scripts\Unitcaps\).
GameSetupOptions = {
    {
        name = "resources",
        locName = "Starting resources",
        default = 1,
        choices = { "Low", "0.5", "Normal", "1", "High", "2" },
    },
    {
        name = "unitcaps",
        locName = "Unit caps",
        default = 0,
        choices = { "Normal", "Normal", "Small", "Small" },
    },
}

function OnInit()
end
