#include "Source/Engine/CPUPlayer/CpuResourceManager.h"

#include "Source/Engine/CPUPlayer/CpuCommon.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StandIn.h"

namespace {
uint32_t PlayerOf(const CpuCommon& common) { return static_cast<uint32_t>(common.playerIndex()); }
uint32_t IdOf(const Squadron* squadron) { return squadron != nullptr ? squadron->m_id : 0; }
}  // namespace

void CpuResourceManager::PostInit() { StandIn::record("CpuResourceManager::PostInit", PlayerOf(m_common)); }

void CpuResourceManager::HouseKeeping() { StandIn::record("CpuResourceManager::HouseKeeping", PlayerOf(m_common)); }

void CpuResourceManager::Update() { StandIn::record("CpuResourceManager::Update", PlayerOf(m_common)); }

void CpuResourceManager::newSquadron(Squadron* squadron)
{
    StandIn::record("CpuResourceManager::newSquadron", IdOf(squadron));
}

void CpuResourceManager::removeSquadron(Squadron* squadron)
{
    StandIn::record("CpuResourceManager::removeSquadron", IdOf(squadron));
}

bool CpuResourceManager::save(SaveGameData* data, SaveType type)
{
    return data->saveChunksOf(*this, "CpuResourceManager", this, type);
}

bool CpuResourceManager::restore(SaveGameData* data) { return data->readChunksOf(*this, "CpuResourceManager", this); }
