#version 330 core
// Engine trail ribbons: both vertices of an edge carry the same point, width and direction; the
// side (+/-) moves each across the trail, at right angles to it and to the line of sight, so the
// ribbon always faces the camera.
layout(location = 0) in vec4 pos;   // point x, y, z, width
layout(location = 1) in vec4 norm;  // direction x, y, z, u
layout(location = 4) in vec4 rgba;  // fade, strength x alpha, side, end

uniform mat4 u_projection;
uniform mat4 u_camera;
uniform vec4 u_cameraInfo;  // eye x, y, z

out vec2 v_uv;
out float v_alpha;

void main()
{
    vec3 toEye = u_cameraInfo.xyz - pos.xyz;
    vec3 along = length(norm.xyz) > 1e-6 ? normalize(norm.xyz) : vec3(0.0, 0.0, 1.0);
    vec3 across = cross(along, toEye);
    float size = length(across);
    across = size > 1e-6 ? across / size : vec3(1.0, 0.0, 0.0);
    vec3 world = pos.xyz + across * (0.5 * pos.w * rgba.z);
    v_uv = vec2(norm.w, sign(rgba.z) * 0.5 + 0.5);
    v_alpha = clamp(rgba.x, 0.0, 1.0) * rgba.y;
    gl_Position = u_projection * (u_camera * vec4(world, 1.0));
}
