#version 330 core
// One direction of a separable Gaussian blur: u_radius taps on each side along u_axis, in texels
// of the source, with a deviation of half the radius.
in vec2 v_uv;
uniform sampler2D u_source;
uniform vec2 u_axis;
uniform float u_radius;
out vec4 colour;

void main()
{
    vec2 step = u_axis / vec2(textureSize(u_source, 0));
    int taps = int(max(u_radius, 1.0));
    float sigma = max(u_radius * 0.5, 0.5);
    vec4 sum = texture(u_source, v_uv);
    float total = 1.0;
    for (int i = 1; i <= taps; ++i) {
        float w = exp(-float(i * i) / (2.0 * sigma * sigma));
        sum += w * (texture(u_source, v_uv + float(i) * step) + texture(u_source, v_uv - float(i) * step));
        total += 2.0 * w;
    }
    colour = vec4(sum.rgb / total, 1.0);
}
