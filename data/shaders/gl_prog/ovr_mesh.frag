#version 330 core
// An overlay mesh in its item's colour.
uniform vec4 u_tint;
out vec4 colour;

void main()
{
    colour = u_tint;
}
