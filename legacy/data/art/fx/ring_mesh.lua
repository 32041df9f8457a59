-- A mesh ring: the effect box, oriented with its object and turning, tinting what lies behind it.
fx = {
    style = "STYLE_RING",
    properties = {
        { name = "Duration", type = "VARTYPE_FLOAT", value = 20 },
        { name = "UseMesh", type = "VARTYPE_BOOL", value = 1 },
        { name = "UseDepthTest", type = "VARTYPE_BOOL", value = 1 },
        { name = "Blending", type = "VARTYPE_INT", value = 3 },
        { name = "Mesh", type = "VARTYPE_STRING", value = "Data:art/fx/box.pmx" },
        { name = "Radius", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 250, 1, 250 } },
        { name = "SpinY", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 9, 1, 9 } },
        { name = "Colour", type = "VARTYPE_ARRAY_TIMECOLOUR", value = { entry_00 = { 0, 1, 0.5, 0.5, 1 }, entry_01 = { 1, 1, 0.5, 0.5, 1 } } },
    },
}
