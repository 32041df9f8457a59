// The private part of LuaRuleSystem, shared by its run, its record's operations
// (LuaRuleSystem_rules.cpp) and its saving (LuaRuleSystem_Save.cpp).
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "Source/Saga/LuaRuleSystem.h"
#include "Source/Engine/SaveGameData.h"
#include "src/Shared/Cross/Assist/fstring.h"
#include "src/Shared/Cross/LuaConfig/LuaBindingObj.h"

struct LuaRuleSystem::Impl {
    // Names and parameters are compared and kept on at most this many characters.
    static constexpr size_t kNameMax = 256;

    struct Rule {
        fstring<256> name;
        fstring<256> parameter;
        bool removed = false;
        float elapsed = 0.0f;
        // The call threshold: 0 for a plain rule, the interval − 0.0001 for an interval rule.
        float interval = 0.0f;
        // Wall-clock milliseconds when the rule was added or restored; diagnostics only, never
        // read by the run.
        uint64_t addedAt = 0;
    };

    // Calls the rule's function (with its parameter); a missing or failing function is passed over.
    void Call(const Rule& rule);
    // Marks when the record was made (diagnostics).
    static void Stamp(Rule& rule);
    // The saved fields between the name and the removed flag: the parameter (4-byte length and
    // bytes).
    static void SaveExtra(SaveStream& stream, const Rule& rule);
    static bool RestoreExtra(SaveGameData* data, Rule& rule);

    // Appends a record; false (nothing added) for a null, empty or over-long name.
    bool Add(const char* name, const char* parameter, float interval);

    // Script functions.
    void Rule_Add(const char* name);
    void Rule_AddParam(const char* name, const char* parameter);
    void Rule_AddInterval(const char* name, float interval);
    void Rule_AddIntervalParam(const char* name, const char* parameter, float interval);
    bool Rule_Remove(const char* name);
    bool Rule_RemoveParam(const char* name, const char* parameter);
    bool Rule_Exists(const char* name);
    bool Rule_ExistsParam(const char* name, const char* parameter);

    LuaRuleSystem* owner = nullptr;
    LuaConfig* state = nullptr;
    std::vector<LuaBinding::Obj> bindings;
    // A std::list keeps every other record where it is while rules are added or erased during a run.
    std::list<Rule> rules;
};
