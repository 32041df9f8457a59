#version 330 core
// What shines: the scene's colour where nothing stands in front of the sky (depth at the far plane).
in vec2 v_uv;
uniform sampler2D u_colour;
uniform sampler2D u_depth;
out vec4 colour;

void main()
{
    ivec2 p = ivec2(gl_FragCoord.xy);
    float open = texelFetch(u_depth, p, 0).r >= 0.99999 ? 1.0 : 0.0;
    colour = vec4(texelFetch(u_colour, p, 0).rgb * open, 1.0);
}
