#version 330 core
// A full-target pass: a quad over the unit square, its texture coordinates passed on.
layout(location = 0) in vec4 pos;
layout(location = 6) in vec2 uv0;

uniform mat4 u_projection;
uniform mat4 u_modelview;

out vec2 v_uv;

void main()
{
    v_uv = uv0;
    gl_Position = u_projection * u_modelview * vec4(pos.xy, 0.0, 1.0);
}
