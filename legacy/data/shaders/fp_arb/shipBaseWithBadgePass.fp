!!ARBfp1.0
# A ship's base pass with its badge: the badge (unit 1) laid over the base (unit 0) by its alpha.
OPTION ARB_precision_hint_fastest;
TEMP base, badge, mixed;
TEX base, fragment.texcoord[0], texture[0], 2D;
TEX badge, fragment.texcoord[1], texture[1], 2D;
LRP mixed.rgb, badge.a, badge, base;
MUL result.color.rgb, mixed, fragment.color;
MOV result.color.a, fragment.color.a;
END
