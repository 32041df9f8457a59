#version 330 core
// A textured overlay mesh in its texture's own colours (the item gives no colour).
in vec2 v_uv;
uniform sampler2D u_diffuse;
out vec4 colour;

void main()
{
    colour = texture(u_diffuse, v_uv);
}
