#version 330 core
// An overlay mesh's position through the item's matrix (u_model), the view and the projection.
layout(location = 0) in vec4 pos;

uniform mat4 u_projection;
uniform mat4 u_camera;
uniform mat4 u_model;

void main()
{
    gl_Position = u_projection * u_camera * u_model * vec4(pos.xyz, 1.0);
}
