// This edition's burns: the intensity ramp, the manager, and the burns recorded as camera-facing
// quads and drawn through the surface; where a ship type keeps its burns.
#include "Source/Engine/EngineBurn.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Source/Engine/EngineTrail.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ScriptGlobals.h"
#include "Source/Engine/Selection.h"
#include "Source/Camera/Camera.h"
#include "Source/FileIO/IFF.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxDraw.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxMatrix.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Render/GL/gfxTexture.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "Source/Render/Objects/PMXRead.h"
#include "Source/Render/Objects/TextureProxy.h"
#include "src/Shared/Cross/Debug/Debug.h"


// Turns each ship's burn intensity into quads and draws them. thrustUpdate ramps the intensity,
// update moves the sparks of the shared type descriptions, prepEngineBurns records flares and
// sparks in two rows of fixed-size segments, and displayEngineBurns uploads the rows segment by
// segment. Within a frame they belong in that order, since recording reads the spark positions
// that update wrote and drawing reads the recorded rows. The single manager exists between startup
// and shutdown, while the on/off setting lives outside it.
EngineBurnManager* EngineBurnManager::s_instance = nullptr;

namespace {

// Multiplies the point as a row vector, so the rows of m are the axes and m[12] to m[14] the
// translation. The fourth column is ignored, which suits matrices without projection.
vector3 TimesRows(const vector3& p, const matrix4& m)
{
    return vector3(p.x * m.m[0] + p.y * m.m[4] + p.z * m.m[8] + m.m[12],
                   p.x * m.m[1] + p.y * m.m[5] + p.z * m.m[9] + m.m[13],
                   p.x * m.m[2] + p.y * m.m[6] + p.z * m.m[10] + m.m[14]);
}

// Kept outside the manager so that a setting made before startup, or between a shutdown and the
// next startup, reaches the next manager through its constructor.
bool gBurnsEnabled = true;

}  // namespace

// The pointer must really be an EntWithMeshStatic::Model, as the cast from void* checks nothing. A
// model without engine trails has no burn list, since the list is held by the trails.
EngineBurnStatic* engineBurnStaticOfModel(void* model)
{
    auto* read = static_cast<EntWithMeshStatic::Model*>(model);
    return read != nullptr && read->engineTrails != nullptr ? read->engineTrails->getBurnStatic() : nullptr;
}

EngineBurnStatic* engineBurnStaticOfType(void* shipType)
{
    // The void* has to be turned back into an EntStatic first; from there dynamic_cast can tell
    // whether the type has a mesh. A null pointer or another kind of type gives null.
    auto* type = dynamic_cast<EntWithMeshStatic*>(static_cast<EntStatic*>(shipType));
    EngineTrailStatic* trails = type != nullptr && type->meshModel != nullptr ? type->meshModel->engineTrails : nullptr;
    return trails != nullptr ? trails->getBurnStatic() : nullptr;
}

// The change in thrust is measured per call, not per second. A jump above 0.1 restarts the 2
// seconds and ramps up; a change from -0.01 to 0.1 counts as steady; a larger drop winds the
// steady time back and ramps down. For example, thrust going from 0 to 1 with dt = 0.1 gives an
// intensity of 0.15 on the first call.
void EngineBurn::thrustUpdate(float dt, float thrust)
{
    // Returning before m_lastThrust is stored keeps a change in thrust visible to the next call
    // that has time to act on it.
    if (dt <= 0.0f)
        return;
    const float c = thrust - m_lastThrust;
    m_lastThrust = thrust;
    if (c >= -0.01f && c <= 0.1f) {
        m_steadyTime += dt;
        if (m_steadyTime < 2.0f) {
            m_intensity = std::min(thrust, m_intensity + 1.5f * dt);
            return;
        }
        // Holding the timer at 2 means a later drop in thrust winds it back from 2, however long
        // the thrust was steady before. Control then falls through to the ramp down below.
        m_steadyTime = 2.0f;
    } else {
        m_steadyTime = std::max(0.0f, m_steadyTime - dt);
        if (c > 0.1f)
            m_steadyTime = 0.0f;
    }
    if (c > 0.1f)
        m_intensity = std::min(thrust, m_intensity + 1.5f * dt);
    else
        m_intensity = std::max(std::min(0.4f, thrust), m_intensity - 0.35f * dt);
}

// Returns false and keeps the existing manager when one is already running.
bool EngineBurnManager::startup()
{
    if (s_instance != nullptr)
        return false;
    s_instance = new EngineBurnManager;
    return true;
}

// Works without a manager too, as deleting null does nothing. Clearing the pointer lets startup
// make a new one.
bool EngineBurnManager::shutdown()
{
    delete s_instance;
    s_instance = nullptr;
    return true;
}

// The textures and the surface instance obtained here are given back in the destructor. Any of
// them may be missing; display tests for that before drawing.
EngineBurnManager::EngineBurnManager()
    : m_sparkTexture(TextureRegistry::find("data:effect/trails/sparktexMono.tga", true, true, false, "def")),
      m_flareTexture(TextureRegistry::find("data:effect/trails/flare.tga", true, true, false, "def")),
      m_surface(GFX_surfInstanceCreate(GFX_surfLoad("fx_eng_burnbasic", false)))
{
    m_enabled = gBurnsEnabled;
}

EngineBurnManager::~EngineBurnManager()
{
    if (m_sparkTexture != nullptr)
        m_sparkTexture->release();
    if (m_flareTexture != nullptr)
        m_flareTexture->release();
    if (m_surface.isValid())
        GFX_surfInstanceDestroy(&m_surface);
    for (std::vector<Segment*>& row : m_rows)
        for (Segment* segment : row)
            delete segment;
}

// Sets both the lasting setting and the running manager's own copy, as prepEngineBurns looks at
// the copy alone.
bool engineBurnDrawToggle(bool on)
{
    const bool before = gBurnsEnabled;
    gBurnsEnabled = on;
    if (EngineBurnManager* manager = EngineBurnManager::i())
        manager->m_enabled = on;
    return before;
}

// Advances a description when at least one rendered, visible ship of the type has that burn lit.
// Ships of one type share the spark positions, so their sparks move in step; EngineBurn::update
// ignores the repeated calls.
void EngineBurnManager::update(float dt, const Selection& rendered)
{
    for (uint32_t n = 0; n < rendered.size(); ++n) {
        auto* object = dynamic_cast<EntWithMesh*>(rendered[n]);
        if (object == nullptr || object->isLocalFlagSet(Ent::LF_Hidden))
            continue;
        EngineTrailSystem* system = object->getEngineTrails();
        const EngineTrailStatic* type = system != nullptr ? system->getTrailStatic() : nullptr;
        if (type == nullptr || !system->isStarted())
            continue;
        for (unsigned int i = 0; i < type->getBurnStatic()->count(); ++i)
            if (const EngineBurn* burn = system->getBurn(i); burn != nullptr && burn->m_intensity > 0.0f)
                EngineBurn::update(dt, *type->getBurnStatic()->get(i));
    }
}

// Empties the segments without freeing them, so later frames reuse the memory. Quads handed out
// earlier will be overwritten.
void EngineBurnManager::resetRows()
{
    for (int row = 0; row < 2; ++row) {
        for (Segment* segment : m_rows[row])
            segment->used = 0;
        m_current[row] = 0;
    }
}

// Returns a slot that may still hold an earlier frame's values, so the caller must fill in every
// field. The reference stays good while the row grows, because segments are allocated one by one
// and only their pointers move. The 512th quad fills segment 0 and advances m_current; the 513th
// then takes or creates segment 1.
EngineBurnQuad& EngineBurnManager::next(int row)
{
    std::vector<Segment*>& segments = m_rows[row];
    if (m_current[row] >= segments.size())
        segments.push_back(new Segment);
    Segment& segment = *segments[m_current[row]];
    EngineBurnQuad& quad = segment.quads[segment.used++];
    if (segment.used == kSegmentSize)
        ++m_current[row];
    return quad;
}

// The pointers lead into the segments themselves, so they are of use until the rows are reset and
// recorded again.
std::vector<const EngineBurnQuad*> EngineBurnManager::recorded(int row) const
{
    std::vector<const EngineBurnQuad*> out;
    for (const Segment* segment : m_rows[row])
        for (unsigned int i = 0; i < segment->used; ++i)
            out.push_back(&segment->quads[i]);
    return out;
}

unsigned int EngineBurnManager::recordedCount(int row) const
{
    unsigned int n = 0;
    for (const Segment* segment : m_rows[row])
        n += segment->used;
    return n;
}

void EngineBurnManager::prepEngineBurns(const Selection& rendered)
{
    if (!m_enabled || rendered.size() == 0)
        return;
    resetRows();
    for (uint32_t n = 0; n < rendered.size(); ++n) {
        auto* object = dynamic_cast<EntWithMesh*>(rendered[n]);
        if (object != nullptr && !object->isLocalFlagSet(Ent::LF_Hidden))
            prepShipEngineBurns(object);
    }
}

void EngineBurnManager::renderSparks(const EngineBurnInfo& d, const matrix4& m, float size, float level,
                                     const vector4& colour, int limit)
{
    int recordedSparks = 0;
    for (const EngineBurnSpark& spark : d.sparks) {
        // A negative limit means no limit. Sparks of size 0 are passed over below and do not count
        // towards it.
        if (limit >= 0 && recordedSparks >= limit)
            break;
        if (spark.size == 0.0f)
            continue;
        EngineBurnQuad& q = next(kSparkRow);
        q.position = TimesRows(spark.position, m);
        // A spark shrinks and fades as it runs along its path, but keeps a base size of 2. With
        // size 10, phase 0.25 and a scale of 1 it is 10 * 0.75 + 2 = 9.5, and its alpha is
        // multiplied by 0.75.
        q.size = (spark.size * (1.0f - spark.phase) + 2.0f) * size;
        q.direction = vector3(0.0f, 0.0f, 1.0f);
        q.parameter = 1.0f;
        q.colour = colour;
        q.colour.w = colour.w * (1.0f - spark.phase) * level;
        ++recordedSparks;
    }
}

// Records the object's lit burns, provided its trail system has started. Each burn passes through
// distance, speed and intensity tests first, so the colour and joint lookups are made just for
// burns that will show.
void EngineBurnManager::prepShipEngineBurns(EntWithMesh* object)
{
    EngineTrailSystem* system = object->getEngineTrails();
    const EngineTrailStatic* type = system != nullptr ? system->getTrailStatic() : nullptr;
    if (type == nullptr || !system->isStarted() || type->getBurnStatic()->count() == 0)
        return;
    vector4 colour(1.0f, 1.0f, 1.0f, 1.0f);
    bool coloured = false;
    const float d = object->getDistanceToCamera();
    for (unsigned int j = 0; j < type->getBurnStatic()->count(); ++j) {
        const EngineBurn* burn = system->getBurn(j);
        const EngineBurnInfo& info = *type->getBurnStatic()->get(j);
        const float i = burn != nullptr ? burn->m_intensity : 0.0f;
        if (i <= 0.0f)
            continue;
        const float S = info.sparkFadeDistance;
        const float F = info.flareFadeDistance;
        // Both factors are 1 at three quarters of the fade distance and 0 at the full distance.
        // With S = 700, a distance of 600 gives 1 - 75 / 175, about 0.57. Nearer than that they
        // rise above 1, hence the std::min calls further down. A burn without paths gets b = 0,
        // which also protects the paths.front() calls in the flare code.
        const float a = 1.0f - (d - 0.75f * S) / (S - 0.75f * S);
        const float b = (1.0f - (d - 0.75f * F) / (F - 0.75f * F)) * (info.paths.empty() ? 0.0f : 1.0f);
        if (a <= 0.001f && b <= 0.001f)
            continue;
        // Burns show by speed as well as thrust: nothing at 10 or slower, in full from 35 up. A
        // speed of 22.5 gives v = 0.5.
        const float v = std::clamp((system->getVelocity().length() - 10.0f) / 25.0f, 0.0f, 1.0f);
        float level = 2.0f * i * v;
        if (level <= 0.0f)
            continue;
        float z = object->getCurrentDscl() + 1.0f;
        // A level above 1 goes partly into size instead of brightness. At full intensity and speed
        // the level is 2, so z grows by a factor of 1.2 and the level comes down to 1.6. z has to
        // be changed first, as it uses the level before the reduction.
        if (level > 1.0f) {
            z *= 1.0f + 0.2f * (level - 1.0f);
            level -= 0.4f * (level - 1.0f);
        }
        // The colour is worked out once per object, at its first burn that shows, and reused for
        // the rest. Objects without an owner keep white.
        if (!coloured) {
            coloured = true;
            if (object->getPlayerOwner() != nullptr) {
                colour = object->getTeamColour().getColourisedTrailColour();
                float h = 0.0f;
                float l = 0.0f;
                float s = 0.0f;
                HLSConversion::RGBToHLS(colour.x, colour.y, colour.z, h, l, s);
                const float limit = ITweak::i() != nullptr ? ITweak::i()->EngineTrailInfo.BurnSaturationLimit : 1.0f;
                // Limits the saturation while hue and lightness stay as they were: with a limit of
                // 0.6, a saturation of 0.9 becomes 0.6. Without an ITweak the limit is 1.
                s = std::clamp(s, 0.0f, limit);
                HLSConversion::HLSToRGB(h, l, s, colour.x, colour.y, colour.z);
            }
        }
        matrix3 o = matrix3::ident;
        object->getInterpolatedJointOrientation(info.jointName.c_str(), o, true);
        vector3 local;
        object->getJointPosition(info.jointName.c_str(), local, false);
        // Scales the joint's offset by the same z that sizes the quads, before it is rotated into
        // the world.
        local = vector3(local.x * z, local.y * z, local.z * z);
        InterpolEntData& data = object->getInterpolData();
        const float* r = data.getInterpolCoordSys().m;
        const vector3& p = data.getInterpolPosition();
        // Rows 0 to 2 are the joint's orientation. The last row is the joint's offset rotated by
        // the ship's interpolated axes plus its interpolated position, laid out as TimesRows
        // expects.
        matrix4 m(o.m[0], o.m[1], o.m[2], 0.0f, o.m[3], o.m[4], o.m[5], 0.0f, o.m[6], o.m[7], o.m[8], 0.0f,
                  local.x * r[0] + local.y * r[3] + local.z * r[6] + p.x,
                  local.x * r[1] + local.y * r[4] + local.z * r[7] + p.y,
                  local.x * r[2] + local.y * r[5] + local.z * r[8] + p.z, 1.0f);
        // Drawn before the flare test, so a burn that gets this far takes one number from the
        // stream whether or not its flare is recorded.
        const float rnd = randomUnit(engineTrailStream().hashRandom());
        if (std::min(1.0f, b) > 0.001f) {
            const float flicker = rnd * (info.flickerMax - info.flickerMin) + info.flickerMin;
            // getPosition can leave its output untouched, so the first point, or a default vector
            // for an empty path, is put in beforehand.
            vector3 at = info.paths.front()->points.empty() ? vector3() : info.paths.front()->points.front();
            info.paths.front()->getPosition(info.flarePosition, at);
            EngineBurnQuad& q = next(kFlareRow);
            q.position = TimesRows(at, m);
            q.size = info.flareSize * 0.8f * flicker * z;
            q.direction = vector3(o.m[6], o.m[7], o.m[8]);
            q.parameter = info.flareParameter;
            q.colour = colour;
            q.colour.w = colour.w * std::min(1.0f, b) * level;
        }
        if (std::min(1.0f, a) > 0.001f) {
            vector4 spark = colour;
            spark.w = colour.w * std::min(1.0f, a);
            // The limit of -1 lets renderSparks record without a cap.
            for (size_t path = 0; path < info.paths.size(); ++path)
                renderSparks(info, m, z, level, spark, -1);
        }
    }
}

void EngineBurnManager::displayEngineBurns()
{
    if (!engineFxHaveDevice())
        return;
    // The name is turned into an identifier once, on the first call that gets this far, and the
    // texture is looked up by it again on each call.
    static const unsigned depth = GFX_identGenStr("scene_depth", false);
    GFX_texHandleBind(GFX_textureGetNamed(depth), 7);
    display(m_flareTexture, kFlareRow);
    display(m_sparkTexture, kSparkRow);
}

void EngineBurnManager::display(const Texture* texture, int row)
{
    if (recordedCount(row) == 0 || texture == nullptr || !m_surface.isValid())
        return;
    constexpr int kFloats = 14;
    // Slots 0, 1 and 4 of four floats and slot 6 of two.
    constexpr int kLayout = 83;
    // Built on the first draw and sized for one full segment. The indices do not change
    // afterwards: quad 1 starts at vertex 4 and uses 4, 5, 6 and 5, 7, 6. A segment has 2048
    // vertices, which fits 16-bit indices. The vertices are rewritten for each segment.
    if (m_vertices.empty()) {
        m_vertices.resize(static_cast<size_t>(kSegmentSize) * 4 * kFloats);
        m_indices.resize(static_cast<size_t>(kSegmentSize) * 6);
        for (unsigned int k = 0; k < kSegmentSize; ++k) {
            const auto b = static_cast<uint16_t>(4 * k);
            const uint16_t quad[6] = {b, uint16_t(b + 1), uint16_t(b + 2), uint16_t(b + 1), uint16_t(b + 3), uint16_t(b + 2)};
            std::copy(quad, quad + 6, &m_indices[static_cast<size_t>(k) * 6]);
        }
    }
    // Both matrix stacks are pushed here and popped in reverse order at the end, so the loop
    // between must not return early.
    GFX_matrixSetType(MATRIX_Projection);
    GFX_matrixPush();
    GFX_matrixSetType(MATRIX_Camera);
    GFX_matrixPush();
    GFX_texHandleBind(const_cast<Texture*>(texture)->getHandle(), 0);
    static const float kCorners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const Segment* segment : m_rows[row]) {
        if (segment->used == 0)
            continue;
        for (unsigned int q = 0; q < segment->used; ++q) {
            const EngineBurnQuad& quad = segment->quads[q];
            for (int c = 0; c < 4; ++c) {
                float* v = &m_vertices[(static_cast<size_t>(q) * 4 + c) * kFloats];
                // The four vertices of a quad share its centre and half size and differ just in
                // the corner pair. The order must match kLayout: 4 + 4 + 4 + 2 floats make the 14
                // of kFloats.
                const float values[kFloats] = {quad.position.x, quad.position.y, quad.position.z, quad.size * 0.5f,
                                               quad.direction.x, quad.direction.y, quad.direction.z, quad.parameter,
                                               quad.colour.x, quad.colour.y, quad.colour.z, quad.colour.w,
                                               kCorners[c][0], kCorners[c][1]};
                std::copy(values, values + kFloats, v);
            }
        }
        if (!GFX_surfInstanceBind(m_surface))
            continue;
        bool uploaded = false;
        for (int layer = GFX_surfInstanceNextLayer(0, 0); layer != -1; layer = GFX_surfInstanceNextLayer(layer, 0)) {
            const int subviews = GFX_subviewsApplyMask(2);
            for (int view = 0; view < subviews; ++view) {
                engineFxUseSubview(view);
                // The segment's data is sent with its first draw; further subviews and layers draw
                // the same buffer again. The flag is reset for each segment because the vertices
                // have changed.
                if (!uploaded)
                    GFX_drawDynamicRaw(PRIM_Triangles, m_vertices.data(), static_cast<int>(segment->used) * 4,
                                       m_indices.data(), static_cast<int>(segment->used) * 6, kLayout);
                else
                    GFX_drawDynamicAgain(PRIM_Triangles, true);
                uploaded = true;
            }
            Camera::m_subviewCur = -1;
        }
    }
    GFX_matrixSetType(MATRIX_Camera);
    GFX_matrixPop();
    GFX_matrixSetType(MATRIX_Projection);
    GFX_matrixPop();
}
