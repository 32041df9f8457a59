// The private part of LuaRuleSystem, shared by its run (LuaRuleSystem.cpp), its record's operations
// (LuaRuleSystem_rules.cpp) and its saving (LuaRuleSystem_Save.cpp). The record is this edition's
// (LuaRuleRecord.h).
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "Source/Engine/SaveGameData.h"
#include "Source/Saga/LuaRuleRecord.h"
#include "Source/Saga/LuaRuleSystem.h"
#include "src/Shared/Cross/LuaConfig/LuaBindingObj.h"

struct LuaRuleSystem::Impl {
    // Names are compared and kept on at most this many characters.
    static constexpr size_t kNameMax = 256;

    using Rule = LuaRuleRecord;

    // Appends a record of the name and threshold, stamped; null (nothing added) for a null, empty
    // or over-long name.
    Rule* Append(const char* name, float threshold);
    // Calls the rule's function; a missing or failing function is passed over.
    void Call(const Rule& rule);
    // Marks when the record was made, where the record keeps it (diagnostics).
    static void Stamp(Rule& rule);
    // The saved fields between the name and the removed flag.
    static void SaveExtra(SaveStream& stream, const Rule& rule);
    static bool RestoreExtra(SaveGameData* data, Rule& rule);

    QV_RULE_IMPL_EDITION_MEMBERS

    LuaRuleSystem* owner = nullptr;
    LuaConfig* state = nullptr;
    std::vector<LuaBinding::Obj> bindings;
    // A std::list keeps every other record where it is while rules are added or erased during a run.
    std::list<Rule> rules;
};
