// The command records of a ship type: one per command kind its definition gives it (addAbility),
// owned by the type, each the record of its command kind with the settings the ability's
// arguments give it (a record of a kind without settings only says that the type can carry the
// command).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Source/Engine/Command.h"

class BaseCommandStaticInfo {
public:
    explicit BaseCommandStaticInfo(CommandType type) : m_commandType(type) {}
    virtual ~BaseCommandStaticInfo() = default;
    // Empties what the record collected (the type's destructor clears each record first).
    virtual void clear() {}
    CommandType getCommandType() const { return m_commandType; }

private:
    CommandType m_commandType;
};

// Moving (and, in a second record, attack-moving): whether a move switches most of the ship's
// abilities off and takes it out of its strike group.
class MoveCommandStaticInfo : public BaseCommandStaticInfo {
public:
    explicit MoveCommandStaticInfo(bool exclusive = false, CommandType type = COMMAND_Move)
        : BaseCommandStaticInfo(type), m_exclusive(exclusive)
    {
    }
    // Whether the move record (none: false) switches the abilities off.
    static bool exclusive(const BaseCommandStaticInfo* move)
    {
        return move != nullptr && static_cast<const MoveCommandStaticInfo*>(move)->m_exclusive;
    }
    bool m_exclusive;
};

// Moving to an object: the move record's setting (when set, the flight goes once to a fixed point).
class MoveToEntCommandStaticInfo : public BaseCommandStaticInfo {
public:
    explicit MoveToEntCommandStaticInfo(bool exclusive = false) : BaseCommandStaticInfo(COMMAND_MoveToEnt), m_exclusive(exclusive) {}
    bool m_exclusive;
};

// Docking: whether the player may order ships of the type to dock.
class DockCommandStaticInfo : public BaseCommandStaticInfo {
public:
    explicit DockCommandStaticInfo(bool playerMayDock = false) : BaseCommandStaticInfo(COMMAND_Dock), m_playerMayDock(playerMayDock) {}
    bool m_playerMayDock;
};

class LaunchCommandStaticInfo : public BaseCommandStaticInfo {
public:
    LaunchCommandStaticInfo() : BaseCommandStaticInfo(COMMAND_Launch) {}
};

class WaypointMoveCommandStaticInfo : public BaseCommandStaticInfo {
public:
    WaypointMoveCommandStaticInfo() : BaseCommandStaticInfo(COMMAND_WaypointMove) {}
};

class ParadeCommandStaticInfo : public BaseCommandStaticInfo {
public:
    ParadeCommandStaticInfo() : BaseCommandStaticInfo(COMMAND_Parade) {}
};

// Guarding: the range within which attackers of the guarded are engaged, and the distance kept
// beyond the guarded ship's size while trailing it.
class GuardCommandStaticInfo : public BaseCommandStaticInfo {
public:
    GuardCommandStaticInfo() : BaseCommandStaticInfo(COMMAND_Guard) {}
    float m_guardRange = 0.0f;
    float m_guardDistance = 0.0f;
};

// Capturing by boarding: how far above its latch point the capturer latches.
class CaptureCommandStaticInfo : public BaseCommandStaticInfo {
public:
    CaptureCommandStaticInfo() : BaseCommandStaticInfo(COMMAND_Capture) {}
    float m_latchOffset = 0.0f;
};

// Salvaging: the distance from which the salvager closes in.
class SalvageCommandStaticInfo : public BaseCommandStaticInfo {
public:
    SalvageCommandStaticInfo() : BaseCommandStaticInfo(COMMAND_Salvage) {}
    float m_approachDistance = 0.0f;
};

// Hyperspace jumps: cost factor, minimum and maximum cost, recovery and transit time.
class HyperSpaceCommandStaticInfo : public BaseCommandStaticInfo {
public:
    HyperSpaceCommandStaticInfo() : BaseCommandStaticInfo(COMMAND_Hyperspace) {}
    float m_costFactor = 0.0f;
    float m_minCost = 0.0f;
    float m_maxCost = 0.0f;
    float m_recoveryTime = 0.0f;
    float m_transitTime = 0.0f;
};

// Forming a hyperspace gate: the distance at which a jumper reaches the gate, the distance from
// the far gate at which it comes out, the set-up cost in whole RUs and the fare factor.
class FormHyperspaceGateCommandStaticInfo : public BaseCommandStaticInfo {
public:
    FormHyperspaceGateCommandStaticInfo() : BaseCommandStaticInfo(COMMAND_FormHyperspaceGate) {}
    float m_approachDistance = 1000.0f;
    float m_exitDistance = 500.0f;
    int32_t m_setUpCost = 0;
    int32_t m_fareFactor = 0;
};

// Jumps through a gate: transit time, a second value, and the damage fraction of an aborted jump.
class HyperSpaceViaGateCommandStaticInfo : public BaseCommandStaticInfo {
public:
    HyperSpaceViaGateCommandStaticInfo() : BaseCommandStaticInfo(COMMAND_HyperspaceViaGate) {}
    float m_transitTime = 0.0f;
    float m_value = 0.0f;
    float m_abortDamageFraction = 0.0f;
};

// Harvesting: how many resource units the ship carries and how fast it collects them.
class ResourceCommandStaticInfo : public BaseCommandStaticInfo {
public:
    ResourceCommandStaticInfo() : BaseCommandStaticInfo(COMMAND_Resource) {}
    int32_t m_capacity = 0;
    float m_collectionRate = 0.0f;
    float m_value = 0.0f;
};

// Laying mines: the seconds between two mines.
class LayMinesCommandStaticInfo : public BaseCommandStaticInfo {
public:
    LayMinesCommandStaticInfo() : BaseCommandStaticInfo(COMMAND_LayMines) {}
    float m_dropTime = 2.5f;
};

class AttackStyleStatic;

namespace AttackStyles {
// What the style loaders answer for a script that gave no style.
constexpr int32_t kNotRegistered = 8;
}  // namespace AttackStyles

// The attack style tunings a ship type loaded from its attack style scripts: every record it read
// (owned) and the record used against each attack family (null: none).
class AttackStyleTables {
public:
    explicit AttackStyleTables(int32_t families);
    ~AttackStyleTables();
    AttackStyleTables(const AttackStyleTables&) = delete;
    AttackStyleTables& operator=(const AttackStyleTables&) = delete;

    // Reads "data:scripts\attack\<name>.lua" and returns the style type it names, 8 when none:
    // a missing file is fatal; a script that does not run, a bad type or data that does not read
    // are traced. The script's "Data" table becomes the tuning of the family (of every family for
    // a negative index); without it the family keeps what it had.
    int32_t load(const char* name, int32_t familyIndex);
    const AttackStyleStatic* tuningFor(int32_t family) const;
    // Takes the record as the tuning of the family (of every family for a negative index) and
    // keeps it; returns it.
    AttackStyleStatic* add(AttackStyleStatic* record, int32_t familyIndex);
    void clear();

    std::vector<AttackStyleStatic*> m_owned;
    std::vector<AttackStyleStatic*> m_byFamily;
};

class AttackCommandStaticInfo : public BaseCommandStaticInfo {
public:
    explicit AttackCommandStaticInfo(int32_t families)
        : BaseCommandStaticInfo(COMMAND_Attack), m_priorities(families > 0 ? families : 0, 0), m_styleTables(families)
    {
    }
    // Loads an attack style script for the family (-1: every family): the style type, 8 for none.
    int32_t loadAttackStyle(const std::string& name, int32_t family)
    {
        return m_styleTables.load(name.c_str(), family);
    }
    // The family's own style, else the default style.
    int32_t GetAttackStyleForFamilyIndex(uint32_t family) const
    {
        const auto found = m_familyStyles.find(static_cast<int32_t>(family));
        return found != m_familyStyles.end() ? found->second : m_defaultStyle;
    }

    // How the formation breaks up for an attack on the family: its tuning's break style (the
    // tuning's own default is ClimbAndPeelOff), StraightAndScatter (0) for a family without one.
    int32_t getHowToBreakFormation(int32_t family) const;

    bool allowsKamikaze() const { return m_kamikaze; }
    bool kamikazeOnly() const { return m_kamikazeOnly; }

    bool m_kamikaze = false;
    bool m_kamikazeOnly = false;
    bool m_thirdFlag = false;
    float m_value = 0.0f;
    // Seconds between two micro formations peeling off the squadron's formation.
    float m_peelOffInterval = 0.35f;
    // Per attack family its priority (1 the first named, 0 unnamed).
    std::vector<int32_t> m_priorities;
    int32_t m_defaultStyle = 1;
    std::map<int32_t, int32_t> m_familyStyles;
    // The special attack (SpecialAttackManager::lookUpAttack), -1 for none.
    int32_t m_specialAttack = -1;
    AttackStyleTables m_styleTables;
};

// Repairing by latching on: the distance kept from a trailed target, whether it heals by weapons,
// the repair rate per dock family of the ship repaired, the default repair style and the attack
// styles per attack family.
class RepairByLatchingCommandStaticInfo : public BaseCommandStaticInfo {
public:
    explicit RepairByLatchingCommandStaticInfo(int32_t families = 0)
        : BaseCommandStaticInfo(COMMAND_Repair), m_styleTables(families)
    {
    }
    void clear() override
    {
        m_repairRates.clear();
        m_familyStyles.clear();
        m_styleTables.clear();
    }
    // The family's rate; 1 for a family without one.
    float getRepairRateFor(int32_t dockFamily) const
    {
        const auto found = m_repairRates.find(dockFamily);
        return found != m_repairRates.end() ? found->second : 1.0f;
    }
    // The family's rate; the default rate for a family without one.
    float getRepairRate(int32_t dockFamily) const
    {
        const auto found = m_repairRates.find(dockFamily);
        return found != m_repairRates.end() ? found->second : m_value;
    }
    // The extra distance kept from a trailed target.
    float desiredDistance() const { return m_desiredDistance; }
    // Heals by weapons instead of latching.
    bool beamHealing() const { return m_beamHealing; }
    int32_t loadAttackStyle(const std::string& name, int32_t family) { return m_styleTables.load(name.c_str(), family); }
    int32_t GetAttackStyleForFamilyIndex(uint32_t family) const
    {
        const auto found = m_familyStyles.find(static_cast<int32_t>(family));
        return found != m_familyStyles.end() ? found->second : m_defaultStyle;
    }
    // The default rate, health per tenth of a second.
    float m_value = 0.0f;
    float m_desiredDistance = 0.0f;
    bool m_beamHealing = false;
    std::map<int32_t, float> m_repairRates;
    int32_t m_defaultStyle = 1;
    std::map<int32_t, int32_t> m_familyStyles;
    AttackStyleTables m_styleTables;
};

// Retiring: whether a ship given to a player of another race loses the ability.
class RetireCommandStaticInfo : public BaseCommandStaticInfo {
public:
    explicit RetireCommandStaticInfo(bool lostOnRaceChange = false)
        : BaseCommandStaticInfo(COMMAND_Retire), m_lostOnRaceChange(lostOnRaceChange)
    {
    }
    bool m_lostOnRaceChange;
};

// Special attacks by name (a process-wide singleton, made by the start-up entry
// "SpecialAttackStore" from "data:scripts\SpecialAttacks.lua"): a name and a display text each.
class SpecialAttackManager {
public:
    struct Attack {
        std::string name;
        std::wstring displayText;
    };
    static constexpr const char* kFile = "data:scripts\\SpecialAttacks.lua";
    // The longest display text kept, in characters.
    static constexpr uint32_t kMaxDisplayText = 350;

    // Makes the singleton once and loads the file; false when the file is missing or broken.
    static bool startup();
    static bool shutdown();
    static SpecialAttackManager* instance() { return s_instance; }
    // Appends the file's attacks in its order; false when the file is missing or does not run,
    // true (with a trace) when it has no "Attacks" table.
    bool loadScripts();
    // The first index of the name (compared exactly); 0, with a trace, for an unknown name.
    static int32_t lookUpAttack(const std::string& name);
    // The attack's display name; one shared empty text for an index out of range.
    static const std::wstring& getSpecialAttackName(uint32_t index);
    // The log file a broken script's report sends the reader to (one per edition).
    static const char* const kLogName;

    const std::vector<Attack>& attacks() const { return m_attacks; }
    std::vector<Attack> m_attacks;

private:
    static SpecialAttackManager* s_instance;
};

// The records of the command kinds only this edition has.
#include "Source/Engine/EditionCommandRecords.h"
