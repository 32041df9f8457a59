#version 330 core
// The sky hierarchy's meshes (its pre and post passes): model space through the joint's matrix
// (u_model), the background view and projection.
layout(location = 0) in vec4 pos;
layout(location = 1) in vec4 norm;
layout(location = 6) in vec2 uv0;

uniform mat4 u_projection;
uniform mat4 u_camera;
uniform mat4 u_model;

out vec3 v_normal;
out vec2 v_uv;

void main()
{
    v_normal = mat3(u_model) * norm.xyz;
    v_uv = uv0;
    gl_Position = u_projection * u_camera * u_model * vec4(pos.xyz, 1.0);
}
