-- A missile's exhaust: a ribbon turned to face the camera, orange at the head and grey at the
-- tail, added over what lies behind it by its texture's alpha, two seconds long.
fx = {
    style = "STYLE_TRAIL",
    properties = {
        { name = "Length", type = "VARTYPE_FLOAT", value = 2 },
        { name = "Width", type = "VARTYPE_FLOAT", value = 90 },
        { name = "Blending", type = "VARTYPE_INT", value = 4 },
        { name = "Texture", type = "VARTYPE_STRING", value = "Data:art/fx/flash.tga" },
        { name = "ColourHead", type = "VARTYPE_COLOUR", value = { 1, 0.5, 0.2, 1 } },
        { name = "ColourTail", type = "VARTYPE_COLOUR", value = { 0.2, 0.2, 0.2, 1 } },
        { name = "Billboard", type = "VARTYPE_BOOL", value = 1 },
        { name = "Duration", type = "VARTYPE_FLOAT", value = 100 },
    },
}
