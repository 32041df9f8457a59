!!ARBfp1.0
# A thruster's glow pass: the glow the alpha marks, scaled by the engine's power (local 0, x).
OPTION ARB_precision_hint_fastest;
PARAM power = program.local[0];
TEMP tex, glow;
TEX tex, fragment.texcoord[0], texture[0], 2D;
MUL glow.rgb, tex, tex.a;
MUL result.color.rgb, glow, power.x;
MOV result.color.a, tex.a;
END
