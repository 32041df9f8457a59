#version 330 core
// Rays from the light at GR_Source.xy (screen fractions): the mask (unit 1) gathered along the line
// to the light, decaying step by step, added to the scene (unit 0) at the strength GR_Source.w.
// GR_Params: reach, decay, weight.
in vec2 v_uv;
uniform sampler2D u_colour;
uniform sampler2D u_mask;
uniform vec4 GR_Source;
uniform vec4 GR_Params;
out vec4 colour;

void main()
{
    const int kSamples = 32;
    vec2 delta = (v_uv - GR_Source.xy) * (GR_Params.x / float(kSamples));
    vec2 at = v_uv;
    float fall = 1.0;
    vec3 rays = vec3(0.0);
    for (int i = 0; i < kSamples; ++i) {
        at -= delta;
        rays += texture(u_mask, at).rgb * fall * GR_Params.z;
        fall *= GR_Params.y;
    }
    vec3 scene = texelFetch(u_colour, ivec2(gl_FragCoord.xy), 0).rgb;
    colour = vec4(scene + rays / float(kSamples) * GR_Source.w, 1.0);
}
