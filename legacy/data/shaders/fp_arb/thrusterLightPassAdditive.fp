!!ARBfp1.0
# A light's share of a thruster, added over its base pass.
OPTION ARB_precision_hint_fastest;
TEMP tex;
TEX tex, fragment.texcoord[0], texture[0], 2D;
MUL result.color.rgb, tex, fragment.color;
MOV result.color.a, 1.0;
END
