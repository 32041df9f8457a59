#version 330 core
// The difference of two sources.
in vec2 v_uv;
uniform sampler2D u_source;
uniform sampler2D u_other;
out vec4 colour;

void main()
{
    colour = vec4(abs(texture(u_source, v_uv).rgb - texture(u_other, v_uv).rgb), 1.0);
}
