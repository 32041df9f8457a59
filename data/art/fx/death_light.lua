-- A ship's death light: a strong orange point light that lights the hulls nearby and dies away
-- with the blast.
fx = {
    style = "STYLE_LIGHT",
    properties = {
        { name = "Duration", type = "VARTYPE_FLOAT", value = 1.5 },
        { name = "Priority", type = "VARTYPE_INT", value = 0 },
        { name = "Radius", type = "VARTYPE_ARRAY_TIMEFLOAT", value = { 0, 1500, 1, 200 } },
        { name = "Colour", type = "VARTYPE_ARRAY_TIMECOLOUR", value = { entry_00 = { 0, 3, 1.8, 0.6, 1 }, entry_01 = { 1, 0, 0, 0, 1 } } },
    },
}
