-- The demo fleet's race, which both slots of the demo level name: where its players' build and
-- research lists are, and (in its folder) its unit caps. Its jumps: the window each jumping ship
-- passes through (data:art/fx/hyperspace_gate.lua), 2 s to pass in and 2 s to come out.
Symbolic_Name = "Race1"
Display_Name = "Demo fleet"
Number_Properties = { cfg_race_is_playable = 1, cfg_hyperspace_effect_time = 2 }
String_Properties = {
    path_build = "data:scripts/Races/Race1/build.lua",
    path_research = "data:scripts/Races/Race1/research.lua",
    cfg_hyperspace_effect_fx = "hyperspace_gate",
}
