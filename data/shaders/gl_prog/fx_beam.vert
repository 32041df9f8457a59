#version 330 core
// Effect beams: world positions (w carries the beam's width, not used here), colour, texture
// coordinate, and the blending flags (alpha source, additive destination).
layout(location = 0) in vec4 pos;
layout(location = 4) in vec4 rgba;
layout(location = 6) in vec2 uv0;
layout(location = 7) in vec2 uv1;

uniform mat4 u_projection;
uniform mat4 u_camera;

out vec4 v_rgba;
out vec2 v_uv;
flat out float v_alphaSource;

void main()
{
    v_rgba = rgba;
    v_uv = uv0;
    v_alphaSource = uv1.x;
    gl_Position = u_projection * (u_camera * vec4(pos.xyz, 1.0));
}
