// The legacy mesh object's parts, owner, death and die time, chunk and post-restore; its drawing,
// picking and the view's parts are the view's (EntWithMeshRender.cpp).
#include "Source/Engine/EntWithMesh.h"

#include <algorithm>
#include <memory>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/LatchManager.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RenderAnim/AnimatorMad.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/MadHeader.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/Universe.h"
#include "Source/FileIO/ByteStream.h"
#include "src/Shared/Cross/Debug/Debug.h"

// The owner is not saved here: the legacy players' save brings it back.
const SaveData EntWithMesh::s_rows[4] = {
    SaveRow::Plain("m_teamColourHandle", QV_SAVE_OFFSET(EntWithMesh, m_teamColourHandle), 4, 1, SDF_None),
    SaveRow::Plain("m_timeOfDeath", QV_SAVE_OFFSET(EntWithMesh, m_timeOfDeath), 4, 1, SDF_Determ),
    SaveRow::Pointer<LatchManager>("m_latchManager", QV_SAVE_OFFSET(EntWithMesh, m_latchManager), 1, SDF_Determ),
    SaveRow::Custom("m_madState", QV_SAVE_OFFSET(EntWithMesh, m_madState), &EntWithMesh::saveMadState,
                    &EntWithMesh::restoreMadState, SDF_Determ),
};

bool EntWithMesh::s_useOriginalTeamColour = false;

float EntWithMesh::getMeshAlpha() const { return SimHooks::effects().meshAlpha(this, m_meshAlpha); }

EntWithMesh::EntWithMesh(EntType type, const char* name, bool saveable, Player* owner)
    : EntRigidBody(type, name, saveable), m_playerOwner(owner),
      m_hierarchy(new HierarchyDynamic(m_static != nullptr ? m_static->hierarchy : nullptr))
{
    lookUpRoot();
    initComponents();
    m_madState = new MadState;
    m_madState->setOwner(this);
    m_madState->setState(MADSTATE_Normal);
    m_latchManager = new LatchManager(this);
    if (owner != nullptr)
        m_teamColourHandle = owner->m_teamColourHandle;
}

// The type is known only after the load: the hierarchy is bound to its tree in postRestore.
EntWithMesh::EntWithMesh(EntType type, SaveGameData* data)
    : EntRigidBody(type, data), m_hierarchy(new HierarchyDynamic(nullptr))
{
    lookUpRoot();
}

EntWithMesh::~EntWithMesh()
{
    delete m_latchManager;
    m_latchManager = nullptr;
    delete m_madState;
    m_madState = nullptr;
    deleteNavLights();
    deleteSelTargs(false);
    delete m_hierarchy;
    m_hierarchy = nullptr;
    m_rootJoint = nullptr;
    deleteEngineTrails();
    // The plain target is the object's own part: it goes with the object, last.
    deleteSelTargs(true);
}

void EntWithMesh::lookUpRoot() { m_rootJoint = m_hierarchy != nullptr ? m_hierarchy->getJoint("Root") : nullptr; }

void EntWithMesh::initComponents()
{
    HierarchyStatic* tree = m_static != nullptr ? m_static->hierarchy : nullptr;
    if (m_hierarchy == nullptr || (m_hierarchy->getStatic() == nullptr && tree != nullptr)) {
        // The targets held the old hierarchy.
        deleteSelTargs(false);
        delete m_hierarchy;
        m_hierarchy = new HierarchyDynamic(tree);
        lookUpRoot();
    }
    SetPreciseSelection();
    makeNavLights();
    makeEngineTrails();
}

void EntWithMesh::setNavLights(NavLights* lights)
{
    if (lights == m_navLights)
        return;
    deleteNavLights();
    m_navLights = lights;
}

void EntWithMesh::setEngineTrails(EngineTrailSystem* trails)
{
    if (trails == m_engineTrails)
        return;
    deleteEngineTrails();
    m_engineTrails = trails;
}

bool EntWithMesh::save(SaveGameData* data, SaveType type)
{
    return data->saveChunksOf(*this, "EntWithMesh", this, s_rows, type) && EntRigidBody::save(data, type);
}

bool EntWithMesh::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "EntWithMesh", this, s_rows) && EntRigidBody::restore(data);
}

void EntWithMesh::postRestore()
{
    EntRigidBody::postRestore();
    initComponents();
    if (m_madState != nullptr)
        m_madState->postRestore();
}

// The animation state behind the state it entered last (which the commands follow), -1 for none;
// its own record follows.
bool EntWithMesh::saveMadState(void* member, SaveGameData* data, SaveType type)
{
    MadState* state = *static_cast<MadState**>(member);
    const int32_t shown = state != nullptr ? state->getState() : -1;
    data->getStream()->writeEntry(&shown, 4);
    return state == nullptr || state->save(data, type);
}

bool EntWithMesh::restoreMadState(void* member, SaveGameData* data)
{
    int32_t shown = -1;
    data->getStream()->readEntry(&shown, 4);
    if (data->getStream()->overran())
        return false;
    MadState*& state = *static_cast<MadState**>(member);
    if (shown == -1) {
        delete state;
        state = nullptr;
        return true;
    }
    if (shown < 0 || shown >= MADSTATE_Count) {
        dbFatalfAux("\nSaved mesh animation state %d is none of the %d states", shown, int(MADSTATE_Count));
        return false;
    }
    std::unique_ptr<MadState> restored(new MadState(data));
    if (!restored->restore(data))
        return false;
    restored->setLastState(shown);
    delete state;
    state = restored.release();
    return true;
}

MadHeader* EntWithMesh::getMadHeader() const
{
    return m_static != nullptr && m_static->model != nullptr ? m_static->model->madHeader : nullptr;
}

void EntWithMesh::updateAnimators(float dt)
{
    if (m_hierarchy != nullptr)
        m_hierarchy->updateAnimators(dt);
}

namespace {

void AnimationEnded(EntWithMesh* owner, AnimatorMad* animator, AnimatorMad::CallbackEvent event)
{
    if (owner != nullptr)
        owner->animationFinished(animator, event);
}

}  // namespace

bool EntWithMesh::startAnimation(const char* name)
{
    MadHeader* set = getMadHeader();
    MadAnimation* animation = set != nullptr && name != nullptr ? set->findAnimationByName(name) : nullptr;
    if (animation == nullptr || m_hierarchy == nullptr)
        return false;
    // The hierarchy owns the animator from here on.
    new AnimatorMad(animation, this, &AnimationEnded);
    return true;
}

// The view plays the event on the object's visual; the object keeps the name.
void EntWithMesh::startEffectEvent(const char* name, float time)
{
    if (name == nullptr)
        return;
    if (!runningEffectEvent(name))
        m_runningEffects.emplace_back(name);
    SimHooks::effects().eventStarted(this, name, time);
}

bool EntWithMesh::runningEffectEvent(const char* name) const
{
    return name != nullptr && std::find(m_runningEffects.begin(), m_runningEffects.end(), name) != m_runningEffects.end();
}

void EntWithMesh::stopEffectEvent(const char* name)
{
    const auto found = name != nullptr ? std::find(m_runningEffects.begin(), m_runningEffects.end(), name)
                                       : m_runningEffects.end();
    if (found == m_runningEffects.end())
        return;
    m_runningEffects.erase(found);
    SimHooks::effects().eventStopped(this, name);
}

// The objects latched here are carried after this object has moved; then the animators advance.
bool EntWithMesh::update(float dt)
{
    const bool alive = EntRigidBody::update(dt);
    if (m_latchManager != nullptr)
        m_latchManager->update(dt);
    if (m_hierarchy != nullptr && m_hierarchy->isAnimating())
        updateAnimators(dt);
    return alive;
}

// The latch manager goes first, so that the objects latched here are let go (and an object gone
// from the simulation saves no manager pointing at it).
void EntWithMesh::RemoveFromSimulation()
{
    delete m_latchManager;
    m_latchManager = nullptr;
    EntRigidBody::RemoveFromSimulation();
}

void EntWithMesh::setPlayerOwner(Player* owner)
{
    m_playerOwner = owner;
    if (owner != nullptr)
        m_teamColourHandle = owner->m_teamColourHandle;
}

void EntWithMesh::makeDead(ReasonDied reason, uint32_t attacker)
{
    if (isDead())
        return;
    m_deterministicFlags |= DF_Dead;
    if (m_entType == EntType::Ship && m_playerOwner != nullptr && GameEventSys::Instance() != nullptr) {
        const GameEvent_ShipRemoved removed(m_playerOwner, reason, this, static_cast<int32_t>(attacker),
                                            m_deterministicFlags);
        GameEventSys::Instance()->PublishEvent(removed);
    }
    // Only a positive die time is a delay: a negative one (a missile still in its life) leaves at once.
    const float dieTime = getEntDieTime();
    if ((reason == RD_None || reason == RD_Damage) && !isSleeping() && dieTime > 0.0f) {
        m_timeOfDeath = dieTime;
        return;
    }
    if (universe != nullptr)
        universe->addToZombieList(this);
}

bool EntWithMesh::updateTimeOfDeath(float dt)
{
    if (m_timeOfDeath < 0.0f)
        return true;
    m_timeOfDeath -= dt;
    if (m_timeOfDeath > 0.0f)
        return true;
    m_timeOfDeath = -1.0f;
    spawnDebris();
    spawnSkeleton();
    if (universe != nullptr)
        universe->addToZombieList(this);
    return false;
}

bool EntWithMesh::isAlliedWith(const Player* player) const
{
    if (player == nullptr || m_playerOwner == nullptr)
        return false;
    return Alliance::isAllied(player->getPlayerIndex(), m_playerOwner->getPlayerIndex());
}
