-- An explosion's flash: a shock-wave ring, a glow and a burst of sparks started together.
fx = {
    style = "STYLE_COMBO",
    properties = {
        { name = "Fx1", type = "VARTYPE_STRING", value = "ring_additive" },
        { name = "Fx2", type = "VARTYPE_STRING", value = "ring_alpha" },
        { name = "FX3", type = "VARTYPE_STRING", value = "spray_rings" },
    },
}
