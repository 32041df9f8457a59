-- The demo match's race: the demo fleet's ships with its collectors and mobile refinery, its own
-- build list, the demo fleet's research list, and unit caps, played by
-- the match's computer player script (the default one with the fleet's roles).
Symbolic_Name = "Race2"
Display_Name = "Match fleet"
Number_Properties = { cfg_race_is_playable = 1 }
String_Properties = {
    path_build = "data:scripts/Races/Race2/build.lua",
    path_research = "data:scripts/Races/Race1/research.lua",
    path_ai = "data:AI/Match/match.lua",
}
