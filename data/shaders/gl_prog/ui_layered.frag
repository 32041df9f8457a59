#version 330 core
// A layered interface picture: the rest cell, cross-faded to the over and the click cells by their
// weights, the decal cell over them, all times the tint of the draw.
in vec2 v_uv;
in vec2 v_uvFill;
uniform sampler2D u_diffuse;
uniform vec4 u_tint;
uniform vec3 state0;
uniform vec3 state1;
uniform vec3 state2;
uniform vec3 decal;
uniform vec4 tint_0;
uniform vec4 tint_1;
uniform vec4 tint_2;
uniform vec4 tint_d;
out vec4 colour;

vec4 cell(vec3 state, vec4 tint)
{
    return texture(u_diffuse, v_uv + state.xy) * (tint / 255.0);
}

void main()
{
    vec4 c = cell(state0, tint_0) * state0.z;
    c = mix(c, cell(state1, tint_1), state1.z);
    c = mix(c, cell(state2, tint_2), state2.z);
    c = mix(c, cell(decal, tint_d), decal.z);
    colour = u_tint * c;
}
