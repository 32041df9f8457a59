/*
 * Creates and frees the one shared recorder, and answers how many build jobs of a type a player's
 * squadrons hold. That count is taken from the live build queues at each call, so no total has to
 * be kept in step with them. Instance() gives null until Startup has run and again after Shutdown.
 */
#include "Source/Engine/Stats/StatLogging.h"

#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"

// stand-in: qv_savegame_prevel
StatLogging* StatLogging::s_instance = nullptr;

bool StatLogging::Startup()
{
    if (s_instance == nullptr)
        s_instance = new StatLogging;
    return true;
}

bool StatLogging::Shutdown()
{
    // Deleting null does nothing, so Shutdown may run twice; the reset lets a later Startup create
    // a new recorder.
    delete s_instance;
    s_instance = nullptr;
    return true;
}

// stand-in: qv_savegame_prevel
bool StatLogging::Save(SaveGameData*, SaveType) { return StandIn::succeeds("StatLogging::Save"); }

// stand-in: qv_savegame_prevel
bool StatLogging::Restore(SaveGameData*) { return StandIn::succeeds("StatLogging::Restore"); }

// stand-in: qv_savegame_prevel
void StatLogging::RecordStart(const Universe*) { StandIn::record("StatLogging::RecordStart"); }

// stand-in: qv_savegame_prevel
void StatLogging::ResumeRecording(const Universe*) { StandIn::record("StatLogging::ResumeRecording"); }

// stand-in: qv_savegame_prevel
void StatLogging::RecordStop(const Universe*, bool) { StandIn::record("StatLogging::RecordStop"); }

// stand-in: qv_savegame_prevel
void StatLogging::RecordFrame(const Universe*) { StandIn::record("StatLogging::RecordFrame"); }

// stand-in: qv_savegame_prevel
int32_t StatLogging::GatheredRUs(unsigned int) const
{
    StandIn::record("StatLogging::GatheredRUs");
    return 0;
}

// stand-in: qv_savegame_prevel
int32_t StatLogging::SquadronsQueued(unsigned int player, uint32_t type) const
{
    StandIn::record("StatLogging::SquadronsQueued");
    // The range check has to come before the index is cast to a signed number.
    if (universe == nullptr || player >= universe->getPlayerCount())
        return 0;
    const Player* owner = universe->getPlayer(static_cast<int32_t>(player));
    if (owner == nullptr)
        return 0;
    int32_t count = 0;
    for (const Squadron* squadron : owner->m_buildQueueSquadrons) {
        const Ship* ship = squadron->getLeadShip();
        // Only the lead ship's queue is read; a squadron without a lead ship or queue adds
        // nothing.
        const BuildQueue* queue = ship != nullptr ? ship->getBuildQueue() : nullptr;
        if (queue == nullptr)
            continue;
        // Jobs for types 7, 7 and 9 in one squadron and 7 in another give 3 for type 7.
        for (const BuildJob* job : queue->getJobs())
            count += job->m_jobTypeOwner != nullptr && job->m_jobTypeOwner->typeIdToBuild == type ? 1 : 0;
    }
    return count;
}
