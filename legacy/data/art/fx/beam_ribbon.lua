-- A looping lightning beam: a glowing ribbon of eight segments whose inner points jitter and whose
-- middle bows upward, added over what lies behind it by its texture's alpha.
fx = {
    style = "STYLE_BEAM",
    properties = {
        { name = "Duration", type = "VARTYPE_FLOAT", value = 4 },
        { name = "Loop", type = "VARTYPE_BOOL", value = 1 },
        { name = "Blending", type = "VARTYPE_INT", value = 4 },
        { name = "Texture", type = "VARTYPE_STRING", value = "Data:art/fx/flash.tga" },
        { name = "Length", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 1, 1, 1 } },
        { name = "Noise", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 1, 1, 1 } },
        { name = "Segments", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 8, 1, 8 } },
        { name = "Texture_U_Repeat", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 1, 1, 1 } },
        { name = "Texture_U_Offset", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 0, 1, 0 } },
        { name = "Width", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 160, 1, 160 } },
        { name = "Colour", type = "VARTYPE_ARRAY_TIMECOLOUR", value = { entry_00 = { 0, 0.5, 0.7, 1, 1 }, entry_01 = { 1, 0.5, 0.7, 1, 1 } } },
        { name = "Arc", type = "VARTYPE_ARRAY_TIMEVECTOR3", value = { entry_00 = { 0, 0, 250, 0 }, entry_01 = { 1, 0, 250, 0 } } },
        { name = "LineDistance", type = "VARTYPE_FLOAT", value = -1 },
    },
}
