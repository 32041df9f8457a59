// The rule list's life and its run, whatever a rule record holds (LuaRuleSystem_rules.cpp).
#include "Source/Saga/LuaRuleSystem.h"

#include <cstring>

#include "Source/Saga/LuaRuleSystemImpl.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {
using Rule = LuaRuleSystem::Impl::Rule;
}  // namespace

LuaRuleSystem::Impl::Rule* LuaRuleSystem::Impl::Append(const char* name, float threshold)
{
    if (name == nullptr || name[0] == '\0' || std::strlen(name) > kNameMax)
        return nullptr;
    Rule rule;
    rule.name.assign(name);
    rule.interval = threshold;
    Stamp(rule);
    rules.push_back(rule);
    return &rules.back();
}

LuaRuleSystem::LuaRuleSystem() : m_pimpl(std::make_unique<Impl>()) { m_pimpl->owner = this; }

LuaRuleSystem::~LuaRuleSystem() { Shutdown(); }

void LuaRuleSystem::Shutdown()
{
    m_pimpl->rules.clear();
    // Releasing a binding removes its Lua name: the bindings go while the state is still there.
    m_pimpl->bindings.clear();
    m_pimpl->state = nullptr;
}

void LuaRuleSystem::RunRules(float dt)
{
    std::list<Rule>& rules = m_pimpl->rules;
    for (auto it = rules.begin(); it != rules.end();) {
        if (it->removed) {
            it = rules.erase(it);
            continue;
        }
        it->elapsed += dt;
        if (it->elapsed > it->interval) {
            // The call may add rules behind this one and mark any rule; the record itself stays
            // in the list until a later run reaches it marked.
            m_pimpl->Call(*it);
            it->elapsed = 0.0f;
        }
        ++it;
    }
}

void LuaRuleSystem::DumpRules() const
{
    dbTracefAux("Dumping all running lua rules");
    for (const Rule& rule : m_pimpl->rules)
        dbTracefAux("%s", rule.name.c_str());
}

uint32_t LuaRuleSystem::GetRuleCount() const { return static_cast<uint32_t>(m_pimpl->rules.size()); }
