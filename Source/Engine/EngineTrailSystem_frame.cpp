// This edition's trail systems: the types' nozzle records and their "ETSH" chunks, the systems
// made for their owner's nozzles, the sampled and smoothed thrust with its burns, the 2.5-second
// stop, the trail steps, the ship script's "setEngineTrail" and the frame's trail pass.
#include "Source/Engine/EngineTrailSystem.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "Source/Camera/Camera.h"
#include "Source/Engine/EngineGlow.h"
#include "Source/Engine/EngineTrail.h"
#include "Source/Engine/EngineTrailManager.h"
#include "Source/Engine/EngineTrailNozzles.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntStaticLoad.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Viewer.h"
#include "Source/Render/GL/gfxFilter.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ScriptGlobals.h"
#include "Source/Engine/StandIn.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/IFF.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The four-character warning key "EGTS".
constexpr uint32_t kTrailWarningKey = 1162302547u;

}  // namespace

// Reports its call so that tests can follow the order in which a type is prepared.
// stand-in: none
bool engineTrailShapePrep(EntWithMeshStatic::Model* meshModel, EntStatic::Model* model)
{
    StandIn::record("engineTrailShapePrep");
    if (meshModel == nullptr || meshModel->engineTrails == nullptr)
        return true;
    // Without a model or hierarchy the count is 0, which makes setNumNozzles release all records
    // the type has.
    meshModel->engineTrails->setNumNozzles(engineTrailNozzleCount(model != nullptr ? model->hierarchy : nullptr));
    return true;
}

int handle_EngineTrailShape_Chunk(IFF*, IFFChunk* chunk, void* user1, void* user2)
{
    auto* meshModel = static_cast<EntWithMeshStatic::Model*>(user1);
    auto* env = static_cast<EntStatic::LoadingEnv*>(user2);
    if (chunk == nullptr || meshModel == nullptr || meshModel->engineTrails == nullptr)
        return 0;
    // The records have to exist before setShape can fill one. Repeating this for each chunk is
    // harmless while the joint tree stays the same, as setNumNozzles returns early for an equal
    // count.
    engineTrailShapePrep(meshModel, env != nullptr ? env->context.model : nullptr);
    int number = 0;
    std::vector<float> xy;
    if (!engineTrailReadShapeChunk(chunk, number, xy))
        return 0;
    EngineTrailStatic* type = meshModel->engineTrails;
    // Names count from 1 and records from 0, so number 3 fills record 2. Number 0, or one above
    // the nozzle count, is dropped.
    if (number >= 1 && static_cast<unsigned long>(number) <= type->getNumNozzles())
        type->setShape(static_cast<unsigned long>(number - 1), xy);
    return 0;
}

EngineTrailStatic::EngineTrailStatic() : m_glowStatic(new EngineGlowStatic), m_burnStatic(new EngineBurnStatic) {}

EngineTrailStatic::~EngineTrailStatic()
{
    delete m_glowStatic;
    delete m_burnStatic;
    // Deletes the nozzle records and releases the texture reference each may hold.
    setNumNozzles(0);
}

void EngineTrailStatic::setShape(unsigned long index, const std::vector<float>& xy)
{
    EngineTrailShape* shape = getShape(index);
    if (shape == nullptr)
        return;
    shape->pointCount = static_cast<int>(xy.size() / 2);
    shape->points = xy;
    // Reset first, as a shape can be set more than once and the maxima only grow in the loop. The
    // points (3, 4) and (0, 2) have radii 5 and 2, giving minRadius 2, maxRadius 5, maxAbsX 3,
    // maxAbsY 4 and diameter 7.
    shape->minRadius = shape->maxRadius = shape->maxAbsX = shape->maxAbsY = shape->diameter = 0.0f;
    for (size_t i = 0; i + 1 < xy.size(); i += 2) {
        const float r = std::sqrt(xy[i] * xy[i] + xy[i + 1] * xy[i + 1]);
        // The first point seeds the minimum; compared with the 0 set above, no radius could ever
        // replace it.
        shape->minRadius = i == 0 ? r : std::min(shape->minRadius, r);
        shape->maxRadius = std::max(shape->maxRadius, r);
        shape->maxAbsX = std::max(shape->maxAbsX, std::fabs(xy[i]));
        shape->maxAbsY = std::max(shape->maxAbsY, std::fabs(xy[i + 1]));
    }
    shape->diameter = shape->maxRadius + shape->minRadius;
}

namespace {

const EntWithMeshStatic* MeshStatic(const EntWithMesh* owner)
{
    // Gives null for a null owner and for a type that is not a mesh type, so callers need one
    // check for both.
    return owner != nullptr ? dynamic_cast<const EntWithMeshStatic*>(owner->getStatic()) : nullptr;
}

}  // namespace

EngineTrailSystem::EngineTrailSystem(EntWithMesh* owner) : m_stopTime(FLT_MAX), m_owner(owner)
{
    const EntWithMeshStatic* type = MeshStatic(owner);
    if (type != nullptr && type->meshModel != nullptr)
        m_trailStatic = type->meshModel->engineTrails;
    const HierarchyStatic* hierarchy = type != nullptr && type->model != nullptr ? type->model->hierarchy : nullptr;
    // A count above 0 needs a trail record, which needs a type and so an owner; that is why the
    // loop can use owner without a test.
    const unsigned long count = m_trailStatic != nullptr ? m_trailStatic->getNumNozzles() : 0;
    for (unsigned long i = 0; i < count; ++i) {
        const std::string name = "EngineNozzle" + std::to_string(i + 1);
        const HierarchyJoint* joint = hierarchy != nullptr ? hierarchy->getJoint(name.c_str()) : nullptr;
        const HierarchyDynamic* dynamic = owner->getHierarchy();
        // A joint that is not found still takes a slot, as null. Index i must mean the same nozzle
        // in the type's records, m_nozzles and m_trails: slot 0 is "EngineNozzle1".
        m_nozzles.push_back(joint != nullptr && dynamic != nullptr ? dynamic->findStackByStatic(joint) : nullptr);
    }
    m_trails.assign(m_nozzles.size(), nullptr);
    if (m_trailStatic != nullptr && m_trailStatic->getBurnStatic()->count() > 0)
        m_burns.resize(m_trailStatic->getBurnStatic()->count());
}

// While trails run, stopTrail asks the owner for its visibility, joints and team colour, so the
// owner must still be usable when its system is destroyed.
EngineTrailSystem::~EngineTrailSystem() { stopTrail(); }

EngineBurn* EngineTrailSystem::getBurn(unsigned int index) { return index < m_burns.size() ? &m_burns[index] : nullptr; }

const EngineBurn* EngineTrailSystem::getBurn(unsigned int index) const
{
    return index < m_burns.size() ? &m_burns[index] : nullptr;
}

bool EngineTrailSystem::IsTrailVisible(const EntWithMesh* owner)
{
    if (owner == nullptr || !owner->isInRenderList() || (owner->getLocalFlags() & Ent::LF_Hidden) != 0 ||
        owner->isNewborn())
        return false;
    // An owner without a ship pointer, such as a missile, passes this test; only a latched ship is
    // turned away.
    const Ship* ship = const_cast<EntWithMesh*>(owner)->getShipPtr();
    return ship == nullptr || !ship->isLatched();
}

// The same clock as `now` in drawAllEngineTrails. The end time stamped on an orphan is later
// subtracted from that `now` to get its fade.
float EngineTrailSystem::renderTime() const { return Interpolator::m_oldTime + Interpolator::m_renderTime; }

bool EngineTrailSystem::nozzleWorldPosition(unsigned int index, vector3& out) const
{
    if (m_owner == nullptr || index >= m_nozzles.size() || m_nozzles[index] == nullptr)
        return false;
    vector3 n;
    if (!m_owner->getJointPosition(m_nozzles[index], n, false))
        return false;
    InterpolEntData& data = m_owner->getInterpolData();
    const float* m = data.getInterpolCoordSys().m;
    const vector3& p = data.getInterpolPosition();
    // Rotates the joint position by the interpolated axes and adds the interpolated position. m[0]
    // to m[2] hold the object's x axis, so n = (1, 0, 0) lands at p + (m[0], m[1], m[2]).
    out = vector3(n.x * m[0] + n.y * m[3] + n.z * m[6] + p.x, n.x * m[1] + n.y * m[4] + n.z * m[7] + p.y,
                  n.x * m[2] + n.y * m[5] + n.z * m[8] + p.z);
    return true;
}

void EngineTrailSystem::simUpdate()
{
    if (!m_thrustUpdate || m_owner == nullptr)
        return;
    float thrust = m_owner->getMainEngineUsage();
    // Small residual thrust counts as none. A value of 0.008 would otherwise stay above the 0.001
    // limit in thrustStep and keep automatic trails running for ever.
    if (thrust < 0.01f)
        thrust = 0.0f;
    setThrustStrength(thrust);
    m_velocity = m_owner->getVelocity();
}

void EngineTrailSystem::update(float time, float dt)
{
    // Trails outlast a drop in thrust by 2.5 seconds.
    thrustStep(time, dt, 2.5f);

    // Runs after thrustStep so that the burns get this frame's displayed thrust, and on every
    // call, whether or not trails are running.
    for (EngineBurn& burn : m_burns)
        burn.thrustUpdate(dt, m_displayedThrust);

    const float interval = m_trailStatic != nullptr ? m_trailStatic->m_frameInterval : 0.1f;
    // Limits how often the trails step, not how often thrust and burns do. With an interval of 0.1
    // and the last step at 5.00, a call at 5.08 returns here and one at 5.12 steps.
    if (!m_started || !(time - m_lastUpdateTime > interval))
        return;
    if (m_owner != nullptr) {
        InterpolEntData& data = m_owner->getInterpolData();
        for (unsigned int i = 0; i < m_nozzles.size() && i < m_trails.size(); ++i) {
            if (m_nozzles[i] == nullptr || m_trails[i] == nullptr)
                continue;
            vector3 n;
            m_owner->getJointPosition(m_nozzles[i], n, false);
            m_trails[i]->update(time, dt, data.getInterpolCoordSys(), data.getInterpolPosition(), m_velocity, n,
                                m_weightScale);
        }
    }
    // Takes the present time rather than adding the interval, so a long frame is followed by no
    // burst of catch-up steps.
    m_lastUpdateTime = time;
}

// Closes each trail at its nozzle, passes it on and empties the slot. Setters, thrustStep and the
// destructor may call it at any time, as it does nothing unless trails were started.
void EngineTrailSystem::stopTrail()
{
    if (!m_started)
        return;
    // Has to come before the loop: endTrail keeps a trail with frames as an orphan and deletes one
    // without, so the trails of a hidden or missing owner must be emptied first.
    if (!IsTrailVisible(m_owner))
        setZero();
    const float time = renderTime();
    EngineTrailManager* manager = EngineTrailManager::i();
    for (unsigned int i = 0; i < m_trails.size(); ++i) {
        EngineTrail* trail = m_trails[i];
        if (trail == nullptr)
            continue;
        vector3 p;
        // Trails step only at intervals, so the newest frame may lag behind the nozzle. A last
        // frame at the nozzle's present position closes that gap before the trail is cut loose.
        if (const EngineTrailFrame* head = trail->getHead(); head != nullptr && nozzleWorldPosition(i, p)) {
            const vector3 delta(head->m_position.x - p.x, head->m_position.y - p.y, head->m_position.z - p.z);
            const float dist = delta.length();
            // A nozzle still at the head position needs no further frame, and its zero distance
            // could not be turned into a direction.
            if (dist > 0.0f)
                trail->add(time, m_weightScale, vector3(delta.x / dist, delta.y / dist, delta.z / dist), dist, p);
        }
        // Ownership passes to the manager. The orphan keeps the team colour's address and
        // prepOrphanTrails reads it in later frames, so the team colour has to outlive the orphan.
        if (manager != nullptr)
            manager->endTrail(m_owner != nullptr ? &m_owner->getTeamColour() : nullptr, trail, time);
        else
            delete trail;
        // The trail now belongs to the manager or is deleted. An empty slot is also what lets
        // startTrail create a new one.
        m_trails[i] = nullptr;
    }
    m_started = false;
    m_stopTime = FLT_MAX;
}

// Scripts ----------------------------------------------------------------------------------------

void engineTrailSetTweaks(EngineTrailStatic& type, unsigned long index, float lingerTime, const char* textureName,
                          float bulgeFrequency, float uscrollFactor, float ufactor, float diameterFactor)
{
    Texture* texture = nullptr;
    // A null or empty name leaves the texture null, and storing that null further down takes away
    // the texture the record had.
    if (textureName != nullptr && textureName[0] != '\0') {
        char path[kPathMax + 1];
        FilePath::MakePath(path, "data", "effect/trails", textureName, "");
        texture = TextureRegistry::find(path, false, true, false, "def");
        if (texture == nullptr) {
            dbTracefAux("Warning: Engine trail missing a texture '%s'.  It won't display properly.\n", textureName);
            texture = TextureRegistry::find("data:effect/trails/badtrail.tga", false, true, false, "def");
        }
        if (texture != nullptr)
            type.setTexture(index, texture);
    }
    if (index < type.getNumNozzles()) {
        // getTweaks does not return null here, since index was just compared with the nozzle count
        // the records were made for.
        EngineTrailStatic::Tweaks& record = *type.getTweaks(index);
        record.lingerTime = lingerTime;
        record.bulgeFrequency = bulgeFrequency;
        record.uscrollFactor = uscrollFactor;
        record.ufactor = ufactor;
        record.diameterFactor = diameterFactor;
        // Also reached with a null texture, which clears the record's. For a texture stored just
        // above, setTexture returns early, so it is referenced once.
        type.setTexture(index, texture);
    } else {
        dbTracefAux("EngineTrailStatic::getTweaks requesing index(%d) that doesn't exist.\n", static_cast<int>(index));
    }
    // Belongs to the whole type, not to this nozzle, and is set even when the index has no record.
    // EngineTrailSystem::update reads it as the time between trail steps.
    type.m_frameInterval = 0.1f;
}

int etSetEngineTrail(lua_State*)
{
    if (!sctIsClass(1)) {
        dbFatalfAux("setEngineTrail: Invalid type for first arguement");
        return 0;
    }
    if (!sctIsUdword(2))
        dbFatalfAux("setEngineTrail: Invalid type for second arguement - index");
    if (!sctIsReal32(3))
        dbFatalfAux("setEngineTrail: Invalid type for second arguement - lingerTime");
    if (!sctIsString(4))
        dbFatalfAux("setEngineTrail: Invalid type for second arguement - textureName");
    static const char* const kNumbers[] = {"bulgeFrequency", "uscrollFactor", "ufactor", "diameterFactor"};
    float numbers[4];
    for (int i = 0; i < 4; ++i) {
        if (!sctIsReal32(5 + i))
            dbFatalfAux("setEngineTrail: Invalid type for second arguement - %s", kNumbers[i]);
        // The type is tested again so that, should the fatal report return, a wrong argument
        // counts as 0. Script arguments 5 to 8 fill numbers[0] to numbers[3] in the order of
        // kNumbers.
        numbers[i] = sctIsReal32(5 + i) ? sctGetReal32(5 + i) : 0.0f;
    }
    // The static cast relies on the script's class argument having been stored as an EntStatic
    // pointer. A type without a mesh or trail record is then ignored without a message.
    auto* type = dynamic_cast<EntWithMeshStatic*>(static_cast<EntStatic*>(sctGetClass(1)));
    EngineTrailStatic* trails = type != nullptr && type->meshModel != nullptr ? type->meshModel->engineTrails : nullptr;
    if (trails == nullptr)
        return 0;
    // The script's index counts from 0 and is used unchanged, so 0 tunes "EngineNozzle1".
    const unsigned long index = sctIsUdword(2) ? sctGetUdword(2) : 0;
    const float linger = sctIsReal32(3) ? sctGetReal32(3) : 0.0f;
    const char* name = sctIsString(4) ? sctGetString(4) : nullptr;
    engineTrailSetTweaks(*trails, index, linger, name, numbers[0], numbers[1], numbers[2], numbers[3]);
    return 0;
}

void engineTrailScriptingInit()
{
    sctNewTypeTag(20);
    sctRegister("setEngineTrail", &etSetEngineTrail);
    EngineBurnManager::scriptingInit();
    sctRegister("setEngineGlow", &EngineGlowManager::setEngineGlowStatic);
}

// Drawing ----------------------------------------------------------------------------------------

bool EngineTrailSystem::getBoundingAABB(vector3& min, vector3& max, vector3* nozzlePositions) const
{
    // Starts as an inside-out box, so that the first point grown into it becomes both corners. It
    // stays that way when there is no trail, so the box means nothing if the result is false.
    min = vector3(FLT_MAX, FLT_MAX, FLT_MAX);
    max = vector3(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    bool any = false;
    auto grow = [&min, &max](const vector3& p) {
        min = vector3(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
        max = vector3(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
    };
    for (unsigned int i = 0; i < m_trails.size(); ++i) {
        const EngineTrail* trail = m_trails[i];
        if (trail == nullptr)
            continue;
        any = true;
        grow(trail->m_boundsMin);
        grow(trail->m_boundsMax);
        vector3 p;
        // The nozzle moves on between trail steps, so its current position is added to the box;
        // otherwise the newest stretch could be culled while in view.
        if (m_owner != nullptr && !trail->frames().empty() && i < m_nozzles.size() && m_nozzles[i] != nullptr &&
            m_owner->getInterpolatedJointPosition(m_nozzles[i], p, true)) {
            grow(p);
            // Indexed by the trail's own nozzle number, with the loop slot as a fallback from 10
            // up. The array needs ten entries, as many as engineTrailNozzleCount can return.
            if (nozzlePositions != nullptr)
                nozzlePositions[trail->m_nozzleIndex < 10 ? trail->m_nozzleIndex : i] = p;
        }
    }
    return any;
}

bool EngineTrailSystem::draw(Texture* texture, int mask, vector3* nozzlePositions)
{
    const float speed = m_velocity.length();
    const unsigned long count = m_trailStatic != nullptr ? m_trailStatic->getNumNozzles() : 0;
    // Live trails are drawn with the owner, speed and full alpha 1.0, whereas orphans pass no
    // owner, speed 0 and their fading alpha. nozzlePositions must not be null, unlike in
    // getBoundingAABB.
    for (unsigned int i = 0; i < count && i < m_trails.size(); ++i)
        if (m_nozzles[i] != nullptr && m_trails[i] != nullptr)
            m_trails[i]->render(m_owner, &nozzlePositions[i], i, speed, 1.0f, texture, mask);
    return true;
}

namespace {

uint32_t gTrailDraws = 0;
// The trails' stream at the last running frame, restored on paused frames.
uint32_t gSavedStream[5];
bool gStreamSaved = false;

void PrepEngineTrails(Selection& list)
{
    const int subviews = Camera::m_primaryCam.globalIndex;
    vector3 nozzles[10];
    for (uint32_t n = 0; n < list.size(); ++n) {
        auto* object = dynamic_cast<EntWithMesh*>(list[n]);
        if (object == nullptr || !EngineTrailSystem::IsTrailVisible(object))
            continue;
        EngineTrailSystem* system = object->getEngineTrails();
        vector3 low;
        vector3 high;
        // getBoundingAABB also fills `nozzles`, which draw reads below, so it has to run first for
        // each object.
        if (system == nullptr || !system->isStarted() || !system->getBoundingAABB(low, high, nozzles) || subviews <= 0)
            continue;
        int mask = 0;
        for (int v = 0; v < subviews && v < Camera::kMaxSubviews; ++v)
            if (Camera::m_subviewInfos[v].frustum.AABBIntersection(low, high) != 0)
                mask |= 1 << v;
        if (mask == 0)
            continue;
        // An object without an owning player has no team colour to show and passes a null texture.
        Texture* texture = object->getPlayerOwner() != nullptr ? object->getTeamColour().getTrailColourTexture() : nullptr;
        system->draw(texture, mask, nozzles);
    }
}

}  // namespace

uint32_t engineTrailsDrawCount() { return gTrailDraws; }

int drawAllEngineTrails(float dt)
{
    // Counts every call, including those that return early because there is nothing to draw.
    ++gTrailDraws;
    EngineTrailManager* manager = EngineTrailManager::i();
    if (g_pViewer == nullptr || manager == nullptr)
        return 0;
    Selection& ships = g_pViewer->getRenderListType(EntType::Ship);
    Selection& missiles = g_pViewer->getRenderListType(EntType::Missile);
    const float now = Interpolator::m_oldTime + Interpolator::m_renderTime;
    // Comes before the test for an empty scene, so that orphans expire even when no ship or
    // missile is on the render lists.
    const int orphans = manager->updateAllOrphans(now, dt);
    if (ships.size() == 0 && missiles.size() == 0 && orphans == 0)
        return 0;
    static const uint32_t phase = GFX_identGenStr("PHASE_SceneTrails", false);
    GFX_filterRenderPhase(phase);
    RandomStream& stream = engineTrailStream();
    // Restoring the state saved before the last running frame's draws makes a paused frame draw
    // the same random values again, so the trails hold still. If the very first frame is paused,
    // nothing is saved yet and the state is stored instead.
    if (dt <= 0.0f && gStreamSaved) {
        stream.parametersSet(gSavedStream[0], gSavedStream[1], gSavedStream[2], gSavedStream[3], gSavedStream[4]);
    } else {
        stream.parametersGet(&gSavedStream[0], &gSavedStream[1], &gSavedStream[2], &gSavedStream[3], &gSavedStream[4]);
        gStreamSaved = true;
    }
    const Player* local = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
    const int player = local != nullptr ? static_cast<int>(local->m_playerIndex) : -1;
    EngineGlowManager* glows = EngineGlowManager::i();
    EngineBurnManager* burns = EngineBurnManager::i();
    if (glows != nullptr)
        glows->update(dt);
    if (burns != nullptr)
        burns->update(dt, g_pViewer->renderlist);
    if (glows != nullptr)
        glows->prepEngineGlows(ships, player);
    if (burns != nullptr)
        burns->prepEngineBurns(g_pViewer->renderlist);
    // Must precede the live trails: it resets the shared instance cache, which would throw away
    // anything recorded earlier in the frame.
    manager->prepOrphanTrails(now);
    PrepEngineTrails(ships);
    PrepEngineTrails(missiles);
    // Only after the orphans, ships and missiles are all recorded may the cache be finalized, and
    // only then displayed.
    manager->finalizeEngineTrails();
    if (glows != nullptr)
        glows->displayEngineGlows();
    if (burns != nullptr)
        burns->displayEngineBurns();
    manager->displayEngineTrails();
    return 0;
}
