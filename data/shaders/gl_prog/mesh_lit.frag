#version 330 core
// The skin times the team colour, lit: ambient plus the key light by the angle it meets the
// surface at (its direction is the way the light travels); the highlight's colour times its alpha
// added; the object's fade as the alpha.
in vec3 v_normal;
in vec2 v_uv;

uniform sampler2D u_diffuse;
uniform vec4 u_teamColour;
uniform vec4 u_alpha;
uniform vec4 u_uieffect;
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
    vec4 skin = texture(u_diffuse, v_uv);
    colour = vec4(skin.rgb * u_teamColour.rgb * light + u_uieffect.rgb * u_uieffect.a, u_alpha.x);
}
