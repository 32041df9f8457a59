// The flares' drawing in this edition: the manager's fixed projection, where a flare falls in the
// camera's view, the frame's fades and washout, and a flare's spots, all through the renderer table.
#include "Source/Render/Objects/LensFlare.h"

#include <cmath>

#include "Source/Platform/WindowManage.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/FatVertex.h"
#include "Source/Render/Objects/Texture.h"

namespace {

constexpr BooleanCap kFlareCapBlend = 6, kFlareCapTexture2D = 8;
// Two-dimensional positions; with the first texture coordinates.
constexpr uint32_t kFlareWashoutFormat = kVertexPosition2;
constexpr uint32_t kFlareSpotFormat = kVertexPosition2 | kVertexUV0;

// The window's width over its height; 1 without a window or with no height.
float FlareWindowAspect()
{
    WindowInterface* window = WindowInterface::i();
    // The height is tested before the aspect is asked for, and a non-positive aspect also becomes
    // 1, because the manager's constructor divides by this result.
    if (window == nullptr || window->getWindowHeight() <= 0)
        return 1.0f;
    const float aspect = window->getWindowAspect();
    return aspect > 0.0f ? aspect : 1.0f;
}

// A point in clip space: its screen position (0 to 1) and w.
void ToScreen(const vector4& clip, float& x, float& y)
{
    // The divide by w maps clip -1 to 1 onto 0 to 1: x 2 at w 4 gives 0.75. A negative w mirrors
    // the point, so callers also need the depth to know whether the position means anything.
    x = clip.x / clip.w * 0.5f + 0.5f;
    y = clip.y / clip.w * 0.5f + 0.5f;
}

FatVertex ScreenVertex(float x, float y, float u, float v)
{
    FatVertex out{};
    out.values[kFatPosition + 0] = x;
    out.values[kFatPosition + 1] = y;
    out.values[kFatUV + 0] = u;
    out.values[kFatUV + 1] = v;
    return out;
}

}  // namespace

// ---- LensFlare ---------------------------------------------------------------------------------

float LensFlare::spotShare(size_t i) const
{
    const Spot& spot = m_spots[i];
    float m;
    // A lone spot has no range to be placed in, so its offset is mapped from -1 to 1 directly:
    // offset 0 gives 0.5.
    if (m_spots.size() == 1) {
        m = (spot.offset + 1.0f) * 0.5f;
    } else {
        const float range = largestOffset - smallestOffset;
        // With offsets from -1 to 1, a spot at 0.5 gets 1.5 / 2 = 0.75. Spots that all share one
        // offset would divide by zero and take 1 instead.
        m = range > 0.0f ? (spot.offset - smallestOffset) / range : 1.0f;
    }
    return m < 0.0f ? 0.0f : (m > 1.0f ? 1.0f : m);
}

void LensFlare::render(rndTable& gl, float x, float y, float fade, float washout, float brightness, float size) const
{
    const float dx = 0.5f - x, dy = 0.5f - y;
    const float L = std::sqrt(dx * dx + dy * dy);
    // A source exactly at the centre has no direction; leaving 0 here avoids a NaN and puts every
    // spot on the centre.
    const float nx = L != 0.0f ? dx / L : dx;
    const float ny = L != 0.0f ? dy / L : dy;
    const float aspect = FlareWindowAspect();
    const vector4 colour = gl.getVertexColour();
    for (size_t i = 0; i < m_spots.size(); ++i) {
        const Spot& spot = m_spots[i];
        if (spot.texture == nullptr)
            continue;
        const float m = spotShare(i);
        spot.texture->bind();
        vector4 c = spot.colour;
        // A share of 1 takes the fade alone and 0 the washout alone. With fade 1, washout 0.2,
        // share 0.5, L 0.5 and brightness 1, the alpha is scaled by 0.6 * 0.5 = 0.3.
        c.w *= (washout + m * (fade - washout)) * (1.0f - L) * brightness;
        gl.setVertexColour(c);
        // For a source at x 0.8, on the centre's height, nx * L is -0.3: offset 1 lands back on
        // 0.8, offset -1 on 0.2.
        const float px = 0.5f - nx * spot.offset * L;
        const float py = 0.5f - ny * spot.offset * L;
        const float h = spot.scale * 0.125f * size;
        const float angle = std::atan2(ny, nx) * spot.rotation;
        const float hc = h * std::cos(angle), hs = h * std::sin(angle);
        // The corners are quarter turns of one arm of length h, so h is half the diagonal.
        // Vertical offsets are multiplied by the aspect because a unit of y covers fewer pixels
        // than a unit of x in a wide window; without it the spots would look squashed.
        const FatVertex quad[4] = {ScreenVertex(px + hc, py + aspect * hs, 0.0f, 0.0f),
                                   ScreenVertex(px + hs, py - aspect * hc, 1.0f, 0.0f),
                                   ScreenVertex(px - hc, py - aspect * hs, 1.0f, 1.0f),
                                   ScreenVertex(px - hs, py + aspect * hc, 0.0f, 1.0f)};
        gl.renderPrimitive(quadPrim, 4, quad, kFlareSpotFormat);
    }
    gl.setVertexColour(colour);
}

// ---- LensFlareManager --------------------------------------------------------------------------

LensFlareManager::LensFlareManager()
{
    const float t = std::tan(0.47996554f);
    m_projection = matrix4::ident;
    // Index 15 must end at 0, not the identity's 1, so that w is exactly the distance in front of
    // the camera.
    for (float& e : m_projection.m)
        e = 0.0f;
    // The aspect is read once, at construction, while LensFlare::render asks for it on each call.
    m_projection.m[0] = 1.0f / (FlareWindowAspect() * t);
    m_projection.m[5] = 1.0f / t;
    // Near 1 and far 100 give -(100 + 1) / (100 - 1) here and -2 * 100 / 99 at index 14; the -1 at
    // index 11 copies -z into w.
    m_projection.m[10] = -1.020202f;
    m_projection.m[11] = -1.0f;
    m_projection.m[14] = -2.020202f;
}

LensFlareManager::~LensFlareManager()
{
    // The manager owns the definitions. They go before the objects, so an object's destructor must
    // not follow its definition pointer.
    for (auto& entry : m_definitions)
        delete entry.second;
    m_definitions.clear();
    m_objects.clear();
}

void LensFlareManager::calculateInfinitePos(LensFlare*, const Camera*, const matrix4& view, const matrix4&,
                                            const vector3& direction, float& x, float& y, float& depth) const
{
    // The camera's sky view, which it keeps beside its view: the same rotation without the
    // translation, so that a direction lands where the sky draws it.
    matrix4 sky = view;
    sky.m[12] = sky.m[13] = sky.m[14] = 0.0f;
    const vector3 inView = direction * sky;
    const vector4 clip = vector4(inView.x, inView.y, inView.z, 1.0f) * m_projection;
    ToScreen(clip, x, y);
    depth = -inView.z;
}

void LensFlareManager::calculateNonInfinitePos(LensFlare*, const Camera*, const matrix4& view,
                                               const matrix4& projection, const vector3& position, float size,
                                               float& x, float& y, float& depth, float& screenSize) const
{
    const vector3 inView = position * view;
    const vector4 clip = vector4(inView.x, inView.y, inView.z, 1.0f) * projection;
    ToScreen(clip, x, y);
    depth = -inView.z;
    // A second point, `size` further along the view's x, measures the width. With a projection x
    // scale of 1, size 2 at depth 10 gives 2 / 10 * 0.5 = 0.1 of the screen.
    const vector4 side = vector4(inView.x + size, inView.y, inView.z, 1.0f) * projection;
    screenSize = (side.x - clip.x) / clip.w * 0.5f;
}

void LensFlareManager::Render(const Camera* camera, const matrix4& view, const matrix4& projection, float time)
{
    // Reset ahead of the early return, so lastWashout does not keep an older frame's values when
    // nothing is drawn.
    m_washout = Washout{};
    if (m_objects.empty() || m_gl == nullptr)
        return;
    rndTable& gl = *m_gl;
    const vector4 colour = gl.getVertexColour();
    const unsigned int source = gl.getSrcBlend();
    const unsigned int destination = gl.getDestBlend();
    const bool blending = gl.getCap(kFlareCapBlend);
    const unsigned int mode = gl.getTextureUnitMode();
    gl.setCap(kFlareCapBlend, true);
    // Source alpha with a destination factor of one adds light to the picture, so alpha acts as
    // brightness and overlapping flares need no sorting.
    gl.setSrcBlend(srcalphaBlend);
    gl.setDestBlend(oneBlend);
    gl.setTextureUnitMode(modulateMode);
    const bool texturing = gl.getCap(kFlareCapTexture2D);
    gl.setCap(kFlareCapTexture2D, true);
    gl.setVertexColour(vector4(1.0f, 1.0f, 1.0f, 1.0f));
    const float c = m_colourMultiplier;
    for (const auto& held : m_objects) {
        Object& object = *held;
        float x = 0.0f, y = 0.0f, depth = 0.0f, size = 1.0f;
        if (object.atInfinity)
            calculateInfinitePos(object.definition, camera, view, projection, object.position, x, y, depth);
        else
            calculateNonInfinitePos(object.definition, camera, view, projection, object.position,
                                    object.baseSize * object.scale, x, y, depth, size);
        // The screen and depth tests come first, so the collision service is asked only about
        // points on screen and in front of the camera.
        bool visible = object.visible && x >= 0.0f && x <= 1.0f && y >= 0.0f && y <= 1.0f && depth > 0.0f;
        // Ships hide only the flares of far sources: a placed flare lies among them.
        if (visible && object.atInfinity && m_collision != nullptr &&
            m_collision->CheckOcclusion(camera, vector2(x, y)))
            visible = false;
        object.shown[0] = visible;
        float& fade = object.fadeA[0];
        float& washout = object.fadeB[0];
        // Hidden flares pass through here too, so they can fade instead of vanishing. The elapsed
        // time needs the old lastDraw, which is overwritten only afterwards.
        object.definition->computeFades(visible, time - object.lastDraw[0], fade, washout);
        object.lastDraw[0] = time;
        if (!(depth > 0.0f))
            // Behind the camera the projection mirrors the source onto the screen: it fades out
            // unseen.
            continue;
        if (fade * c > 0.0f || washout * c > 0.0f)
            object.definition->render(gl, x, y, fade, washout, c * object.fade, size * object.scale);
        const float strength = object.definition->washoutStrength;
        if (strength > 0.0f) {
            const float ox = x - 0.5f, oy = y - 0.5f;
            m_washout.colour = m_washout.colour + object.definition->washoutColour;
            ++m_washout.count;
            // Strength 0.8, a source 0.3 from the centre, fade 0.5 and object fade 1 add 0.8 * 0.7
            // * 0.5 = 0.28.
            m_washout.sum += strength * (1.0f - std::sqrt(ox * ox + oy * oy)) * fade * object.fade;
        }
    }
    gl.setCap(kFlareCapTexture2D, texturing);
    if (c * m_washout.sum > 0.0f && m_washout.count > 0) {
        // Colours are averaged while strengths add up: reds of 1 and 0.5 give 0.75, but
        // contributions of 0.2 and 0.3 give 0.5.
        const vector4 mean = m_washout.colour * (1.0f / static_cast<float>(m_washout.count));
        gl.setVertexColour(vector4(mean.x, mean.y, mean.z, m_washout.sum * c * mean.w));
        const FatVertex quad[4] = {ScreenVertex(0.0f, 0.0f, 0.0f, 0.0f), ScreenVertex(0.0f, 1.0f, 0.0f, 0.0f),
                                   ScreenVertex(1.0f, 1.0f, 0.0f, 0.0f), ScreenVertex(1.0f, 0.0f, 0.0f, 0.0f)};
        gl.renderPrimitive(quadPrim, 4, quad, kFlareWashoutFormat);
    }
    gl.setVertexColour(colour);
    gl.setSrcBlend(source);
    gl.setDestBlend(destination);
    gl.setCap(kFlareCapBlend, blending);
    gl.setTextureUnitMode(mode);
}
