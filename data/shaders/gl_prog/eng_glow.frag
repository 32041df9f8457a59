#version 330 core
// An engine glow: the glow colour, added, falling off smoothly to nothing where the mesh's
// coordinate says the glow has faded (a mesh without coordinates glows evenly).
uniform vec4 u_glowCol;
in float v_fade;
out vec4 colour;

void main()
{
    float left = 1.0 - v_fade;
    float a = u_glowCol.a * left * left;
    colour = vec4(u_glowCol.rgb * a, a);
}
