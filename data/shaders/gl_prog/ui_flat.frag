#version 330 core
// Interface colour, times its texture (white unless given one).
in vec4 v_rgba;
in vec2 v_uv;
uniform sampler2D u_diffuse;
out vec4 colour;

void main()
{
    colour = v_rgba * texture(u_diffuse, v_uv);
}
