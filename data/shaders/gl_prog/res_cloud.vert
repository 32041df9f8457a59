#version 330 core
// Billboard vertices: model space to the world (u_model, the billboard's facing matrix), the
// camera, the projection.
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
