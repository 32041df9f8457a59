-- The demo fleet's race, which both slots of the demo level name: where its players' build and
-- research lists are, and (in its folder) its unit caps.
Symbolic_Name = "Race1"
Display_Name = "Demo fleet"
Number_Properties = { cfg_race_is_playable = 1 }
String_Properties = {
    path_build = "data:scripts/Races/Race1/build.lua",
    path_research = "data:scripts/Races/Race1/research.lua",
}
