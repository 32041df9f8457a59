-- A damaged hull's sparks: a looping spray of spark rings thrown out in a cone.
fx = {
    style = "STYLE_SPRAY",
    properties = {
        { name = "Emitter_Duration", type = "VARTYPE_FLOAT", value = 1 },
        { name = "Emitter_Loop", type = "VARTYPE_BOOL", value = 1 },
        { name = "Emitter_Rate", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 40, 1, 40 } },
        { name = "Emitter_Deviation", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 70, 1, 70 } },
        { name = "Particle_Speed", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 60, 1, 60 } },
        { name = "Emitter_Drag", type = "VARTYPE_FLOAT", value = 0.9 },
        { name = "Particle_Fx", type = "VARTYPE_STRING", value = "spark" },
        { name = "Particle_Dynamics", type = "VARTYPE_INT", value = 0 },
        { name = "Force_First", type = "VARTYPE_BOOL", value = 1 },
    },
}
