-- A ship's hyperspace window: a soft blue sheet the ship passes through, framed by a bright
-- outline whose texture runs once round it; it opens and closes with its alpha. The ship's visuals
-- size it to the ship and stretch its life over the jump.
fx = {
    style = "STYLE_HYPERSPACE",
    properties = {
        { name = "Duration", type = "VARTYPE_FLOAT", value = 5 },
        { name = "Blending", type = "VARTYPE_INT", value = 4 },
        { name = "Texture", type = "VARTYPE_STRING", value = "Data:art/fx/gate_window.tga" },
        { name = "EdgeTexture", type = "VARTYPE_STRING", value = "Data:art/fx/gate_edge.tga" },
        { name = "EdgeTexture2", type = "VARTYPE_STRING", value = "" },
        { name = "Width", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 1, 1, 1 } },
        { name = "Height", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 1, 1, 1 } },
        { name = "LineWidth", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 1, 1, 1 } },
        { name = "EdgeTexture_U_Offset", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 0, 1, 0 } },
        { name = "EdgeTexture_U_Repeat", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 1, 1, 1 } },
        { name = "Colour", type = "VARTYPE_ARRAY_TIMECOLOUR", value = { entry_00 = { 0, 0.3, 0.6, 1, 0.9 }, entry_01 = { 1, 0.3, 0.6, 1, 0.9 } } },
        { name = "EdgeColour", type = "VARTYPE_ARRAY_TIMECOLOUR", value = { entry_00 = { 0, 0.8, 0.95, 1, 1 }, entry_01 = { 1, 0.8, 0.95, 1, 1 } } },
    },
}
