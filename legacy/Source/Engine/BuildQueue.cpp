// The legacy build queue's least form (BuildQueue.h): the ship and the hand-overs it has seen, saved.
#include "Source/Engine/BuildQueue.h"

#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/StandIn.h"

namespace {
// The ship and the hand-overs seen.
constexpr SaveData kBuildQueueRows[2] = {
    EntIDSaveRow::Row("m_shipID", QV_SAVE_OFFSET(BuildQueue, m_shipID), SDF_Determ),
    SaveRow::Plain("m_ownerChanges", QV_SAVE_OFFSET(BuildQueue, m_ownerChanges), 4, 1, SDF_Determ),
};
}  // namespace

BuildQueue::BuildQueue(Ship* ship) : SaveObject(true), m_shipID(ship != nullptr ? ship->getEntID() : EntID()), m_ship(ship) {}

BuildQueue::BuildQueue(SaveGameData*) : SaveObject(true) {}

// stand-in: qv_players_prevel
void BuildQueue::changePlayerOwner(Player*) { ++m_ownerChanges; }

bool BuildQueue::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<kBuildQueueRows>(data, *this, "BuildQueue", this, type);
}

bool BuildQueue::restore(SaveGameData* data) { return data->readChunksOf(*this, "BuildQueue", this, kBuildQueueRows); }

void BuildQueue::postRestore()
{
    Ent* ent = m_shipID.getEntPtr();
    m_ship = ent != nullptr && ent->getEntType() == EntType::Ship ? static_cast<Ship*>(ent) : nullptr;
}

bool BuildQueue::addJobToBuildQueue(uint32_t shipType, bool, bool preview, bool)
{
    if (m_ship == nullptr || m_ship->isDead())
        return false;
    StandIn::record("BuildQueue::addJobToBuildQueue", shipType);
    if (preview)
        ++m_previewedJobs;
    return true;
}

// stand-in: qv_players_prevel
void BuildQueue::cancelBuildJob(uint32_t jobId, bool preview)
{
    StandIn::record(preview ? "BuildQueue::cancelBuildJob preview" : "BuildQueue::cancelBuildJob", jobId);
}

// stand-in: qv_players_prevel
void BuildQueue::moveJobToTop(uint32_t jobId, bool preview)
{
    StandIn::record(preview ? "BuildQueue::moveJobToTop preview" : "BuildQueue::moveJobToTop", jobId);
}

void BuildQueue::toggleUIQueuePause(uint32_t buildType)
{
    if (buildType >= 1 && buildType <= kBuildTypes)
        m_uiPaused[buildType - 1] = !m_uiPaused[buildType - 1];
}

bool BuildQueue::isUIQueuePaused(uint32_t buildType) const
{
    return buildType >= 1 && buildType <= kBuildTypes && m_uiPaused[buildType - 1];
}
