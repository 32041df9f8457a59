!!ARBfp1.0
# A thruster in one pass: the texture lit by the vertex colour, its glow scaled by the engine's
# power (local parameter 0, x).
OPTION ARB_precision_hint_fastest;
PARAM power = program.local[0];
TEMP tex, lit, glow;
TEX tex, fragment.texcoord[0], texture[0], 2D;
MUL lit.rgb, tex, fragment.color;
MUL glow.rgb, tex, power.x;
MAD result.color.rgb, glow, tex.a, lit;
MOV result.color.a, fragment.color.a;
END
