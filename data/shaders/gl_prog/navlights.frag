#version 330 core
// A navigation light's sprite: the texture's colour times the light's, weighted by both alphas.
in vec4 v_rgba;
in vec2 v_uv;
uniform sampler2D u_light;
out vec4 colour;

void main()
{
    vec4 spot = texture(u_light, v_uv);
    colour = vec4(spot.rgb * v_rgba.rgb, spot.a * v_rgba.a);
}
