// This edition's trail steps and drawing: frames laid each sampling step with their orientation,
// width factor and segment, the distance fade, and the ribbon or line drawn straight through the
// renderer table with the trail manager's scratch vertices.
#include "Source/Engine/EngineTrail.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Camera/CameraUtil.h"
#include "Source/Engine/EngineTrailManager.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/EngineTrailClock.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Render/FxGL/MathHelp.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Texture.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Below this speed the first and second frames of a trail are not laid, so a ship at rest starts
// no ribbon.
constexpr float kMovingSpeed = 0.5f;
constexpr float kBulgeWidth = 3.0f;
constexpr unsigned int kCullFront = 2560;
constexpr BooleanCap kCapLighting = 4, kCapBlend = 6, kCapTexture0 = 8, kCapTexture1 = 9, kCapLineSmooth = 16;
// Position, colour, first coordinates; position, first and second coordinates.
constexpr unsigned int kLineFormat = 13;
constexpr unsigned int kRibbonFormat = 25;

// A zero vector gives (0, 0, 1) instead of a division by zero, so callers get a unit vector even
// for coinciding points.
vector3 Normalised(const vector3& v)
{
    const float length = v.length();
    return length > 0.0f ? vector3(v.x / length, v.y / length, v.z / length) : vector3(0.0f, 0.0f, 1.0f);
}

vector3 Row(const matrix3& m, int row) { return vector3(m.m[3 * row], m.m[3 * row + 1], m.m[3 * row + 2]); }

matrix3 FromRows(const vector3& a, const vector3& b, const vector3& c)
{
    matrix3 m;
    const vector3 rows[3] = {a, b, c};
    for (int r = 0; r < 3; ++r) {
        m.m[3 * r] = rows[r].x;
        m.m[3 * r + 1] = rows[r].y;
        m.m[3 * r + 2] = rows[r].z;
    }
    return m;
}

// v in model space turned by the orientation and moved to the position.
vector3 ToWorld(const matrix3& o, const vector3& position, const vector3& v)
{
    const float* m = o.m;
    return vector3(v.x * m[0] + v.y * m[3] + v.z * m[6] + position.x, v.x * m[1] + v.y * m[4] + v.z * m[7] + position.y,
                   v.x * m[2] + v.y * m[5] + v.z * m[8] + position.z);
}

// Takes the manager's scratch buffer, or a local one when there is no manager. Both are shared by
// all trails, so the vertices must be drawn before the next request.
FatVertex* Fats(unsigned long n)
{
    if (EngineTrailManager* manager = EngineTrailManager::i())
        return manager->getFats(n);
    static std::vector<FatVertex> spare;
    if (spare.size() < n)
        spare.resize(n);
    return spare.data();
}

void PutFat(FatVertex& v, const vector3& p, const vector4* colour, float u0, float v0, float u1, float v1)
{
    // Cleared first because the buffer still holds earlier vertices. A null colour leaves the
    // colour at zero, which suits the ribbon: its format carries no colour and it is tinted by the
    // vertex colour set in the renderer.
    std::fill(std::begin(v.values), std::end(v.values), 0.0f);
    v.values[kFatPosition + 0] = p.x;
    v.values[kFatPosition + 1] = p.y;
    v.values[kFatPosition + 2] = p.z;
    v.values[kFatPosition + 3] = 1.0f;
    if (colour != nullptr) {
        v.values[kFatColour + 0] = colour->x;
        v.values[kFatColour + 1] = colour->y;
        v.values[kFatColour + 2] = colour->z;
        v.values[kFatColour + 3] = colour->w;
    }
    v.values[kFatUV + 0] = u0;
    v.values[kFatUV + 1] = v0;
    v.values[kFatUV + 2] = u1;
    v.values[kFatUV + 3] = v1;
}

}  // namespace

namespace EngineTrailUtil {

float SqrDistance(const vector3& point, const vector3& minimum, const vector3& maximum, vector3* closest)
{
    // Clamping each axis gives the box's nearest point, and a point inside gives 0. For a box from
    // 0 to 1 on each axis, (3, 0.5, 1) clamps to (1, 0.5, 1) and returns 4.
    const vector3 c(std::clamp(point.x, minimum.x, maximum.x), std::clamp(point.y, minimum.y, maximum.y),
                    std::clamp(point.z, minimum.z, maximum.z));
    if (closest != nullptr)
        *closest = c;
    return (point - c).lengthSquared();
}

float SimpleScreenSpaceSize(float depth, float size, float, float, float, const matrix4& projection)
{
    // A depth of zero means the eye is within the box, and the huge result keeps such a trail from
    // counting as tiny.
    if (depth <= 0.0f)
        return FLT_MAX;
    const float* p = projection.m;
    // In a usual perspective matrix element 15 is 0 and element 11 is -1, leaving 0.5 * size *
    // p[0] / depth: size 2 at depth 10 with p[0] = 1 gives 0.1.
    return 0.5f * size * p[0] / (p[15] - depth * p[11]);
}

}  // namespace EngineTrailUtil

// Falls from 1 to farValue between nearFade and farFade, holds there, then falls to 0 between
// totalStart and totalEnd. With 100, 300, 0.4, 500 and 700, a distance of 200 gives 0.7, 400 gives
// 0.4, 600 gives 0.2 and 700 gives 0. An empty or reversed span becomes a sudden step.
float trailDistanceFade(float dist)
{
    float nearFade, farFade, farValue, totalStart, totalEnd;
    engineTrailFadeTuning(nearFade, farFade, farValue, totalStart, totalEnd);
    if (totalStart < dist) {
        const float span = totalEnd - totalStart;
        const float f = span > 0.0f ? std::clamp((dist - totalStart) / span, 0.0f, 1.0f) : 1.0f;
        return farValue * (1.0f - f);
    }
    const float span = farFade - nearFade;
    const float f = span > 0.0f ? std::clamp((dist - nearFade) / span, 0.0f, 1.0f) : (dist > nearFade ? 1.0f : 0.0f);
    return 1.0f - (1.0f - farValue) * f;
}

// Steps ------------------------------------------------------------------------------------------------

void EngineTrail::add(float time, float weight, const vector3& direction, float distance, const matrix3& orientation,
                      const vector3& position, const vector3& nozzle)
{
    EngineTrailFrame* h1 = m_frames.getHead();
    EngineTrailFrame* h2 = nullptr;
    if (h1 != nullptr) {
        // The list keeps its own iterator, so add must not be called in the middle of another walk
        // over m_frames. The walk starts at the newest frame, which makes the next one the frame
        // laid before it.
        m_frames.iteratorBegin();
        h2 = m_frames.iteratorNext();
    }
    matrix3 laid = orientation;
    if (h1 != nullptr) {
        // The new frame's forward row runs from the old head to the new position, not along the
        // ship's nose, so a sliding ship still lays its ribbon along its path. A first frame has
        // no path yet and keeps the ship's orientation.
        const vector3 up = Row(orientation, 1);
        const vector3 forward = Normalised(position - h1->m_position);
        laid = FromRows(Normalised(cross(up, forward)), up, forward);
        if (h2 != nullptr) {
            // Once the path goes on, the old head is turned to the direction halfway between the
            // segments on either side, which softens the bend. Segments along (1, 0, 0) and then
            // (0, 0, 1) give about (0.71, 0, 0.71). With no older segment it takes the new frame's
            // orientation.
            const vector3 f = Normalised(Normalised(h1->m_position - h2->m_position) + forward);
            const vector3 side = Normalised(cross(Row(h1->m_orientation, 1), f));
            h1->m_orientation = FromRows(side, Normalised(cross(f, side)), f);
        } else {
            h1->m_orientation = laid;
        }
    }
    // Done after the old head has been read and turned, because from here on getHead gives the new
    // frame.
    EngineTrailFrame* frame = m_frames.newHead();
    if (frame == nullptr)
        return;
    frame->m_weight = weight;
    frame->m_direction = direction;
    frame->m_segmentLength = distance;
    frame->m_ones[0] = frame->m_ones[1] = 1.0f;
    frame->update(time, laid, position, nozzle);
    engineTrailExtendBounds(m_boundsMin, m_boundsMax, position);
}

void EngineTrail::update(float time, const matrix3& orientation, const vector3& position, const vector3& velocity,
                         const vector3& nozzle, float thrust)
{
    const vector3 p = ToWorld(orientation, position, nozzle);
    const bool moving = velocity.length() >= kMovingSpeed;
    const EngineTrailFrame* head = m_frames.getHead();
    if (head == nullptr) {
        if (moving)
            add(time, thrust, vector3(0.0f, 0.0f, 0.0f), 0.0f, orientation, p, nozzle);
    } else {
        const vector3 d = head->m_position - p;
        const float squared = d.lengthSquared();
        // Compares squares, so a frame needs a gap of more than 2: at 1.5 the square is 2.25 and
        // nothing is laid.
        if (squared > 4.0f) {
            const float distance = std::sqrt(squared);
            // Points from the new position back to the present head, as m_direction requires.
            const vector3 D(d.x / distance, d.y / distance, d.z / distance);
            if (m_frames.count() >= 2) {
                const float r = randomUnit(engineTrailStream().hashRandom());
                // A nozzle without a record (warned) never bulges; the other rules still lay frames.
                const EngineTrailStatic::Tweaks* tweaks =
                    m_trailStatic != nullptr ? m_trailStatic->getTweaks(m_nozzleIndex) : nullptr;
                const vector3 forward = Row(orientation, 2);
                // A bulge is laid whatever the motion. Otherwise one of three tests must hold: the
                // last frame lies ahead along the orientation's third row, so the ship has backed
                // away from it; the ship is moving; or the gap exceeds 100000, the root of 1.0e10.
                // A ship creeping forwards below kMovingSpeed therefore lays no ordinary frames.
                if (tweaks != nullptr && r <= tweaks->bulgeFrequency)
                    add(time, kBulgeWidth * thrust, D, distance, orientation, p, nozzle);
                else if (D.x * forward.x + D.y * forward.y + D.z * forward.z > 0.0001f || moving || squared > 1.0e10f)
                    add(time, thrust, D, distance, orientation, p, nozzle);
            } else if (moving) {
                add(time, thrust, D, distance, orientation, p, nozzle);
            }
        }
    }
    // Runs even when no frame was laid, so the trail of a ship at rest still runs out.
    expireFrames(time);
    // add can only enlarge the box, so it is rebuilt from time to time to let go of places whose
    // frames have expired.
    if (time - m_boundsTime > 2.0f)
        computeBoundingBox(position, time);
}

// Drawing ----------------------------------------------------------------------------------------------

void EngineTrail::render(const Camera* camera, EntWithMesh* ship, const vector3* nozzle, unsigned long,
                         float scrollSpeed, float alpha, unsigned long mode)
{
    EngineTrailStatic* type = const_cast<EngineTrailStatic*>(m_trailStatic);
    const EngineTrailShape* shape = type != nullptr ? type->getShape(m_nozzleIndex) : nullptr;
    if (shape == nullptr || shape->pointCount <= 0 || camera == nullptr)
        return;
    const vector3 centre = (m_boundsMin + m_boundsMax) * 0.5f;
    const vector3 eye = camera->getPosition();
    // Measured from the eye to the middle of the box. A fully faded trail returns here, before the
    // cull mode has been changed.
    const float fade = trailDistanceFade((centre - eye).length());
    if (fade <= 0.0f)
        return;
    const unsigned int cull = gl.getCullMode();
    gl.setCullMode(kCullFront);
    // Orphans come without a ship, and a zombie ship is treated alike: the ribbon then ends at its
    // newest frame and not at a nozzle.
    const bool live = ship != nullptr && !ship->isZombie() && nozzle != nullptr;
    matrix3 orientation;
    vector3 position;
    float scale = 0.0f;
    if (live) {
        orientation = ship->getCoordSys();
        position = ship->getPosition();
        scale = ship->getCurrentDscl();
        if (const EngineTrailStatic::Tweaks* tweaks = type->getTweaks(m_nozzleIndex)) {
            const float size = shape->diameter * tweaks->diameterFactor;
            // The size is estimated at the nearest point of the trail's box and at the ship, and
            // the line is used when both are tiny. A long trail passing close to the eye therefore
            // stays a ribbon though its ship is far off.
            const float depth = std::sqrt(EngineTrailUtil::SqrDistance(eye, m_boundsMin, m_boundsMax, nullptr));
            const float s1 =
                EngineTrailUtil::SimpleScreenSpaceSize(depth, size, 0.0f, 0.0f, 0.0f, camera->getProjectionMatrix());
            const float s2 = cameraScreenSpaceSizeFromWorldSpace(camera, position, size);
            if (std::max(s1, s2) < kTrailTinyScreenSize) {
                drawSimpleLine(scale, &orientation, &position, nozzle, fade * alpha, mode);
                gl.setCullMode(cull);
                return;
            }
        }
    }
    drawRibbon(camera, scale, scrollSpeed, live ? &orientation : nullptr, live ? &position : nullptr,
               live ? nozzle : nullptr, 0, fade * alpha, mode);
    gl.setCullMode(cull);
}

void EngineTrail::drawSimpleLine(float scale, const matrix3* orientation, const vector3* position,
                                 const vector3* nozzle, float alpha, unsigned long mode)
{
    const int n = m_frames.count();
    const bool live = orientation != nullptr && position != nullptr && nozzle != nullptr;
    // A line needs two points: either two frames, or one frame and the live nozzle.
    if (n == 0 || (n == 1 && !live))
        return;
    const bool smooth = gl.getCap(kCapLineSmooth);
    const float width = gl.getLineWidth();
    const vector4 colour = gl.getVertexColour();
    if (!gl.isEmulated(kCapLineSmooth))
        gl.setCap(kCapLineSmooth, true);
    gl.setLineWidth(1.0f);
    const float now = trailRenderTime();
    const float linger = m_trailStatic != nullptr ? m_trailStatic->getLingerTime(m_nozzleIndex) : 0.0f;
    const float inverse = linger > 0.0f ? 1.0f / linger : 0.0f;
    // A single trail's line is drawn at half alpha and one standing for several nozzles at full:
    // alpha 0.8 gives 0.4 with mode 1 and 0.8 with mode 4.
    const vector4 tint(1.0f, 1.0f, 1.0f, (mode <= 1 ? 0.5f : 1.0f) * alpha);
    FatVertex* out = Fats(static_cast<unsigned long>(n) + 1);
    int count = 0;
    // Walks from the oldest frame, so the nozzle added afterwards joins the newest end; the step
    // of two thins out the points. The first coordinate is the life left: a linger of 4 and an age
    // of 1 give 0.75. A linger of zero gives 0 throughout.
    for (EngineTrailFrame* f = m_frames.riteratorBegin(); f != nullptr; f = m_frames.riteratorNextStep(2))
        PutFat(out[count++], f->m_position, &tint, (linger - (now - f->m_time)) * inverse, 0.0f, f->m_time * 0.05f, 0.0f);
    if (live)
        PutFat(out[count++], ToWorld(*orientation, *position, *nozzle * (scale + 1.0f)), &tint, 1.0f, 0.0f,
               now * 0.05f, 0.0f);
    // The line's format has no second coordinates, so unit 1 must not texture it.
    gl.setCap(kCapTexture1, false);
    if (mode != 0)
        gl.renderPrimitive(lineStripPrim, count, out, kLineFormat);
    gl.setLineWidth(width);
    gl.setCap(kCapLineSmooth, smooth);
    gl.setVertexColour(colour);
}

void EngineTrail::drawRibbon(const Camera* camera, float scale, float scrollSpeed, const matrix3* orientation,
                             const vector3* position, const vector3* nozzle, unsigned long, float alpha,
                             unsigned long mode)
{
    const int n = m_frames.count();
    const bool live = orientation != nullptr && position != nullptr && nozzle != nullptr;
    if (n == 0 || (n == 1 && !live))
        return;
    // Must precede the line below that dereferences the result of getTweaks.
    if (m_trailStatic == nullptr || m_nozzleIndex >= m_trailStatic->getNumNozzles()) {
        dbWarningfAux(kTrailWarningKey, "EngineTrailStatic::getTexture requesing index(%d) that doesn't exist.\n",
                      static_cast<int>(m_nozzleIndex));
        return;
    }
    const EngineTrailStatic::Tweaks& tweaks = *m_trailStatic->getTweaks(m_nozzleIndex);
    if (tweaks.texture == nullptr)
        return;
    tweaks.texture->bind(1);
    const vector4 colour = gl.getVertexColour();
    gl.setVertexColour(vector4(1.0f, 1.0f, 1.0f, alpha));
    // The offset to each side of the centre line, so the ribbon is 2 * w wide. It widens as it
    // fades: at alpha 0.5 it gains 1 per side.
    const float w = (1.0f - alpha) * 2.0f + tweaks.shape.minRadius * tweaks.diameterFactor;
    // At most n + 1 points, the frames and the nozzle, with two vertices each.
    FatVertex* out = Fats(2ul * static_cast<unsigned long>(n) + 2ul);
    EngineTrailFrame* f = m_frames.iteratorBegin();
    vector3 p;
    if (live) {
        p = ToWorld(*orientation, *position, *nozzle * (scale + 1.0f));
    } else {
        p = f->m_position;
        f = m_frames.iteratorNext();
    }
    if (f == nullptr) {
        gl.setVertexColour(colour);
        return;
    }
    const float now = trailRenderTime();
    const float linger = tweaks.lingerTime;
    const float inverse = linger > 0.0f ? 1.0f / linger : 0.0f;
    const float y = -(now * scrollSpeed * tweaks.uscrollFactor);
    // Keeps the fraction of the scroll, so the coordinate stays small however long the game runs:
    // -2.5 becomes -0.5. Whole turns can be dropped because the texture repeats.
    const float o = y - std::trunc(y);
    const vector3 eye = camera != nullptr ? camera->getPosition() : vector3(0.0f, 0.0f, 0.0f);
    float life = 1.0f;
    float s = 0.0f;
    // The first segment is measured here because the live nozzle is no frame. The later ones use
    // the direction and length stored in the frames, which also respects an end shortened by
    // expiry.
    vector3 direction = f->m_position - p;
    float length = direction.length();
    direction = Normalised(direction);
    vector3 side(0.0f, 0.0f, 0.0f);
    int count = 0;
    for (; f != nullptr; f = m_frames.iteratorNext()) {
        // A segment without length has no direction to widen across, so it adds no vertices.
        if (length > 0.0f) {
            const vector3 view = MathHelp::FastNormalise(f->m_position - eye, vector3(0.0f, 0.0f, 1.0f));
            // At right angles to both the line of sight and the segment, which turns the flat
            // ribbon towards the eye. A segment seen end-on gives a zero side and collapses to a
            // line.
            side = MathHelp::FastNormalise(cross(view, direction), vector3(0.0f, 0.0f, 0.0f)) * w;
            const float u = s * tweaks.ufactor + o;
            // Ordinary frames weigh their thrust, at most 1 for a system following its owner, so a
            // tripled weight stands out once thrust passes one third. The geometry keeps its
            // width; taking 0.15 to 0.85 of the texture across spreads its middle over the ribbon.
            const bool bulge = f->m_weight > 1.0f;
            PutFat(out[count++], p + side, nullptr, life, 0.0f, u, bulge ? 0.15f : 0.0f);
            PutFat(out[count++], p - side, nullptr, life, 1.0f, u, bulge ? 0.85f : 1.0f);
            s += length;
        }
        // The frame just reached becomes the start of the next, older segment, so its stored
        // direction, length and remaining life are used on the next round.
        p = f->m_position;
        direction = f->m_direction;
        length = f->m_segmentLength;
        life = (linger - (now - f->m_time)) * inverse;
    }
    const float u = s * tweaks.ufactor + o;
    // Closes the strip at the oldest point. No segment follows to give a new side, so the last one
    // is reused.
    PutFat(out[count++], p + side, nullptr, life, 0.0f, u, 0.0f);
    PutFat(out[count++], p - side, nullptr, life, 1.0f, u, 1.0f);
    gl.setCap(kCapBlend, true);
    gl.setCap(kCapLighting, false);
    gl.setCap(kCapTexture0, true);
    gl.setCap(kCapTexture1, true);
    // Each pass adds the ribbon once more under the additive blend, so a merged ship with four
    // nozzles gets the strength of four ribbons. Mode 0 draws nothing.
    for (unsigned long k = 0; k < mode; ++k)
        gl.renderPrimitive(quadStripPrim, count, out, kRibbonFormat);
    gl.setCap(kCapTexture1, false);
    gl.setVertexColour(colour);
}
