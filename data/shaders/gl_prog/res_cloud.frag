#version 330 core
// A soft, lumpy disc: dense in the middle, thinning to nothing at the quad's inscribed circle.
// Colour = tint × (ambient + 1) / 2 plus the glow; alpha = tint alpha × density.
in vec2 v_uv;

uniform vec4 u_ambientColour;
uniform vec4 u_diffTint;
uniform vec4 u_emisTint;

out vec4 colour;

void main()
{
    vec2 p = v_uv * 2.0 - 1.0;
    float r = length(p);
    float a = atan(p.y, p.x);
    float lumps = 0.92 + 0.05 * sin(3.0 * a) + 0.03 * sin(7.0 * a + 1.3);
    float density = pow(1.0 - smoothstep(0.0, 1.0, r / lumps), 1.5);
    vec3 lit = u_diffTint.rgb * (u_ambientColour.rgb + vec3(1.0)) * 0.5;
    vec3 rgb = lit + u_emisTint.rgb * u_emisTint.a * density;
    colour = vec4(rgb, u_diffTint.a * density);
}
