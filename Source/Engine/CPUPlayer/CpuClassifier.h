// The AI script's numbered classes of object types (collectors, builders, anti-fighter ships, ...)
// and the demand tables from which the build and research managers pick what to make next.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "src/Shared/Cross/LuaConfig/LuaBindingObj.h"

class CpuCommon;
class Player;
class SimProxy;

class CpuClassifier {
public:
    static constexpr int32_t kClassCount = 32;
    enum Class : int32_t {
        eMotherShip = 0, eCollector, eRefinery, eBuilder, eScout, eDropOff, eFighter, eFrigate, eCorvette, eCapital,
        eAntiFighter, eAntiCorvette, eAntiFrigate, ePlatform, eNonThreat, eSalvageDropOff, eHyperspaceGate, eCapture,
        eShield, eSubSystemAttackers, eNonCriticalSubSys, eGoodRepairAttackers, eMaxCount
    };

    explicit CpuClassifier(CpuCommon& common);
    ~CpuClassifier();
    CpuClassifier(const CpuClassifier&) = delete;
    CpuClassifier& operator=(const CpuClassifier&) = delete;

    // A class outside 0-31 holds nothing and takes nothing; a position outside a class gives 0.
    void AddToClass(uint32_t type, int32_t cls);
    void AddClassName(int32_t cls, const char* name);
    bool isOfClass(uint32_t type, int32_t cls) const;
    uint32_t classSize(int32_t cls) const;
    uint32_t classAt(int32_t cls, int32_t position) const;
    uint32_t numActiveOfClass(int32_t player, int32_t cls) const;
    uint32_t numQueueOfClass(int32_t cls) const;
    const std::vector<uint32_t>& members(int32_t cls) const;
    const std::string& className(int32_t cls) const;

    static uint32_t s_ald_battlecruiser_id;
    static uint32_t s_mth_battlecruiser_id;
    static uint32_t s_hyperspace_id;

private:
    struct ClassRecord {
        std::vector<uint32_t> ids;
        std::string name;
    };
    std::vector<ClassRecord> m_classes;
    std::vector<LuaBinding::Obj> m_bindings;
    Player* m_player;
    SimProxy* m_proxy;
};

// Demand per type id (ascending id order), with the range within which the choice is random.
class DemandSys {
public:
    using Filter = bool (*)(void* context, uint32_t id);

    void add(uint32_t id, float value);
    float get(uint32_t id) const;
    void set(uint32_t id, float value) { m_demand[id] = value; }
    void clear() { m_demand.clear(); }
    // Among the accepted ids of demand 0 or more, one of those within the range of the highest
    // (drawn from the AI random stream); 0 when none, `highest` then left as it was.
    uint32_t findhighest(Filter filter, void* context, float& highest) const;

    float m_range = 0.0f;

private:
    std::map<uint32_t, float> m_demand;
};
