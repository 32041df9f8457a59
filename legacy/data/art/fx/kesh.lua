-- The Kesh Concord's hyperspace window (its race entry names it): a cold blue sheet the ship
-- passes through, framed by a bright outline whose glow runs once round it. The ship's visuals
-- size it to the ship and stretch its life over the jump.
fx = {
    style = "STYLE_HYPERSPACE",
    properties = {
        { name = "Duration", type = "VARTYPE_FLOAT", value = 5 },
        { name = "Blending", type = "VARTYPE_INT", value = 4 },
        { name = "Texture", type = "VARTYPE_STRING", value = "Data:art/fx/gate_window.tga" },
        { name = "EdgeTexture", type = "VARTYPE_STRING", value = "Data:art/fx/gate_edge.tga" },
        { name = "EdgeTexture2", type = "VARTYPE_STRING", value = "" },
        { name = "Width", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 400, 1, 400 } },
        { name = "Height", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 300, 1, 300 } },
        { name = "LineWidth", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 1, 1, 1 } },
        { name = "EdgeTexture_U_Offset", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 0, 1, 0 } },
        { name = "EdgeTexture_U_Repeat", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 1, 1, 1 } },
        { name = "Colour", type = "VARTYPE_ARRAY_TIMECOLOUR", value = { entry_00 = { 0, 0.25, 0.5, 1, 0.85 }, entry_01 = { 1, 0.25, 0.5, 1, 0.85 } } },
        { name = "EdgeColour", type = "VARTYPE_ARRAY_TIMECOLOUR", value = { entry_00 = { 0, 0.75, 0.9, 1, 1 }, entry_01 = { 1, 0.75, 0.9, 1, 1 } } },
    },
}
