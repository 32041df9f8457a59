#version 330 core
// A lens-flare spot: the texture's colour times the vertex colour, weighted by both alphas.
in vec4 v_rgba;
in vec2 v_uv;
uniform sampler2D u_spot;
out vec4 colour;

void main()
{
    vec4 spot = texture(u_spot, v_uv);
    colour = vec4(spot.rgb * v_rgba.rgb, spot.a * v_rgba.a);
}
