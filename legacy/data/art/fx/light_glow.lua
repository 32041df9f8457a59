-- A steady blue glow that shines until it is stopped; of low priority, so it is the first light
-- effect a lower lighting detail gives up.
fx = {
    style = "STYLE_LIGHT",
    properties = {
        { name = "Duration", type = "VARTYPE_FLOAT", value = 4 },
        { name = "Loop", type = "VARTYPE_BOOL", value = 1 },
        { name = "Priority", type = "VARTYPE_INT", value = 1 },
        { name = "Radius", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 3000, 1, 3000 } },
        { name = "Colour", type = "VARTYPE_ARRAY_TIMECOLOUR", value = { entry_00 = { 0, 0.2, 0.45, 1, 1 }, entry_01 = { 1, 0.2, 0.45, 1, 1 } } },
    },
}
