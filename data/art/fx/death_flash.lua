-- A ship's death flash: a white burst that turns orange and fades.
fx = {
    style = "STYLE_RING",
    properties = {
        { name = "Duration", type = "VARTYPE_FLOAT", value = 0.6 },
        { name = "Billboard", type = "VARTYPE_BOOL", value = 1 },
        { name = "Blending", type = "VARTYPE_INT", value = 2 },
        { name = "Texture", type = "VARTYPE_STRING", value = "Data:art/fx/flash.tga" },
        { name = "Radius", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 40, 0.3, 140, 1, 100 } },
        { name = "Colour", type = "VARTYPE_ARRAY_TIMECOLOUR", value = { entry_00 = { 0, 1, 1, 1, 1 }, entry_01 = { 0.3, 1, 0.8, 0.4, 1 }, entry_02 = { 1, 0.5, 0.2, 0, 0 } } },
    },
}
