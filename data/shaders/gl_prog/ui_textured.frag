#version 330 core
// An interface picture: its texture (unit 0) times the tint of the draw.
in vec2 v_uv;
in vec2 v_uvFill;
uniform sampler2D u_diffuse;
uniform vec4 u_tint;
out vec4 colour;

void main()
{
    colour = u_tint * texture(u_diffuse, v_uv);
}
