#version 330 core
// An engine trail: the nozzle's texture (unit 1) along the trail, tinted by the team's trail
// colour texture (unit 0, white without a team), faded with age, strength and distance.
in vec2 v_uv;
in float v_alpha;
uniform sampler2D u_team;
uniform sampler2D u_nozzle;
out vec4 colour;

void main()
{
    vec4 nozzle = texture(u_nozzle, v_uv);
    vec4 team = texture(u_team, vec2(v_uv.y, 0.5));
    float a = nozzle.a * v_alpha;
    colour = vec4(team.rgb * nozzle.rgb * a, a);
}
