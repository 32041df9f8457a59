#version 330 core
// The scene with its glow: the bloom result (unit 0, a quarter of the size) filtered up and added
// to the scene (unit 1) at the strength ConfigOut.z.
in vec2 v_uv;
uniform sampler2D u_bloom;
uniform sampler2D u_scene;
uniform vec4 ConfigOut;
out vec4 colour;

void main()
{
    vec3 scene = texelFetch(u_scene, ivec2(gl_FragCoord.xy), 0).rgb;
    colour = vec4(scene + texture(u_bloom, v_uv).rgb * ConfigOut.z, 1.0);
}
