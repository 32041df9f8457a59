/*
 * Gives the script its research functions and publishes the research names as script numbers, so
 * that a script can pass a name where an id is wanted. The script raises or sets demand per id,
 * asks for the most demanded item that can be researched now, and then starts it by id. Orders
 * leave through the simulation proxy and carry the player's index; nothing here changes research
 * state directly.
 */
#include "Source/Engine/CPUPlayer/CpuResearchManager.h"

#include <memory>

#include "Source/Engine/CPUPlayer/CpuCommon.h"
#include "Source/Engine/CPUPlayer/CpuTypes.h"
#include "Source/Engine/CPUPlayer/SimProxy.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {
// Matches the callback form findhighest takes. The context must be the SimProxy that
// FindHighDemandResearch passes in, as the cast can't check it.
bool ResearchFilter(void* context, uint32_t id) { return static_cast<const SimProxy*>(context)->CanResearch(id); }
}  // namespace

CpuResearchManager::CpuResearchManager(CpuCommon& common)
    : m_player(common.player), m_proxy(common.simProxy), m_lua(common.lua), m_common(common)
{
    using LuaBinding::Bind;
    using M = CpuResearchManager;
    LuaConfig* L = m_lua;
    auto keep = [this](const LuaBinding::Obj& obj) { m_bindings.push_back(obj); };
    keep(Bind(L, "Research", "Research(researchId)", this, &M::Research));
    keep(Bind(L, "CancelResearch", "CancelResearch(researchId)", this, &M::CancelResearch));
    keep(Bind(L, "NumResearchSubSystems", "NumResearchSubSystems()", this, &M::NumResearchSubSystems));
    keep(Bind(L, "GetResearchName", "GetResearchName(researchId)", this, &M::GetResearchName));
    keep(Bind(L, "GetResearchCount", "GetResearchCount()", this, &M::GetResearchCount));
    keep(Bind(L, "ResearchDemandClear", "ResearchDemandClear()", this, &M::ResearchDemandClear));
    keep(Bind(L, "ResearchDemandSet", "ResearchDemandSet(researchId, demand)", this, &M::ResearchDemandSet));
    keep(Bind(L, "ResearchDemandGet", "ResearchDemandGet(researchId)", this, &M::ResearchDemandGet));
    keep(Bind(L, "ResearchDemandAdd", "ResearchDemandAdd(researchId, demand)", this, &M::ResearchDemandAdd));
    keep(Bind(L, "FindHighDemandResearch", "FindHighDemandResearch()", this, &M::FindHighDemandResearch));

    std::vector<uint32_t> ids;
    Qv2Identify::GetResearchIds(ids);
    for (uint32_t id : ids) {
        const char* name = Qv2Identify::GetResearchName(id);
        // An item without a name can't become a script variable, so it is left out here, though
        // GetResearchCount still counts it.
        if (name == nullptr || name[0] == '\0')
            continue;
        L->SetNumber(name, id);
        m_common.aiprintf("RM:Binding:(%s) Id(%d)", name, static_cast<int>(id));
    }
    L->SetNumber("InvalidResearch", -1);
    // Hands over the address of the range inside m_demand, not a copy of its value.
    L->AddFloat(&m_demand.m_range, "cp_researchDemandRange");
}

CpuResearchManager::~CpuResearchManager()
{
    // Releases the bindings last to first, the reverse of how they were made, while the other
    // members still exist. A vector left to itself promises no such order.
    while (!m_bindings.empty())
        m_bindings.pop_back();
}

bool CpuResearchManager::Research(uint32_t id)
{
    // The check comes before the log line and the order, so false means that nothing was sent.
    if (!m_proxy->CanResearch(id))
        return false;
    m_common.aiprintf("Research: %s", CpuTypes::ResearchName(id));
    m_proxy->SendOrder(std::make_unique<ResearchOrder>(static_cast<uint32_t>(m_player->m_playerIndex), id));
    return true;
}

bool CpuResearchManager::CancelResearch(uint32_t id)
{
    // Sent without a check, so true says only that the order went out, not that this research was
    // running.
    m_proxy->SendOrder(std::make_unique<CancelResearchOrder>(static_cast<uint32_t>(m_player->m_playerIndex), id));
    return true;
}

uint32_t CpuResearchManager::NumResearchSubSystems() const { return m_player->getNumberOfResearchSubSystems(); }

const char* CpuResearchManager::GetResearchName(uint32_t id) const
{
    // Id 0 gets no name and the script receives null.
    if (id == 0)
        return nullptr;
    return CpuTypes::ResearchName(id);
}

uint32_t CpuResearchManager::GetResearchCount() const
{
    std::vector<uint32_t> ids;
    Qv2Identify::GetResearchIds(ids);
    return static_cast<uint32_t>(ids.size());
}

uint32_t CpuResearchManager::FindHighDemandResearch()
{
    // A local that is not read again after the search; only the id is returned.
    float highest = -1000.0f;
    return m_demand.findhighest(&ResearchFilter, m_proxy, highest);
}
