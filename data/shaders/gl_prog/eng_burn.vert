#version 330 core
// Engine burn flares and sparks: camera-facing quads about a world point, half their size to each
// side; the corner says which.
layout(location = 0) in vec4 pos;   // point x, y, z, half size
layout(location = 1) in vec4 norm;  // direction x, y, z, parameter
layout(location = 4) in vec4 rgba;
layout(location = 6) in vec2 uv0;   // corner

uniform mat4 u_projection;
uniform mat4 u_camera;

out vec4 v_rgba;
out vec2 v_uv;

void main()
{
    vec4 eye = u_camera * vec4(pos.xyz, 1.0);
    eye.xy += (uv0 * 2.0 - 1.0) * pos.w;
    v_rgba = rgba;
    v_uv = uv0;
    gl_Position = u_projection * eye;
}
