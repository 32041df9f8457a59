// The fields of a fleet file as both editions read them: tables entered only when they are
// tables, numbers kept finite and within bounds, texts, ship types by name, and the hot-key mask
// of a lead ship (group j is bit j + 2). Game thread only.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace PersistantFields {

// Hot-key group k is bit k + 2 of the bits a squadron entry carries; groups 1 to 19 travel.
constexpr int kFirstGroupBit = 2;
constexpr int kHotKeyGroups = 19;

// The field is a table: only then may it be entered (entering anything else is a fatal misuse).
inline bool IsTable(LuaConfig& state, const char* name) { return state.GetType(name) == LuaConfig::LT_Table; }

// Calls `each` inside every entry of the field that is a table, in the order the Lua table
// iterates; entries of other kinds are skipped, and nothing happens when the field is no table.
template <class Each>
void EachTableEntry(LuaConfig& state, const char* field, Each each)
{
    if (!IsTable(state, field))
        return;
    state.PushTable(field);
    LuaConfig::Iterator it;
    while (state.NextEntry(it)) {
        if (it.type != LuaConfig::LT_Table || !IsTable(state, it.name.c_str()))
            continue;
        state.PushTable(it.name.c_str());
        each();
        state.PopTable();
    }
    state.PopTable();
}

// A number of the open table that is finite and not negative; 0 otherwise.
inline double Amount(LuaConfig& state, const char* name)
{
    double value = 0.0;
    return state.GetNumber(name, value) && std::isfinite(value) && value > 0.0 ? value : 0.0;
}

inline std::string Text(LuaConfig& state, const char* name)
{
    std::string text;
    state.GetString(name, text);
    return text;
}

// A whole number of the open table, within [low, high]; `fallback` when missing or not finite.
inline long Whole(LuaConfig& state, const char* name, long fallback, double low, double high)
{
    double value = 0.0;
    if (!state.GetNumber(name, value) || !std::isfinite(value))
        return fallback;
    value = value < low ? low : value > high ? high : value;
    return static_cast<long>(value);
}

inline const ShipStatic* ShipType(const std::string& name)
{
    return name.empty() ? nullptr : dynamic_cast<const ShipStatic*>(staticGet(EntType::Ship, name, false));
}

inline uint32_t HotKeyBits(const Ship* lead)
{
    uint32_t bits = 0;
    for (int group = 1; lead != nullptr && group <= kHotKeyGroups; ++group)
        if (lead->isInGroup(group))
            bits |= 1u << (group + kFirstGroupBit);
    return bits;
}

}  // namespace PersistantFields
