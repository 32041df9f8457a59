#version 330 core
// Textured interface geometry: position, the picture's coordinate and the fill texture's coordinate
// (screen-space, for custom surfaces); the colour is the draw's tint.
layout(location = 0) in vec4 pos;
layout(location = 6) in vec2 uv0;
layout(location = 7) in vec2 uv1;

uniform mat4 u_projection;
uniform mat4 u_modelview;

out vec2 v_uv;
out vec2 v_uvFill;

void main()
{
    v_uv = uv0;
    v_uvFill = uv1;
    gl_Position = u_projection * u_modelview * vec4(pos.xyz, 1.0);
}
