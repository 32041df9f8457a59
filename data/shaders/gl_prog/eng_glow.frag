#version 330 core
// An engine glow: the glow colour, added.
uniform vec4 u_glowCol;
out vec4 colour;

void main()
{
    colour = vec4(u_glowCol.rgb * u_glowCol.a, u_glowCol.a);
}
