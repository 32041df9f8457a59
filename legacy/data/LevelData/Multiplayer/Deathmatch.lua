-- Deathmatch: every player for himself until one fleet is left.
GameRulesName = "Deathmatch"
Description = "Destroy every enemy ship. The last fleet standing wins."

Directories = {
    Levels = "data:LevelData\\Multiplayer\\deathmatch\\",
}

GameSetupOptions = {
    { name = "resources", locName = "Starting resources", default = 1 },
    { name = "unitcaps", locName = "Unit caps", default = 1 },
}

function OnInit()
end
