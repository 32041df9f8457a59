#version 330 core
// A star: its texture (unit 0) tinted by its colour, added to the sky, dimmed by the sensors fade;
// "starScale" (the square root of the field-of-view scale) brightens a zoomed-out view's stars.
in vec4 v_rgba;
in vec2 v_uv;

uniform sampler2D u_star;
uniform vec4 u_fade;
uniform float u_starScale;

out vec4 colour;

void main()
{
    vec4 spot = texture(u_star, v_uv);
    float a = spot.a * v_rgba.a * clamp(u_starScale, 0.25, 4.0);
    colour = vec4(spot.rgb * v_rgba.rgb * u_fade.rgb, min(a, 1.0));
}
