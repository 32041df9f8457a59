!!ARBfp1.0
# A team badge alone: the badge texture by its own alpha, tinted by the vertex colour.
OPTION ARB_precision_hint_fastest;
TEMP badge;
TEX badge, fragment.texcoord[0], texture[0], 2D;
MUL result.color.rgb, badge, fragment.color;
MUL result.color.a, badge.a, fragment.color.a;
END
