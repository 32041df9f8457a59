-- The demo beam's ribbon: a blue-white strip of sparks that scrolls along the beam, jitters in six
-- segments and flickers, and lights the hulls it passes in blue.
fx = {
    style = "STYLE_BEAM",
    properties = {
        { name = "Duration", type = "VARTYPE_FLOAT", value = 1 },
        { name = "Blending", type = "VARTYPE_INT", value = 2 },
        { name = "Texture", type = "VARTYPE_STRING", value = "Data:art/fx/spark.tga" },
        { name = "CastLight", type = "VARTYPE_BOOL", value = 1 },
        { name = "Length", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 1, 1, 1 } },
        { name = "Segments", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 6, 1, 6 } },
        { name = "Noise", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 0.02, 1, 0.01 } },
        { name = "Width", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 4, 0.8, 6, 1, 1 } },
        { name = "WidthEpsilon", type = "VARTYPE_FLOAT", value = 0.3 },
        { name = "Texture_U_Offset", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 0, 1, -8 } },
        { name = "Texture_U_Repeat", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 6, 1, 6 } },
        { name = "Colour", type = "VARTYPE_ARRAY_TIMECOLOUR", value = { entry_00 = { 0, 0.5, 0.8, 1, 1 }, entry_01 = { 0.5, 0.8, 0.9, 1, 0.8 }, entry_02 = { 1, 0.3, 0.5, 1, 0 } } },
        { name = "Light", type = "VARTYPE_ARRAY_TIMECOLOUR", value = { entry_00 = { 0, 0.4, 0.6, 1, 1 }, entry_01 = { 1, 0.2, 0.3, 0.6, 1 } } },
        { name = "LightWidth", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 8, 1, 8 } },
        { name = "LightCurve", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 1.5, 1, 1.5 } },
        { name = "LightBoost", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 2, 1, 2 } },
    },
}
