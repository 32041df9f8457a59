-- A badly hit hull: its glow and its sparks together.
fx = {
    style = "STYLE_COMBO",
    properties = {
        { name = "Fx1", type = "VARTYPE_STRING", value = "damage_glow" },
        { name = "Fx2", type = "VARTYPE_STRING", value = "damage_sparks" },
    },
}
