#version 330 core
// A sky part lit by the sky's first light ("lightCore": ambient, then the first light's
// direction, diffuse and specular), in its tint, dimmed by the sensors fade.
in vec3 v_normal;
in vec2 v_uv;

uniform vec4 u_lightCore[7];
uniform vec4 u_tint;
uniform vec4 u_fade;
uniform vec4 u_addLight;

out vec4 colour;

void main()
{
    vec3 n = normalize(v_normal);
    float lit = max(dot(n, -normalize(u_lightCore[1].xyz)), 0.0);
    vec3 light = u_lightCore[0].rgb + u_lightCore[2].rgb * lit + u_addLight.rgb * u_addLight.a;
    float edge = 1.0 - abs(v_uv.y * 2.0 - 1.0);
    colour = vec4(u_tint.rgb * light * u_fade.rgb, u_tint.a * mix(1.0, edge, step(0.5, u_tint.a)));
}
