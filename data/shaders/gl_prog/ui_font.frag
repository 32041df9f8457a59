#version 330 core
// Text: the glyph texture's alpha is the coverage of the vertex colour.
in vec4 v_rgba;
in vec2 v_uv;
uniform sampler2D u_glyphs;
out vec4 colour;

void main()
{
    colour = vec4(v_rgba.rgb, v_rgba.a * texture(u_glyphs, v_uv).a);
}
