// The mission-script host: the level's mission script in a Lua state of its own, with the script
// libraries of LUALIB_LIST registered by name (SagaEdition.h: this edition's list and trace), its rules (LuaRuleSystem) and scripted
// events (SagaEventSystem), stepped once per simulation step inside the deterministic tick, so
// every peer takes the same scripted decisions. It binds keys to script functions, is saved with
// the game (chunk "Saga": script name, rules, the script's global variables, events) and carries
// the script trace channel (sagaTracefAux) through which the script libraries report failures.
//
// One host at a time (Saga::i()), made and destroyed by the game start-up entry "LoadSagaScript".
// The host owns its Lua state, rules and events; the libraries are found by name in the library
// manager (the host links none). Its calls up to the view go through SagaHooks. Game thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Source/Engine/SaveGameData.h"
#include "Source/Saga/LuaRuleSystem.h"
#include "Source/Saga/SagaEdition.h"
#include "Source/Saga/SagaEventSystem.h"
#include "src/Shared/Cross/LuaConfig/LuaBindingObj.h"

class LuaConfig;

// The script libraries of the mission state, in the order they are registered and deregistered.
extern const char* const LUALIB_LIST[kSagaLibraryCount];

class Saga : public Saveable {
public:
    Saga();
    ~Saga() override;
    Saga(const Saga&) = delete;
    Saga& operator=(const Saga&) = delete;

    // The mission state (where callbacks such as "shipCallback_Destroyed" live).
    LuaConfig* getLuaConfig() const { return m_luaConfig; }

    // The host, or null while no mission script runs.
    static Saga* i();
    // Makes the host (when there is none); true.
    static bool Startup();
    // Destroys the host, if any; true.
    static bool Shutdown();
    // The instance's save or restore; true whatever happened.
    static bool Save(SaveGameData* data, SaveType type);
    static bool Restore(SaveGameData* data);

    // Stores the name; false for a missing file (nothing registered) or a script that does not
    // load (the events stay unloaded). Else the libraries, key names and key functions are in the
    // state, the script has run and its events are read.
    bool LoadScript(const std::string& file);
    // "OnInit"; false (with a fatal report naming the script) when it is missing or fails.
    bool StartScript();
    // "OnStartOrLoad" when the script defines it.
    void DoStartOrLoad();
    QV_SAGA_EDITION_MEMBERS
    // One script step: the rules with `dt`, the events, a full collection.
    void update(float dt);

    // The key callback of the region tree: a bound function runs on events whose second value is 0.
    static void HandleInput(int key, int second);
    void BindKeyEvent(int key, const char* function);
    void UnBindKeyEvent(int key);
    const std::map<int, std::string>& keyEvents() const { return m_keyEvents; }

    // The script file again (or another file) into the running state, with the function-overwrite
    // protection off meanwhile; the state, rules and events are kept.
    void Reload();
    void ReloadFile(const char* path);

    void DumpRules() const { m_ruleSys.DumpRules(); }

    const std::string& getScriptName() const { return m_scriptName; }
    LuaRuleSystem& ruleSystem() { return m_ruleSys; }
    SagaEventSystem& eventSystem() { return m_eventSys; }

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override {}
    const char* saveToken() const override { return "SAGA"; }
    bool isDeterministic() const override { return true; }

    // The script's globals as the save writes them: sorted Lua source of the numbers, strings and
    // tables, without functions and the state's own bookkeeping.
    std::string SavedGlobals() const;
    // Runs saved globals in a fresh state without libraries under a line-count limit and copies
    // its numbers, strings and tables into the mission state; false when the text does not run.
    bool RestoreGlobals(const char* text, uint32_t length);

private:
    friend struct SagaSaveRows;

    // The script's part of the host's end, before anything is taken down.
    void OnHostEnd();

    std::string m_scriptName;
    LuaConfig* m_luaConfig = nullptr;
    LuaRuleSystem m_ruleSys;
    SagaEventSystem m_eventSys;
    std::map<int, std::string> m_keyEvents;
    std::vector<LuaBinding::Obj> m_hostBindings;
    // The key-name globals the view defined: constants of the view, never saved (a game with and
    // one without the view save the same bytes).
    std::vector<std::string> m_keyNames;
    bool m_librariesRegistered = false;
};
