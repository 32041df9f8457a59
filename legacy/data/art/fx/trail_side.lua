-- A ribbon that lies along its mover's side axis, green at the head fading to blue at the tail,
-- mixed by its alpha, two seconds long.
fx = {
    style = "STYLE_TRAIL",
    properties = {
        { name = "Length", type = "VARTYPE_FLOAT", value = 2 },
        { name = "Width", type = "VARTYPE_FLOAT", value = 120 },
        { name = "Blending", type = "VARTYPE_INT", value = 1 },
        { name = "Texture", type = "VARTYPE_STRING", value = "Data:art/fx/flash.tga" },
        { name = "ColourHead", type = "VARTYPE_COLOUR", value = { 0.3, 1, 0.4, 1 } },
        { name = "ColourTail", type = "VARTYPE_COLOUR", value = { 0.2, 0.3, 1, 1 } },
        { name = "Billboard", type = "VARTYPE_BOOL", value = 0 },
        { name = "Duration", type = "VARTYPE_FLOAT", value = 100 },
    },
}
