#version 330 core
// A textured overlay mesh: its position through the item's matrix (u_model), the view and the
// projection, and its first texture coordinate.
layout(location = 0) in vec4 pos;
layout(location = 6) in vec2 uv0;

uniform mat4 u_projection;
uniform mat4 u_camera;
uniform mat4 u_model;

out vec2 v_uv;

void main()
{
    v_uv = uv0;
    gl_Position = u_projection * u_camera * u_model * vec4(pos.xyz, 1.0);
}
