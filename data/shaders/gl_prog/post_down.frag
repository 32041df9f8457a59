#version 330 core
// A quarter-size copy: the source averaged over 4 x 4 texels by four filtered taps.
in vec2 v_uv;
uniform sampler2D u_source;
out vec4 colour;

void main()
{
    vec2 t = 1.0 / vec2(textureSize(u_source, 0));
    colour = vec4(0.25 * (texture(u_source, v_uv + vec2(-t.x, -t.y)).rgb + texture(u_source, v_uv + vec2(t.x, -t.y)).rgb +
                          texture(u_source, v_uv + vec2(-t.x, t.y)).rgb + texture(u_source, v_uv + vec2(t.x, t.y)).rgb),
                  1.0);
}
