!!ARBfp1.0
# A megalith's glow pass: the lit windows its alpha marks.
OPTION ARB_precision_hint_fastest;
TEMP tex;
TEX tex, fragment.texcoord[0], texture[0], 2D;
MUL result.color.rgb, tex, tex.a;
MOV result.color.a, tex.a;
END
