// The legacy rule record's operations: a rule added by name, found and marked by name alone (the
// first record of a name is marked whether or not it is marked already), and called without
// arguments; the four script functions that reach them.
#include "Source/Saga/LuaRuleSystem.h"

#include <cstring>

#include "Source/Saga/LuaRuleSystemImpl.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaBindingCall.h"

namespace {

using Rule = LuaRuleSystem::Impl::Rule;

bool SameName(const Rule& rule, const char* name)
{
    return std::strncmp(rule.name.c_str(), name, LuaRuleSystem::Impl::kNameMax) == 0;
}

}  // namespace

bool LuaRuleSystem::Impl::Add(const char* name, float threshold)
{
    if (name == nullptr || name[0] == '\0' || std::strlen(name) > kNameMax)
        return false;
    Rule rule;
    rule.name.assign(name);
    rule.interval = threshold;
    rules.push_back(rule);
    return true;
}

void LuaRuleSystem::Impl::Call(const Rule& rule)
{
    LuaBinding::Call<void> call;
    call.Execute(state, rule.name.c_str());
}

void LuaRuleSystem::Init(LuaConfig* state)
{
    m_pimpl->state = state;
    m_pimpl->bindings = {
        LuaBinding::Bind(state, "Rule_Add", "Rule_Add(name)", this, &LuaRuleSystem::Rule_Add),
        LuaBinding::Bind(state, "Rule_Remove", "Rule_Remove(name)", this, &LuaRuleSystem::Rule_Remove),
        LuaBinding::Bind(state, "Rule_AddInterval", "Rule_AddInterval(name, seconds)", this,
                         &LuaRuleSystem::Rule_AddInterval),
        LuaBinding::Bind(state, "Rule_Exists", "Rule_Exists(name)", this, &LuaRuleSystem::Rule_Exists),
    };
}

void LuaRuleSystem::Rule_Add(const char* name) { m_pimpl->Add(name, 0.0f); }

void LuaRuleSystem::Rule_AddInterval(const char* name, float seconds)
{
    // The margin makes accumulated float steps reach the interval on the expected step.
    m_pimpl->Add(name, seconds - 0.0001f);
}

void LuaRuleSystem::Rule_Remove(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return;
    for (Rule& rule : m_pimpl->rules) {
        if (SameName(rule, name)) {
            rule.removed = 1;
            return;
        }
    }
}

bool LuaRuleSystem::Rule_Exists(const char* name) const
{
    if (name == nullptr)
        return false;
    for (const Rule& rule : m_pimpl->rules)
        if (SameName(rule, name))
            return true;
    return false;
}
