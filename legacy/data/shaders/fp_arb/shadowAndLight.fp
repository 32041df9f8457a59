!!ARBfp1.0
# Shadow and light: the light's colour (the vertex colour) on the surface texture (unit 1), where
# the shadow map (unit 0, coordinates from the light's view) leaves it lit. Four taps a texel
# apart soften the shadow's edge; unlit parts keep a third of the light.
OPTION ARB_precision_hint_fastest;
PARAM texel = { 0.0009765625, 0.0009765625, 0, 0 };
TEMP coord, tap, lit, surface;
MOV coord, fragment.texcoord[0];
TEX lit, coord, texture[0], 2D;
ADD coord.x, fragment.texcoord[0].x, texel.x;
TEX tap, coord, texture[0], 2D;
ADD lit, lit, tap;
MOV coord, fragment.texcoord[0];
ADD coord.y, fragment.texcoord[0].y, texel.y;
TEX tap, coord, texture[0], 2D;
ADD lit, lit, tap;
ADD coord.x, fragment.texcoord[0].x, texel.x;
TEX tap, coord, texture[0], 2D;
ADD lit, lit, tap;
MAD lit, lit, 0.1666667, 0.3333333;
TEX surface, fragment.texcoord[1], texture[1], 2D;
MUL surface, surface, fragment.color;
MUL result.color.rgb, surface, lit.x;
MOV result.color.a, fragment.color.a;
END
