-- A burning hull's glow: a looping orange light that swells and shrinks.
fx = {
    style = "STYLE_RING",
    properties = {
        { name = "Duration", type = "VARTYPE_FLOAT", value = 1.5 },
        { name = "Loop", type = "VARTYPE_BOOL", value = 1 },
        { name = "Billboard", type = "VARTYPE_BOOL", value = 1 },
        { name = "Blending", type = "VARTYPE_INT", value = 2 },
        { name = "Texture", type = "VARTYPE_STRING", value = "Data:art/fx/flash.tga" },
        { name = "Radius", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 14, 0.5, 18, 1, 14 } },
        { name = "Colour", type = "VARTYPE_ARRAY_TIMECOLOUR", value = { entry_00 = { 0, 1, 0.45, 0.1, 1 }, entry_01 = { 0.5, 1, 0.6, 0.2, 1 }, entry_02 = { 1, 1, 0.45, 0.1, 1 } } },
    },
}
