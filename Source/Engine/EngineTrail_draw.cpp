// This edition's trail steps and drawing: frames laid by the engines' strength, orphans decaying,
// and the frame's instance cache of ribbons drawn in batches through the trail surface.
#include "Source/Engine/EngineTrail.h"

#include <algorithm>
#include <cmath>

#include "Source/Camera/Camera.h"
#include "Source/Engine/EngineTrailManager.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxDraw.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxMatrix.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "Source/Render/GL/gfxTexture.h"
#include "Source/Render/Objects/Texture.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"
#include "src/Shared/Cross/Debug/Debug.h"

// Puts a new frame at the head of the list, so a walk from the head goes from newest to oldest.
// The direction and length describe the stretch from this frame back to the one that was head
// before it.
void EngineTrail::add(float time, float weight, const vector3& direction, float segmentLength, const vector3& position)
{
    EngineTrailFrame* frame = m_frames.newHead();
    // When the list gives no frame the sample is dropped, and the bounds are left alone because
    // nothing was laid there.
    if (frame == nullptr)
        return;
    frame->m_weight = weight;
    frame->m_direction = direction;
    frame->m_segmentLength = segmentLength;
    frame->update(time, m_strength, position);
    // Here the bounds only take in the new point; update has them worked out again once they are
    // more than a second old.
    engineTrailExtendBounds(m_boundsMin, m_boundsMax, position);
}

// One step of a trail whose engine is running. Strength falls while the ship hardly moves forward
// and rises with the distance flown, and a frame is laid once the nozzle is more than 2 units from
// the newest one.
void EngineTrail::update(float time, float dt, const matrix3& orientation, const vector3& shipPosition,
                         const vector3& velocity, const vector3& nozzleLocal, float weightScale)
{
    const float* m = orientation.m;
    // The third row of the orientation, the same row that carries the nozzle's local z into the
    // world below.
    const vector3 forward(m[6], m[7], m[8]);

    const float speed = velocity.length();
    // At zero speed there is nothing to divide by, and the z axis serves instead; forwardSpeed is
    // then 0 whatever this direction is.
    vector3 travel(0.0f, 0.0f, 1.0f);
    if (speed != 0.0f)
        travel = vector3(velocity.x / speed, velocity.y / speed, velocity.z / speed);
    const float d = travel.x * forward.x + travel.y * forward.y + travel.z * forward.z;
    // Runs from 0 for flight along the nose to 1 for flight at right angles or backwards. With d =
    // 0.5 it is 0.5, and forwardSpeed becomes 0.75 of the speed.
    const float sideways = d <= 0.0f ? 1.0f : (d >= 1.0f ? 0.0f : 1.0f - d);
    const float forwardSpeed = (1.0f - sideways * sideways) * speed;

    bool moving = true;
    if (forwardSpeed < 5.0f) {
        // Loses 2 a second, so a full-strength trail is gone after half a second of slow flight.
        m_strength = std::max(0.0f, m_strength - 2.0f * dt);
        moving = false;
    }

    const vector3& n = nozzleLocal;
    // The local point is multiplied as a row vector by the orientation's rows and then moved by
    // the ship's position.
    const vector3 nozzle(n.x * m[0] + n.y * m[3] + n.z * m[6] + shipPosition.x,
                         n.x * m[1] + n.y * m[4] + n.z * m[7] + shipPosition.y,
                         n.x * m[2] + n.y * m[5] + n.z * m[8] + shipPosition.z);

    // Warns about a nozzle the type lacks; the step goes on.
    if (m_trailStatic != nullptr)
        (void)m_trailStatic->getLingerTime(m_nozzleIndex);

    if (m_frames.empty()) {
        // The first frame has no older neighbour, hence the zero direction and length.
        if (moving)
            add(time, weightScale, vector3(0.0f, 0.0f, 0.0f), 0.0f, nozzle);
    } else {
        const EngineTrailFrame* head = m_frames.getHead();
        const vector3 delta(head->m_position.x - nozzle.x, head->m_position.y - nozzle.y,
                            head->m_position.z - nozzle.z);
        const float distSquared = delta.lengthSquared();
        // Compares squares, so the root is taken only when the nozzle has moved more than 2 units.
        if (distSquared > 4.0f) {
            const float dist = std::sqrt(distSquared);
            const vector3 dir(delta.x / dist, delta.y / dist, delta.z / dist);
            // Adds a hundredth of the distance to the newest frame: 10 units give 0.1, capped at
            // 1.
            m_strength = std::min(1.0f, m_strength + 0.01f * dist);
            if (m_frames.count() == 1) {
                if (moving)
                    add(time, weightScale, dir, dist, nozzle);
            } else {
                // The draw comes before the lookup, so this branch takes one number from the
                // stream whether or not the nozzle has tweaks.
                const float r = randomUnit(engineTrailStream().hashRandom());
                const EngineTrailStatic::Tweaks* tweaks =
                    m_trailStatic != nullptr ? m_trailStatic->getTweaks(m_nozzleIndex) : nullptr;
                if (tweaks != nullptr) {
                    if (r <= tweaks->bulgeFrequency) {
                        // A bulge is a frame of triple weight, laid even when the ship is slow.
                        // buildRibbon turns a weight above 1 into a side value of 0.85 instead of
                        // 1.
                        add(time, 3.0f * weightScale, dir, dist, nozzle);
                    } else {
                        // dir points from the nozzle back to the newest frame, so straight flight
                        // gives about -1. A turn of more than roughly 18 degrees passes -0.95 and
                        // weakens the trail: e = -0.85 leaves a factor of 0.7.
                        const float e = forward.x * dir.x + forward.y * dir.y + forward.z * dir.z;
                        bool turned = false;
                        if (e > -0.95f) {
                            m_strength *= std::clamp(1.0f - 3.0f * (e + 0.95f), 0.0f, 1.0f);
                            turned = true;
                        }
                        // The limit is 500 units squared: a slow ship flying straight gets a new
                        // frame only after that distance.
                        if (distSquared > 250000.0f || moving || turned)
                            add(time, weightScale, dir, dist, nozzle);
                    }
                }
            }
        }
    }

    // Expiry runs on every step, also when no frame was laid, so old frames go while the ship
    // stands still.
    expireFrames(time);
    if (time > m_boundsTime + 1.0f)
        computeBoundingBox(shipPosition, time);
}

void EngineTrail::decayFrames(float, float dt)
{
    for (EngineTrailFrame* frame = m_frames.iteratorBegin(); frame != nullptr; frame = m_frames.iteratorNext()) {
        const float age = m_endTime - 0.1f - frame->m_time;
        if (age < 10.0f) {
            const float f = std::min(1.0f, 1.0f - 0.1f * age);
            frame->m_strength = std::max(0.0f, frame->m_strength - 0.2f * f * dt);
        }
    }
}

// Drawing ----------------------------------------------------------------------------------------

namespace {

constexpr unsigned int kInstancesPerSegment = 512;
// The four-character warning key "EGTS".
constexpr uint32_t kTrailDrawWarningKey = 1162302547u;
// Slots 0, 1 and 4 of four floats each.
constexpr int kTrailVertexLayout = 19;

unsigned CameraInfoIdent()
{
    static const unsigned id = GFX_identGenStr("cameraInfo", false);
    return id;
}

// One block of instances. Blocks are allocated singly and not moved, so the pointers in
// EngTrail_List survive growth of the cache vector.
struct EngTrailSegment {
    EngTrailInstance instances[kInstancesPerSegment];
    unsigned int used = 0;
};

// The frame's instance cache, draw list, ribbon buffer and pooled vertex arrays: process-wide and
// reused from frame to frame, so nothing is allocated per trail once they have grown.
std::vector<EngTrailSegment*> EngTrail_Cache;
// Index of the block being filled, not a number of instances.
unsigned int EngTrail_Count = 0;
std::vector<EngTrailInstance*> EngTrail_List;
// How many entries of EngTrail_List belong to this frame; the vector is usually longer, and what
// lies beyond is left over.
unsigned int EngTrail_ListCount = 0;
std::vector<float> EngTrail_Verts;
std::vector<uint16_t> EngTrail_Idxs;
// Quads waiting in EngTrail_Verts for the next dump.
int EngTrail_Entries = 0;
std::vector<dynHandle> EngTrail_VAOs;
// Index of the pooled vertex array the next dump takes; cacheDisplay puts it back to 0.
int EngTrail_DumpCount = 0;
dynHandle EngTrail_Surf;
std::vector<EngTrailBatch> EngTrail_Batches;
int EngTrail_LastQuads = 0;
// What is bound while drawing.
const Texture* EngTrail_BoundTexture = nullptr;
const Texture* EngTrail_BoundNozzle = nullptr;
int EngTrail_Mask = 0;

// drawRibbon stamps live start points with this clock and buildRibbon's fades are measured on it.
// Both have to use the same one, or the nozzle end would not start at fade 1.
float DrawRenderTime() { return Interpolator::m_oldTime + Interpolator::m_renderTime; }

void EnsureBuffers()
{
    // A filled vertex buffer marks both buffers as made. The indices do not depend on the ribbons,
    // so they are written once.
    if (!EngTrail_Verts.empty())
        return;
    EngTrail_Verts.assign(static_cast<size_t>(EngineTrail::kMaxQuads) * 4 * EngineTrail::kVertexFloats, 0.0f);
    EngTrail_Idxs.resize(static_cast<size_t>(EngineTrail::kMaxQuads) * 6);
    for (int q = 0; q < EngineTrail::kMaxQuads; ++q) {
        // Indices are 16 bits wide, so 4 * kMaxQuads may not exceed 65536. Quad 2 starts at vertex
        // 8 and gives 8, 9, 10 and 8, 10, 11.
        const auto base = static_cast<uint16_t>(4 * q);
        uint16_t* out = &EngTrail_Idxs[static_cast<size_t>(q) * 6];
        out[0] = base;
        out[1] = static_cast<uint16_t>(base + 1);
        out[2] = static_cast<uint16_t>(base + 2);
        out[3] = base;
        out[4] = static_cast<uint16_t>(base + 2);
        out[5] = static_cast<uint16_t>(base + 3);
    }
}

bool HaveDevice() { return engineFxHaveDevice(); }

// Draws the buffer's quads through the trail surface in every active subview of the mask.
void EngTrail_Dump(int quads)
{
    // cacheDisplay dumps at each change of state, also before the first ribbon; an empty buffer
    // must leave no batch behind.
    if (quads <= 0)
        return;
    // Recorded before the device check, so lastBatches and lastVertices also answer when nothing
    // can be drawn.
    EngTrail_Batches.push_back(EngTrailBatch{EngTrail_Mask, quads, EngTrail_BoundTexture, EngTrail_BoundNozzle});
    EngTrail_LastQuads = quads;
    if (!HaveDevice() || !EngTrail_Surf.isValid())
        return;
    // The pool grows with arrays made from their first data; later frames refill them.
    dynHandle vao;
    // Each dump within one cacheDisplay takes the next array of the pool, so no array is refilled
    // while the same pass has already drawn from it.
    if (EngTrail_DumpCount >= static_cast<int>(EngTrail_VAOs.size())) {
        vao = GFX_vaoHandleFromRaw(EngTrail_Verts.data(), quads * 4, EngTrail_Idxs.data(), quads * 6,
                                   kTrailVertexLayout);
        EngTrail_VAOs.push_back(vao);
    } else {
        vao = EngTrail_VAOs[static_cast<size_t>(EngTrail_DumpCount)];
        GFX_vaoHandleUpdateFromRaw(vao, EngTrail_Verts.data(), quads * 4, EngTrail_Idxs.data(), quads * 6,
                                   kTrailVertexLayout);
    }
    ++EngTrail_DumpCount;
    if (!GFX_surfInstanceBind(EngTrail_Surf))
        return;
    for (int layer = GFX_surfInstanceNextLayer(0, 0); layer != -1; layer = GFX_surfInstanceNextLayer(layer, 0)) {
        const int subviews = GFX_subviewsApplyMask(2);
        for (int view = 0; view < subviews; ++view) {
            // Bit n of the mask stands for subview n: a mask of 5 draws in subviews 0 and 2.
            if ((EngTrail_Mask & (1 << view)) == 0)
                continue;
            engineFxUseSubview(view);
            GFX_drawVAO(PRIM_Triangles, vao);
        }
        // engineFxUseSubview left its own view here.
        Camera::m_subviewCur = -1;
    }
}

void Flush(int quads) { EngTrail_Dump(quads); }

}  // namespace

bool engineFxHaveDevice()
{
    int w = 0;
    int h = 0;
    GFX_displayGetDeviceDims(w, h);
    // A device counts as present when both of its dimensions are above zero.
    return w > 0 && h > 0;
}

// Replaces the current projection and camera matrices and does not put the old ones back;
// cacheDisplay pushes both before its dumps and pops them afterwards.
void engineFxUseSubview(int view, matrix4* cameraOut)
{
    GFX_subviewsSetCurrent(view, false);
    Camera::m_subviewCur = view;
    matrix4 projection;
    matrix4 camera;
    // The view number is local to the pass, while the matrices and the eye are looked up by global
    // index.
    const int global = GFX_subviewsGetGlobalIndex(view);
    GFX_subviewsGetMatrix(global, MATRIX_Projection, &projection);
    GFX_subviewsGetMatrix(global, MATRIX_Camera, &camera);
    GFX_matrixSetType(MATRIX_Projection);
    GFX_matrixSet(projection);
    GFX_matrixSetType(MATRIX_Camera);
    GFX_matrixSet(camera);
    if (cameraOut != nullptr)
        *cameraOut = camera;
    // An index outside the table falls back to entry 0 rather than reading past its end.
    const vector3& eye = Camera::m_subviewInfos[global >= 0 && global < Camera::kMaxSubviews ? global : 0].eye;
    const float info[4] = {eye.x, eye.y, eye.z, static_cast<float>(Camera::m_primaryCam.facet)};
    GFX_globalSetDataSingle(CameraInfoIdent(), DT_Float, info, 16);
}

namespace {


void BindTexture(const Texture* texture, int unit)
{
    if (!HaveDevice())
        return;
    // A null texture is bound as the named white one, so the unit does not keep the previous
    // ribbon's texture.
    dynHandle handle = texture != nullptr ? const_cast<Texture*>(texture)->getHandle()
                                          : GFX_textureGetNamed(GFX_identGenStr("default_white", false));
    GFX_texHandleBind(handle, unit);
}

// Groups ribbons that can share a draw, by the three values cacheDisplay checks between ribbons.
// std::less gives unrelated pointers a total order, which a plain comparison does not promise.
bool InstanceOrder(const EngTrailInstance* a, const EngTrailInstance* b)
{
    if (a->texture != b->texture)
        return std::less<const Texture*>()(a->texture, b->texture);
    if (a->nozzleTexture != b->nozzleTexture)
        return std::less<const Texture*>()(a->nozzleTexture, b->nozzleTexture);
    return a->mask < b->mask;
}

// One cross-section of a ribbon. Neighbouring quads share it, the far end of one being the near
// end of the next.
struct Edge {
    vector3 position;
    vector3 direction;
    float u;
    float fade;
    float strength;
    float side;
};

// Writes three groups of four floats, twelve in all, which kVertexFloats has to match. The sign of
// side tells the two borders apart, and end is 0 at the near edge and 1 at the far one.
void PutVertex(float* out, const Edge& edge, float width, float side, float end)
{
    out[0] = edge.position.x;
    out[1] = edge.position.y;
    out[2] = edge.position.z;
    out[3] = width;
    out[4] = edge.direction.x;
    out[5] = edge.direction.y;
    out[6] = edge.direction.z;
    out[7] = edge.u;
    out[8] = edge.fade;
    out[9] = edge.strength;
    out[10] = side;
    out[11] = end;
}

}  // namespace

void EngineTrail::render(EntWithMesh* owner, const vector3* nozzlePosition, unsigned long, float speed,
                         float alphaFactor, Texture* texture, int mask)
{
    EngineTrailStatic* type = const_cast<EngineTrailStatic*>(m_trailStatic);
    const EngineTrailShape* shape = type != nullptr ? type->getShape(m_nozzleIndex) : nullptr;
    if (shape == nullptr || shape->pointCount <= 0)
        return;
    const vector3 centre((m_boundsMin.x + m_boundsMax.x) * 0.5f, (m_boundsMin.y + m_boundsMax.y) * 0.5f,
                         (m_boundsMin.z + m_boundsMax.z) * 0.5f);
    const vector3& eye = Camera::m_primaryCam.eye;
    const vector3 d(centre.x - eye.x, centre.y - eye.y, centre.z - eye.z);
    // Distance is taken from the middle of the trail's bounds to the primary camera, so the whole
    // ribbon gets one alpha.
    const float alpha = trailDistanceFade(d.length());
    if (alpha <= 0.0f)
        return;
    const matrix3* orientation = nullptr;
    const vector3* position = nullptr;
    // Without a usable owner both pointers stay null, which drawRibbon takes as an orphan that
    // starts at its newest frame.
    if (owner != nullptr && !owner->isZombie()) {
        InterpolEntData& data = owner->getInterpolData();
        orientation = &data.getInterpolCoordSys();
        position = &data.getInterpolPosition();
    }
    // drawRibbon only tests the orientation and position for null; the start point is
    // nozzlePosition itself, in the same space as the frames.
    drawRibbon(0.0f, speed, orientation, position, owner != nullptr ? nozzlePosition : nullptr, 0, alpha * alphaFactor,
               texture, mask);
}

// Falls from 1 to farValue between nearFade and farFade, then to 0 between totalStart and
// totalEnd. With a near distance of 100, a far one of 300 and a farValue of 0.5, a trail at 200
// gets about 0.69.
float trailDistanceFade(float dist)
{
    float nearFade, farFade, farValue, totalStart, totalEnd;
    engineTrailFadeTuning(nearFade, farFade, farValue, totalStart, totalEnd);
    if (dist > totalStart) {
        const float span = totalEnd - totalStart;
        const float f = span > 0.0f ? std::clamp((dist - totalStart) / span, 0.0f, 1.0f) : 1.0f;
        return farValue * (1.0f - f);
    }
    const float span = farFade - nearFade;
    // An empty or reversed range becomes a hard step at nearFade instead of a division by zero.
    const float f = span > 0.0f ? std::clamp((dist - nearFade) / span, 0.0f, 1.0f) : (dist > nearFade ? 1.0f : 0.0f);
    return 1.0f - (1.0f - farValue) * std::pow(f, 0.7f);
}

// Queues one instance for cacheDisplay and draws nothing itself.
void EngineTrail::drawRibbon(float, float speed, const matrix3* orientation, const vector3* shipPosition,
                             const vector3* nozzlePosition, unsigned long, float alpha, Texture* texture, int mask)
{
    const int n = m_frames.count();
    const bool live = orientation != nullptr && shipPosition != nullptr && nozzlePosition != nullptr;
    // A ribbon needs two points: two frames, or one frame and a live nozzle.
    if (n == 0 || (n == 1 && !live))
        return;
    const EngineTrailStatic::Tweaks* tweaks = m_trailStatic != nullptr ? m_trailStatic->getTweaks(m_nozzleIndex) : nullptr;
    if (tweaks == nullptr) {
        dbWarningfAux(kTrailDrawWarningKey, "EngineTrailStatic::getTexture requesing index(%d) that doesn't exist.\n",
                      static_cast<int>(m_nozzleIndex));
        return;
    }
    if (tweaks->texture == nullptr)
        return;
    EngTrailInstance in;
    const float now = DrawRenderTime();
    EngineTrailFrameList::Walk walk;
    const EngineTrailFrame* first = m_frames.walkBegin(walk);
    if (live) {
        in.startPoint = *nozzlePosition;
        in.startTime = now;
        in.startStrength = m_strength;
        in.skip = 0;
    } else {
        // An orphan begins at its newest frame, so that frame is skipped when the rest are walked.
        in.startPoint = first->m_position;
        in.startTime = first->m_time;
        in.startStrength = first->m_strength;
        in.skip = 1;
        first = m_frames.walkNext(walk);
    }
    if (first == nullptr)
        return;
    vector3 d(first->m_position.x - in.startPoint.x, first->m_position.y - in.startPoint.y,
              first->m_position.z - in.startPoint.z);
    in.startLength = d.length();
    if (in.startLength > 0.0f)
        d = vector3(d.x / in.startLength, d.y / in.startLength, d.z / in.startLength);
    in.startDirection = d;
    // A frame less than one unit from the start gives a poor direction, so the ribbon aims at the
    // next older one and buildRibbon is told to skip one more.
    if (n >= 2 && in.startLength < 1.0f) {
        first = m_frames.walkNext(walk);
        if (first == nullptr)
            return;
        d = vector3(first->m_position.x - in.startPoint.x, first->m_position.y - in.startPoint.y,
                    first->m_position.z - in.startPoint.z);
        in.startLength = d.length();
        in.startDirection = vector3(d.x / in.startLength, d.y / in.startLength, d.z / in.startLength);
        ++in.skip;
    }
    const float t = -(now * speed * tweaks->uscrollFactor);
    // Keeps only the fraction, so the offset stays small however long the game runs: a t of -3.25
    // becomes -0.25.
    in.uOffset = t - std::trunc(t);
    const EngineTrailShape& shape = tweaks->shape;
    in.mask = mask;
    in.texture = texture;
    in.nozzleTexture = tweaks->texture;
    in.inverseLinger = 1.0f / tweaks->lingerTime;
    // The ribbon widens as it fades: an alpha of 0.5 adds 1 to the width.
    in.width = shape.minRadius * tweaks->diameterFactor + 2.0f * (1.0f - alpha);
    in.ufactor = tweaks->ufactor;
    // Points at the trail's own list, read again in cacheDisplay. Until then the trail must stay
    // alive and its frames unchanged, or skip and the start values no longer fit.
    in.frames = &m_frames;
    // An upper bound, since each frame walked gives at most one quad.
    in.quadLimit = n + 1;
    in.alpha = alpha;
    if (EngTrail_Count >= EngTrail_Cache.size())
        EngTrail_Cache.push_back(new EngTrailSegment);
    EngTrailSegment& segment = *EngTrail_Cache[EngTrail_Count];
    segment.instances[segment.used++] = in;
    // Moves on as soon as a block is full, so the block at EngTrail_Count has a free slot on the
    // next call.
    if (segment.used == kInstancesPerSegment)
        ++EngTrail_Count;
}

// Call before the frame's first drawRibbon. Blocks are emptied but kept.
void EngineTrail::cacheReset()
{
    EngTrail_VAOs.reserve(256);
    for (EngTrailSegment* segment : EngTrail_Cache)
        segment->used = 0;
    EngTrail_Count = 0;
    EngTrail_ListCount = 0;
}

// Call after the last drawRibbon and before cacheDisplay, which draws only what is listed here.
void EngineTrail::cacheFinalize()
{
    EngTrail_ListCount = 0;
    if (EngTrail_Cache.empty() || EngTrail_Cache.front()->used == 0)
        return;
    EngTrail_List.resize(EngTrail_Cache.size() * kInstancesPerSegment);
    for (EngTrailSegment* segment : EngTrail_Cache)
        for (unsigned int i = 0; i < segment->used; ++i)
            EngTrail_List[EngTrail_ListCount++] = &segment->instances[i];
    // Sorts the filled part only; the entries behind it may be null or left over.
    VRK::StdLib::Sort::sort(EngTrail_List.begin(), EngTrail_List.begin() + EngTrail_ListCount, InstanceOrder);
}

std::vector<const EngTrailInstance*> EngineTrail::cacheList()
{
    return std::vector<const EngTrailInstance*>(EngTrail_List.begin(), EngTrail_List.begin() + EngTrail_ListCount);
}

const std::vector<EngTrailBatch>& EngineTrail::lastBatches() { return EngTrail_Batches; }

// Gives the shared buffer itself, null until the first ribbon has been displayed, with the quad
// count of the last dump; the next cacheDisplay overwrites it.
const float* EngineTrail::lastVertices(int* quads)
{
    if (quads != nullptr)
        *quads = EngTrail_LastQuads;
    return EngTrail_Verts.empty() ? nullptr : EngTrail_Verts.data();
}

// Appends a ribbon's quads after those already in the buffer and returns the new total. After a
// flush in the middle, that total counts only the quads written since.
int EngineTrail::buildRibbon(const EngTrailInstance& in, float now, float* vertices, int quads, void (*flush)(int))
{
    EngineTrailFrameList::Walk walk;
    const EngineTrailFrame* f = in.frames->walkBegin(walk);
    for (int s = 0; s < in.skip && f != nullptr; ++s)
        f = in.frames->walkNext(walk);
    // Fade is the share of linger time left: with a linger of 2 s, a start point 1 s old gets 0.5.
    Edge previous{in.startPoint, in.startDirection, in.uOffset, 1.0f - (now - in.startTime) * in.inverseLinger,
                  in.startStrength * in.alpha, 1.0f};
    float d = 0.0f;
    float pending = in.startLength;
    vector3 carried = in.startDirection;
    bool emitted = false;
    for (; f != nullptr; f = in.frames->walkNext(walk)) {
        d += pending;
        // d is the length from the start, so this drops only frames crowded at the beginning;
        // their lengths still add up.
        if (d > 0.5f) {
            // A ribbon longer than the buffer: draw what is there and go on from the same edge.
            if (quads >= kMaxQuads) {
                flush(quads);
                quads = 0;
            }
            // The direction is the sum of the incoming and outgoing ones, not normalised, which
            // lets two segments meet at a shared slant.
            const Edge edge{f->m_position,
                            vector3(carried.x + f->m_direction.x, carried.y + f->m_direction.y,
                                    carried.z + f->m_direction.z),
                            in.ufactor * d + in.uOffset, 1.0f - (now - f->m_time) * in.inverseLinger,
                            f->m_strength * in.alpha, f->m_weight > 1.0f ? 0.85f : 1.0f};
            float* v = vertices + static_cast<size_t>(quads) * 4 * kVertexFloats;
            // The corners go round the quad, as the index pattern from EnsureBuffers expects;
            // swapping the last two would cross the triangles.
            PutVertex(v, previous, in.width, -previous.side, 0.0f);
            PutVertex(v + kVertexFloats, previous, in.width, previous.side, 0.0f);
            PutVertex(v + 2 * kVertexFloats, edge, in.width, edge.side, 1.0f);
            PutVertex(v + 3 * kVertexFloats, edge, in.width, -edge.side, 1.0f);
            ++quads;
            emitted = true;
            previous = edge;
            carried = f->m_direction;
            pending = f->m_segmentLength;
            // The quad that reaches zero fade is kept so the ribbon runs out smoothly; frames
            // beyond it are older still.
            if (edge.fade <= 0.0f)
                break;
        } else {
            pending = f->m_segmentLength;
        }
    }
    (void)emitted;
    return quads;
}

// Draws the list cacheFinalize sorted, gathering ribbons in one buffer until a texture, the mask
// or the space left forces a dump.
void EngineTrail::cacheDisplay()
{
    EngTrail_Batches.clear();
    if (EngTrail_Cache.empty() || EngTrail_Cache.front()->used == 0)
        return;
    EnsureBuffers();
    EngTrail_DumpCount = 0;
    EngTrail_Entries = 0;
    const float now = DrawRenderTime();
    EngTrail_Surf = dynHandle();
    if (EngineTrailManager* manager = EngineTrailManager::i())
        manager->getSurf(&EngTrail_Surf, 0);
    const bool device = HaveDevice();
    if (device) {
        GFX_matrixSetType(MATRIX_Projection);
        GFX_matrixPush();
        GFX_matrixSetType(MATRIX_Camera);
        GFX_matrixPush();
    }
    // Forces the first ribbon to bind everything, as the bound values may be those of an earlier
    // frame.
    bool first = true;
    for (unsigned int i = 0; i < EngTrail_ListCount; ++i) {
        const EngTrailInstance& in = *EngTrail_List[i];
        if (first || in.texture != EngTrail_BoundTexture) {
            // The waiting quads belong to the old texture, so they go out before the new one is
            // bound and noted.
            EngTrail_Dump(EngTrail_Entries);
            EngTrail_Entries = 0;
            BindTexture(in.texture, 0);
            EngTrail_BoundTexture = in.texture;
        }
        if (first || in.nozzleTexture != EngTrail_BoundNozzle) {
            EngTrail_Dump(EngTrail_Entries);
            EngTrail_Entries = 0;
            BindTexture(in.nozzleTexture, 1);
            EngTrail_BoundNozzle = in.nozzleTexture;
        }
        if (first || in.mask != EngTrail_Mask) {
            EngTrail_Dump(EngTrail_Entries);
            EngTrail_Entries = 0;
            EngTrail_Mask = in.mask;
        }
        first = false;
        // Starts a ribbon that might not fit on an empty buffer; the flush inside buildRibbon is
        // then left for ribbons longer than the whole buffer.
        if (EngTrail_Entries + in.quadLimit > kMaxQuads) {
            EngTrail_Dump(EngTrail_Entries);
            EngTrail_Entries = 0;
        }
        EngTrail_Entries = buildRibbon(in, now, EngTrail_Verts.data(), EngTrail_Entries, &Flush);
    }
    // The last batch has no change of state after it to send it out.
    EngTrail_Dump(EngTrail_Entries);
    EngTrail_Entries = 0;
    if (device) {
        GFX_matrixSetType(MATRIX_Camera);
        GFX_matrixPop();
        GFX_matrixSetType(MATRIX_Projection);
        GFX_matrixPop();
    }
}
