#version 330 core
// Depth of field: pixels nearer than the focus depth DOF_Focus.x blur by DOF_Config.x times their
// distance from it over DOF_Config.z, farther ones by DOF_Config.y over DOF_Config.w (window depth).
in vec2 v_uv;
uniform sampler2D u_colour;
uniform sampler2D u_depth;
uniform vec4 DOF_Config;
uniform vec4 DOF_Focus;
out vec4 colour;

void main()
{
    ivec2 p = ivec2(gl_FragCoord.xy);
    float depth = texelFetch(u_depth, p, 0).r;
    float focus = DOF_Focus.x;
    float blur = depth < focus ? DOF_Config.x * clamp((focus - depth) / max(DOF_Config.z, 1e-4), 0.0, 1.0)
                               : DOF_Config.y * clamp((depth - focus) / max(DOF_Config.w, 1e-4), 0.0, 1.0);
    blur = clamp(blur, 0.0, 1.0);
    vec2 t = 4.0 * blur / vec2(textureSize(u_colour, 0));
    vec3 sum = vec3(0.0);
    for (int y = -2; y <= 2; ++y)
        for (int x = -2; x <= 2; ++x)
            sum += texture(u_colour, v_uv + vec2(x, y) * t).rgb;
    colour = vec4(mix(texelFetch(u_colour, p, 0).rgb, sum / 25.0, blur), 1.0);
}
