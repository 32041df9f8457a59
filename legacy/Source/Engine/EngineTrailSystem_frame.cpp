// This edition's engine trail systems: the nozzles' records, the systems made for given nozzles,
// the thrust ramp with its one-second stop, sampling on the game thread, drawing with the camera
// (one ribbon for a ship tiny on screen), the frame's trail pass and the ship script's
// "setEngineTrail".
#include "Source/Engine/EngineTrailSystem.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "Source/Camera/Camera.h"
#include "Source/Camera/CameraUtil.h"
#include "Source/Engine/EngineBurn.h"
#include "Source/Engine/EngineGlow.h"
#include "Source/Engine/EngineTrail.h"
#include "Source/Engine/EngineTrailManager.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Graphics/TeamColour_trail.h"
#include "Source/Engine/EngineTrailClock.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ScriptGlobals.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/SimHooks/Visuals.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Viewer.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/IFF.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// A ship culled from the view (its local flag) is measured for no merging: its ribbons stay apart.
constexpr uint32_t kNeverMergedFlag = Ent::LF_OutOfView;
// Depth test, face culling, texture units 0 and 1, blend.
constexpr BooleanCap kTrailCaps[] = {1, 3, 8, 9, 6, kCapListEnd};
constexpr unsigned int kSrcAlphaBlend = 0x304;
constexpr unsigned int kOneBlend = 0x301;

uint32_t g_trailPasses = 0;

void TrailStateOf(EntWithMesh* ent, int state)
{
    if (EngineTrailSystem* trails = ent != nullptr ? ent->getEngineTrails() : nullptr)
        trails->setTrailState(state);
}

void TrailsOffOf(EntWithMesh* ent) { TrailStateOf(ent, EngineTrailSystem::TS_Off); }

// Built on first call, so it does not depend on the order in which globals are initialised. Each
// record sits behind its own pointer, so addresses handed out by engineTrailStaticOf stay valid
// while other types are added, until engineTrailStaticsClear.
std::map<const void*, std::unique_ptr<EngineTrailStatic>>& Statics()
{
    static std::map<const void*, std::unique_ptr<EngineTrailStatic>> records;
    return records;
}

}  // namespace

// Records --------------------------------------------------------------------------------------------

EngineTrailStatic::~EngineTrailStatic() { setNumNozzles(0); }

// Reduces the cross-section to its smallest and largest distance from the origin. Points (1, 0)
// and (0, 3) give minRadius 1 and diameter 1 + 3 = 4. An empty list leaves pointCount at 0, which
// EngineTrail::render takes as nothing to draw.
void EngineTrailStatic::setShape(unsigned long index, const std::vector<float>& xy)
{
    EngineTrailShape* shape = getShape(index);
    if (shape == nullptr)
        return;
    float low = 0.0f;
    float high = 0.0f;
    // The i + 1 test drops an unpaired last value. The first radius seeds low, because taking the
    // minimum against the starting 0 would leave low at 0 for good.
    for (size_t i = 0; i + 1 < xy.size(); i += 2) {
        const float r = std::sqrt(xy[i] * xy[i] + xy[i + 1] * xy[i + 1]);
        low = i == 0 ? r : std::min(low, r);
        high = std::max(high, r);
    }
    shape->pointCount = static_cast<int>(xy.size() / 2);
    shape->minRadius = low;
    shape->diameter = low + high;
}

EngineTrailStatic* engineTrailStaticOf(const void* shipType)
{
    std::unique_ptr<EngineTrailStatic>& record = Statics()[shipType];
    if (record == nullptr)
        record = std::make_unique<EngineTrailStatic>();
    return record.get();
}

const EngineTrailStatic* engineTrailStaticFind(const void* shipType)
{
    const auto it = Statics().find(shipType);
    return it != Statics().end() ? it->second.get() : nullptr;
}

void engineTrailStaticsClear() { Statics().clear(); }

std::vector<const JointAnimStack*> engineTrailNozzleStacks(const EngineTrailStatic& type,
                                                           const HierarchyDynamic* hierarchy)
{
    // Sized to the nozzle count up front, so a missing joint leaves a null in its slot and the
    // later nozzles keep the index their tuning and trail use. Without a hierarchy the loop does
    // not run and all slots stay null.
    std::vector<const JointAnimStack*> stacks(type.getNumNozzles(), nullptr);
    const HierarchyStatic* tree = hierarchy != nullptr ? hierarchy->getStatic() : nullptr;
    for (unsigned long i = 0; tree != nullptr && i < stacks.size(); ++i) {
        const std::string name = "EngineNozzle" + std::to_string(i + 1);
        if (const HierarchyJoint* joint = tree->getJoint(name.c_str()))
            stacks[i] = hierarchy->findStackByStatic(joint);
    }
    return stacks;
}

// Systems ---------------------------------------------------------------------------------------------

EngineTrailSystem::EngineTrailSystem(EntWithMesh* owner) : m_owner(owner) {}

// m_trails gets one null slot per nozzle, so both vectors share an index. update bounds its loop
// by m_nozzles and reads m_trails, while draw bounds by m_trails and reads m_nozzles; both rely on
// the equal length.
EngineTrailSystem::EngineTrailSystem(EntWithMesh* owner, const EngineTrailStatic* trailStatic,
                                     const std::vector<const JointAnimStack*>& nozzles)
    : m_nozzles(nozzles), m_trails(nozzles.size(), nullptr), m_trailStatic(trailStatic), m_owner(owner)
{
    stopTrail();
}

EngineTrailSystem::~EngineTrailSystem() { stopTrail(); }

bool EngineTrailSystem::IsTrailVisible(const EntWithMesh* owner)
{
    return owner != nullptr && owner->isInRenderList() && (owner->getLocalFlags() & Ent::LF_Hidden) == 0 &&
           !owner->isNewborn();
}

bool EngineTrailSystem::nozzlePosition(unsigned int index, vector3& out) const
{
    if (index >= m_nozzles.size() || m_nozzles[index] == nullptr)
        return false;
    // Elements 12 to 14 hold the translation of the joint's matrix.
    const float* m = m_nozzles[index]->matrix.m;
    out = vector3(m[12], m[13], m[14]);
    return true;
}

void EngineTrailSystem::stopTrail()
{
    // Makes a second stop harmless, such as the destructor running after an explicit stopTrail.
    if (!m_started)
        return;
    if (!IsTrailVisible(m_owner))
        setZero();
    // Read once, so all trails of this owner get the same end time and fade in step as orphans.
    const float end = trailRenderTime();
    EngineTrailManager* manager = EngineTrailManager::i();
    // Taken by reference, so that clearing trail empties the slot itself. Ownership has gone to
    // the manager, or the trail is deleted when there is no manager; a pointer left behind would
    // still be read by getBoundingAABB.
    for (EngineTrail*& trail : m_trails) {
        if (trail == nullptr)
            continue;
        const TeamColour* colour = m_owner != nullptr ? &m_owner->getTeamColour() : nullptr;
        if (manager != nullptr)
            manager->endTrail(colour, trail, end);
        else
            delete trail;
        trail = nullptr;
    }
    m_started = false;
    m_stopTime = FLT_MAX;
}

void EngineTrailSystem::update(float now, float dt)
{
    if (m_followsOwner && m_thrustUpdate && m_owner != nullptr) {
        const float thrust = m_owner->getMainEngineUsage();
        // Engine use below 0.01 counts as off and use above 1 is capped: 0.005 becomes 0, 0.4
        // stays, 1.3 becomes 1. The velocity is refreshed under the same condition, so a system
        // not following its owner keeps the one it has.
        setThrustStrength(thrust < 0.01f ? 0.0f : std::min(thrust, 1.0f));
        m_velocity = m_owner->getVelocity();
    }
    // Trails outlast a drop in thrust by one second.
    thrustStep(now, dt, 1.0f);
    // Tested after thrustStep, which therefore also runs while no trails do; a change it makes to
    // m_started counts within this same call.
    if (!m_started)
        return;
    const float interval = m_trailStatic != nullptr ? m_trailStatic->m_frameInterval : 0.1f;
    // Time must pass the interval strictly. Because the clock is reset to now and not advanced by
    // the interval, samples fall on update calls: with an interval of 0.1 and a call every 0.04,
    // one is taken every 0.12. Expiry of a running trail's frames happens in EngineTrail::update,
    // so it keeps this pace too.
    if (!(now - m_lastUpdateTime > interval))
        return;
    if (m_owner != nullptr) {
        // The pose is read once, before the loop, so all nozzles are sampled from the same
        // placement of the ship.
        const matrix3 orientation = m_owner->getCoordSys();
        const vector3 position = m_owner->getPosition();
        for (unsigned int i = 0; i < m_nozzles.size(); ++i) {
            vector3 nozzle;
            if (m_trails[i] != nullptr && nozzlePosition(i, nozzle))
                m_trails[i]->update(now, orientation, position, m_velocity, nozzle, m_displayedThrust);
        }
    }
    m_lastUpdateTime = now;
}

bool EngineTrailSystem::getBoundingAABB(vector3& min, vector3& max) const
{
    const EngineTrail* first = nullptr;
    unsigned int index = 0;
    // The index is stepped once more after the hit, so the trail found belongs to slot index - 1.
    // With slots {null, T} the loop ends with index 2 and T at 1, which is why the nozzle is
    // looked up with index - 1 below.
    for (; index < m_trails.size() && first == nullptr; ++index)
        first = m_trails[index];
    if (first == nullptr)
        return false;
    min = first->m_boundsMin;
    max = first->m_boundsMax;
    vector3 nozzle;
    // The stored box covers laid frames, while the ribbon runs on from the newest frame to the
    // nozzle's present place. Without this point a ship moving away from its last frame could have
    // its visible ribbon end culled. The nozzle is turned by the orientation's rows and then moved
    // by the owner's position.
    if (m_owner != nullptr && first->getHead() != nullptr && nozzlePosition(index - 1, nozzle)) {
        const matrix3 orientation = m_owner->getCoordSys();
        const float* m = orientation.m;
        const vector3 p = m_owner->getPosition();
        engineTrailExtendBounds(min, max,
                                vector3(nozzle.x * m[0] + nozzle.y * m[3] + nozzle.z * m[6] + p.x,
                                        nozzle.x * m[1] + nozzle.y * m[4] + nozzle.z * m[7] + p.y,
                                        nozzle.x * m[2] + nozzle.y * m[5] + nozzle.z * m[8] + p.z));
    }
    return true;
}

void EngineTrailSystem::draw(const Camera* camera, float)
{
    if (!m_started)
        return;
    const unsigned long count = m_trailStatic != nullptr ? m_trailStatic->getNumNozzles() : 0;
    std::vector<vector3> positions(count);
    // The box starts inverted, so the first nozzle found sets both corners. If none is found the
    // spans come out negative, and the 0.0f in the maximum below turns them into a side of 0.
    vector3 low(FLT_MAX, FLT_MAX, FLT_MAX);
    vector3 high(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    for (unsigned int j = 0; j < count; ++j)
        if (nozzlePosition(j, positions[j]))
            engineTrailExtendBounds(low, high, positions[j]);
    unsigned long drawn = count;
    if (count >= 2 && m_owner != nullptr && (m_owner->getLocalFlags() & kNeverMergedFlag) == 0) {
        // The longest side of the nozzles' box stands for the ship's size. Spans of 4, 1 and 2
        // with a getCurrentDscl of 0.5 measure as (1 + 0.5) * 2 * 4 = 12 in the world, which is
        // then projected at the owner's position and compared with kTrailTinyScreenSize.
        const float side = std::max({high.x - low.x, high.y - low.y, high.z - low.z, 0.0f});
        const float size = cameraScreenSpaceSizeFromWorldSpace(camera, m_owner->getPosition(),
                                                               (1.0f + m_owner->getCurrentDscl()) * 2.0f * side);
        if (size < kTrailTinyScreenSize)
            drawn = 1;
    }
    const float speed = m_velocity.length();
    // When merged, the loop covers nozzle 0 alone and hands render the nozzle count as its mode,
    // so four nozzles become one ribbon drawn four times. Otherwise each nozzle draws its own
    // ribbon with mode 1.
    for (unsigned int j = 0; j < drawn && j < count && j < m_trails.size(); ++j)
        if (m_nozzles[j] != nullptr && m_trails[j] != nullptr)
            m_trails[j]->render(camera, m_owner, &positions[j], j, speed, 1.0f, drawn == 1 && count >= 2 ? count : 1);
}

// The frame's pass -------------------------------------------------------------------------------------

void drawEngineTrails(const Camera* camera, float t, Selection& list, unsigned long& count, unsigned long& bound)
{
    for (uint32_t n = 0; n < list.count(); ++n) {
        Ent* ent = list[n];
        EntWithMesh* object = ent != nullptr ? ent->getEntMeshPtr() : nullptr;
        if (object == nullptr || !EngineTrailSystem::IsTrailVisible(object))
            continue;
        EngineTrailSystem* system = object->getEngineTrails();
        // A system whose trails do not run draws nothing: it binds no texture either.
        if (system == nullptr || !system->isRunning())
            continue;
        vector3 low;
        vector3 high;
        // A system is skipped when its box lies wholly outside the frustum. Without a camera, or
        // without a box to test, it goes on to be drawn.
        if (camera != nullptr && system->getBoundingAABB(low, high) &&
            camera->getFrustum().AABBIntersection(low, high) == 0)
            continue;
        if (object->getPlayerOwner() != nullptr) {
            const Texture* texture = trailColourTexture(&object->getTeamColour());
            // The texture's address serves as the key, with 0 for nothing bound yet. The caller
            // keeps it between lists, so a missile following a ship of the same colour causes no
            // second bind. Code that binds another texture on unit 0 between two calls must reset
            // it.
            const auto key = reinterpret_cast<uintptr_t>(texture);
            if (texture != nullptr && key != bound) {
                texture->bind(0);
                bound = key;
            }
        }
        system->draw(camera, t);
        ++count;
    }
}

uint32_t engineTrailsDrawCount() { return g_trailPasses; }

void drawAllEngineTrails(const Camera* camera, float t)
{
    // Counted ahead of the early returns, so the count also rises for passes without a viewer or
    // with empty lists.
    ++g_trailPasses;
    if (g_pViewer == nullptr)
        return;
    Selection& ships = g_pViewer->getRenderListType(EntType::Ship);
    Selection& missiles = g_pViewer->getRenderListType(EntType::Missile);
    if (ships.count() == 0 && missiles.count() == 0)
        return;
    CapChanges changed{};
    gl.ensureCaps(kTrailCaps, &changed);
    // The vertex colour, blend factors and unit mode are not part of the capability record, so
    // they are saved here by hand and put back one by one.
    const vector4 colour = gl.getVertexColour();
    const unsigned int srcBlend = gl.getSrcBlend();
    const unsigned int destBlend = gl.getDestBlend();
    // Additive blending: each ribbon's colour, scaled by its alpha, is added to the picture. The
    // result does not depend on drawing order, so the trails need no sorting, and with depth
    // writes off they do not hide one another. It also makes repeated passes of a merged ribbon
    // brighter.
    gl.setSrcBlend(kSrcAlphaBlend);
    gl.setDestBlend(kOneBlend);
    gl.setCap(6, true);
    gl.setDepthWrite(false);
    // Unit 1 carries the ribbon's own texture, and modulate multiplies it with the result of unit
    // 0, where the team's trail colour is bound. The mode belongs to the selected unit, so unit 1
    // has to be selected both here and again before the old mode is restored.
    gl.setTextureUnit(1);
    const unsigned int unitMode = gl.getTextureUnitMode();
    gl.setTextureUnitMode(modulateMode);
    unsigned long count = 0;
    unsigned long bound = 0;
    drawEngineTrails(camera, t, ships, count, bound);
    drawEngineTrails(camera, t, missiles, count, bound);
    if (EngineTrailManager* manager = EngineTrailManager::i()) {
        // Expiring comes first, so orphans left with fewer than two frames are deleted before the
        // drawing walks the list.
        manager->updateAllOrphans(trailRenderTime());
        manager->renderAllOrphans(camera, trailRenderTime());
    }
    gl.setTextureUnit(1);
    gl.setTextureUnitMode(unitMode);
    gl.setSrcBlend(srcBlend);
    gl.setDestBlend(destBlend);
    gl.setDepthWrite(true);
    gl.restoreCaps(&changed);
    // Putting unit 1's texturing back selects that unit: the frame's later drawing binds on unit 0.
    gl.setTextureUnit(0);
    // The glows get the local player's index, or -1 when there is no current player. They are
    // given the ship list, while the burns receive the viewer's whole render list.
    const Player* local = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
    if (EngineGlowManager* glows = EngineGlowManager::i())
        glows->drawEngineGlows(camera, t, ships, local != nullptr ? static_cast<int>(local->m_playerIndex) : -1);
    if (EngineBurnManager* burns = EngineBurnManager::i())
        burns->drawAllEngineBurns(camera, t, g_pViewer->renderlist);
    // The pass's textures go with it (the team's trail colour and the ribbons' on units 0 and 1,
    // sparks and flares on unit 0): a later pass that turns texturing on before it binds its own
    // would otherwise draw with the last of them. Unit 0 is left selected.
    gl.setTextureUnit(1);
    gl.bindTexture(0);
    gl.setTextureUnit(0);
    gl.bindTexture(0);
    // Restored last, after the glows and burns have drawn.
    gl.setVertexColour(colour);
}

// The ship script -------------------------------------------------------------------------------------

namespace {

Texture* FindTrailTexture(const char* path)
{
    Texture* texture = TextureRegistry::find(path, false, true, false, "def");
    if (texture != nullptr) {
        // Wrap modes are stored in the texture object and set through the bound one, hence the
        // bind first. Repeat is needed because the coordinate along a ribbon grows with its length
        // and scrolls, so it runs well past 1.
        texture->bind();
        texture->setWrap(repeatWrap, repeatWrap, repeatWrap);
    }
    return texture;
}

}  // namespace

void engineTrailSetTweaks(EngineTrailStatic& type, unsigned long index, float lingerTime, const char* textureName,
                          float bulgeFrequency, float uscrollFactor, float ufactor, float diameterFactor)
{
    // Stays null for an empty name, and drawRibbon then leaves that nozzle's ribbon out.
    Texture* texture = nullptr;
    if (textureName != nullptr && textureName[0] != '\0') {
        char path[kPathMax + 1];
        FilePath::MakePath(path, "data", "effect/trails", textureName, "");
        texture = FindTrailTexture(path);
        if (texture == nullptr) {
            dbTracefAux("Warning: Engine trail missing a texture '%s'.  It won't display properly.\n", textureName);
            texture = FindTrailTexture("data:effect/trails/badtrail.tga");
        }
    }
    if (EngineTrailStatic::Tweaks* record = type.getTweaks(index)) {
        record->lingerTime = lingerTime;
        record->bulgeFrequency = bulgeFrequency;
        record->uscrollFactor = uscrollFactor;
        record->ufactor = ufactor;
        record->diameterFactor = diameterFactor;
        type.setTexture(index, texture);
    }
    // The interval belongs to the type and not to one nozzle, so it is set whatever the index. It
    // equals the fallback EngineTrailSystem::update uses for a system without a record.
    type.m_frameInterval = 0.1f;
}

int etSetEngineTrail(lua_State*)
{
    static const char* const kWhat[] = {"index", "lingerTime", "textureName", "bulgeFrequency",
                                        "uscrollFactor", "ufactor", "diameterFactor"};
    if (!sctIsClass(1)) {
        dbFatalfAux("setEngineTrail: Invalid type for first arguement");
        return 0;
    }
    for (int i = 0; i < 7; ++i) {
        // Argument 1 is the class, so i = 0 to 6 maps to arguments 2 to 8: the index is an
        // unsigned integer, argument 4 is the texture name and the others are reals. All are
        // checked before the first value is stored, so a bad call leaves the records as they were.
        const int at = 2 + i;
        const bool ok = i == 0 ? sctIsUdword(at) : (i == 2 ? sctIsString(at) : sctIsReal32(at));
        if (!ok) {
            dbFatalfAux("setEngineTrail: Invalid type for second arguement - %s", kWhat[i]);
            return 0;
        }
    }
    EngineTrailStatic* trails = engineTrailStaticOf(sctGetClass(1));
    // Nozzles already counted, for instance by the shape chunk during loading, are left alone, so
    // the shapes stored in them remain. The class pointer is both the record's key and the
    // EntStatic whose joints are counted.
    if (trails->getNumNozzles() == 0) {
        const auto* type = static_cast<const EntStatic*>(sctGetClass(1));
        trails->setNumNozzles(engineTrailNozzleCount(type->hierarchy));
    }
    engineTrailSetTweaks(*trails, sctGetUdword(2), sctGetReal32(3), sctGetString(4), sctGetReal32(5), sctGetReal32(6),
                         sctGetReal32(7), sctGetReal32(8));
    return 0;
}

int handle_EngineTrailShape_Chunk(IFF*, IFFChunk* chunk, void* user1, void* user2)
{
    auto* record = static_cast<EngineTrailStatic*>(user1);
    if (chunk == nullptr || record == nullptr)
        return 0;
    // Must come before setShape, which needs the nozzle's slot to exist.
    record->setNumNozzles(engineTrailNozzleCount(static_cast<const HierarchyStatic*>(user2)));
    int number = 0;
    std::vector<float> xy;
    if (!engineTrailReadShapeChunk(chunk, number, xy))
        return 0;
    // Names count from 1 and slots from 0: with two nozzles, 1 and 2 go to slots 0 and 1, and 3 is
    // dropped. Testing for at least 1 before subtracting keeps 0 from turning into a huge unsigned
    // index.
    if (number >= 1 && static_cast<unsigned long>(number) <= record->getNumNozzles())
        record->setShape(static_cast<unsigned long>(number - 1), xy);
    return 0;
}

void addEngineChunkHandlers(IFF* iff, const void* type, const HierarchyStatic* hierarchy)
{
    if (iff == nullptr || type == nullptr)
        return;
    // All three handlers keep this raw pointer as their first user value, so the type's record
    // must not be cleared until the model has been read. The const_cast below fits the untyped
    // user value; the shape handler casts it back to const.
    EngineTrailStatic* record = engineTrailStaticOf(type);
    iff->addHandler(IFF_ID("ETSH"), IFF_CHUNK, handle_EngineTrailShape_Chunk, record,
                    const_cast<HierarchyStatic*>(hierarchy), 0);
    iff->addHandler(IFF_ID("BURN"), IFF_CHUNK, EngineBurnManager::handle_EngineBurn_Chunk, record, nullptr, 0);
    iff->addHandler(IFF_ID("GLOW"), IFF_FORM, EngineGlowManager::handle_EngineGlow_Chunk, record, nullptr, 0);
}

void engineTrailScriptingInit()
{
    sctRegister("setEngineTrail", &etSetEngineTrail);
    sctRegister("setEngineBurn", &EngineBurnManager::setEngineBurn);
    sctRegister("setEngineGlow", &EngineGlowManager::setEngineGlowStatic);
}

void engineTrailHooksInstall()
{
    SimHooks::Visuals& hooks = SimHooks::visuals();
    hooks.engineTrailState = &TrailStateOf;
    hooks.engineTrailsOff = &TrailsOffOf;
}

void engineTrailHooksRemove()
{
    SimHooks::Visuals& hooks = SimHooks::visuals();
    // A freshly made Visuals carries the neutral hooks. Each hook is compared on its own, so
    // replacing one elsewhere does not stop the other from being reset.
    const SimHooks::Visuals neutral;
    if (hooks.engineTrailState == &TrailStateOf)
        hooks.engineTrailState = neutral.engineTrailState;
    if (hooks.engineTrailsOff == &TrailsOffOf)
        hooks.engineTrailsOff = neutral.engineTrailsOff;
}
