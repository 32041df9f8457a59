// The computer player's working lists and the few squadron queries whose form differs by edition.
// A legacy selection keeps its members in insertion order and a plain squadron list is the
// one-decision list; health is counted over the squadron's ships (a legacy squadron has no batches);
// a queue's kind is read from its jobs' build data.
#pragma once

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/BuildJob.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/CPUPlayer/CpuCounterValue.h"
#include "Source/Engine/CPUPlayer/CpuDecisions.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/EntType.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StrikeGroupFormation.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"

constexpr SelectionFlagMask kCpuOrderedSelection = 0;

inline SquadronList CpuTransientSquadrons() { return SquadronList(); }

inline void CpuAveragePosition(const Selection& selection, vector3* out)
{
    *out = vector3::zero;
    if (selection.empty())
        return;
    for (const Ent* ent : selection)
        *out += ent->getPosition();
    *out *= 1.0f / static_cast<float>(selection.count());
}

inline float CpuTotalHealth(const Squadron& squadron) { return squadron.getTotalHealth(); }
inline float CpuTotalMaxHealth(const Squadron& squadron) { return squadron.getTotalMaxHealth(); }

constexpr CommandType kCpuNoCommand = LCOMMAND_Count;

inline bool CpuQueueBuildingShips(const BuildQueue& queue)
{
    for (const BuildJob* job : queue.getJobs()) {
        const BuildJobType* type = job->m_jobTypeOwner;
        if (type != nullptr && type->m_pBuildData != nullptr && type->m_pBuildData->m_TypeToBuild == BuildData::BuildShip)
            return true;
    }
    return false;
}
inline bool CpuQueueCanBuild(const BuildQueue& queue, uint32_t typeId) { return queue.getBuildableItemByName(typeId) != nullptr; }

inline int32_t CpuDockFamilyIndex(const char* family) { return FamilyListMgr::instance()->dockFamily.GetFamilyIndex(family); }

// A legacy ship has no generic subsystem types: its subsystems of that type are counted.
inline uint32_t CpuSubSystemsFitted(const Ship& ship, uint32_t typeStringId)
{
    uint32_t count = 0;
    for (const SubSystem* subSystem : ship.getSubSystems()) {
        const SubSystemStatic* data = subSystem != nullptr ? subSystem->getSubSystemStatic() : nullptr;
        if (data != nullptr && data->typeStringId == typeStringId)
            ++count;
    }
    return count;
}

inline void CpuShipsOf(const SquadronList& squadrons, Selection& out)
{
    for (const Squadron* squadron : squadrons) {
        for (Ship* ship : squadron->getShips())
            out.push_back(ship);
    }
}

// A legacy attack engages its first target once every ship attacks. Its targets leave the list as
// they die, so an attack still in that state may have none left until it looks for more.
inline const Ent* CpuAttackVictim(const AttackCommand& attack)
{
    const Selection& targets = attack.getTargets();
    return attack.getState() == AttackCommand::AllAttacking && targets.count() != 0 ? targets[0] : nullptr;
}

// A legacy dust cloud is scenery, not a resource (nothing harvests it and it keeps no lists of
// harvesters): the blobs are made of asteroids and salvage alone.
constexpr EntType kCpuResourceKinds[] = {EntType::Asteroid, EntType::Salvage};

// A legacy world has one bound: the squad groups keep inside of it.
inline bool CpuClipToInnerBounds(const Universe& world, vector3& p) { return world.clipToWorldBoundsOuter(p); }

// An attack move re-sent to joining squadrons goes to the target's own position.
constexpr bool kCpuReIssueAtTargetPosition = true;

// The legacy engage test (CpuDecisions::TooWeakToEngage) over the squadrons' values.
inline CpuDecisions::Values CpuDecisionValues(const CounterValue& v)
{
    CpuDecisions::Values out;
    out.fighter = v.fighter;
    out.corvette = v.corvette;
    out.frigate = v.frigate;
    out.total = v.neutral;
    out.antiFighter = v.antiFighter;
    out.antiCorvette = v.antiCorvette;
    out.antiFrigate = v.antiFrigate;
    return out;
}
inline bool CpuTooWeakToEngage(const CounterValue& ours, const CounterValue& theirs, float modifier)
{
    return CpuDecisions::TooWeakToEngage(CpuDecisionValues(ours), CpuDecisionValues(theirs), modifier);
}

// One of the first three formations, drawn in every case.
inline int32_t CpuRandomStrikeFormation(RandomStream& stream) { return static_cast<int32_t>(stream.hashRandom() % 3u); }
