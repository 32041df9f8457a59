-- A warm point light that swells and fades over two seconds, for explosions and weapon flashes.
fx = {
    style = "STYLE_LIGHT",
    properties = {
        { name = "Duration", type = "VARTYPE_FLOAT", value = 2 },
        { name = "Loop", type = "VARTYPE_BOOL", value = 0 },
        { name = "Priority", type = "VARTYPE_INT", value = 0 },
        { name = "Radius", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 2000, 0.3, 4000, 1, 0 } },
        { name = "Colour", type = "VARTYPE_ARRAY_TIMECOLOUR", value = { entry_00 = { 0, 1, 0.8, 0.5, 1 }, entry_01 = { 1, 0.4, 0.2, 0.1, 1 } } },
        { name = "Offset", type = "VARTYPE_ARRAY_TIMEVECTOR3", value = { entry_00 = { 0, 0, 0, 0 }, entry_01 = { 1, 0, 0, 0 } } },
    },
}
