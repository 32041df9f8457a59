!!ARBfp1.0
# A megalith: its texture lit by the vertex colour, with a floor of a quarter of the texture so
# that the unlit side of something that large never goes black.
OPTION ARB_precision_hint_fastest;
TEMP tex, lit;
TEX tex, fragment.texcoord[0], texture[0], 2D;
MUL lit.rgb, tex, fragment.color;
MAD result.color.rgb, tex, 0.25, lit;
MOV result.color.a, fragment.color.a;
END
