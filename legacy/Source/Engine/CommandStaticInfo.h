// A legacy ship type's per-command data, made by the definitions' addAbility and kept by the ship
// type in the slot of its command type: as far as the definitions fill it. The commands that read
// it come with the legacy commands.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The legacy command types that name a ship type's command-data slots.
enum LegacyCommandSlot : int32_t {
    COMMAND_Move = 1,
    COMMAND_Attack = 2,
    COMMAND_Build = 3,
    COMMAND_Resource = 5,
    COMMAND_WaypointMove = 7,
    COMMAND_Parade = 8,
    COMMAND_Guard = 9,
    COMMAND_Capture = 10,
    COMMAND_HyperSpace = 11,
    COMMAND_MoveToObject = 12,
    COMMAND_FormHyperspaceGate = 13,
    COMMAND_HyperSpaceViaGate = 14,
    COMMAND_RepairByLatching = 15,
    COMMAND_Salvage = 19,
    COMMAND_SlotCount = 22,
};

// stand-in: qv_orders_prevel
class BaseCommandStaticInfo {
public:
    explicit BaseCommandStaticInfo(int32_t slot) : commandSlot(slot) {}
    virtual ~BaseCommandStaticInfo() = default;
    BaseCommandStaticInfo(const BaseCommandStaticInfo&) = delete;
    BaseCommandStaticInfo& operator=(const BaseCommandStaticInfo&) = delete;

    int32_t commandSlot;
};

// Harvesting: three numbers of the ability's arguments 4 to 6.
// stand-in: qv_orders_prevel
class ResourceCommandStaticInfo : public BaseCommandStaticInfo {
public:
    ResourceCommandStaticInfo(int32_t collectCount, float rate, float radius)
        : BaseCommandStaticInfo(COMMAND_Resource), collectCount(collectCount), rate(rate), radius(radius)
    {
    }
    int32_t collectCount;
    float rate;
    float radius;
};

// The attack tuning of a ship type (defaults as the attack command keeps them).
// stand-in: qv_orders_prevel
class AttackCommandStaticInfo : public BaseCommandStaticInfo {
public:
    // The style types by name; 8 is none.
    static constexpr int32_t kNoStyle = 8;
    explicit AttackCommandStaticInfo(int32_t families) : BaseCommandStaticInfo(COMMAND_Attack), styleByFamilySlot(
        static_cast<size_t>(families > 0 ? families : 0), kNoStyle)
    {
    }
    // The style type of an attack-style script for a family (-1: the default): its type, 8 when
    // there is no such style. The scripts are not read yet: a script named as a style type gives
    // that type.
    static int32_t loadAttackStyle(const std::string& name, int32_t family);

    uint32_t shipsPerMicroFormation = 2;
    int32_t defaultAttackStyle = 1;
    std::map<int32_t, int32_t> attackStyleByFamily;
    std::map<int32_t, float> attackPriority;
    bool canKamikaze = false;
    bool interpolationAllowed = false;
    float peelOffInterval = 0.35f;
    float breakDistanceFraction = 1.0f;
    int32_t specialAttackIndex = -1;
    std::vector<int32_t> styleByFamilySlot;
};

// Repair by latching: a rate for each dock family the ability names, a default for the others.
// stand-in: qv_orders_prevel
class RepairByLatchingCommandStaticInfo : public BaseCommandStaticInfo {
public:
    explicit RepairByLatchingCommandStaticInfo(float latchValue)
        : BaseCommandStaticInfo(COMMAND_RepairByLatching), latchValue(latchValue)
    {
    }
    float getRepairRate(int32_t family) const
    {
        const auto it = repairRates.find(family);
        return it != repairRates.end() ? it->second : defaultRepairRate;
    }

    float latchValue;
    float defaultRepairRate = 0.0f;
    std::map<int32_t, float> repairRates;
};

// The commands whose data the definitions only mark as present (their arguments come with the
// commands' own issues).
// stand-in: qv_orders_prevel
class PlainCommandStaticInfo : public BaseCommandStaticInfo {
public:
    explicit PlainCommandStaticInfo(int32_t slot) : BaseCommandStaticInfo(slot) {}
};
