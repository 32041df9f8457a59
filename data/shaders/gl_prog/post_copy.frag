#version 330 core
// The source as it is (filtered to the target's size); the surface's blending decides how it joins
// what the target holds.
in vec2 v_uv;
uniform sampler2D u_source;
out vec4 colour;

void main()
{
    colour = vec4(texture(u_source, v_uv).rgb, 1.0);
}
