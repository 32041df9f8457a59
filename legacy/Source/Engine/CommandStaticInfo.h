// The legacy command data of a ship type: one record per legacy command type its definition's
// abilities give it, owned by the ship static, holding what the ability's arguments set. A record
// of a kind without settings only says that the type can carry the command. The commands that read
// them come with the legacy commands.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Source/Engine/Command.h"

class BaseCommandStaticInfo {
public:
    explicit BaseCommandStaticInfo(int32_t type) : m_commandType(type) {}
    virtual ~BaseCommandStaticInfo() = default;
    BaseCommandStaticInfo(const BaseCommandStaticInfo&) = delete;
    BaseCommandStaticInfo& operator=(const BaseCommandStaticInfo&) = delete;
    int32_t getCommandType() const { return m_commandType; }

    // The ability's further arguments, in order, for the kinds whose settings are not named below.
    std::vector<float> m_values;

private:
    int32_t m_commandType;
};

// A record of one kind without named settings.
template <int32_t Kind>
class PlainCommandStaticInfo : public BaseCommandStaticInfo {
public:
    PlainCommandStaticInfo() : BaseCommandStaticInfo(Kind) {}
};

// Moving, to a point or to an object: the restricted-move flag (the ability line's fourth argument
// over 0). A move of a ship type with it set strips the ships of their other command abilities,
// leaves the strike group and flies straight, without a point to pass first.
class MoveCommandStaticInfo : public BaseCommandStaticInfo {
public:
    explicit MoveCommandStaticInfo(bool exclusive = false, int32_t type = LCOMMAND_Move)
        : BaseCommandStaticInfo(type), m_exclusive(exclusive)
    {
    }
    // The flag of a move or move-to-object record; false for none or a record of another kind.
    static bool exclusive(const BaseCommandStaticInfo* record);
    bool m_exclusive;
};

class MoveToEntCommandStaticInfo : public MoveCommandStaticInfo {
public:
    explicit MoveToEntCommandStaticInfo(bool exclusive = false) : MoveCommandStaticInfo(exclusive, LCOMMAND_MoveToEnt) {}
};

inline bool MoveCommandStaticInfo::exclusive(const BaseCommandStaticInfo* record)
{
    const auto* move = dynamic_cast<const MoveCommandStaticInfo*>(record);
    return move != nullptr && move->m_exclusive;
}

using DockCommandStaticInfo = PlainCommandStaticInfo<LCOMMAND_Dock>;
using LaunchCommandStaticInfo = PlainCommandStaticInfo<LCOMMAND_Launch>;
using WaypointMoveCommandStaticInfo = PlainCommandStaticInfo<LCOMMAND_WaypointMove>;
using ParadeCommandStaticInfo = PlainCommandStaticInfo<LCOMMAND_Parade>;
using GuardCommandStaticInfo = PlainCommandStaticInfo<LCOMMAND_Guard>;
using CaptureCommandStaticInfo = PlainCommandStaticInfo<LCOMMAND_Capture>;
using HyperSpaceCommandStaticInfo = PlainCommandStaticInfo<LCOMMAND_Hyperspace>;
using FormHyperspaceGateCommandStaticInfo = PlainCommandStaticInfo<LCOMMAND_FormHyperspaceGate>;
using HyperSpaceViaGateCommandStaticInfo = PlainCommandStaticInfo<LCOMMAND_HyperspaceViaGate>;
using RetireCommandStaticInfo = PlainCommandStaticInfo<LCOMMAND_Retire>;
using LayMinesCommandStaticInfo = PlainCommandStaticInfo<LCOMMAND_LayMines>;
using SalvageCommandStaticInfo = PlainCommandStaticInfo<LCOMMAND_Salvage>;

// Harvesting: the capacity (a whole number) and the two rates the ability gives.
class ResourceCommandStaticInfo : public BaseCommandStaticInfo {
public:
    ResourceCommandStaticInfo(int32_t capacity, float first, float second)
        : BaseCommandStaticInfo(LCOMMAND_Resource), m_capacity(capacity), m_rates{first, second}
    {
    }
    int32_t m_capacity;
    float m_rates[2];
};

// What an attack style lookup answers for a name that is not registered.
constexpr int32_t kAttackStyleNotRegistered = 8;

// Attacking: the value, two flags and two numbers the ability gives, the priority of each attack
// family (its position in the definition's list), the default attack style and the styles named
// per family.
class AttackCommandStaticInfo : public BaseCommandStaticInfo {
public:
    explicit AttackCommandStaticInfo(int32_t families)
        : BaseCommandStaticInfo(LCOMMAND_Attack), m_priorities(families > 0 ? families : 0, 0.0f)
    {
    }
    // The family's own style, else the default style.
    int32_t GetAttackStyleForFamilyIndex(int32_t family) const
    {
        const auto found = m_familyStyles.find(family);
        return found != m_familyStyles.end() ? found->second : m_defaultStyle;
    }

    uint32_t m_value = 0;
    bool m_flags[2] = {false, false};
    float m_numbers[2] = {0.0f, 0.0f};
    std::vector<float> m_priorities;
    int32_t m_defaultStyle = kAttackStyleNotRegistered;
    std::map<int32_t, int32_t> m_familyStyles;
};

// Repairing by latching on: the ability's number, the default repair rate and the rate per dock
// family of the ship repaired.
class RepairByLatchingCommandStaticInfo : public BaseCommandStaticInfo {
public:
    explicit RepairByLatchingCommandStaticInfo(float value) : BaseCommandStaticInfo(LCOMMAND_Repair), m_value(value) {}
    // The family's rate; the default rate for a family without one.
    float getRepairRate(int32_t dockFamily) const
    {
        const auto found = m_repairRates.find(dockFamily);
        return found != m_repairRates.end() ? found->second : m_defaultRepairRate;
    }

    float m_value;
    float m_defaultRepairRate = 0.0f;
    std::map<int32_t, float> m_repairRates;
};
