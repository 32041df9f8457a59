#version 330 core
// The sky's stars: camera-facing quads built once in the sky's space, drawn with the background
// view and projection.
layout(location = 0) in vec4 pos;
layout(location = 4) in vec4 rgba;
layout(location = 6) in vec2 uv0;

uniform mat4 u_projection;
uniform mat4 u_modelview;

out vec4 v_rgba;
out vec2 v_uv;

void main()
{
    v_rgba = rgba;
    v_uv = uv0;
    gl_Position = u_projection * u_modelview * vec4(pos.xyz, 1.0);
}
