!!ARBfp1.0
# An additive effect: the texture times the vertex colour, alpha folded into the colour.
OPTION ARB_precision_hint_fastest;
TEMP tex, c;
TEX tex, fragment.texcoord[0], texture[0], 2D;
MUL c, tex, fragment.color;
MUL result.color.rgb, c, c.a;
MOV result.color.a, c.a;
END
