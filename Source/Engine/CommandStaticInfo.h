// The command data of ship types: one record per command a type offers, made by its definition's
// addAbility and owned by the type. Stand-in of what the definitions fill (values and flags in
// argument order, attack styles, priorities, rates); the ship commands issue gives them meaning.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Source/Engine/Command.h"

class CommandStaticInfo {
public:
    explicit CommandStaticInfo(CommandType type) : m_type(type) {}
    virtual ~CommandStaticInfo() = default;
    CommandType getType() const { return m_type; }

    // The record's numbers and flags in the order the definition gives them.
    std::vector<float> m_values;
    std::vector<bool> m_flags;

private:
    CommandType m_type;
};

// The attack styles by name (styles register themselves as they load); 8 names none.
namespace AttackStyles {
constexpr int32_t kNotRegistered = 8;
int32_t registerStyle(const std::string& name);
int32_t find(const std::string& name);
void clear();
}  // namespace AttackStyles

class AttackCommandStaticInfo : public CommandStaticInfo {
public:
    explicit AttackCommandStaticInfo(int32_t families) : CommandStaticInfo(COMMAND_Attack), m_priorities(families, 0) {}
    // The style's id for a family (-1: the default style), or 8 when no style of that name is
    // registered.
    static int32_t loadAttackStyle(const std::string& name, int32_t family);

    bool allowsKamikaze() const { return m_kamikaze; }
    bool kamikazeOnly() const { return m_kamikazeOnly; }

    bool m_kamikaze = false;
    bool m_kamikazeOnly = false;
    bool m_thirdFlag = false;
    float m_value = 0.0f;
    // Per attack family its priority (1 the first named, 0 unnamed).
    std::vector<int32_t> m_priorities;
    int32_t m_defaultStyle = -1;
    std::map<int32_t, int32_t> m_familyStyles;
    // The special attack (SpecialAttackManager::lookUpAttack), -1 for none.
    int32_t m_specialAttack = -1;
};

class RepairByLatchingCommandStaticInfo : public CommandStaticInfo {
public:
    explicit RepairByLatchingCommandStaticInfo(float first) : CommandStaticInfo(COMMAND_Repair) { m_values.push_back(first); }
    static int32_t loadAttackStyle(const std::string& name, int32_t family)
    {
        return AttackCommandStaticInfo::loadAttackStyle(name, family);
    }
    int32_t m_defaultStyle = -1;
    // Dock family index → repair rate; attack family index → style.
    std::map<int32_t, float> m_repairRates;
    std::map<int32_t, int32_t> m_familyStyles;
};

class CustomCommandStaticInfo : public CommandStaticInfo {
public:
    explicit CustomCommandStaticInfo(const std::string& name) : CommandStaticInfo(COMMAND_Custom), m_name(name) {}
    std::string m_name;
};

// Special attacks by name (a singleton in the game): an index per name, in the order looked up.
namespace SpecialAttackManager {
int32_t lookUpAttack(const std::string& name);
void clear();
}  // namespace SpecialAttackManager
