// What the interface draws of a ship or subsystem type's modifiers: one entry per multiplier or
// ability effect, with the colour of its kind, its sphere radius and what it changes. The colours
// of every kind come from "data:ui/modifiers.lua" into class-wide tables, read again when an info
// object takes its first effect.
//
// Display only: nothing here feeds the simulation. Game thread only (type loading).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Mathlib/vector4.h"

class ModifierEffect;

// The class-wide colour tables, one colour per ability and per multiplier type; (0, 0, 0, 0) until
// a file gives one.
namespace ModifierUIInfoStatics {
constexpr int32_t kAbilityCount = 33;
constexpr int32_t kMultiplierCount = 46;
extern vector4 s_abilities[kAbilityCount];
extern vector4 s_multipliers[kMultiplierCount];
// The kind a name of the colour file gives, by the edition's ability and multiplier tables.
int32_t abilityKind(const std::string& name);
int32_t multiplierKind(const std::string& name);
}  // namespace ModifierUIInfoStatics

class ModifierUIInfo {
public:
    struct Entry {
        vector4 colour;
        float radius = 0.0f;
        bool isMultiplier = false;
        int32_t abilityType = 0;
        int32_t multiplierType = 0;
    };

    static constexpr const char* kColourFile = "data:ui/modifiers.lua";

    // The first call on this object reads the colour file; then a multiplier or ability effect
    // appends its entry (others and null add nothing). Not owned: the type's applier keeps it.
    void addEffect(const ModifierEffect* effect);
    bool hasEffectsToDraw() const { return !m_entries.empty(); }
    // No entries, and the next effect reads the colour file again (a type being reloaded).
    void clear()
    {
        m_entries.clear();
        m_initialised = false;
    }
    const std::vector<Entry>& entries() const { return m_entries; }

    // Reads the tables "Abilities" and "Multipliers" of the file into the class-wide colours: an
    // entry whose value is a table names its kind (an unknown name lands on kind 0) and its field
    // "colour" holds r, g, b, a; a missing or short "colour" leaves the colour as it was. False
    // (traced with the path) when the file cannot be read.
    static bool init(const char* path = kColourFile);
    // Back to all zero (tests, and a new game data set).
    static void resetColours();

private:
    std::vector<Entry> m_entries;
    bool m_initialised = false;
};
