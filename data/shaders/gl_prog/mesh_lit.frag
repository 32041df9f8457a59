#version 330 core
// The skin times the team colour, lit: ambient plus the key light by the angle it meets the
// surface at (its direction is the way the light travels); the highlight's colour times its alpha
// added; the object's fade as the alpha. Distance fog ("fogColor", "fogWindow": start, 0, end,
// density) blends toward the fog colour between its start and end, by the fog colour's alpha
// (0 while fog is off).
in vec3 v_normal;
in vec2 v_uv;
in float v_depth;

uniform sampler2D u_diffuse;
uniform vec4 u_teamColour;
uniform vec4 u_alpha;
uniform vec4 u_uieffect;
uniform vec4 u_keyLightDir;
uniform vec4 u_keyLightColour;
uniform vec4 u_ambientColour;
uniform vec4 u_fogColor;
uniform vec4 u_fogWindow;

out vec4 colour;

void main()
{
    vec3 n = normalize(v_normal);
    vec3 toLight = -u_keyLightDir.xyz;
    float facing = dot(toLight, toLight) > 0.0 ? max(dot(n, normalize(toLight)), 0.0) : 0.0;
    vec3 light = u_ambientColour.rgb + u_keyLightColour.rgb * facing;
    vec4 skin = texture(u_diffuse, v_uv);
    vec3 lit = skin.rgb * u_teamColour.rgb * light + u_uieffect.rgb * u_uieffect.a;
    float span = max(u_fogWindow.z - u_fogWindow.x, 0.0001);
    float fog = clamp((v_depth - u_fogWindow.x) / span, 0.0, 1.0) * u_fogColor.a;
    colour = vec4(mix(lit, u_fogColor.rgb, fog), u_alpha.x);
}
