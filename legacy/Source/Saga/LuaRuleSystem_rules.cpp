// The legacy rule record's operations: a rule is called without arguments, found and marked by its
// name alone (the first record of a name is marked whether or not it is marked already), and saves
// nothing beside its name; the four script functions that reach the rule system.
#include "Source/Saga/LuaRuleSystem.h"

#include <cstring>

#include "Source/Saga/LuaRuleSystemImpl.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaBindingCall.h"

void LuaRuleSystem::Impl::Call(const Rule& rule)
{
    LuaBinding::Call<void> call;
    call.Execute(state, rule.name.c_str());
}

void LuaRuleSystem::Impl::Stamp(Rule&) {}
void LuaRuleSystem::Impl::SaveExtra(SaveStream&, const Rule&) {}
bool LuaRuleSystem::Impl::RestoreExtra(SaveGameData*, Rule&) { return true; }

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

void LuaRuleSystem::Rule_Add(const char* name) { m_pimpl->Append(name, 0.0f); }

// The margin makes accumulated float steps reach the interval on the expected step.
void LuaRuleSystem::Rule_AddInterval(const char* name, float seconds) { m_pimpl->Append(name, seconds - 0.0001f); }

void LuaRuleSystem::Rule_Remove(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return;
    for (Impl::Rule& rule : m_pimpl->rules) {
        if (std::strncmp(rule.name.c_str(), name, Impl::kNameMax) == 0) {
            rule.removed = 1;
            return;
        }
    }
}

bool LuaRuleSystem::Rule_Exists(const char* name) const
{
    for (const Impl::Rule& rule : m_pimpl->rules)
        if (name != nullptr && std::strncmp(rule.name.c_str(), name, Impl::kNameMax) == 0)
            return true;
    return false;
}
