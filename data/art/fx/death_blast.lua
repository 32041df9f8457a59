-- A ship's death: the flash, the blast wave with its smoke and a burst of sparks.
fx = {
    style = "STYLE_COMBO",
    properties = {
        { name = "Fx1", type = "VARTYPE_STRING", value = "death_flash" },
        { name = "Fx2", type = "VARTYPE_STRING", value = "death_ring" },
        { name = "FX3", type = "VARTYPE_STRING", value = "death_sparks" },
    },
}
