#version 330 core
// Effect rings: each vertex carries its ring's centre and size, colour, texture coordinate, its
// corner (for billboards an offset in eye space, else in the world) with the billboard flag, and
// the blending flags with the depth offset.
layout(location = 0) in vec4 pos;     // centre x, y, z, size
layout(location = 4) in vec4 rgba;
layout(location = 6) in vec2 uv0;
layout(location = 10) in vec4 misc0;  // corner x, y, z, billboard
layout(location = 11) in vec4 misc1;  // alpha source, additive destination, 0, depth offset

uniform mat4 u_projection;
uniform mat4 u_camera;

out vec4 v_rgba;
out vec2 v_uv;
flat out float v_alphaSource;

void main()
{
    vec4 eye;
    if (misc0.w > 0.5) {
        eye = u_camera * vec4(pos.xyz, 1.0);
        eye.xy += misc0.xy;
        eye.z -= misc1.w;
    } else {
        eye = u_camera * vec4(pos.xyz + misc0.xyz, 1.0);
    }
    v_rgba = rgba;
    v_uv = uv0;
    v_alphaSource = misc1.x;
    gl_Position = u_projection * eye;
}
