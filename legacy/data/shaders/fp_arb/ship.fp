!!ARBfp1.0
# A ship in one pass: its base texture lit by the vertex colour, plus the glow the base's alpha holds.
OPTION ARB_precision_hint_fastest;
TEMP base, lit;
TEX base, fragment.texcoord[0], texture[0], 2D;
MUL lit.rgb, base, fragment.color;
MAD result.color.rgb, base, base.a, lit;
MOV result.color.a, fragment.color.a;
END
