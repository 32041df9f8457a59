#version 330 core
// An interface picture on a custom surface: the picture (unit 0) times the fill texture (unit 1,
// repeated over the screen) times the tint of the draw.
in vec2 v_uv;
in vec2 v_uvFill;
uniform sampler2D u_diffuse;
uniform sampler2D u_fill;
uniform vec4 u_tint;
out vec4 colour;

void main()
{
    colour = u_tint * texture(u_diffuse, v_uv) * texture(u_fill, v_uvFill);
}
