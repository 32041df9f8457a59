// Drawing the flares: the manager's surface instances, a flare's spots as squares and through the
// bound surface, where an object falls on the screen, the occlusion test and the grid "showCasts"
// shows.
#include "Source/Render/Objects/LensFlare.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "Source/Platform/CmdLine.h"
#include "Source/Render/GL/DebugRender.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxDraw.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Render/GL/gfxTexture.h"
#include "Source/Render/GL/gfxVertex.h"
#include "Source/Render/Objects/Texture.h"

namespace {

float DisplayAspect()
{
    // Both dimensions must be above 0, otherwise the aspect falls back to 1, which avoids a
    // division by zero and leaves x unstretched in computeSquares.
    int width = 0, height = 0;
    GFX_displayGetDeviceDims(width, height);
    return width > 0 && height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
}

// Clip coordinates to a point of the viewport (fractions of the screen).
void ToViewport(const vector4& clip, const LensFlareManager::View& v, float& x, float& y)
{
    // The divide by w gives -1..1, which is remapped to 0..1 and then into the viewport: with x0 =
    // 0.5 and x1 = 1, a clip.x / clip.w of 0 lands at 0.75. Points behind the camera get a result
    // too, so the depth has to be checked separately.
    x = v.x0 + (v.x1 - v.x0) * (clip.x / clip.w * 0.5f + 0.5f);
    y = v.y0 + (v.y1 - v.y0) * (clip.y / clip.w * 0.5f + 0.5f);
}

// The occlusion grid shows as debug points in the default channel, which debug drawing clears
// after each frame.
void DrawCastPoints(const std::vector<LensFlareManager::CastPoint>& points)
{
    for (const LensFlareManager::CastPoint& point : points) {
        DebugRender::Point2D record;
        record.x = point.x;
        record.y = point.y;
        record.colour = point.colour;
        DebugRender::Draw(record);
    }
}

}  // namespace

// ---- LensFlare ---------------------------------------------------------------------------------

void LensFlare::computeSquares(float x, float y, float fadeA, float fadeB, float alpha, float size, float aspect,
                               std::vector<Square>& out) const
{
    out.clear();
    // The vector runs from the source to the screen centre, with x stretched so that lengths and
    // angles are true on screen. For x = 0.2, y = 0.5 and an aspect of 2 it is (0.6, 0), of length
    // 0.6.
    const float dx = (0.5f - x) * aspect;
    const float dy = 0.5f - y;
    const float length = std::sqrt(dx * dx + dy * dy);
    float dirX = dx, dirY = dy;
    // A source exactly at the centre keeps the zero vector instead of dividing by zero; the spots
    // then all sit at the centre.
    if (length != 0.0f) {
        dirX = dx / length;
        dirY = dy / length;
    }
    const float range = largestOffset - smallestOffset;
    const float lineAngle = std::atan2(dirY, dirX);
    for (size_t i = 0; i < m_spots.size(); ++i) {
        const Spot& spot = m_spots[i];
        float t;
        // t blends the two fade tracks: 1 takes fadeA alone, 0 takes fadeB alone. A lone spot has
        // no range to be placed in, so its offset is mapped from -1..1 (offset 0 gives 0.5). With
        // several spots, the one nearest the source gets 1, and all get 1 when the range is empty.
        if (m_spots.size() < 2)
            t = (spot.offset + 1.0f) * 0.5f;
        else
            t = range > 0.0f ? (spot.offset - smallestOffset) / range : 1.0f;
        // The stored range is built from offsets limited to 0..1, so a spot beyond the centre
        // (negative offset) falls below it and has to be clamped to 0.
        t = std::clamp(t, 0.0f, 1.0f);
        const float d = spot.offset * length;
        // Brightness falls linearly as the source leaves the centre and reaches zero at length 1;
        // past that it turns negative and the test below drops the spot.
        float intensity = (t * (fadeA - fadeB) + fadeB) * (1.0f - length) * alpha;
        // Spots far out on the source's side fade further: the factor is 1 at d = 0.75, 0.5 at d =
        // 1 and 0 from d = 1.25. Spots across the centre have a negative d and skip this.
        if (d > 0.75f)
            intensity *= std::max(0.0f, (1.25f - d) * 2.0f);
        if (!(intensity > 0.0f))
            continue;
        // dirX and dirY point towards the centre, so subtracting moves back towards the source:
        // offset 1 lands on the source, 0 on the centre, and a negative offset on the far side.
        const float cx = 0.5f - dirX * d;
        const float cy = 0.5f - dirY * d;
        // h is the distance from the centre to a corner, not half a side. At angle 0 the corners
        // lie right, below, left and above the centre by y value, so the square stands on its tip.
        const float h = spot.scale * 0.125f * size;
        const float angle = lineAngle * spot.rotation;
        const float c = std::cos(angle) * h;
        const float s = std::sin(angle) * h;
        Square square;
        square.spot = i;
        square.x[0] = cx + c, square.y[0] = cy + s;
        square.x[1] = cx + s, square.y[1] = cy - c;
        square.x[2] = cx - c, square.y[2] = cy - s;
        square.x[3] = cx - s, square.y[3] = cy + c;
        square.colour = spot.colour;
        square.colour.w *= intensity;
        out.push_back(square);
    }
}

// Expects the caller to have bound a surface instance already, as LensFlareManager::Render does;
// only the spot textures are bound here.
void LensFlare::render(float x, float y, float fadeA, float fadeB, float alpha, float size) const
{
    if (m_spots.empty())
        return;
    std::vector<Square> squares;
    computeSquares(x, y, fadeA, fadeB, alpha, size, DisplayAspect(), squares);
    static const float kUV[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    static const unsigned short kIndices[6] = {0, 1, 2, 0, 2, 3};
    for (const Square& square : squares) {
        const Texture* texture = m_spots[square.spot].texture;
        if (texture == nullptr)
            continue;
        FatVertex corners[4] = {};
        for (int k = 0; k < 4; ++k) {
            corners[k].pos[0] = square.x[k];
            corners[k].pos[1] = square.y[k];
            corners[k].pos[3] = 1.0f;
            corners[k].rgba[0] = square.colour.x;
            corners[k].rgba[1] = square.colour.y;
            corners[k].rgba[2] = square.colour.z;
            corners[k].rgba[3] = square.colour.w;
            corners[k].uv[0][0] = kUV[k][0];
            corners[k].uv[0][1] = kUV[k][1];
        }
        GFX_texHandleBind(texture->getHandle(), 0);
        for (int next = GFX_surfInstanceNextLayer(0, 0); next != -1; next = GFX_surfInstanceNextLayer(next, 0))
            GFX_drawDynamicFat(PRIM_Triangles, corners, 4, kIndices, 6, FAT_Pos3 | FAT_Rgba | FAT_Uv0);
    }
}

// ---- LensFlareManager --------------------------------------------------------------------------

LensFlareManager::LensFlareManager()
    : m_instance(GFX_surfInstanceCreate(GFX_surfLoad("bg_lensflare", false))),
      m_instanceInf(GFX_surfInstanceCreate(GFX_surfLoad("bg_lensflare_inf", false))),
      m_showCasts(CmdLine::Exist("showCasts"))
{
}

LensFlareManager::~LensFlareManager()
{
    // Failed names hold null entries, for which delete does nothing. Objects only point at
    // definitions, so they need no separate release of them.
    for (auto& entry : m_definitions)
        delete entry.second;
    m_definitions.clear();
    m_objects.clear();
    if (m_instance.isValid())
        GFX_surfInstanceDestroy(&m_instance);
    if (m_instanceInf.isValid())
        GFX_surfInstanceDestroy(&m_instanceInf);
}

// On false the output arguments are left untouched. True does not mean the point is in front of
// the camera: the caller must still check that depth is above 0.
bool LensFlareManager::screenPosition(const Object& object, int output, float& x, float& y, float& depth,
                                      float& size) const
{
    if (m_views == nullptr)
        return false;
    if (object.atInfinity) {
        vector3 direction = object.position;
        direction.normalize();
        // Several views may belong to one output, so the one facing the direction most closely is
        // used. The best < 0 test lets the first candidate in even when its dot product is
        // negative.
        int best = -1;
        float bestDot = 0.0f;
        for (int i = 0; i < m_views->viewCount(); ++i) {
            const View& v = m_views->view(i);
            if (v.output != output)
                continue;
            const float along = dot(v.forward, direction);
            if (best < 0 || along > bestDot) {
                best = i;
                bestDot = along;
            }
        }
        if (best < 0)
            return false;
        const View& v = m_views->view(best);
        const vector3 inView = RotateVector(object.position, v.rotation);
        const vector4 clip = vector4(inView.x, inView.y, inView.z, 1.0f) * v.rotationProjection;
        ToViewport(clip, v, x, y);
        depth = -inView.z;
        size = 1.0f;
        return true;
    }
    const int index = m_views->nearView(object.position);
    if (index < 0 || index >= m_views->viewCount())
        return false;
    const View& v = m_views->view(index);
    const vector3 inView = object.position * v.view;
    const vector4 clip = vector4(inView.x, inView.y, inView.z, 1.0f) * v.projection;
    ToViewport(clip, v, x, y);
    depth = -inView.z;
    // The size is measured by projecting a second point, raised in view space, and halving the
    // height between the two: y = 0.5 and ry = 0.9 give 0.2. It therefore shrinks with distance
    // under a perspective projection.
    const vector3 raised = inView + vector3(0.0f, object.baseSize * object.scale, 0.0f);
    const vector4 raisedClip = vector4(raised.x, raised.y, raised.z, 1.0f) * v.projection;
    float rx = 0.0f, ry = 0.0f;
    ToViewport(raisedClip, v, rx, ry);
    size = (ry - y) * 0.5f;
    return true;
}

bool LensFlareManager::checkOcclusion(float x, float y) const
{
    // Without a collision service or views nothing counts as occluded, so the flares stay visible.
    if (m_collision == nullptr || m_views == nullptr)
        return false;
    const vector3 direction = m_views->viewRay(x, y);
    // The segment covers the ray from the near to the far clip distance: with 1 and 500 it starts
    // 1 unit from the eye and is 499 long.
    const vector3 start = m_views->eye() + direction * m_views->nearClip();
    return m_collision->segmentBlocked(start, direction, m_views->farClip() - m_views->nearClip());
}

void LensFlareManager::Render(float time, float power, bool infinite)
{
    m_lastDrawn = 0;
    // The clamp keeps the output usable as an index into the per-output arrays of each object.
    const int output = m_views != nullptr ? std::clamp(m_views->currentOutput(), 0, kOutputs - 1) : 0;
    const vector4 outputView = m_views != nullptr ? m_views->outputViewport(output) : vector4(0.0f, 1.0f, 0.0f, 1.0f);
    // Moves the centre of the output's viewport to 0.5, the point computeSquares measures from. A
    // left half (0 to 0.5) has its centre at 0.25, so shiftX is 0.25; a full screen needs no
    // shift.
    const float shiftX = 0.5f - (outputView.x + outputView.y) * 0.5f;
    const float shiftY = 0.5f - (outputView.z + outputView.w) * 0.5f;
    dynHandle bound = kInvalidHandle;
    bool haveBound = false;
    for (const auto& held : m_objects) {
        Object& object = *held;
        if (object.atInfinity != infinite)
            continue;
        float x = 0.0f, y = 0.0f, depth = 0.0f, size = 0.0f;
        const bool found = screenPosition(object, output, x, y, depth, size);
        bool shown = found && object.visible && depth > 0.0f;
        // The collision query comes last, so it is made only for flares at infinity that would
        // otherwise show.
        if (shown && object.atInfinity && checkOcclusion(x, y))
            shown = false;
        object.shown[output] = shown;
        // Fades advance before any early exit, so a flare that is hidden or off the views keeps
        // fading out. Elapsed time is kept per output, since each output is drawn by its own call.
        object.definition->computeFades(shown, time - object.lastDraw[output], object.fadeA[output],
                                        object.fadeB[output]);
        object.lastDraw[output] = time;
        const float fadeA = object.fadeA[output], fadeB = object.fadeB[output];
        // Tests the fades rather than `shown`, so a flare that has just become occluded is still
        // drawn while it fades out. One behind the camera is skipped at once.
        if (!found || !(depth > 0.0f) ||
            !(fadeA * m_colourMultiplier > 0.0f || fadeB * m_colourMultiplier > 0.0f))
            continue;
        const dynHandle instance = object.atInfinity ? m_instanceInf : m_instance;
        // The filter above leaves one kind of object per call, so one successful bind serves the
        // rest of the loop; after a failed bind the next object tries again.
        if (!haveBound || instance.index != bound.index || instance.serial != bound.serial) {
            haveBound = GFX_surfInstanceBind(instance);
            bound = instance;
        }
        if (!haveBound)
            continue;
        object.definition->render(x + shiftX, y + shiftY, fadeA, fadeB, object.fade * power * m_colourMultiplier,
                                  size * object.scale);
        ++m_lastDrawn;
    }
    if (m_showCasts)
        showCasts();
}

void LensFlareManager::showCasts()
{
    // The phase steps once per Render call and wraps after 2. Alpha goes from 1 at phase 0 to 0.5
    // at phase 0.5, rests at the 0.25 floor around phase 1, then rises again.
    m_castPhase += 0.025f;
    if (m_castPhase > 2.0f)
        m_castPhase = 0.0f;
    const float alpha = std::max(0.25f, std::fabs(1.0f - m_castPhase));
    int width = 0, height = 0;
    GFX_displayGetDeviceDims(width, height);
    // Three pixels as a fraction of the screen: 3 / 1920 = 0.0015625 at a width of 1920, so the
    // grid reaches 90 pixels to each side of the centre.
    const float stepX = width > 0 ? 3.0f / static_cast<float>(width) : 0.0f;
    const float stepY = height > 0 ? 3.0f / static_cast<float>(height) : 0.0f;
    m_casts.clear();
    m_casts.reserve(61 * 61);
    for (int j = -30; j <= 30; ++j)
        for (int i = -30; i <= 30; ++i) {
            CastPoint point;
            point.x = 0.5f + static_cast<float>(i) * stepX;
            point.y = 0.5f + static_cast<float>(j) * stepY;
            // Each point costs one collision query, 3721 for the whole grid.
            point.colour = checkOcclusion(point.x, point.y) ? vector4(1.0f, 0.0f, 0.25f, alpha)
                                                            : vector4(0.0f, 1.0f, 0.25f, alpha);
            m_casts.push_back(point);
        }
    DrawCastPoints(m_casts);
}
