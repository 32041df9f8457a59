// The rule record's own operations: how a rule is added, found, marked, called and stamped, the
// script functions that reach them, and the saved fields beyond the name.
#include "Source/Saga/LuaRuleSystem.h"

#include <cstring>

#include "Source/Engine/SaveGameData.h"
#include "Source/Platform/Timer.h"
#include "Source/Saga/LuaRuleSystemImpl.h"
#include "Source/Saga/SagaSaveRead.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaBindingCall.h"

namespace {

using Rule = LuaRuleSystem::Impl::Rule;

// A null parameter matches a rule whose parameter is empty. Only the first 256 characters count,
// so a 300-character parameter, cut to 256 when it was stored, still finds its rule.
bool SameRule(const Rule& rule, const char* name, const char* parameter)
{
    constexpr size_t kMax = LuaRuleSystem::Impl::kNameMax;
    return std::strncmp(rule.name.c_str(), name, kMax) == 0 &&
           std::strncmp(rule.parameter.c_str(), parameter != nullptr ? parameter : "", kMax) == 0;
}

}  // namespace

bool LuaRuleSystem::Impl::Add(const char* name, const char* parameter, float threshold)
{
    Rule* rule = Append(name, threshold);
    if (rule == nullptr)
        return false;
    // The record is already in the list, and Append returned a pointer to it there, so the
    // parameter is set on the stored rule and not on a copy.
    rule->parameter.assign(parameter != nullptr ? parameter : "");
    return true;
}

// The forms without a parameter pass an empty one, and that is part of the rule's identity. After
// Rule_AddParam("Tick", "a"), Rule_Remove("Tick") does not match that rule;
// Rule_RemoveParam("Tick", "a") does.
void LuaRuleSystem::Impl::Rule_Add(const char* name) { owner->Rule_AddGeneric(name, ""); }
void LuaRuleSystem::Impl::Rule_AddParam(const char* name, const char* parameter)
{
    owner->Rule_AddGeneric(name, parameter);
}
void LuaRuleSystem::Impl::Rule_AddInterval(const char* name, float interval)
{
    owner->Rule_AddIntervalGeneric(name, "", interval);
}
void LuaRuleSystem::Impl::Rule_AddIntervalParam(const char* name, const char* parameter, float interval)
{
    owner->Rule_AddIntervalGeneric(name, parameter, interval);
}
bool LuaRuleSystem::Impl::Rule_Remove(const char* name) { return owner->Rule_RemoveGeneric(name, ""); }
bool LuaRuleSystem::Impl::Rule_RemoveParam(const char* name, const char* parameter)
{
    return owner->Rule_RemoveGeneric(name, parameter);
}
bool LuaRuleSystem::Impl::Rule_Exists(const char* name) { return owner->Rule_ExistsGeneric(name, ""); }
bool LuaRuleSystem::Impl::Rule_ExistsParam(const char* name, const char* parameter)
{
    return owner->Rule_ExistsGeneric(name, parameter);
}

void LuaRuleSystem::Impl::Call(const Rule& rule)
{
    LuaBinding::Call<void> call;
    // The parameter is handed over even when it is empty. Both texts point into the list's record,
    // which must therefore stay in place until the call returns.
    call.Execute(state, rule.name.c_str(), rule.parameter.c_str());
}

void LuaRuleSystem::Impl::Stamp(Rule& rule) { rule.addedAt = GetCurrentTimeInMilliseconds(); }

// Writes the same layout as the name, a 4-byte length and then the bytes, because RestoreExtra
// reads both with the same text reader.
void LuaRuleSystem::Impl::SaveExtra(SaveStream& stream, const Rule& rule)
{
    const uint32_t length = static_cast<uint32_t>(std::strlen(rule.parameter.c_str()));
    stream.writeEntry(&length, 4);
    if (length > 0)
        stream.writeEntry(rule.parameter.c_str(), length);
}

bool LuaRuleSystem::Impl::RestoreExtra(SaveGameData* data, Rule& rule)
{
    return SagaSaveRead::Text(data, "a saved rule's parameter", rule.parameter);
}

void LuaRuleSystem::Init(LuaConfig* state)
{
    Impl& d = *m_pimpl;
    d.state = state;
    // Each binding is given the address of the private part, so the bindings must not outlive it;
    // Shutdown, which the destructor calls, clears them first.
    d.bindings = {
        LuaBinding::Bind(state, "Rule_Add", "Rule_Add(name)", &d, &Impl::Rule_Add),
        LuaBinding::Bind(state, "Rule_AddParam", "Rule_AddParam(name, parameter)", &d, &Impl::Rule_AddParam),
        LuaBinding::Bind(state, "Rule_AddInterval", "Rule_AddInterval(name, seconds)", &d, &Impl::Rule_AddInterval),
        LuaBinding::Bind(state, "Rule_AddIntervalParam", "Rule_AddIntervalParam(name, parameter, seconds)", &d,
                         &Impl::Rule_AddIntervalParam),
        LuaBinding::Bind(state, "Rule_Remove", "Rule_Remove(name)", &d, &Impl::Rule_Remove),
        LuaBinding::Bind(state, "Rule_RemoveParam", "Rule_RemoveParam(name, parameter)", &d, &Impl::Rule_RemoveParam),
        LuaBinding::Bind(state, "Rule_Exists", "Rule_Exists(name)", &d, &Impl::Rule_Exists),
        LuaBinding::Bind(state, "Rule_ExistsParam", "Rule_ExistsParam(name, parameter)", &d, &Impl::Rule_ExistsParam),
    };
}

// RunRules calls a rule when its clock is greater than the threshold, so with 0 the rule is called
// on every run whose step is above zero, and not on a step of exactly zero.
void LuaRuleSystem::Rule_AddGeneric(const char* name, const char* parameter) { m_pimpl->Add(name, parameter, 0.0f); }

// With an interval of 1 and steps of 0.25 the clock is exactly 1.0 on the fourth step. That is
// greater than 0.9999, so the rule is called then; against a bare 1.0 the strict comparison would
// put it off to the fifth step.
void LuaRuleSystem::Rule_AddIntervalGeneric(const char* name, const char* parameter, float interval)
{
    // The margin makes accumulated float steps reach the interval on the expected step.
    m_pimpl->Add(name, parameter, interval - 0.0001f);
}

bool LuaRuleSystem::Rule_RemoveGeneric(const char* name, const char* parameter)
{
    if (name == nullptr || name[0] == '\0')
        return false;
    for (Rule& rule : m_pimpl->rules) {
        // Passing over marked rules lets repeated calls work through duplicates: with a pair added
        // twice, the first call marks one, the second marks the other and the third returns false.
        if (!rule.removed && SameRule(rule, name, parameter)) {
            // The record is marked and not erased, because a rule function may call this during
            // RunRules. Erasing the running rule would invalidate the run's iterator and the texts
            // passed to the call.
            rule.removed = true;
            return true;
        }
    }
    return false;
}

bool LuaRuleSystem::Rule_ExistsGeneric(const char* name, const char* parameter) const
{
    if (name == nullptr)
        return false;
    // The removed flag is not looked at, so a rule that has just been removed is still reported
    // until a run erases it.
    for (const Rule& rule : m_pimpl->rules)
        if (SameRule(rule, name, parameter))
            return true;
    return false;
}

bool LuaRuleSystem::GetLastRuleInfo(const char*& name, unsigned long long& milliseconds) const
{
    // On false neither output is written, so the caller must test the result before using them.
    if (m_pimpl->rules.empty())
        return false;
    const Rule& last = m_pimpl->rules.back();
    // The name points into the record and is valid only while that rule stays in the list; copy it
    // to keep it across a run.
    name = last.name.c_str();
    const uint64_t now = GetCurrentTimeInMilliseconds();
    // A wall clock can be set back. Without the test, a time 5 ms before the stamp would wrap to a
    // huge unsigned number; here it gives 0.
    milliseconds = now >= last.addedAt ? now - last.addedAt : 0;
    return true;
}
