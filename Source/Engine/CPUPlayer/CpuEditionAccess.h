// The computer player's working lists and the few squadron queries whose form differs by edition:
// ordered selections, squadron lists that do not register with their members, a selection's
// average position, whole-batch health, "no active command", a builder's queue and the dock families.
#pragma once

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/CPUPlayer/CpuCounterValue.h"
#include "Source/Engine/CPUPlayer/CpuHelper.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/EntType.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StrikeGroupFormation.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/RandomStream.h"

constexpr SelectionFlagMask kCpuOrderedSelection = 1u << SF_Ordered;

// A list held for one decision only: it never registers with its squadrons.
inline SquadronList CpuTransientSquadrons() { return SquadronList(SquadronList::SL_Transient); }

inline void CpuAveragePosition(const Selection& selection, vector3* out) { selection.getAveragePosition(out); }

inline float CpuTotalHealth(const Squadron& squadron) { return squadron.getTotalHealth(false); }
inline float CpuTotalMaxHealth(const Squadron& squadron) { return squadron.getTotalMaxHealth(false); }

// The kind a squadron with no active command reports.
constexpr CommandType kCpuNoCommand = COMMAND_Count;

// Whether the builder is busy with ships, and whether it offers the type.
inline bool CpuQueueBuildingShips(const BuildQueue& queue) { return queue.isBuilding(BuildQueue::Ships); }
inline bool CpuQueueCanBuild(const BuildQueue& queue, uint32_t typeId) { return queue.canBuild(typeId); }

// The dock family of that name; -1 when there is none.
inline int32_t CpuDockFamilyIndex(const char* family)
{
    return static_cast<int32_t>(FamilyListMgr::instance()->dockFamily.GetFamilyIndex(family, false, false));
}

// How many of the ship's hardpoints hold a subsystem of that generic type.
inline uint32_t CpuSubSystemsFitted(const Ship& ship, uint32_t typeStringId) { return ship.getNumberOfSubSystemsFitted(typeStringId); }

// The ships of the squadrons, in their order.
inline void CpuShipsOf(const SquadronList& squadrons, Selection& out) { out.convert(squadrons); }

// What an attack is hitting now; null while it is not engaged.
inline const Ent* CpuAttackVictim(const AttackCommand& attack)
{
    return attack.getAttackState() == AttackCommand::Attacking ? attack.getTargetNonDeterministicSafe() : nullptr;
}

// The kinds of object the resource blobs are made of, in the order they are clustered: every one
// of them is a harvestable resource.
constexpr EntType kCpuResourceKinds[] = {EntType::Asteroid, EntType::DustCloud, EntType::Salvage};

// The world bounds the squad groups keep inside of; true when the point was moved.
inline bool CpuClipToInnerBounds(const Universe& world, vector3& p) { return world.clipToWorldBoundsInner(p); }

// Whether an attack move re-sent to joining squadrons goes to the target's own position rather
// than to its first squadron's formation.
constexpr bool kCpuReIssueAtTargetPosition = false;

// Whether squadrons worth `ours` are too weak to engage a threat worth `theirs`: their strike is
// below 0.9 of the threat's, scaled by the initial threat modifier.
inline bool CpuTooWeakToEngage(const CounterValue& ours, const CounterValue& theirs, float modifier)
{
    return CpuHelper::Strike(ours, theirs) <
           static_cast<int32_t>(static_cast<float>(CpuHelper::Strike(theirs, ours)) * modifier * 0.9f);
}

// The strike-group formation a computer player picks; -1 for none. The stream is drawn in every case.
inline int32_t CpuRandomStrikeFormation(RandomStream& stream)
{
    return StrikeGroupFormationManager::getInstance() != nullptr
               ? StrikeGroupFormationManager::getInstance()->aiRandomSGFormation(stream)
               : -1;
}
