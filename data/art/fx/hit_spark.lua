-- A shell striking a hull: a quick burst of sparks thrown back from the point of impact.
fx = {
    style = "STYLE_SPRAY",
    properties = {
        { name = "Emitter_Duration", type = "VARTYPE_FLOAT", value = 0.15 },
        { name = "Emitter_Rate", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 120, 1, 0 } },
        { name = "Emitter_Deviation", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 90, 1, 90 } },
        { name = "Particle_Speed", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 80, 1, 40 } },
        { name = "Emitter_Drag", type = "VARTYPE_FLOAT", value = 0.8 },
        { name = "Particle_Fx", type = "VARTYPE_STRING", value = "spark" },
        { name = "Force_First", type = "VARTYPE_BOOL", value = 1 },
    },
}
