#version 330 core
// The sky sphere: the cube map (unit 6) in the direction of the fragment, over a faint gradient
// that keeps a sky without faces from being black, scaled by the back exposures, dimmed by the
// sensors fade and tinted by the light animation's added light.
in vec3 v_dir;

uniform samplerCube u_cube;
uniform vec4 u_backExps;
uniform vec4 u_fade;
uniform vec4 u_addLight;

out vec4 colour;

void main()
{
    vec3 dir = normalize(v_dir);
    vec3 gradient = mix(vec3(0.005, 0.006, 0.02), vec3(0.02, 0.03, 0.08), 0.5 + 0.5 * dir.y);
    vec3 sky = gradient + texture(u_cube, dir).rgb * u_backExps.rgb;
    colour = vec4((sky + u_addLight.rgb * u_addLight.a) * u_fade.rgb, 1.0);
}
