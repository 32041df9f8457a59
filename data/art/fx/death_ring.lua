-- A ship's blast wave: a ring racing outwards that leaves its smoke behind when it dies.
fx = {
    style = "STYLE_RING",
    properties = {
        { name = "Duration", type = "VARTYPE_FLOAT", value = 1.2 },
        { name = "Billboard", type = "VARTYPE_BOOL", value = 1 },
        { name = "Blending", type = "VARTYPE_INT", value = 2 },
        { name = "Texture", type = "VARTYPE_STRING", value = "Data:art/fx/shockwave.tga" },
        { name = "Radius", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 10, 1, 160 } },
        { name = "Colour", type = "VARTYPE_ARRAY_TIMECOLOUR", value = { entry_00 = { 0, 1, 1, 0.9, 1 }, entry_01 = { 0.4, 1, 0.6, 0.2, 1 }, entry_02 = { 1, 0.4, 0.1, 0, 0 } } },
        { name = "Spawn_Fx", type = "VARTYPE_STRING", value = "death_smoke" },
    },
}
