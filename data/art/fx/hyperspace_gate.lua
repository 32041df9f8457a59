-- A ship's hyperspace window: a blue glow that sweeps along the ship from bow to stern while the
-- ship passes through it, framed by a bright outline; it opens and closes with its alpha. The
-- ship's visuals size it to the ship and stretch its life over the jump.
fx = {
    style = "STYLE_HYPERSPACE",
    properties = {
        { name = "Duration", type = "VARTYPE_FLOAT", value = 5 },
        { name = "Blending", type = "VARTYPE_INT", value = 4 },
        { name = "Texture", type = "VARTYPE_STRING", value = "Data:art/fx/flash.tga" },
        { name = "EdgeTexture", type = "VARTYPE_STRING", value = "Data:art/fx/spark.tga" },
        { name = "EdgeTexture2", type = "VARTYPE_STRING", value = "" },
        { name = "EdgeTexture_U_Offset", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 0.5, 1, 0.5 } },
        { name = "EdgeTexture_U_Repeat", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 0, 1, 0 } },
        { name = "Offset", type = "VARTYPE_ARRAY_TIMEVECTOR3", value = { entry_00 = { 0, 0, 0, 0.5 }, entry_01 = { 1, 0, 0, -0.5 } } },
        { name = "Colour", type = "VARTYPE_ARRAY_TIMECOLOUR", value = { entry_00 = { 0, 0.3, 0.6, 1, 0 }, entry_01 = { 0.15, 0.4, 0.7, 1, 0.9 }, entry_02 = { 0.85, 0.4, 0.7, 1, 0.9 }, entry_03 = { 1, 0.3, 0.6, 1, 0 } } },
        { name = "EdgeColour", type = "VARTYPE_ARRAY_TIMECOLOUR", value = { entry_00 = { 0, 0.7, 0.9, 1, 0 }, entry_01 = { 0.15, 0.8, 0.95, 1, 1 }, entry_02 = { 0.85, 0.8, 0.95, 1, 1 }, entry_03 = { 1, 0.7, 0.9, 1, 0 } } },
    },
}
