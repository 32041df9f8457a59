!!ARBfp1.0
# A ship's base pass: the base texture under the ambient the vertex colour carries.
OPTION ARB_precision_hint_fastest;
TEMP base;
TEX base, fragment.texcoord[0], texture[0], 2D;
MUL result.color.rgb, base, fragment.color;
MOV result.color.a, fragment.color.a;
END
