-- A steady red ember of high priority: kept at every lighting detail that allows light effects.
fx = {
    style = "STYLE_LIGHT",
    properties = {
        { name = "Duration", type = "VARTYPE_FLOAT", value = 4 },
        { name = "Loop", type = "VARTYPE_BOOL", value = 1 },
        { name = "Priority", type = "VARTYPE_INT", value = 0 },
        { name = "Radius", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 3000, 1, 3000 } },
        { name = "Colour", type = "VARTYPE_ARRAY_TIMECOLOUR", value = { entry_00 = { 0, 1, 0.35, 0.15, 1 }, entry_01 = { 1, 1, 0.35, 0.15, 1 } } },
        { name = "Offset", type = "VARTYPE_ARRAY_TIMEVECTOR3", value = { entry_00 = { 0, 0, 0, 0 }, entry_01 = { 1, 0, 0, 0 } } },
    },
}
