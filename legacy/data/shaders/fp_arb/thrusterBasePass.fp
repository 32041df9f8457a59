!!ARBfp1.0
# A thruster's base pass under the ambient the vertex colour carries.
OPTION ARB_precision_hint_fastest;
TEMP tex;
TEX tex, fragment.texcoord[0], texture[0], 2D;
MUL result.color.rgb, tex, fragment.color;
MOV result.color.a, fragment.color.a;
END
