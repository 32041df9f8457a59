// The computer player's production arm: the script keeps a demand per ship type and per generic
// subsystem type; this manager picks among the most demanded items that can be built now, finds
// a builder and sends the order through the proxy. It never builds on its own.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/CPUPlayer/CpuClassifier.h"
#include "src/Shared/Cross/LuaConfig/LuaBindingObj.h"

class CpuCommon;
class LuaConfig;
class Player;
class SimProxy;
class Squadron;

class CpuBuildManager {
public:
    explicit CpuBuildManager(CpuCommon& common);
    ~CpuBuildManager();
    CpuBuildManager(const CpuBuildManager&) = delete;
    CpuBuildManager& operator=(const CpuBuildManager&) = delete;

    bool IsBuildShipAvailable() const;
    uint32_t NumShipsBuilding() const;
    uint32_t NumShipsBuildingShips() const;
    uint32_t NumShipsBuildingSubSystems() const;
    bool Build(uint32_t type);
    bool BuildSubSystem(uint32_t genericType);
    bool CanBuild(uint32_t type) const;
    bool CanBuildEver(uint32_t type) const;
    bool CanBuildSubSystem(uint32_t genericType) const;
    bool CanBuildSubSystemEver(uint32_t genericType) const;
    bool CancelBuild(uint32_t) { return true; }
    uint32_t CarrierCount() const;
    uint32_t CarrierAt(int32_t n) const;
    uint32_t CarrierProductionSubSystem(uint32_t squadronId) const;
    void RetireSubSystem(uint32_t squadronId, uint32_t genericType);
    uint32_t BuildShipCount() const;
    uint32_t BuildShipAt(int32_t position) const;
    uint32_t BuildShipType(uint32_t squadronId) const;
    bool BuildShipHasSubSystem(uint32_t squadronId, uint32_t genericType) const;
    bool BuildShipCanBuild(uint32_t squadronId, uint32_t genericType) const;
    bool BuildSubSystemOnShip(uint32_t squadronId, uint32_t genericType);
    void ShipDemandClear() { m_shipDemand.clear(); }
    void ShipDemandSet(uint32_t type, float demand) { m_shipDemand.set(type, demand); }
    float ShipDemandGet(uint32_t type) const { return m_shipDemand.get(type); }
    void ShipDemandAdd(uint32_t type, float demand) { m_shipDemand.add(type, demand); }
    void ShipDemandAddByClass(int32_t cls, float demand);
    void ShipDemandSetByClass(int32_t cls, float demand);
    float ShipDemandMaxByClass(int32_t cls) const;
    uint32_t FindHighDemandShip();
    float HighestPriorityShip() const { return m_highestShip; }
    void SubSystemDemandClear() { m_subSystemDemand.clear(); }
    void SubSystemDemandSet(uint32_t type, float demand) { m_subSystemDemand.set(type, demand); }
    float SubSystemDemandGet(uint32_t type) const { return m_subSystemDemand.get(type); }
    void SubSystemDemandAdd(uint32_t type, float demand) { m_subSystemDemand.add(type, demand); }
    uint32_t FindHighDemandSubSystem();
    float HighestPrioritySubSystem() const { return m_highestSubSystem; }
    int32_t GetUnitCapFamilyId(const char* name) const;
    int32_t GetUnitCapForFamily(int32_t family) const;
    int32_t GetUnitCapMaxForFamily(int32_t family) const;

    Squadron* FindAnySquadronForBuild(uint32_t type) const;
    Squadron* FindAnySquadronForBuildingSubSystem(uint32_t genericType) const;
    Squadron* FindBestSquadronForBuild(uint32_t type) const;
    // Cancels the first job of every queue when it counts against unit caps that are used up.
    void RemoveStalledBuildItems();
    // Cancels the first job of the builder whose job is wanted least: most left to pay, least
    // done, least demanded.
    void CancelLeastNeededJob();

    const DemandSys& shipDemand() const { return m_shipDemand; }
    const DemandSys& subSystemDemand() const { return m_subSystemDemand; }

private:
    bool CanBuildShipOn(const Squadron* squadron, uint32_t type) const;
    bool CanBuildSubSystemOn(const Squadron* squadron, uint32_t genericType, bool builderState) const;
    bool SendBuild(Squadron* squadron, uint32_t genericType, const char* trace);

    Player* m_player;
    SimProxy* m_proxy;
    LuaConfig* m_lua;
    CpuCommon& m_common;
    DemandSys m_shipDemand;
    DemandSys m_subSystemDemand;
    // Before the first search no item has been found.
    float m_highestShip = -1000.0f;
    float m_highestSubSystem = -1000.0f;
    std::vector<LuaBinding::Obj> m_bindings;
};
