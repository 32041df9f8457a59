#version 330 core
// The interface over the scene. The interface layer (unit 0) holds premultiplied colour and, in
// alpha, how much of the scene shows through (cleared to 1). Behind the interface's panels the
// blurred scene (unit 3) shows by UI_Params.x; the blurred interface (unit 2) glows around it by
// UI_Params.y. Where the interface is empty the scene (unit 1) passes exactly as it is.
in vec2 v_uv;
uniform sampler2D u_interface;
uniform sampler2D u_scene;
uniform sampler2D u_interfaceBlur;
uniform sampler2D u_sceneBlur;
uniform vec4 UI_Params;
out vec4 colour;

void main()
{
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec4 ui = texelFetch(u_interface, p, 0);
    vec3 scene = texelFetch(u_scene, p, 0).rgb;
    vec3 behind = mix(scene, texture(u_sceneBlur, v_uv).rgb, (1.0 - ui.a) * UI_Params.x);
    colour = vec4(behind * ui.a + ui.rgb + texture(u_interfaceBlur, v_uv).rgb * UI_Params.y, 1.0);
}
