// The private part of LuaRuleSystem, shared by its run, its record's operations
// (LuaRuleSystem_rules.cpp) and its saving (LuaRuleSystem_Save.cpp).
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "Source/Engine/SaveGameData.h"
#include "Source/Saga/LuaRuleSystem.h"
#include "src/Shared/Cross/Assist/fstring.h"
#include "src/Shared/Cross/LuaConfig/LuaBindingObj.h"

struct LuaRuleSystem::Impl {
    // Names are compared and kept on at most this many characters.
    static constexpr size_t kNameMax = 256;

    struct Rule {
        fstring<256> name;
        uint8_t removed = 0;
        // Seconds since the rule last ran (or was added).
        float elapsed = 0.0f;
        // The call threshold: 0 for a plain rule, the interval − 0.0001 for an interval rule.
        float interval = 0.0f;
    };

    // Calls the rule's function; a missing or failing function is passed over.
    void Call(const Rule& rule);
    // A legacy record carries no time of its making.
    static void Stamp(Rule&) {}
    // A legacy record saves nothing between its name and its removed byte.
    static void SaveExtra(SaveStream&, const Rule&) {}
    static bool RestoreExtra(SaveGameData*, Rule&) { return true; }

    // Appends a record; false (nothing added) for a null, empty or over-long name.
    bool Add(const char* name, float interval);

    LuaRuleSystem* owner = nullptr;
    LuaConfig* state = nullptr;
    std::vector<LuaBinding::Obj> bindings;
    // A std::list keeps every other record where it is while rules are added or erased during a run.
    std::list<Rule> rules;
};
