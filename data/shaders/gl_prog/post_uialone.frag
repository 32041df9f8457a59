#version 330 core
// The interface layer alone, over black.
in vec2 v_uv;
uniform sampler2D u_interface;
out vec4 colour;

void main()
{
    colour = vec4(texelFetch(u_interface, ivec2(gl_FragCoord.xy), 0).rgb, 1.0);
}
