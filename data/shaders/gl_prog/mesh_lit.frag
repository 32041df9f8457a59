#version 330 core
// The skin times the team colour, lit: ambient plus the key light by the angle it meets the
// surface at (its direction is the way the light travels), the key light darkened where the
// object's shadow slot of the key light finds a caster nearer the light; the highlight's colour
// times its alpha added; the object's fade as the alpha. Distance fog ("fogColor", "fogWindow":
// start, 0, end, density) blends toward the fog colour between its start and end, by the fog
// colour's alpha (0 while fog is off); "fogMode" x picks linear (1), exponential (2) or squared
// exponential (3) thickening.
// The object's point lights (position and constant attenuation, colour and linear, specular and
// quadratic) add their colour by the angle and 1 / (a0 + a1 d + a2 d²), at most 1 (lights without
// fall-off are the scene's key and ambient light, counted already); the beams that pass it
// (start and lit length, unit direction and inverse width, colour and curve) add theirs by the
// distance from the lit segment in widths, (1 - x) to the power of the curve, lighting faces that
// look at the beam fully and the others by half.
in vec3 v_normal;
in vec2 v_uv;
in vec3 v_world;
in float v_depth;

uniform sampler2D u_diffuse;
uniform sampler2DShadow u_shadowMap;
uniform vec4 u_teamColour;
uniform vec4 u_alpha;
uniform vec4 u_uieffect;
uniform vec4 u_keyLightDir;
uniform vec4 u_keyLightColour;
uniform vec4 u_ambientColour;
// Per slot: offset xyz and the slot number, scale xyz and the strength (0 or less: no shadow).
uniform vec4 u_shadowTrans[4];
uniform mat4 u_keyLight;
uniform vec4 u_fogColor;
uniform vec4 u_fogWindow;
uniform ivec2 u_lightCounts;
uniform vec4 u_lightShip[96];
uniform vec4 u_fogMode;

out vec4 colour;

// The share of the key light that reaches this point: 1 lit, 1 - strength fully shadowed. The
// lookup is biased by a texel and a half of the map, more as the light grazes the surface, so that
// a lit surface does not shadow itself.
float KeyShadow(float facing)
{
    float strength = u_shadowTrans[1].w;
    if (!(strength > 0.0) || !(facing > 0.0))
        return 1.0;
    vec3 scale = u_shadowTrans[1].xyz;
    vec3 placed = (u_keyLight * vec4(v_world, 1.0)).xyz * scale + u_shadowTrans[0].xyz;
    if (any(lessThan(placed, vec3(0.0))) || any(greaterThan(placed, vec3(1.0))))
        return 1.0;
    float texel = 1.0 / max(scale.x * float(textureSize(u_shadowMap, 0).x), 1e-6);
    float slope = min(sqrt(max(1.0 - facing * facing, 0.0)) / max(facing, 0.05), 8.0);
    float bias = texel * (1.0 + slope) * scale.z;
    float lit = texture(u_shadowMap, vec3(placed.xy, 1.0 - placed.z - bias));
    return mix(1.0, lit, min(strength, 1.0));
}

vec3 ObjectLights(vec3 n)
{
    vec3 sum = vec3(0.0);
    int lights = clamp(u_lightCounts.x, 0, 16);
    int beams = clamp(u_lightCounts.y, 0, 16);
    for (int i = 0; i < lights; ++i) {
        vec4 a = u_lightShip[3 * i];
        vec4 b = u_lightShip[3 * i + 1];
        vec4 c = u_lightShip[3 * i + 2];
        vec3 toLight = a.xyz - v_world;
        float d = length(toLight);
        float facing = d > 0.0 ? max(dot(n, toLight / d), 0.0) : 1.0;
        // Lights without fall-off are the scene's own, already in the key and ambient light.
        if (b.w == 0.0 && c.w == 0.0)
            continue;
        float falloff = a.w + b.w * d + c.w * d * d;
        sum += b.rgb * facing * min(1.0 / max(falloff, 1e-6), 1.0);
    }
    for (int i = 0; i < beams; ++i) {
        int k = 3 * (lights + i);
        vec4 a = u_lightShip[k];
        vec4 b = u_lightShip[k + 1];
        vec4 c = u_lightShip[k + 2];
        float along = clamp(dot(v_world - a.xyz, b.xyz), 0.0, a.w);
        vec3 toBeam = a.xyz + b.xyz * along - v_world;
        float d = length(toBeam);
        float x = d * b.w;
        if (x >= 1.0)
            continue;
        float facing = d > 0.0 ? 0.5 + 0.5 * max(dot(n, toBeam / d), 0.0) : 1.0;
        sum += c.rgb * pow(1.0 - x, c.w) * facing;
    }
    return sum;
}

// How much of the fog colour a point at this distance takes, by the fog's type ("fogMode" x):
// linear between start and end; exponential or squared exponential in density × distance.
float FogAmount(float depth)
{
    float d = max(depth, 0.0);
    if (u_fogMode.x > 2.5) {
        float t = u_fogWindow.w * d;
        return 1.0 - exp(-t * t);
    }
    if (u_fogMode.x > 1.5)
        return 1.0 - exp(-u_fogWindow.w * d);
    float span = max(u_fogWindow.z - u_fogWindow.x, 0.0001);
    return clamp((depth - u_fogWindow.x) / span, 0.0, 1.0);
}

void main()
{
    vec3 n = normalize(v_normal);
    vec3 toLight = -u_keyLightDir.xyz;
    float facing = dot(toLight, toLight) > 0.0 ? max(dot(n, normalize(toLight)), 0.0) : 0.0;
    vec3 light = u_ambientColour.rgb + u_keyLightColour.rgb * facing * KeyShadow(facing) + ObjectLights(n);
    vec4 skin = texture(u_diffuse, v_uv);
    vec3 lit = skin.rgb * u_teamColour.rgb * light + u_uieffect.rgb * u_uieffect.a;
    float fog = FogAmount(v_depth) * u_fogColor.a;
    colour = vec4(mix(lit, u_fogColor.rgb, fog), u_alpha.x);
}
