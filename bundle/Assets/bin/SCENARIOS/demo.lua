-- The demo skirmish as a scenario: start it with -loadScenario=demo.
Scenario = {
    GameRule = "Deathmatch",
    RandomSeed = 1234,
    LevelName = "TwoFleets",
    RuleOptions = { 0, 0, 0 },
    Players = {
        { Type = "Human", Race = "Race1", Team = 0, Name = "Admiral", TeamRGB = "40,90,200", StripeRGB = "220,220,230",
          Badge = "builtin:badges\\default.tga" },
        { Type = "AI", Race = "Race2", Team = 1, Difficulty = 1, Name = "Rival", TeamRGB = "200,60,40",
          StripeRGB = "30,30,30", Badge = "builtin:badges\\default.tga" },
    },
}
