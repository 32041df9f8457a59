-- A spark: a small additive glow that cools from white through orange to nothing.
fx = {
    style = "STYLE_RING",
    properties = {
        { name = "Duration", type = "VARTYPE_FLOAT", value = 0.7 },
        { name = "Billboard", type = "VARTYPE_BOOL", value = 1 },
        { name = "Blending", type = "VARTYPE_INT", value = 2 },
        { name = "Texture", type = "VARTYPE_STRING", value = "Data:art/fx/spark.tga" },
        { name = "Radius", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 4, 1, 1 } },
        { name = "Colour", type = "VARTYPE_ARRAY_TIMECOLOUR", value = { entry_00 = { 0, 1, 0.95, 0.6, 1 }, entry_01 = { 0.5, 1, 0.6, 0.2, 1 }, entry_02 = { 1, 0.6, 0.1, 0, 0 } } },
        { name = "RadiusEpsilon", type = "VARTYPE_FLOAT", value = 0.5 },
        { name = "RateEpsilon", type = "VARTYPE_FLOAT", value = 0.4 },
    },
}
