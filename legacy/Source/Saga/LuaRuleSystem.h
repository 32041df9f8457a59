// The rules of the mission state: named Lua functions called on every run of the rule system or
// whenever an interval of time has passed. The script functions "Rule_Add", "Rule_Remove",
// "Rule_AddInterval" and "Rule_Exists" are bound into the state by Init, in that order. A rule is
// known by its name alone, and a name may be added more than once.
//
// Removal only marks a rule; a run frees the marked rules it reaches, and reads the next rule only
// after the call, so the rule functions may add and remove rules while they run. The rules are
// saved with the game (chunk "LuaRuleSystem") and hold no wall-clock time. Game thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "Source/Engine/Saveable.h"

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

    // Null, empty and over-long (above 256 characters) names add nothing.
    void Rule_Add(const char* name);
    // The stored interval is `seconds` − 0.0001 in single precision.
    void Rule_AddInterval(const char* name, float seconds);
    // Marks the first rule of the name, marked already or not; nothing when none has it.
    void Rule_Remove(const char* name);
    // Any rule of the name, marked ones included (names compared on 256 characters).
    bool Rule_Exists(const char* name) const;

    // "Dumping all running lua rules", then each rule's function name, as trace lines.
    void DumpRules() const;
    uint32_t GetRuleCount() const;

    // Chunk "LuaRuleSystem", member "m_pimpl": the count, then per rule the token "LuaRule", the
    // name (4-byte length and bytes), the removed byte, elapsed time and interval (4-byte floats).
    // Restored rules go behind the rules already in the list.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    const char* saveToken() const override { return "LuaRuleSystem"; }
    bool isDeterministic() const override { return true; }

    struct Impl;
    Impl* impl() { return m_pimpl.get(); }

private:
    std::unique_ptr<Impl> m_pimpl;
};
