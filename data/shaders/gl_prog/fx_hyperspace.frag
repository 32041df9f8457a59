#version 330 core
// A hyperspace gate: its texture (unit 0) times the gate's colour.
in vec4 v_rgba;
in vec2 v_uv;
uniform sampler2D u_texture;
out vec4 colour;

void main() { colour = texture(u_texture, v_uv) * v_rgba; }
