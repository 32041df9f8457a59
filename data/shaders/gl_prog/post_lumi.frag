#version 330 core
// The bright part of the source: what exceeds the threshold BloomLumi.x, times BloomLumi.y. With
// u_box the source is averaged over a 4 x 4 texel area (four filtered taps) first.
in vec2 v_uv;
uniform sampler2D u_source;
uniform float u_box;
uniform vec2 BloomLumi;
out vec4 colour;

void main()
{
    vec3 c;
    if (u_box > 0.5) {
        vec2 t = 1.0 / vec2(textureSize(u_source, 0));
        c = 0.25 * (texture(u_source, v_uv + vec2(-t.x, -t.y)).rgb + texture(u_source, v_uv + vec2(t.x, -t.y)).rgb +
                    texture(u_source, v_uv + vec2(-t.x, t.y)).rgb + texture(u_source, v_uv + vec2(t.x, t.y)).rgb);
    } else {
        c = texture(u_source, v_uv).rgb;
    }
    float l = dot(c, vec3(0.299, 0.587, 0.114));
    float k = max(l - BloomLumi.x, 0.0) / max(l, 1e-4) * BloomLumi.y;
    colour = vec4(c * k, 1.0);
}
