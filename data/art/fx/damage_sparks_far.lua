-- Sparks seen from afar: the same spray, thinner.
fx = {
    style = "STYLE_SPRAY",
    properties = {
        { name = "Emitter_Duration", type = "VARTYPE_FLOAT", value = 1 },
        { name = "Emitter_Loop", type = "VARTYPE_BOOL", value = 1 },
        { name = "Emitter_Rate", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 8, 1, 8 } },
        { name = "Emitter_Deviation", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 70, 1, 70 } },
        { name = "Particle_Speed", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 60, 1, 60 } },
        { name = "Particle_Fx", type = "VARTYPE_STRING", value = "spark" },
    },
}
