#include "Source/Engine/CPUPlayer/CpuFleetCommand.h"

#include "Source/Engine/CPUPlayer/CpuCommon.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"

namespace {
uint32_t PlayerOf(const CpuCommon& common) { return static_cast<uint32_t>(common.playerIndex()); }
uint32_t IdOf(const Squadron* squadron) { return squadron != nullptr ? squadron->m_id : 0; }
}  // namespace

void CpuFleetCommand::Initialize() { StandIn::record("CpuFleetCommand::Initialize", PlayerOf(m_common)); }

void CpuFleetCommand::CleanupAndDataCollectionPhase()
{
    m_playerValues.clear();
    if (universe == nullptr)
        return;
    m_playerValues.resize(universe->getPlayerCount());
    for (uint32_t p = 0; p < universe->getPlayerCount(); ++p) {
        const Player* player = universe->getPlayer(static_cast<int32_t>(p));
        if (player == nullptr || !player->m_playerAlive)
            continue;
        for (const Squadron* squadron : player->m_ownedSquadrons)
            CalcSquadronValue(*squadron, m_playerValues[p]);
    }
}

void CpuFleetCommand::Update() { StandIn::record("CpuFleetCommand::Update", PlayerOf(m_common)); }

void CpuFleetCommand::UpdatePassiveAbilities()
{
    StandIn::record("CpuFleetCommand::UpdatePassiveAbilities", PlayerOf(m_common));
}

void CpuFleetCommand::AddSquadron(Squadron* squadron) { StandIn::record("CpuFleetCommand::AddSquadron", IdOf(squadron)); }

void CpuFleetCommand::RemoveSquadron(Squadron* squadron)
{
    StandIn::record("CpuFleetCommand::RemoveSquadron", IdOf(squadron));
}

void CpuFleetCommand::AddEnemySquadron(Squadron* squadron)
{
    StandIn::record("CpuFleetCommand::AddEnemySquadron", IdOf(squadron));
}

void CpuFleetCommand::RemoveAttackTarget(Squadron* squadron)
{
    StandIn::record("CpuFleetCommand::RemoveAttackTarget", IdOf(squadron));
}

void CpuFleetCommand::HyperspaceSquadron(Squadron* squadron, bool)
{
    StandIn::record("CpuFleetCommand::HyperspaceSquadron", IdOf(squadron));
}

CounterValue CpuFleetCommand::GetPlayerCounterValue(int32_t player) const
{
    if (player < 0 || static_cast<size_t>(player) >= m_playerValues.size())
        return CounterValue();
    return m_playerValues[static_cast<size_t>(player)];
}

bool CpuFleetCommand::save(SaveGameData* data, SaveType type) { return data->saveChunksOf(*this, "CpuFleetCommand", this, type); }

bool CpuFleetCommand::restore(SaveGameData* data) { return data->readChunksOf(*this, "CpuFleetCommand", this); }
