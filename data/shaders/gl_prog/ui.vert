#version 330 core
// Interface geometry: position, colour and one texture coordinate (the 2D batches' vertices).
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
