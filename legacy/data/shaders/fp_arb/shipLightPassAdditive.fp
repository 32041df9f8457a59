!!ARBfp1.0
# A light's share of a ship, added over its base pass: the base texture times the light colour.
OPTION ARB_precision_hint_fastest;
TEMP base;
TEX base, fragment.texcoord[0], texture[0], 2D;
MUL result.color.rgb, base, fragment.color;
MOV result.color.a, 1.0;
END
