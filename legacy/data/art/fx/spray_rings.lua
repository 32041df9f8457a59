-- A fountain of sparks: rings thrown up in a cone, ten a second, each living a second.
fx = {
    style = "STYLE_SPRAY",
    properties = {
        { name = "Emitter_Duration", type = "VARTYPE_FLOAT", value = 30 },
        { name = "Emitter_Direction", type = "VARTYPE_INT", value = 1 },
        { name = "Emitter_Rate", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 10, 1, 10 } },
        { name = "Emitter_Deviation", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 40, 1, 40 } },
        { name = "Particle_Speed", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 500, 1, 500 } },
        { name = "Particle_Dynamics", type = "VARTYPE_INT", value = 0 },
        { name = "Particle_Fx", type = "VARTYPE_STRING", value = "ring_spark" },
        { name = "Force_First", type = "VARTYPE_BOOL", value = 1 },
    },
}
