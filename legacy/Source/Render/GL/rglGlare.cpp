// The glare: the end-of-scene image pass. The scene is drawn at half brightness; the pass doubles
// the frame back (the remap) and, with register combiners and rectangle textures, adds a bloom of
// the bright parts spread over a chain of ever smaller levels. It talks to OpenGL directly, behind
// the state cache, and leaves a fixed state behind it.
#include <cstdint>
#include <cstdio>

#include "Source/Render/GL/rglInternal.h"

// Turns a half-bright frame into the final image, using the lower left of the frame buffer itself
// as scratch space. rglInitializeGlare lays out the sizes and creates the textures in the shared
// record rglGlareParams, rglRenderGlare reads that record each frame, and rglFinalizeGlare deletes
// the textures and zeroes it. The bloom path saves the frame to the base texture, draws each level
// into the corner and copies it out, then puts the doubled frame back over the scratch work and
// adds the small levels. The quad builders only compute coordinates, and DrawQuad sends them.
glareParams rglGlareParams = {};

namespace {

namespace glaregl {
constexpr GLenum TEXTURE_RECTANGLE = 0x84F5, RGB8 = 0x8051, RGB = 0x1907, UNSIGNED_BYTE = 0x1401,
                 TEXTURE_MIN_FILTER = 0x2801, TEXTURE_MAG_FILTER = 0x2800, TEXTURE_WRAP_S = 0x2802,
                 TEXTURE_WRAP_T = 0x2803, CLAMP = 0x2900, QUADS = 0x0007, ONE = 1, DST_COLOR = 0x0306,
                 TEXTURE1_ARB = 0x84C1;
// NV_register_combiners.
constexpr GLenum NUM_GENERAL_COMBINERS_NV = 0x854E, COMBINER0_NV = 0x8550, RGB_PORTION = 0x1907,
                 VARIABLE_A_NV = 0x8523, VARIABLE_B_NV = 0x8524, VARIABLE_C_NV = 0x8525, VARIABLE_D_NV = 0x8526,
                 TEXTURE0 = 0x84C0, TEXTURE1 = 0x84C1, SPARE0_NV = 0x852E, SPARE1_NV = 0x852F, DISCARD_NV = 0x8530,
                 EXPAND_NORMAL_NV = 0x8538, UNSIGNED_IDENTITY_NV = 0x8536, UNSIGNED_INVERT_NV = 0x8537,
                 NONE = 0, ZERO_INPUT = 0, SCALE_BY_TWO_NV = 0x853E;
}  // namespace glaregl

constexpr float kTexel = 1.0f;  // s: one texel of a rectangle texture
// Any depth inside the -100 to 100 range of the projection set by rglRenderGlare keeps the quads
// from being clipped.
constexpr float kQuadZ = 10.0f;

// Creation and unbinding both ask here, so a texture is never bound to one target and released
// from another.
GLenum PassTarget() { return rglCan[eCanTextureRectangle] ? glaregl::TEXTURE_RECTANGLE : rglgl::TEXTURE_2D; }

// One texture for the pass, bound directly. Its image is defined without data: the pass fills it
// by copies from the frame before it reads it.
GLuint glareCreateTexture(int width, int height)
{
    GLuint name = 0;
    rglGL.glGenTextures(1, &name);
    const GLenum target = PassTarget();
    rglGL.glBindTexture(target, name);
    rglGL.glTexImage2D(target, 0, GLint(glaregl::RGB8), width, height, 0, glaregl::RGB, glaregl::UNSIGNED_BYTE,
                       nullptr);
    // Only image 0 is defined, and OpenGL's default minifying filter wants mipmaps, so without
    // this the texture would be incomplete and sample as if disabled.
    rglGL.glTexParameteri(target, glaregl::TEXTURE_MIN_FILTER, GLint(rglgl::LINEAR));
    rglGL.glTexParameteri(target, glaregl::TEXTURE_MAG_FILTER, GLint(rglgl::LINEAR));
    // The downsample quads reach up to two texels outside the image, and rectangle textures do not
    // accept the repeating wrap that is the default elsewhere.
    rglGL.glTexParameteri(target, glaregl::TEXTURE_WRAP_S, GLint(glaregl::CLAMP));
    rglGL.glTexParameteri(target, glaregl::TEXTURE_WRAP_T, GLint(glaregl::CLAMP));
    return name;
}

void ActiveUnit(int unit)
{
    // Without multitexture there is just one unit, so selecting is a no-op and later calls act on
    // that unit.
    if (rglGL.glActiveTextureARB != nullptr)
        rglGL.glActiveTextureARB(rglgl::TEXTURE0_ARB + GLenum(unit));
}

void DrawQuad(const RglGlareQuad& q, bool twoUnits)
{
    // Same corner order as the unit0 and unit1 arrays, so index c pairs a position with its own
    // coordinates.
    const float corners[4][2] = {{q.x0, q.y0}, {q.x1, q.y0}, {q.x1, q.y1}, {q.x0, q.y1}};
    rglGL.glBegin(glaregl::QUADS);
    for (int c = 0; c < 4; ++c) {
        // Coordinates must be set before glVertex3f, which latches the current ones into the
        // corner.
        if (rglGL.glMultiTexCoord2fvARB != nullptr) {
            if (twoUnits)
                rglGL.glMultiTexCoord2fvARB(glaregl::TEXTURE1_ARB, q.unit1[c]);
            rglGL.glMultiTexCoord2fvARB(rglgl::TEXTURE0_ARB, q.unit0[c]);
        } else {
            rglGL.glTexCoord2fv(q.unit0[c]);
        }
        rglGL.glVertex3f(corners[c][0], corners[c][1], kQuadZ);
    }
    rglGL.glEnd();
}

RglGlareQuad ScreenQuad(const glareParams& p)
{
    // The coordinates stay zero because the remap draws this quad untextured.
    RglGlareQuad q{};
    q.x0 = 0.0f, q.y0 = 0.0f, q.x1 = float(p.screenWidth), q.y1 = float(p.screenHeight);
    return q;
}

// Every pixel doubled, saturating: the frame times itself plus itself.
void remapFrameBuffer(const glareParams& p)
{
    rglGL.glEnable(rglgl::BLEND);
    // The result is source times destination plus destination. With a white source that is twice
    // the frame: 0.3 becomes 0.6, and 0.7 clamps to 1.0.
    rglGL.glBlendFunc(glaregl::DST_COLOR, glaregl::ONE);
    rglGL.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    rglGL.glDisable(rglgl::TEXTURE_2D);
    DrawQuad(ScreenQuad(p), false);
    rglGL.glDisable(rglgl::BLEND);
}

void Combiner(GLenum variable, GLenum input, GLenum mapping)
{
    // Sets one input of general combiner 0, colour portion only. The pass never needs more than
    // this one stage.
    rglCombinerInput(glaregl::COMBINER0_NV, glaregl::RGB_PORTION, variable, input, mapping, glaregl::RGB_PORTION);
}

void renderGlareRegisterCombiner(const glareParams& p, float intensity)
{
    using namespace glaregl;
    // The caller has tested the combiners and the intensity but not rectangle textures. The frame
    // still has to be doubled here, or it would stay at half brightness.
    if (!rglCan[eCanTextureRectangle]) {
        remapFrameBuffer(p);
        return;
    }
    // The pass changes the environment modes directly, so the modes found here are put back at the
    // end to keep them as the rest of the renderer left them.
    GLint savedMode[2] = {GLint(rglgl::MODULATE), GLint(rglgl::MODULATE)};
    ActiveUnit(1);
    rglGL.glGetTexEnviv(rglgl::TEXTURE_ENV, rglgl::TEXTURE_ENV_MODE, &savedMode[1]);
    // Both units sample in every quad below: unit 1's rectangle texturing is the pass's own too.
    rglGL.glEnable(TEXTURE_RECTANGLE);
    ActiveUnit(0);
    rglGL.glGetTexEnviv(rglgl::TEXTURE_ENV, rglgl::TEXTURE_ENV_MODE, &savedMode[0]);
    rglGL.glEnable(TEXTURE_RECTANGLE);

    rglGL.glBindTexture(TEXTURE_RECTANGLE, p.baseTexture);
    // The whole frame has to be saved before the first quad, because the levels are drawn over its
    // lower left corner.
    rglGL.glCopyTexSubImage2D(TEXTURE_RECTANGLE, 0, 0, 0, 0, 0, p.screenWidth, p.screenHeight);
    // Set once for the loop; it only matters where blending is enabled, which is for the second
    // quad of each level.
    rglGL.glBlendFunc(ONE, ONE);
    // The combiner setup of the first level does not read this colour, so the intensity first acts
    // when level 2 is made from level 1. There it scales unit 0's sample, while unit 1's is added
    // unscaled.
    rglGL.glColor4f(intensity, intensity, intensity, 1.0f);
    rglGL.glDisable(rglgl::BLEND);

    // Each turn makes level i + 1 from level i, so eight levels take seven turns, with i from 0 to
    // 6.
    for (int i = 0; i <= p.levelCount - 2; ++i) {
        if (i == 0) {
            rglGL.glEnable(rglgl::REGISTER_COMBINERS_NV);
            rglCombinerParameteri(NUM_GENERAL_COMBINERS_NV, 1);
            // The bright pass. Expanding maps a sample t to 2t - 1, and the inverted zero is a
            // factor of one, so SPARE0 and SPARE1 receive 2t - 1 for units 0 and 1.
            Combiner(VARIABLE_A_NV, TEXTURE0, EXPAND_NORMAL_NV);
            Combiner(VARIABLE_B_NV, ZERO_INPUT, UNSIGNED_INVERT_NV);
            Combiner(VARIABLE_C_NV, TEXTURE1, EXPAND_NORMAL_NV);
            Combiner(VARIABLE_D_NV, ZERO_INPUT, UNSIGNED_INVERT_NV);
            rglCombinerOutput(COMBINER0_NV, RGB_PORTION, SPARE0_NV, SPARE1_NV, DISCARD_NV, NONE, NONE, false, false,
                              false);
            // The final stage computes A*B + (1 - A)*C + D, here SPARE0 + SPARE1, with negatives
            // clamped to zero on input. Samples of 0.5 or less vanish, while two samples of 0.75
            // give 0.5 + 0.5 = 1.0.
            rglFinalCombinerInput(VARIABLE_A_NV, SPARE0_NV, UNSIGNED_IDENTITY_NV, RGB_PORTION);
            rglFinalCombinerInput(VARIABLE_B_NV, ZERO_INPUT, UNSIGNED_INVERT_NV, RGB_PORTION);
            rglFinalCombinerInput(VARIABLE_C_NV, ZERO_INPUT, UNSIGNED_IDENTITY_NV, RGB_PORTION);
            rglFinalCombinerInput(VARIABLE_D_NV, SPARE1_NV, UNSIGNED_IDENTITY_NV, RGB_PORTION);
            ActiveUnit(1);
            rglGL.glBindTexture(TEXTURE_RECTANGLE, p.baseTexture);
            ActiveUnit(0);
            rglGL.glBindTexture(TEXTURE_RECTANGLE, p.baseTexture);
        } else {
            // Later levels are already bright-passed, so they use plain texture environments: unit
            // 0 times the colour, plus unit 1. At intensity 0.5 a flat 0.1 gives 0.05 + 0.1 = 0.15
            // a quad, or 0.3 after both quads.
            rglGL.glDisable(rglgl::REGISTER_COMBINERS_NV);
            ActiveUnit(1);
            rglGL.glBindTexture(TEXTURE_RECTANGLE, p.levelTextures[i]);
            rglGL.glTexEnvi(rglgl::TEXTURE_ENV, rglgl::TEXTURE_ENV_MODE, GLint(rglgl::ADD));
            ActiveUnit(0);
            rglGL.glBindTexture(TEXTURE_RECTANGLE, p.levelTextures[i]);
            rglGL.glTexEnvi(rglgl::TEXTURE_ENV, rglgl::TEXTURE_ENV_MODE, GLint(rglgl::MODULATE));
        }
        // The first quad must replace whatever the corner holds, the scene or the previous level;
        // the second is then added to it.
        rglGL.glDisable(rglgl::BLEND);
        DrawQuad(rglGlareDownsampleQuad(p, i, false), true);
        rglGL.glEnable(rglgl::BLEND);
        DrawQuad(rglGlareDownsampleQuad(p, i, true), true);
        // The copy goes through unit 0's binding, which is why both units are bound again at the
        // start of the next turn. The size copied equals the rectangle the two quads have just
        // covered.
        rglGL.glBindTexture(TEXTURE_RECTANGLE, p.levelTextures[i + 1]);
        rglGL.glCopyTexSubImage2D(TEXTURE_RECTANGLE, 0, 0, 0, 0, 0, p.levelWidth[i + 1], p.levelHeight[i + 1]);
        rglGL.glDisable(rglgl::BLEND);
    }

    // The saved frame drawn back doubled.
    rglGL.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    rglGL.glBindTexture(TEXTURE_RECTANGLE, p.baseTexture);
    rglGL.glEnable(rglgl::REGISTER_COMBINERS_NV);
    rglCombinerParameteri(NUM_GENERAL_COMBINERS_NV, 1);
    // SPARE0 gets the sample times one, scaled by two and clamped, and the final stage passes it
    // on through D alone. A saved 0.3 returns as 0.6. With blending off this also wipes the
    // scratch levels from the corner.
    Combiner(VARIABLE_A_NV, TEXTURE0, UNSIGNED_IDENTITY_NV);
    Combiner(VARIABLE_B_NV, ZERO_INPUT, UNSIGNED_INVERT_NV);
    rglCombinerOutput(COMBINER0_NV, RGB_PORTION, SPARE0_NV, DISCARD_NV, DISCARD_NV, SCALE_BY_TWO_NV, NONE, false,
                      false, false);
    rglFinalCombinerInput(VARIABLE_A_NV, ZERO_INPUT, UNSIGNED_IDENTITY_NV, RGB_PORTION);
    rglFinalCombinerInput(VARIABLE_B_NV, ZERO_INPUT, UNSIGNED_IDENTITY_NV, RGB_PORTION);
    rglFinalCombinerInput(VARIABLE_C_NV, ZERO_INPUT, UNSIGNED_IDENTITY_NV, RGB_PORTION);
    rglFinalCombinerInput(VARIABLE_D_NV, SPARE0_NV, UNSIGNED_IDENTITY_NV, RGB_PORTION);
    rglGL.glDisable(rglgl::BLEND);
    ActiveUnit(1);
    rglGL.glDisable(TEXTURE_RECTANGLE);
    ActiveUnit(0);
    DrawQuad(rglGlareRestoreQuad(p), false);
    ActiveUnit(1);
    rglGL.glEnable(TEXTURE_RECTANGLE);
    ActiveUnit(0);

    // The small levels added over the screen.
    rglGL.glDisable(rglgl::REGISTER_COMBINERS_NV);
    rglGL.glEnable(rglgl::BLEND);
    rglGL.glBlendFunc(ONE, ONE);
    // Takes the levels in pairs, two per quad. With eight levels l is 0 and then 2, adding levels
    // 4 and 5, then 6 and 7; l = 4 would need level 9 and ends the loop.
    for (int l = 0; 5 + l < p.levelCount; l += 2) {
        ActiveUnit(1);
        rglGL.glBindTexture(TEXTURE_RECTANGLE, p.levelTextures[5 + l]);
        rglGL.glTexEnvi(rglgl::TEXTURE_ENV, rglgl::TEXTURE_ENV_MODE, GLint(rglgl::ADD));
        ActiveUnit(0);
        rglGL.glBindTexture(TEXTURE_RECTANGLE, p.levelTextures[4 + l]);
        rglGL.glTexEnvi(rglgl::TEXTURE_ENV, rglgl::TEXTURE_ENV_MODE, GLint(rglgl::MODULATE));
        DrawQuad(rglGlareAddQuad(p, l), true);
    }

    // Unit 0 is still active here, so its rectangle texturing goes off first and unit 1's follows.
    // The function ends with unit 0 active again.
    rglGL.glDisable(TEXTURE_RECTANGLE);
    rglGL.glDisable(rglgl::BLEND);
    ActiveUnit(1);
    rglGL.glTexEnvi(rglgl::TEXTURE_ENV, rglgl::TEXTURE_ENV_MODE, savedMode[1]);
    rglGL.glDisable(TEXTURE_RECTANGLE);
    ActiveUnit(0);
    rglGL.glTexEnvi(rglgl::TEXTURE_ENV, rglgl::TEXTURE_ENV_MODE, savedMode[0]);
}

}  // namespace

// Pure arithmetic on the record, with no OpenGL calls. With rectangle textures coordinates count
// texels; otherwise they are fractions of a power-of-two image.
void rglGlareLayout(glareParams& p, unsigned int screenWidth, unsigned int screenHeight, bool rectangle)
{
    p.screenWidth = int32_t(screenWidth);
    p.screenHeight = int32_t(screenHeight);
    // Must stay within kGlareMaxLevels, the length of the per-level arrays.
    p.levelCount = 8;
    if (rectangle) {
        p.baseWidth = p.screenWidth;
        p.baseHeight = p.screenHeight;
        p.baseU = float(screenWidth);
        p.baseV = float(screenHeight);
    } else {
        // The smallest powers of two that hold the screen. 640 x 480 gives a 1024 x 512 image, of
        // which the screen fills baseU = 0.625 by baseV = 0.9375.
        int32_t w = 1, h = 1;
        while (w < p.screenWidth)
            w *= 2;
        while (h < p.screenHeight)
            h *= 2;
        p.baseWidth = w;
        p.baseHeight = h;
        p.baseU = float(screenWidth) / float(w);
        p.baseV = float(screenHeight) / float(h);
    }
    float scale = 1.0f;
    // Each level halves the base size and truncates. A 640 x 480 rectangle base runs 640, 320, 160
    // down to 5 wide, and 480, 240, 120, 60, 30, 15, 7, 3 high.
    for (int k = 0; k < p.levelCount; ++k, scale *= 0.5f) {
        p.levelWidth[k] = int32_t(float(p.baseWidth) * scale);
        p.levelHeight[k] = int32_t(float(p.baseHeight) * scale);
        // The used fraction is the same at every level, but a texel extent shrinks with the level.
        p.levelU[k] = rectangle ? float(p.levelWidth[k]) : p.baseU;
        p.levelV[k] = rectangle ? float(p.levelHeight[k]) : p.baseV;
    }
}

// Between them the two quads sample a cross around each point: the horizontal one takes a texel to
// either side, the vertical one a texel below and above. The offsets are whole texels, so the
// coordinates suit rectangle textures only.
RglGlareQuad rglGlareDownsampleQuad(const glareParams& p, int i, bool vertical)
{
    const float s = kTexel, u = p.levelU[i], v = p.levelV[i];
    RglGlareQuad q{};
    q.x0 = 0.0f, q.y0 = 0.0f;
    q.x1 = float(p.levelWidth[i + 1]);
    q.y1 = float(p.levelHeight[i + 1]);
    if (!vertical) {
        // Unit 1 runs two texels ahead of unit 0 all the way across. For u = 1024 they span 1 to
        // 1026 and -1 to 1024, centred on 0 to 1025, which is the span the vertical quad uses for
        // u.
        const float one[4][2] = {{s, 0}, {u + 2 * s, 0}, {u + 2 * s, v + s}, {s, v + s}};
        const float zero[4][2] = {{-s, 0}, {u, 0}, {u, v + s}, {-s, v + s}};
        for (int c = 0; c < 4; ++c)
            for (int a = 0; a < 2; ++a)
                q.unit1[c][a] = one[c][a], q.unit0[c][a] = zero[c][a];
    } else {
        const float one[4][2] = {{0, s}, {u + s, s}, {u + s, v + 2 * s}, {0, v + 2 * s}};
        const float zero[4][2] = {{0, -s}, {u + s, -s}, {u + s, v}, {0, v}};
        for (int c = 0; c < 4; ++c)
            for (int a = 0; a < 2; ++a)
                q.unit1[c][a] = one[c][a], q.unit0[c][a] = zero[c][a];
    }
    return q;
}

RglGlareQuad rglGlareAddQuad(const glareParams& p, int l)
{
    RglGlareQuad q{};
    // Both levels are stretched over the full base rectangle, and linear filtering smooths the
    // enlargement.
    q.x0 = 0.0f, q.y0 = 0.0f, q.x1 = float(p.baseWidth), q.y1 = float(p.baseHeight);
    const float u1 = p.levelU[5 + l], v1 = p.levelV[5 + l], u0 = p.levelU[4 + l], v0 = p.levelV[4 + l];
    const float one[4][2] = {{0, 0}, {u1, 0}, {u1, v1}, {0, v1}};
    const float zero[4][2] = {{0, 0}, {u0, 0}, {u0, v0}, {0, v0}};
    for (int c = 0; c < 4; ++c)
        for (int a = 0; a < 2; ++a)
            q.unit1[c][a] = one[c][a], q.unit0[c][a] = zero[c][a];
    return q;
}

RglGlareQuad rglGlareRestoreQuad(const glareParams& p)
{
    RglGlareQuad q{};
    q.x0 = 0.0f, q.y0 = 0.0f, q.x1 = float(p.baseWidth), q.y1 = float(p.baseHeight);
    // Stops at baseU and baseV, the edge of the saved screen, and so leaves out any padding of a
    // power-of-two image.
    const float zero[4][2] = {{0, 0}, {p.baseU, 0}, {p.baseU, p.baseV}, {0, p.baseV}};
    for (int c = 0; c < 4; ++c)
        for (int a = 0; a < 2; ++a)
            q.unit0[c][a] = zero[c][a];
    return q;
}

bool rglGlareWantsBloom(float intensity)
{
    // Agrees with the tests rglRenderGlare and its combiner path make between them, and should
    // change together with them. The negated comparison matches theirs for a NaN as well, which
    // counts as visible.
    return !(intensity < 0.001f) && rglCan[eCanRegisterCombiner] && rglCan[eCanTextureRectangle];
}

bool rglInitializeGlare(unsigned int screenWidth, unsigned int screenHeight)
{
    glareParams& p = rglGlareParams;
    // The layout comes first because the texture sizes below are read from it. Texture names
    // already in the record are overwritten, not deleted, so rglFinalizeGlare belongs between two
    // calls.
    rglGlareLayout(p, screenWidth, screenHeight, rglCan[eCanTextureRectangle]);
    p.baseTexture = glareCreateTexture(p.baseWidth, p.baseHeight);
    for (int k = 0; k < p.levelCount; ++k)
        p.levelTextures[k] = glareCreateTexture(p.levelWidth[k], p.levelHeight[k]);
    rglGL.glBindTexture(PassTarget(), 0);
    // The pass's binds went past the cache: the cached unit's texture is bound again.
    rglGL.glBindTexture(rglState.glTextureTarget[0] != 0 ? rglState.glTextureTarget[0] : rglgl::TEXTURE_2D,
                        rglState.boundTexture[0]);
    return true;
}

void rglFinalizeGlare()
{
    glareParams& p = rglGlareParams;
    if (p.levelCount > 0)
        rglGL.glDeleteTextures(p.levelCount, p.levelTextures);
    if (p.baseTexture != 0)
        rglGL.glDeleteTextures(1, &p.baseTexture);
    // Zeroing the record makes a second call harmless and makes rglRenderGlare return at once
    // until the next initialization.
    p = glareParams{};
}

void rglRenderGlare(float intensity)
{
    const glareParams& p = rglGlareParams;
    // A zeroed record means there are no textures and no screen to work on.
    if (p.screenWidth <= 0 || p.screenHeight <= 0)
        return;
    rglGL.glMatrixMode(rglgl::MODELVIEW);
    rglGL.glPushMatrix();
    rglGL.glLoadIdentity();
    rglGL.glMatrixMode(rglgl::PROJECTION);
    rglGL.glPushMatrix();
    rglGL.glLoadIdentity();
    rglGL.glDisable(rglgl::DEPTH_TEST);
    rglGL.glDepthMask(0);
    rglGL.glDisable(rglgl::LIGHTING);
    // One unit is one pixel with the origin at the lower left, so quad sizes can be given directly
    // as level and screen sizes.
    rglGL.glOrtho(0.0, double(p.screenWidth), 0.0, double(p.screenHeight), -100.0, 100.0);

    // Even with no visible glare the remap has to run, since the scene was drawn at half
    // brightness.
    if (intensity < 0.001f || !rglCan[eCanRegisterCombiner])
        remapFrameBuffer(p);
    else
        renderGlareRegisterCombiner(p, intensity);

    // The projection is popped first so that the matrix mode is left at modelview.
    rglGL.glMatrixMode(rglgl::PROJECTION);
    rglGL.glPopMatrix();
    rglGL.glMatrixMode(rglgl::MODELVIEW);
    rglGL.glPopMatrix();
    // Depth testing and depth writes are switched on whatever they were before the pass.
    rglGL.glEnable(rglgl::DEPTH_TEST);
    rglGL.glDepthMask(1);

    // Whichever body ran, the pass ends in one known state: the cached blend factors in OpenGL,
    // blending and lighting off, units 0 and 1 untextured, unit 0 active, white.
    rglGL.glBlendFunc(rglMapBlend(rglState.srcBlend), rglMapBlend(rglState.destBlend));
    rglGL.glDisable(rglgl::BLEND);
    if (rglState.numTextureUnits >= 2) {
        ActiveUnit(1);
        rglGL.glDisable(rglgl::TEXTURE_2D);
    }
    ActiveUnit(0);
    rglGL.glDisable(rglgl::TEXTURE_2D);
    rglGL.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}
