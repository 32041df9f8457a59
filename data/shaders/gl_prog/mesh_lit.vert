#version 330 core
// Mesh vertices: model space to the world (u_model), the camera, the projection. The world
// position goes on for the shadow lookup.
layout(location = 0) in vec4 pos;
layout(location = 1) in vec4 norm;
layout(location = 6) in vec2 uv0;

uniform mat4 u_projection;
uniform mat4 u_camera;
uniform mat4 u_model;

out vec3 v_normal;
out vec2 v_uv;
out vec3 v_world;
out float v_depth;

void main()
{
    vec4 world = u_model * vec4(pos.xyz, 1.0);
    v_normal = mat3(u_model) * norm.xyz;
    v_uv = uv0;
    v_world = world.xyz;
    vec4 eye = u_camera * world;
    v_depth = -eye.z;
    gl_Position = u_projection * eye;
}
