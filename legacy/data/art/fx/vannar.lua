-- The Vannar Reach's hyperspace window (its race entry names it): a warm amber sheet framed by a
-- ringed outline that runs twice round it and drifts as the window opens. The ship's visuals size
-- it to the ship and stretch its life over the jump.
fx = {
    style = "STYLE_HYPERSPACE",
    properties = {
        { name = "Duration", type = "VARTYPE_FLOAT", value = 5 },
        { name = "Blending", type = "VARTYPE_INT", value = 4 },
        { name = "Texture", type = "VARTYPE_STRING", value = "Data:art/fx/gate_window.tga" },
        { name = "EdgeTexture", type = "VARTYPE_STRING", value = "Data:art/fx/vannar_edge.tga" },
        { name = "EdgeTexture2", type = "VARTYPE_STRING", value = "" },
        { name = "Width", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 400, 1, 400 } },
        { name = "Height", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 300, 1, 300 } },
        { name = "LineWidth", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 1.5, 1, 1.5 } },
        { name = "EdgeTexture_U_Offset", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 0, 1, 0.5 } },
        { name = "EdgeTexture_U_Repeat", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 2, 1, 2 } },
        { name = "Colour", type = "VARTYPE_ARRAY_TIMECOLOUR", value = { entry_00 = { 0, 1, 0.65, 0.2, 0.8 }, entry_01 = { 1, 1, 0.65, 0.2, 0.8 } } },
        { name = "EdgeColour", type = "VARTYPE_ARRAY_TIMECOLOUR", value = { entry_00 = { 0, 1, 0.85, 0.4, 1 }, entry_01 = { 1, 1, 0.85, 0.4, 1 } } },
    },
}
