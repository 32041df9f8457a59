// The command records of a ship type: one per command kind its definition gives it, owned by the
// type. Stand-in of the values the ship reads (hyperspace, gate, harvesting, repair by latching,
// retiring); the ship commands issue completes them in place.
#pragma once

#include <cstdint>
#include <map>

class CommandStaticInfo {
public:
    virtual ~CommandStaticInfo() = default;
    // Empties what the record collected (the type's destructor clears each record first).
    virtual void clear() {}
};

// Hyperspace jumps: cost factor, minimum and maximum cost, recovery and transit time.
class HyperSpaceCommandStaticInfo : public CommandStaticInfo {
public:
    float m_costFactor = 0.0f;
    float m_minCost = 0.0f;
    float m_maxCost = 0.0f;
    float m_recoveryTime = 0.0f;
    float m_transitTime = 0.0f;
};

// Jumps through a gate: transit time, a second value, and the damage fraction of an aborted jump.
class HyperSpaceViaGateCommandStaticInfo : public CommandStaticInfo {
public:
    float m_transitTime = 0.0f;
    float m_value = 0.0f;
    float m_abortDamageFraction = 0.0f;
};

// Harvesting: how many resource units the ship carries and how fast it collects them.
class ResourceCommandStaticInfo : public CommandStaticInfo {
public:
    int32_t m_capacity = 0;
    float m_collectionRate = 0.0f;
    float m_value = 0.0f;
};

// Repairing by latching on: the repair rate per dock family of the ship repaired.
class RepairByLatchingCommandStaticInfo : public CommandStaticInfo {
public:
    void clear() override { m_repairRates.clear(); }
    // The family's rate; 1 for a family without one.
    float getRepairRateFor(int32_t dockFamily) const
    {
        const auto found = m_repairRates.find(dockFamily);
        return found != m_repairRates.end() ? found->second : 1.0f;
    }
    float m_value = 0.0f;
    std::map<int32_t, float> m_repairRates;
};

// Retiring: whether a ship given to a player of another race loses the ability.
class RetireCommandStaticInfo : public CommandStaticInfo {
public:
    explicit RetireCommandStaticInfo(bool lostOnRaceChange = false) : m_lostOnRaceChange(lostOnRaceChange) {}
    bool m_lostOnRaceChange;
};
