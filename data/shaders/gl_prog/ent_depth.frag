#version 330 core
// Depth only: the colour is masked off by the surface.
out vec4 colour;

void main()
{
    colour = vec4(0.0);
}
