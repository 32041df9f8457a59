-- A ship's death: a short burst of large sparks in every direction.
fx = {
    style = "STYLE_SPRAY",
    properties = {
        { name = "Emitter_Duration", type = "VARTYPE_FLOAT", value = 0.4 },
        { name = "Emitter_Rate", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 400, 1, 0 } },
        { name = "Emitter_Deviation", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 360, 1, 360 } },
        { name = "Particle_Speed", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 200, 1, 120 } },
        { name = "Emitter_Drag", type = "VARTYPE_FLOAT", value = 0.85 },
        { name = "Particle_Scale", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 3, 1, 2 } },
        { name = "Particle_Fx", type = "VARTYPE_STRING", value = "spark" },
        { name = "Force_First", type = "VARTYPE_BOOL", value = 1 },
    },
}
