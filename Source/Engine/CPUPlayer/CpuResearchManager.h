// The computer player's research arm: demand per research item, the choice among the most
// demanded items that can be researched now, and the orders through the proxy.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/CPUPlayer/CpuClassifier.h"
#include "src/Shared/Cross/LuaConfig/LuaBindingObj.h"

class CpuCommon;
class LuaConfig;
class Player;
class SimProxy;

class CpuResearchManager {
public:
    explicit CpuResearchManager(CpuCommon& common);
    ~CpuResearchManager();
    CpuResearchManager(const CpuResearchManager&) = delete;
    CpuResearchManager& operator=(const CpuResearchManager&) = delete;

    bool Research(uint32_t id);
    bool CancelResearch(uint32_t id);
    uint32_t NumResearchSubSystems() const;
    const char* GetResearchName(uint32_t id) const;
    uint32_t GetResearchCount() const;
    void ResearchDemandClear() { m_demand.clear(); }
    void ResearchDemandSet(uint32_t id, float demand) { m_demand.set(id, demand); }
    float ResearchDemandGet(uint32_t id) const { return m_demand.get(id); }
    void ResearchDemandAdd(uint32_t id, float demand) { m_demand.add(id, demand); }
    uint32_t FindHighDemandResearch();

private:
    Player* m_player;
    SimProxy* m_proxy;
    LuaConfig* m_lua;
    CpuCommon& m_common;
    DemandSys m_demand;
    std::vector<LuaBinding::Obj> m_bindings;
};
