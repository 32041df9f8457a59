#version 330 core
// Hyperspace gates: world positions, the window's or outline's colour and texture coordinate.
layout(location = 0) in vec4 pos;
layout(location = 4) in vec4 rgba;
layout(location = 6) in vec2 uv0;

uniform mat4 u_projection;
uniform mat4 u_camera;

out vec4 v_rgba;
out vec2 v_uv;

void main()
{
    v_rgba = rgba;
    v_uv = uv0;
    gl_Position = u_projection * (u_camera * vec4(pos.xyz, 1.0));
}
