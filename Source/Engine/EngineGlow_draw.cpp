// This edition's glows: the manager, the glows recorded in reused segments and drawn through the
// surface; where a ship type keeps its glows.
#include "Source/Engine/EngineGlow.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Source/Engine/EngineTrail.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ScriptGlobals.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Visibility.h"
#include "Source/Engine/gameRender.h"
#include "Source/Camera/Camera.h"
#include "Source/FileIO/IFF.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxMatrix.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Mathlib/fastmath.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/PMXRead.h"
#include "src/Shared/Cross/Debug/Debug.h"

EngineGlowManager* EngineGlowManager::s_instance = nullptr;

// The pointer must have started as an EntWithMeshStatic::Model*, since the cast from void* checks
// nothing. The glow data hangs off the trail data, so a null model or one without engine trails
// gives null.
EngineGlowStatic* engineGlowStaticOfModel(void* model)
{
    auto* read = static_cast<EntWithMeshStatic::Model*>(model);
    return read != nullptr && read->engineTrails != nullptr ? read->engineTrails->getGlowStatic() : nullptr;
}

// shipType must have become a void* from an EntStatic*, not from a derived pointer, or the
// static_cast would hand the dynamic_cast a wrong address. An entity type without a mesh, a mesh
// model or trails gives null.
EngineGlowStatic* engineGlowStaticOfType(void* shipType)
{
    auto* type = dynamic_cast<EntWithMeshStatic*>(static_cast<EntStatic*>(shipType));
    EngineTrailStatic* trails = type != nullptr && type->meshModel != nullptr ? type->meshModel->engineTrails : nullptr;
    return trails != nullptr ? trails->getGlowStatic() : nullptr;
}

// A second call while the manager exists returns false and leaves its clock and cache as they
// were.
bool EngineGlowManager::startup()
{
    if (s_instance != nullptr)
        return false;
    s_instance = new EngineGlowManager;
    return true;
}

// Harmless without a startup, as deleting null does nothing. Clearing the pointer lets startup
// build a new manager.
bool EngineGlowManager::shutdown()
{
    delete s_instance;
    s_instance = nullptr;
    return true;
}

EngineGlowManager::EngineGlowManager() : m_surface(GFX_surfInstanceCreate(GFX_surfLoad("fx_eng_glowbasic", false))) {}

EngineGlowManager::~EngineGlowManager()
{
    if (m_surface.isValid())
        GFX_surfInstanceDestroy(&m_surface);
    // The cache owns its segments, so pointers obtained from recorded() end with the manager.
    for (Segment* segment : m_cache)
        delete segment;
}

void EngineGlowManager::prepEngineGlows(const Selection& ships, int playerIndex)
{
    // Segments are emptied but not freed, so later frames reuse them. Each one must be reset,
    // because drawing and recorded() go through the whole cache and trust the used counts.
    for (Segment* segment : m_cache)
        segment->used = 0;
    m_current = 0;
    for (uint32_t n = 0; n < ships.size(); ++n) {
        auto* ship = dynamic_cast<EntWithMesh*>(ships[n]);
        if (ship == nullptr || ship->isLocalFlagSet(Ent::LF_Hidden))
            continue;
        // A negative playerIndex skips the visibility test; otherwise the ship's level for that
        // player must be above 1.
        const bool seen = playerIndex < 0 || ship->getVisibility().getVisibility(static_cast<uint32_t>(playerIndex)) > 1;
        EngineTrailSystem* system = ship->getEngineTrails();
        if (!seen || system == nullptr || !system->isStarted())
            continue;
        if (const Ship* s = ship->getShipPtr(); s != nullptr && s->isVisHyperspacing())
            continue;
        prepEngineGlow(ship, ship->getCurrentLOD(), system->getDisplayedThrust());
    }
}

// x is the displayed thrust. It scales colour, slide and stretch, so a ship with almost no thrust
// or mesh alpha, or one not rendered in the current frame, records nothing.
void EngineGlowManager::prepEngineGlow(const EntWithMesh* ship, unsigned long lod, float x)
{
    const float alpha = ship->getMeshAlpha();
    if (x < 0.005f || alpha < 0.004f || ship->getLastRenderedFrame() < gameRenderGetCounter())
        return;
    const EngineTrailSystem* system = ship->getEngineTrails();
    const EngineTrailStatic* trails = system != nullptr ? system->getTrailStatic() : nullptr;
    // lod indexes the four binding lists, so anything above 3 must stop here.
    if (trails == nullptr || lod > 3)
        return;
    const EngineGlowStatic& glow = *trails->getGlowStatic();
    const std::vector<EngineGlowBinding*>& bindings = glow.m_bindings[lod];
    if (bindings.empty())
        return;
    // Local copy of the clock, advanced by one for each glow with a mesh, so that the nozzles of
    // one ship flicker out of step.
    float c = m_clock;
    const vector4 rgb(glow.m_glowColour.x * x, glow.m_glowColour.y * x, glow.m_glowColour.z * x,
                      glow.m_glowColour.w * alpha * x);
    // Distance to slide back: none at full thrust, and with a maximum of 5 and x = 0.6 it is 2
    // units.
    const float back = glow.m_maxTranslation * (1.0f - x);
    auto* object = const_cast<EntWithMesh*>(ship);
    InterpolEntData& data = object->getInterpolData();
    const float* r = data.getInterpolCoordSys().m;
    const vector3& position = data.getInterpolPosition();
    for (const EngineGlowBinding* binding : bindings) {
        if (binding->mesh == nullptr)
            continue;
        c += 1.0f;
        const float z = ship->getCurrentDscl() + 1.0f;
        vector3 j;
        ship->getInterpolatedJointPosition(binding->jointName.c_str(), j, false);
        j = vector3(j.x * z, j.y * z, j.z * z);
        // Takes the scaled joint position from ship space to world space: the rows of r are the
        // ship's axes, and the interpolated position is added last.
        const vector3 p(j.x * r[0] + j.y * r[3] + j.z * r[6] + position.x,
                        j.x * r[1] + j.y * r[4] + j.z * r[7] + position.y,
                        j.x * r[2] + j.y * r[5] + j.z * r[8] + position.z);
        matrix3 o = matrix3::ident;
        ship->getInterpolatedJointOrientation(binding->jointName.c_str(), o, true);
        // Elements 8 to 10 hold the joint's third axis, the nozzle axis, and 12 to 14 the
        // position, which is moved against that axis by back.
        matrix4 m(o.m[0], o.m[1], o.m[2], 0.0f, o.m[3], o.m[4], o.m[5], 0.0f, o.m[6], o.m[7], o.m[8], 0.0f,
                  p.x - o.m[6] * back, p.y - o.m[7] * back, p.z - o.m[8] * back, 1.0f);
        // Each recorded glow takes two draws from the stream it shares with the trails and uses
        // the second. Changing the number of draws would shift what the trails get afterwards.
        engineTrailStream().hashRandom();
        const float rnd = randomUnit(engineTrailStream().hashRandom());
        const float phase = glow.m_flickerFrequency * c;
        // Two sines of unrelated frequency keep the flicker from repeating visibly. The result
        // swings between -0.5 and 1.5.
        const float wave = (fmSin(phase) + fmSin(1.6742f * phase)) * 0.5f + 0.5f;
        // Below a thrust of 0.8 the glow burns steadily. With min 1.0, max 1.01, wave 1 and rnd
        // 0.5 the factor is 1.005.
        const float flicker = x < 0.8f ? 1.0f : wave * rnd * (glow.m_flickerMax - glow.m_flickerMin) + glow.m_flickerMin;
        // Scales just the three axes; the joint offset in elements 12 to 14 already got its factor
        // z above.
        for (int e = 0; e < 12; ++e)
            m.m[e] *= z;
        // A segment is allocated when an entry first needs it. The cache holds pointers, so
        // growing it leaves recorded entries where they are.
        if (m_current >= m_cache.size())
            m_cache.push_back(new Segment);
        Segment& segment = *m_cache[m_current];
        EngineGlowEntry& entry = segment.entries[segment.used++];
        // Moving on as soon as the segment is full keeps the next write inside the array.
        if (segment.used == kSegmentSize)
            ++m_current;
        entry.mesh = binding->mesh;
        // Alpha takes the thrust twice, here and in rgb.w, so it fades faster than the colour:
        // with a glow alpha of 0.4, mesh alpha 1, x = 0.5 and flicker 1 it is 0.2 * 0.5 * 0.5 =
        // 0.05.
        entry.colour = vector4(rgb.x * flicker, rgb.y * flicker, rgb.z * flicker, rgb.w * flicker * x * 0.5f);
        entry.matrix = m;
        // Full thrust without flicker gives a stretch of 1.0 and a second of about 0.72; x = 0.5
        // gives 0.6 and about 0.33.
        entry.stretch = 0.8f * x * flicker + 0.2f;
        entry.secondStretch = std::pow(0.8f * entry.stretch, 1.5f);
    }
}

// The pointers lead into the reused segments, so they describe the current frame just until the
// next prepEngineGlows.
std::vector<const EngineGlowEntry*> EngineGlowManager::recorded() const
{
    std::vector<const EngineGlowEntry*> out;
    for (const Segment* segment : m_cache)
        for (unsigned int i = 0; i < segment->used; ++i)
            out.push_back(&segment->entries[i]);
    return out;
}

void EngineGlowManager::displayEngineGlows()
{
    // Recording fills the cache from the front, so an empty first segment means there is nothing
    // to draw.
    if (!engineFxHaveDevice() || !m_surface.isValid() || m_cache.empty() || m_cache.front()->used == 0)
        return;
    static const unsigned colourId = GFX_identGenStr("ENT_glowCol", false);
    // All three stacks are saved because engineFxUseSubview and the loop below overwrite their top
    // matrices.
    const matrixType stacks[3] = {MATRIX_Projection, MATRIX_Camera, MATRIX_ModelView};
    for (matrixType stack : stacks) {
        GFX_matrixSetType(stack);
        GFX_matrixPush();
    }
    const int subviews = GFX_subviewsApplyMask(2);
    for (int view = 0; view < subviews; ++view) {
        engineFxUseSubview(view);
        for (const Segment* segment : m_cache) {
            for (unsigned int i = 0; i < segment->used; ++i) {
                const EngineGlowEntry& entry = segment->entries[i];
                const float colour[4] = {entry.colour.x, entry.colour.y, entry.colour.z, entry.colour.w};
                GFX_globalSetDataSingle(colourId, DT_Float, colour, 16);
                if (!GFX_surfInstanceBind(m_surface))
                    continue;
                matrix4 m = entry.matrix;
                for (int layer = GFX_surfInstanceNextLayer(0, 0); layer != -1;
                     layer = GFX_surfInstanceNextLayer(layer, 0)) {
                    // Once stretched along the nozzle axis by the stretch, once by the shorter second.
                    for (float stretch : {entry.stretch, entry.secondStretch}) {
                        // Scales from the entry's own matrix instead of m, so the stretches of
                        // successive passes and layers do not multiply up.
                        for (int e = 8; e < 11; ++e)
                            m.m[e] = entry.matrix.m[e] * stretch;
                        GFX_matrixSetType(MATRIX_ModelView);
                        GFX_matrixSet(m);
                        entry.mesh->renderSimple();
                    }
                }
            }
        }
    }
    // Undoes the current subview that engineFxUseSubview set.
    Camera::m_subviewCur = -1;
    for (int k = 2; k >= 0; --k) {
        GFX_matrixSetType(stacks[k]);
        GFX_matrixPop();
    }
}
