-- The smoke a blast leaves: a dim cloud that spreads and fades.
fx = {
    style = "STYLE_RING",
    properties = {
        { name = "Duration", type = "VARTYPE_FLOAT", value = 2 },
        { name = "Billboard", type = "VARTYPE_BOOL", value = 1 },
        { name = "Blending", type = "VARTYPE_INT", value = 1 },
        { name = "Texture", type = "VARTYPE_STRING", value = "Data:art/fx/flash.tga" },
        { name = "Radius", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 60, 1, 110 } },
        { name = "Colour", type = "VARTYPE_ARRAY_TIMECOLOUR", value = { entry_00 = { 0, 0.5, 0.3, 0.2, 0.8 }, entry_01 = { 1, 0.2, 0.2, 0.2, 0 } } },
    },
}
