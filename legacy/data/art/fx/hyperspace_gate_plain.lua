-- A hyperspace window without an outline texture: a plain orange frame in its edge colour round a
-- faint sheet.
fx = {
    style = "STYLE_HYPERSPACE",
    properties = {
        { name = "Duration", type = "VARTYPE_FLOAT", value = 30 },
        { name = "Blending", type = "VARTYPE_INT", value = 1 },
        { name = "Texture", type = "VARTYPE_STRING", value = "Data:art/fx/gate_window.tga" },
        { name = "EdgeTexture", type = "VARTYPE_STRING", value = "" },
        { name = "EdgeTexture2", type = "VARTYPE_STRING", value = "" },
        { name = "Width", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 1, 1, 1 } },
        { name = "Height", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 1, 1, 1 } },
        { name = "Colour", type = "VARTYPE_ARRAY_TIMECOLOUR", value = { entry_00 = { 0, 1, 0.6, 0.2, 0.35 }, entry_01 = { 1, 1, 0.6, 0.2, 0.35 } } },
        { name = "EdgeColour", type = "VARTYPE_ARRAY_TIMECOLOUR", value = { entry_00 = { 0, 1, 0.7, 0.3, 1 }, entry_01 = { 1, 1, 0.7, 0.3, 1 } } },
    },
}
