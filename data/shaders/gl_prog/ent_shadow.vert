#version 330 core
// A shadow caster into its tile of the shadow-map atlas: model space to the world (u_model), the
// world to the light's space (the key light's or the alternate light's, by the slot number in
// u_shadowTrans[0].w), then the slot's scale and offset place it in its tile. The light's space
// grows towards the light, so the depth written is one less the placed z: the caster nearest the
// light keeps the smallest depth.
layout(location = 0) in vec4 pos;

uniform mat4 u_model;
uniform mat4 u_keyLight;
uniform mat4 u_altLight;
uniform vec4 u_shadowTrans[4];

void main()
{
    vec4 world = u_model * vec4(pos.xyz, 1.0);
    vec4 light = (u_shadowTrans[0].w < 0.5 ? u_keyLight : u_altLight) * world;
    vec3 placed = light.xyz * u_shadowTrans[1].xyz + u_shadowTrans[0].xyz;
    gl_Position = vec4(placed.xy * 2.0 - 1.0, (1.0 - placed.z) * 2.0 - 1.0, 1.0);
}
