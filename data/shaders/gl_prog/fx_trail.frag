#version 330 core
// An effect trail: its texture (unit 0) times the trail's colour. Where the blending does not weigh
// the source by its alpha, the colour is weighed here so that the alpha still fades the trail.
in vec4 v_rgba;
in vec2 v_uv;
flat in float v_alphaSource;
uniform sampler2D u_texture;
out vec4 colour;

void main()
{
    vec4 c = texture(u_texture, v_uv) * v_rgba;
    if (v_alphaSource < 0.5)
        c.rgb *= c.a;
    colour = c;
}
