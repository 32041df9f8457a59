#version 330 core
// Motion blur by reprojection: each pixel's point (from its depth) is carried through the previous
// frame's camera; the scene is blurred along the way it moved, scaled by MotionInfo.x and by the
// strength MotionInfo.w. Where the previous frame's depth (unit 2) shows the point was hidden, it
// does not blur (it has just come into view).
in vec2 v_uv;
uniform sampler2D u_colour;
uniform sampler2D u_depth;
uniform sampler2D u_lastDepth;
uniform mat4 u_camera;
uniform mat4 u_cameraProj;
uniform mat4 u_lastCamera;
uniform mat4 u_lastCameraProj;
uniform vec4 MotionInfo;
out vec4 colour;

void main()
{
    ivec2 p = ivec2(gl_FragCoord.xy);
    float depth = texelFetch(u_depth, p, 0).r;
    vec4 point = inverse(u_cameraProj * u_camera) * vec4(v_uv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    point /= point.w;
    vec4 last = u_lastCameraProj * u_lastCamera * point;
    vec3 lastWindow = last.xyz / last.w * 0.5 + 0.5;
    float seenThen = texture(u_lastDepth, lastWindow.xy).r;
    float visible = lastWindow.z <= seenThen + 0.002 ? 1.0 : 0.0;
    vec2 moved = (v_uv - lastWindow.xy) * MotionInfo.x * MotionInfo.w * visible;
    const int kSamples = 8;
    vec3 sum = vec3(0.0);
    for (int i = 0; i < kSamples; ++i)
        sum += texture(u_colour, v_uv - moved * (float(i) / float(kSamples))).rgb;
    colour = vec4(sum / float(kSamples), 1.0);
}
