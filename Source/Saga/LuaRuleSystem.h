// The rules of one Lua state: functions a script asks to be called again and again, on every run
// of the rule system or whenever an interval of time has passed. The eight script functions
// "Rule_Add", "Rule_AddParam", "Rule_AddInterval", "Rule_AddIntervalParam", "Rule_Remove",
// "Rule_RemoveParam", "Rule_Exists" and "Rule_ExistsParam" are bound into the state by Init.
//
// Removal only marks a rule; a run frees the marked rules it reaches, and reads the next rule only
// after the call, so the rule functions may add and remove rules while they run. Saving rules
// with a game comes with the mission-script host. Game thread only.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "src/Shared/Cross/Assist/fstring.h"
#include "src/Shared/Cross/LuaConfig/LuaBindingObj.h"

class LuaConfig;

class LuaRuleSystem {
public:
    LuaRuleSystem() = default;
    ~LuaRuleSystem();
    LuaRuleSystem(const LuaRuleSystem&) = delete;
    LuaRuleSystem& operator=(const LuaRuleSystem&) = delete;

    void Init(LuaConfig* state);
    // Frees every rule and releases the script functions.
    void Shutdown();
    // One run: frees marked rules, advances every other rule's clock by `dt` and calls the rules
    // whose clock exceeds their interval.
    void RunRules(float dt);

    void Rule_AddGeneric(const char* name, const char* parameter);
    void Rule_AddIntervalGeneric(const char* name, const char* parameter, float interval);
    bool Rule_RemoveGeneric(const char* name, const char* parameter);
    bool Rule_ExistsGeneric(const char* name, const char* parameter) const;

    uint32_t GetRuleCount() const { return static_cast<uint32_t>(m_rules.size()); }

private:
    struct Rule {
        fstring<256> name;
        fstring<256> parameter;
        bool removed = false;
        float elapsed = 0.0f;
        float interval = 0.0f;
    };

    void Add(const char* name, const char* parameter, float interval);

    // Script functions.
    void Rule_Add(const char* name);
    void Rule_AddParam(const char* name, const char* parameter);
    void Rule_AddInterval(const char* name, float interval);
    void Rule_AddIntervalParam(const char* name, const char* parameter, float interval);
    bool Rule_Remove(const char* name);
    bool Rule_RemoveParam(const char* name, const char* parameter);
    bool Rule_Exists(const char* name);
    bool Rule_ExistsParam(const char* name, const char* parameter);

    LuaConfig* m_state = nullptr;
    std::vector<LuaBinding::Obj> m_bindings;
    std::list<Rule> m_rules;
};
