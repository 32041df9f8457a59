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

namespace {

// The binding a GLOW form is filling, and whether its INFO chunk read whole.
struct GlowReading {
    std::unique_ptr<EngineGlowBinding> binding = std::make_unique<EngineGlowBinding>();
    bool infoRead = false;
    bool infoBad = false;
};

int HandleInfo(IFF*, IFFChunk* chunk, void* user, void*)
{
    auto* reading = static_cast<GlowReading*>(user);
    std::string name;
    int32_t lod = 0;
    if (!PMX::ReadString(chunk, name, PMX::BytesLeft(chunk)) ||
        !PMX::ReadString(chunk, reading->binding->jointName, PMX::BytesLeft(chunk)) || !PMX::ReadI32(chunk, lod)) {
        reading->infoBad = true;
        return 0;
    }
    reading->binding->lod = lod;
    reading->infoRead = true;
    return 0;
}

int HandleMesh(IFF* iff, IFFChunk* chunk, void* user, void*)
{
    auto* reading = static_cast<GlowReading*>(user);
    int32_t unused = 0;
    if (!PMX::ReadI32(chunk, unused))
        return 0;
    // A mesh of a layout the reader does not know leaves the glow without one, reported as a
    // warning: a failure of the mesh reader itself would fail the whole type's model.
    if (chunk->version != 1400 && chunk->version != 1401) {
        dbWarningfAux(0, "Mesh file '%s': the 'GLOW' form's mesh has the unknown version %u; the glow has no mesh.",
                      PMX::StreamName(chunk), static_cast<unsigned>(chunk->version));
        return 0;
    }
    BasicMesh* mesh = BasicMesh::create();
    if (mesh->load(iff, chunk, nullptr, nullptr) != 0) {
        mesh->release();
        return 0;
    }
    mesh->optimize();
    if (reading->binding->mesh != nullptr)
        reading->binding->mesh->release();
    reading->binding->mesh = mesh;
    return 0;
}

}  // namespace

EngineGlowBinding::~EngineGlowBinding()
{
    if (mesh != nullptr)
        mesh->release();
}

EngineGlowStatic::~EngineGlowStatic()
{
    for (std::vector<EngineGlowBinding*>& level : m_bindings)
        for (EngineGlowBinding* binding : level)
            delete binding;
}

bool EngineGlowManager::startup()
{
    if (s_instance != nullptr)
        return false;
    s_instance = new EngineGlowManager;
    return true;
}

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
    for (Segment* segment : m_cache)
        delete segment;
}

int EngineGlowManager::handle_EngineGlow_Chunk(IFF* iff, IFFChunk* chunk, void* user1, void*)
{
    auto* model = static_cast<EntWithMeshStatic::Model*>(user1);
    GlowReading reading;
    iff->addHandler(IFF_ID("INFO"), IFF_NRML, &HandleInfo, &reading, nullptr, 0);
    iff->addHandler(IFF_ID("BMSH"), IFF_NRML, &HandleMesh, &reading, nullptr, 0);
    const int result = iff->parse();
    if (reading.infoBad || !reading.infoRead) {
        dbWarningfAux(0, "Mesh file '%s': bad 'GLOW' form: its INFO chunk is %s; the glow is left out.",
                      PMX::StreamName(chunk), reading.infoBad ? "cut off" : "missing");
        return 0;
    }
    const int lod = reading.binding->lod;
    if (model != nullptr && model->engineTrails != nullptr && lod >= 0 && lod <= 3)
        model->engineTrails->getGlowStatic()->m_bindings[lod].push_back(reading.binding.release());
    return result;
}

void EngineGlowManager::setGlow(EngineGlowStatic& glow, float maxTranslation, float flickerMin, float flickerMax,
                                float flickerFrequency, float blurStart, float blurFullOn, float maxBlur,
                                const vector4& colour)
{
    glow.m_maxTranslation = maxTranslation;
    glow.m_flickerMin = flickerMin;
    glow.m_flickerMax = flickerMax;
    glow.m_flickerFrequency = flickerFrequency;
    glow.m_blurStartDistance = blurStart;
    glow.m_blurFullOnDistance = blurFullOn;
    glow.m_maxBlur = maxBlur;
    glow.m_glowColour = colour;
    if (glow.m_flickerMin > glow.m_flickerMax)
        std::swap(glow.m_flickerMin, glow.m_flickerMax);
    if (glow.m_blurStartDistance < glow.m_blurFullOnDistance)
        std::swap(glow.m_blurStartDistance, glow.m_blurFullOnDistance);
}

int EngineGlowManager::setEngineGlowStatic(lua_State*)
{
    if (!sctIsClass(1)) {
        dbFatalfAux("setEngineGlow: Invalid type for first arguement");
        return 0;
    }
    static const char* const kMessages[] = {
        "setEngineGlow: Invalid type for second arguement - maxTranslation",
        "setEngineGlow: Invalid type for third arguement - flickerMin",
        "setEngineGlow: Invalid type for fourth arguement - flickerMax",
        "setEngineGlow: Invalid type for fourth arguement - flickerFrequency",
        "setEngineGlow: Invalid type for fifth arguement - blurStartDistance",
        "setEngineGlow: Invalid type for sixth arguement - blurFullOnDistance",
        "setEngineGlow: Invalid type for seventh arguement - maxBlur",
    };
    float numbers[7];
    for (int i = 0; i < 7; ++i) {
        if (!sctIsReal32(i + 2))
            dbFatalfAux("%s", kMessages[i]);
        numbers[i] = sctIsReal32(i + 2) ? sctGetReal32(i + 2) : 0.0f;
    }
    float rgba[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (!sctIsColour(9))
        dbFatalfAux("setEngineGlow: Invalid type for eighth arguement - glowColour");
    else
        sctGetColour(9, rgba);
    auto* type = dynamic_cast<EntWithMeshStatic*>(static_cast<EntStatic*>(sctGetClass(1)));
    EngineTrailStatic* trails = type != nullptr && type->meshModel != nullptr ? type->meshModel->engineTrails : nullptr;
    if (trails == nullptr)
        return 0;
    setGlow(*trails->getGlowStatic(), numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5],
            numbers[6], vector4(rgba[0], rgba[1], rgba[2], rgba[3]));
    return 0;
}

void EngineGlowManager::prepEngineGlows(const Selection& ships, int playerIndex)
{
    for (Segment* segment : m_cache)
        segment->used = 0;
    m_current = 0;
    for (uint32_t n = 0; n < ships.size(); ++n) {
        auto* ship = dynamic_cast<EntWithMesh*>(ships[n]);
        if (ship == nullptr || ship->isLocalFlagSet(Ent::LF_Hidden))
            continue;
        const bool seen = playerIndex < 0 || ship->getVisibility().getVisibility(static_cast<uint32_t>(playerIndex)) > 1;
        EngineTrailSystem* system = ship->getEngineTrails();
        if (!seen || system == nullptr || !system->isStarted())
            continue;
        if (const Ship* s = ship->getShipPtr(); s != nullptr && s->isVisHyperspacing())
            continue;
        prepEngineGlow(ship, ship->getCurrentLOD(), system->getDisplayedThrust());
    }
}

void EngineGlowManager::prepEngineGlow(const EntWithMesh* ship, unsigned long lod, float x)
{
    const float alpha = ship->getMeshAlpha();
    if (x < 0.005f || alpha < 0.004f || ship->getLastRenderedFrame() < gameRenderGetCounter())
        return;
    const EngineTrailSystem* system = ship->getEngineTrails();
    const EngineTrailStatic* trails = system != nullptr ? system->getTrailStatic() : nullptr;
    if (trails == nullptr || lod > 3)
        return;
    const EngineGlowStatic& glow = *trails->getGlowStatic();
    const std::vector<EngineGlowBinding*>& bindings = glow.m_bindings[lod];
    if (bindings.empty())
        return;
    float c = m_clock;
    const vector4 rgb(glow.m_glowColour.x * x, glow.m_glowColour.y * x, glow.m_glowColour.z * x,
                      glow.m_glowColour.w * alpha * x);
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
        const vector3 p(j.x * r[0] + j.y * r[3] + j.z * r[6] + position.x,
                        j.x * r[1] + j.y * r[4] + j.z * r[7] + position.y,
                        j.x * r[2] + j.y * r[5] + j.z * r[8] + position.z);
        matrix3 o = matrix3::ident;
        ship->getInterpolatedJointOrientation(binding->jointName.c_str(), o, true);
        matrix4 m(o.m[0], o.m[1], o.m[2], 0.0f, o.m[3], o.m[4], o.m[5], 0.0f, o.m[6], o.m[7], o.m[8], 0.0f,
                  p.x - o.m[6] * back, p.y - o.m[7] * back, p.z - o.m[8] * back, 1.0f);
        engineTrailStream().hashRandom();
        const float rnd = randomUnit(engineTrailStream().hashRandom());
        const float phase = glow.m_flickerFrequency * c;
        const float wave = (fmSin(phase) + fmSin(1.6742f * phase)) * 0.5f + 0.5f;
        const float flicker = x < 0.8f ? 1.0f : wave * rnd * (glow.m_flickerMax - glow.m_flickerMin) + glow.m_flickerMin;
        for (int e = 0; e < 12; ++e)
            m.m[e] *= z;
        if (m_current >= m_cache.size())
            m_cache.push_back(new Segment);
        Segment& segment = *m_cache[m_current];
        EngineGlowEntry& entry = segment.entries[segment.used++];
        if (segment.used == kSegmentSize)
            ++m_current;
        entry.mesh = binding->mesh;
        entry.colour = vector4(rgb.x * flicker, rgb.y * flicker, rgb.z * flicker, rgb.w * flicker * x * 0.5f);
        entry.matrix = m;
        entry.stretch = 0.8f * x * flicker + 0.2f;
        entry.secondStretch = std::pow(0.8f * entry.stretch, 1.5f);
    }
}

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
    if (!engineFxHaveDevice() || !m_surface.isValid() || m_cache.empty() || m_cache.front()->used == 0)
        return;
    static const unsigned colourId = GFX_identGenStr("ENT_glowCol", false);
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
    Camera::m_subviewCur = -1;
    for (int k = 2; k >= 0; --k) {
        GFX_matrixSetType(stacks[k]);
        GFX_matrixPop();
    }
}
