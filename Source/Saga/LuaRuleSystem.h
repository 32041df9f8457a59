// The rules of one Lua state: functions a script asks to be called again and again, on every run
// of the rule system or whenever an interval of time has passed. The script functions that add,
// remove and find them are bound into the state by Init (LuaRuleSystemEdition.h: this edition's
// functions and what names a rule).
//
// Removal only marks a rule; a run frees the marked rules it reaches, and reads the next rule only
// after the call, so the rule functions may add and remove rules while they run. The rules are
// saved with the game (chunk "LuaRuleSystem"). The mission-script host, the application's state
// and each computer player own one. Game thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "Source/Engine/Saveable.h"
#include "Source/Saga/LuaRuleSystemEdition.h"

class LuaConfig;

class LuaRuleSystem : public Saveable {
public:
    LuaRuleSystem();
    ~LuaRuleSystem() override;
    LuaRuleSystem(const LuaRuleSystem&) = delete;
    LuaRuleSystem& operator=(const LuaRuleSystem&) = delete;

    void Init(LuaConfig* state);
    // Frees every rule and releases the script functions.
    void Shutdown();
    // One run: frees marked rules, advances every other rule's clock by `dt` and calls the rules
    // whose clock exceeds their interval.
    void RunRules(float dt);

    QV_RULE_SYSTEM_EDITION_MEMBERS

    // "Dumping all running lua rules", then each rule's function name, as trace lines.
    void DumpRules() const;
    uint32_t GetRuleCount() const;

    // Chunk "LuaRuleSystem", member "m_pimpl": the count, then per rule the token "LuaRule", the
    // name (4-byte length and bytes) and what else names the rule, the removed flag (1 byte),
    // elapsed time and threshold (4-byte floats). Restored rules go behind the rules already in the
    // list.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override {}
    const char* saveToken() const override { return "LuaRuleSystem"; }
    bool isDeterministic() const override { return true; }

    struct Impl;
    Impl* impl() { return m_pimpl.get(); }

private:
    std::unique_ptr<Impl> m_pimpl;
};
