#include "Source/Saga/LuaRuleSystem.h"

#include <cstring>

#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaBindingCall.h"

namespace {

constexpr size_t kNameMax = 256;

bool SameRule(const fstring<256>& name, const fstring<256>& parameter, const char* wantedName,
              const char* wantedParameter)
{
    return std::strncmp(name.c_str(), wantedName, kNameMax) == 0 &&
           std::strncmp(parameter.c_str(), wantedParameter != nullptr ? wantedParameter : "", kNameMax) == 0;
}

}  // namespace

LuaRuleSystem::~LuaRuleSystem() { Shutdown(); }

void LuaRuleSystem::Init(LuaConfig* state)
{
    m_state = state;
    m_bindings = {
        LuaBinding::Bind(state, "Rule_Add", "Rule_Add(name)", this, &LuaRuleSystem::Rule_Add),
        LuaBinding::Bind(state, "Rule_AddParam", "Rule_AddParam(name, parameter)", this,
                         &LuaRuleSystem::Rule_AddParam),
        LuaBinding::Bind(state, "Rule_AddInterval", "Rule_AddInterval(name, seconds)", this,
                         &LuaRuleSystem::Rule_AddInterval),
        LuaBinding::Bind(state, "Rule_AddIntervalParam", "Rule_AddIntervalParam(name, parameter, seconds)", this,
                         &LuaRuleSystem::Rule_AddIntervalParam),
        LuaBinding::Bind(state, "Rule_Remove", "Rule_Remove(name)", this, &LuaRuleSystem::Rule_Remove),
        LuaBinding::Bind(state, "Rule_RemoveParam", "Rule_RemoveParam(name, parameter)", this,
                         &LuaRuleSystem::Rule_RemoveParam),
        LuaBinding::Bind(state, "Rule_Exists", "Rule_Exists(name)", this, &LuaRuleSystem::Rule_Exists),
        LuaBinding::Bind(state, "Rule_ExistsParam", "Rule_ExistsParam(name, parameter)", this,
                         &LuaRuleSystem::Rule_ExistsParam),
    };
}

void LuaRuleSystem::Shutdown()
{
    m_rules.clear();
    m_bindings.clear();
    m_state = nullptr;
}

void LuaRuleSystem::Add(const char* name, const char* parameter, float interval)
{
    if (name == nullptr || name[0] == '\0' || std::strlen(name) > kNameMax)
        return;
    Rule rule;
    rule.name.assign(name);
    rule.parameter.assign(parameter != nullptr ? parameter : "");
    rule.interval = interval;
    m_rules.push_back(rule);
}

void LuaRuleSystem::Rule_AddGeneric(const char* name, const char* parameter) { Add(name, parameter, 0.0f); }

void LuaRuleSystem::Rule_AddIntervalGeneric(const char* name, const char* parameter, float interval)
{
    // The margin makes accumulated float steps reach the interval on the expected step.
    Add(name, parameter, interval - 0.0001f);
}

bool LuaRuleSystem::Rule_RemoveGeneric(const char* name, const char* parameter)
{
    if (name == nullptr || name[0] == '\0')
        return false;
    for (Rule& rule : m_rules) {
        if (!rule.removed && SameRule(rule.name, rule.parameter, name, parameter)) {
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
    for (const Rule& rule : m_rules)
        if (SameRule(rule.name, rule.parameter, name, parameter))
            return true;
    return false;
}

void LuaRuleSystem::RunRules(float dt)
{
    // A std::list keeps every other element where it is while rules are added or erased, so the
    // walk can go on after a call that changed the list.
    for (auto it = m_rules.begin(); it != m_rules.end();) {
        if (it->removed) {
            it = m_rules.erase(it);
            continue;
        }
        it->elapsed += dt;
        if (it->elapsed > it->interval) {
            LuaBinding::Call<void> call;
            call.Execute(m_state, it->name.c_str(), it->parameter.c_str());
            it->elapsed = 0.0f;
        }
        ++it;
    }
}

void LuaRuleSystem::Rule_Add(const char* name) { Rule_AddGeneric(name, ""); }
void LuaRuleSystem::Rule_AddParam(const char* name, const char* parameter) { Rule_AddGeneric(name, parameter); }
void LuaRuleSystem::Rule_AddInterval(const char* name, float interval) { Rule_AddIntervalGeneric(name, "", interval); }
void LuaRuleSystem::Rule_AddIntervalParam(const char* name, const char* parameter, float interval)
{
    Rule_AddIntervalGeneric(name, parameter, interval);
}
bool LuaRuleSystem::Rule_Remove(const char* name) { return Rule_RemoveGeneric(name, ""); }
bool LuaRuleSystem::Rule_RemoveParam(const char* name, const char* parameter)
{
    return Rule_RemoveGeneric(name, parameter);
}
bool LuaRuleSystem::Rule_Exists(const char* name) { return Rule_ExistsGeneric(name, ""); }
bool LuaRuleSystem::Rule_ExistsParam(const char* name, const char* parameter)
{
    return Rule_ExistsGeneric(name, parameter);
}
