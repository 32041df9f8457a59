// The legacy mesh object's owner, death and die time, chunk and post-restore; its drawing and
// picking are the view's (EntWithMeshRender.cpp).
#include "Source/Engine/EntWithMesh.h"

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Universe.h"

// The owner is not saved here: the legacy players' save brings it back.
const SaveData EntWithMesh::s_rows[2] = {
    SaveRow::Plain("m_teamColourHandle", QV_SAVE_OFFSET(EntWithMesh, m_teamColourHandle), 4, 1, SDF_None),
    SaveRow::Plain("m_timeOfDeath", QV_SAVE_OFFSET(EntWithMesh, m_timeOfDeath), 4, 1, SDF_Determ),
};

bool EntWithMesh::s_useOriginalTeamColour = false;

EntWithMesh::EntWithMesh(EntType type, const char* name, bool saveable, Player* owner)
    : EntRigidBody(type, name, saveable), m_playerOwner(owner)
{
    if (owner != nullptr)
        m_teamColourHandle = owner->m_teamColourHandle;
}

EntWithMesh::EntWithMesh(EntType type, SaveGameData* data) : EntRigidBody(type, data) {}

EntWithMesh::~EntWithMesh() = default;

bool EntWithMesh::save(SaveGameData* data, SaveType type)
{
    return data->saveChunksOf(*this, "EntWithMesh", this, s_rows, type) && EntRigidBody::save(data, type);
}

bool EntWithMesh::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "EntWithMesh", this, s_rows) && EntRigidBody::restore(data);
}

void EntWithMesh::postRestore() { EntRigidBody::postRestore(); }

bool EntWithMesh::update(float dt) { return EntRigidBody::update(dt); }

void EntWithMesh::RemoveFromSimulation() { EntRigidBody::RemoveFromSimulation(); }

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
    const float dieTime = getEntDieTime();
    if ((reason == RD_None || reason == RD_Damage) && !isSleeping() && dieTime != 0.0f) {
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
