!!ARBfp1.0
# A ship's glow pass: the self-lit parts the base texture's alpha marks, added on top.
OPTION ARB_precision_hint_fastest;
TEMP base;
TEX base, fragment.texcoord[0], texture[0], 2D;
MUL result.color.rgb, base, base.a;
MOV result.color.a, base.a;
END
