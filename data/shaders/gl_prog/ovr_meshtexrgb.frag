#version 330 core
// A textured overlay mesh: its texture times the item's colour ("tint", set per mesh by the debug
// drawing), so one grey picture serves every colour an item is given.
in vec2 v_uv;
uniform sampler2D u_diffuse;
uniform vec4 u_tint;
out vec4 colour;

void main()
{
    colour = texture(u_diffuse, v_uv) * u_tint;
}
