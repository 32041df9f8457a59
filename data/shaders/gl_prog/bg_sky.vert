#version 330 core
// The sky's sphere meshes: positions in the sky's space, drawn with the background view (no
// translation) and projection; the direction from the centre goes on to the cube map.
layout(location = 0) in vec4 pos;

uniform mat4 u_projection;
uniform mat4 u_modelview;

out vec3 v_dir;

void main()
{
    v_dir = pos.xyz;
    gl_Position = u_projection * u_modelview * vec4(pos.xyz, 1.0);
}
