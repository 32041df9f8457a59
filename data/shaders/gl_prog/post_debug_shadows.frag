#version 330 core
// The shadow map shown as grey: lit where a receiver at half depth would be lit.
in vec2 v_uv;
uniform sampler2DShadow u_shadow;
out vec4 colour;

void main()
{
    colour = vec4(vec3(texture(u_shadow, vec3(v_uv, 0.5))), 1.0);
}
