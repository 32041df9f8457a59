#version 330 core
// Engine glows: the glow mesh placed (and stretched along the nozzle axis) by the model matrix; its
// texture coordinate v says how far the glow has faded at the vertex (0 full, 1 gone).
layout(location = 0) in vec4 pos;
layout(location = 6) in vec2 uv0;

uniform mat4 u_projection;
uniform mat4 u_camera;
uniform mat4 u_model;

out float v_fade;

void main()
{
    v_fade = clamp(uv0.y, 0.0, 1.0);
    gl_Position = u_projection * (u_camera * (u_model * vec4(pos.xyz, 1.0)));
}
