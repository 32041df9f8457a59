-- A beam seen from afar: from 1000 units on it is drawn as a line of width 1, mixed by its alpha.
fx = {
    style = "STYLE_BEAM",
    properties = {
        { name = "Duration", type = "VARTYPE_FLOAT", value = 30 },
        { name = "Blending", type = "VARTYPE_INT", value = 1 },
        { name = "Texture", type = "VARTYPE_STRING", value = "Data:art/fx/flash.tga" },
        { name = "Length", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 1, 1, 1 } },
        { name = "Noise", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 0, 1, 0 } },
        { name = "Segments", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 4, 1, 4 } },
        { name = "Width", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 60, 1, 60 } },
        { name = "Colour", type = "VARTYPE_ARRAY_TIMECOLOUR", value = { entry_00 = { 0, 1, 0.9, 0.3, 1 }, entry_01 = { 1, 1, 0.9, 0.3, 1 } } },
        { name = "Arc", type = "VARTYPE_ARRAY_TIMEVECTOR3", value = { entry_00 = { 0, 0, -150, 0 }, entry_01 = { 1, 0, -150, 0 } } },
        { name = "LineDistance", type = "VARTYPE_FLOAT", value = 1000 },
    },
}
