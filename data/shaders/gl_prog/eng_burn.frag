#version 330 core
// An engine burn's flare or spark: its texture (unit 0) in the burn's colour.
in vec4 v_rgba;
in vec2 v_uv;
uniform sampler2D u_texture;
out vec4 colour;

void main()
{
    vec4 t = texture(u_texture, v_uv);
    float a = t.a * v_rgba.a;
    colour = vec4(t.rgb * v_rgba.rgb * a, a);
}
