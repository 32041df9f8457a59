-- A ship's death: the flash, the blast wave with its smoke, a burst of sparks and the light that
-- lights the hulls nearby.
fx = {
    style = "STYLE_COMBO",
    properties = {
        { name = "Fx1", type = "VARTYPE_STRING", value = "death_flash" },
        { name = "Fx2", type = "VARTYPE_STRING", value = "death_ring" },
        { name = "FX3", type = "VARTYPE_STRING", value = "death_sparks" },
        { name = "FX4", type = "VARTYPE_STRING", value = "death_light" },
    },
}
