#version 330 core
// A scar: its texture lit by the key light and the ambient light, laid over the hull by its
// alpha; the glow map adds embers that need no light.
in vec3 v_normal;
in vec2 v_uv;

uniform sampler2D u_diffuse;
uniform sampler2D u_glow;
uniform vec4 u_keyLightDir;
uniform vec4 u_keyLightColour;
uniform vec4 u_ambientColour;

out vec4 colour;

void main()
{
    vec3 n = normalize(v_normal);
    vec3 toLight = -u_keyLightDir.xyz;
    float facing = dot(toLight, toLight) > 0.0 ? max(dot(n, normalize(toLight)), 0.0) : 0.0;
    vec3 light = u_ambientColour.rgb + u_keyLightColour.rgb * facing;
    vec4 scar = texture(u_diffuse, v_uv);
    vec3 glow = texture(u_glow, v_uv).rgb;
    colour = vec4(scar.rgb * light + glow, scar.a);
}
