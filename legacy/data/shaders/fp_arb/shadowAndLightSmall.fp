!!ARBfp1.0
# Shadow and light with one tap of the shadow map (unit 0): the light's colour on the surface
# texture (unit 1) where lit, a third of it in the shadow.
OPTION ARB_precision_hint_fastest;
TEMP lit, surface;
TEX lit, fragment.texcoord[0], texture[0], 2D;
MAD lit, lit, 0.6666667, 0.3333333;
TEX surface, fragment.texcoord[1], texture[1], 2D;
MUL surface, surface, fragment.color;
MUL result.color.rgb, surface, lit.x;
MOV result.color.a, fragment.color.a;
END
