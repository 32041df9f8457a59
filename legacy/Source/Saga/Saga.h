// The mission-script host: the mission script in a Lua state of its own with the 21 script
// libraries of LUALIB_LIST registered by name, its rules (LuaRuleSystem) and scripted events
// (SagaEventSystem), stepped at the end of each simulation tick (or by the game-session task while
// a script has slowed the universe), so every peer takes the same scripted decisions. It binds keys
// to script functions and is saved with the game (chunk "Saga": script name, rules, the script's
// global variables, events). Every script trace goes out (sagaTracefAux): there is no filter.
//
// One host at a time (Saga::i()), made and destroyed by the game start-up entry "LoadSagaScript".
// The host owns its Lua state, rules and events; the libraries are found by name in the library
// manager (a listed library that is not linked registers nothing). Game thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Source/Engine/SaveGameData.h"
#include "Source/Saga/LuaRuleSystem.h"
#include "Source/Saga/SagaEventSystem.h"
#include "src/Shared/Cross/LuaConfig/LuaBindingObj.h"

class LuaConfig;

// The script libraries of the mission state, in the order they are registered and deregistered.
extern const char* const LUALIB_LIST[21];
constexpr int kSagaLibraryCount = 21;

class Saga : public Saveable {
public:
    Saga();
    ~Saga() override;
    Saga(const Saga&) = delete;
    Saga& operator=(const Saga&) = delete;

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
    // One script step: the rules with `dt`, the events, a full collection.
    void update(float dt);

    // The key callback of the region tree: a bound function runs on events whose second value is 0.
    static void HandleInput(int key, int second);
    void BindKeyEvent(int key, const char* function);
    void UnBindKeyEvent(int key);
    const std::map<int, std::string>& keyEvents() const { return m_keyEvents; }

    void Reload();
    void ReloadFile(const char* path);
    void DumpRules() const { m_ruleSys.DumpRules(); }

    const std::string& getScriptName() const { return m_scriptName; }
    LuaRuleSystem& ruleSystem() { return m_ruleSys; }
    SagaEventSystem& eventSystem() { return m_eventSys; }

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    const char* saveToken() const override { return "SAGA"; }
    bool isDeterministic() const override { return true; }

    // The script's globals as the save writes them: sorted Lua source of the numbers, strings and
    // tables, without functions and the state's own bookkeeping.
    std::string SavedGlobals() const;
    // Runs saved globals in a fresh state without libraries under line and memory limits and
    // copies its numbers, strings and tables into the mission state (never over a function);
    // false when the text does not run.
    bool RestoreGlobals(const char* text, uint32_t length);

private:
    friend struct SagaSaveRows;

    // The script's part of the host's end: nothing in this edition.
    void OnHostEnd();

    std::string m_scriptName;
    LuaConfig* m_luaConfig = nullptr;
    LuaRuleSystem m_ruleSys;
    SagaEventSystem m_eventSys;
    std::map<int, std::string> m_keyEvents;
    std::vector<LuaBinding::Obj> m_hostBindings;
    // The key-name globals defined with the libraries: constants, never saved.
    std::vector<std::string> m_keyNames;
    bool m_librariesRegistered = false;
};

// The script trace: "<file stem> <line>:  <message>", then the running script's parameter and
// stack through _ALERT. The message is cut to 1023 characters and loses its trailing line feeds,
// carriage returns and spaces (never its first character). The file and line are those set by
// the sagaTracef macro.
void sagaTracefAux(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Where the next trace comes from (the calling source file and line).
void sagaTraceFrom(const char* file, int line);
#define sagaTracef(...) (sagaTraceFrom(__FILE__, __LINE__), sagaTracefAux(__VA_ARGS__))
// The last occurrence of `c` in `text`, or null.
const char* sagastrrchr(const char* text, char c);
