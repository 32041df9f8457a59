// Ship script code: a ship type's Lua callbacks, run when a ship is made, periodically while it
// lives (the lead ship of its squadron only) and when it leaves the simulation, plus a per-player
// load callback once a level is loaded.
//
// Every callback runs in one Lua state shared by all ship types, with the default libraries and
// the mission-script libraries; each script file is loaded into it once. The state is made again
// at each game start, so nothing a script keeps in its globals outlives the game (a peer's second
// game would otherwise differ from another peer's first). Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/EntID.h"
#include "Source/Engine/Saveable.h"
#include "VRK3/Public/Emu/MSVC/VRK.MSVCHashMap2012.h"

class LuaConfig;
class Ship;

// The custom-code record of a ship type ("addCustomCode").
class CustomCodeManagerStatic {
public:
    virtual ~CustomCodeManagerStatic() = default;

    // Loads the script once and calls the load function with the player index alone.
    void onLoad(int32_t playerIndex) const;
    // For every player slot in use, every ship type with a record: `onLoad`.
    static void postLevelLoaded();

    std::string m_scriptFile;
    // The object group handed to the callbacks; empty: the squadron's own group.
    std::string m_groupName;
    std::string m_loadFunction;
    // For a custom command: the activate function.
    std::string m_createFunction;
    std::string m_updateFunction;
    // For a custom command: the deactivate function.
    std::string m_deathFunction;
    // Seconds between calls of the update function.
    float m_updateInterval = 0.0f;
};

class CustomCodeManager : public SaveObject {
public:
    explicit CustomCodeManager(const EntID& owner);
    // The restore constructor: no owner, zero time.
    explicit CustomCodeManager(SaveGameData* data);
    ~CustomCodeManager() override = default;

    // The application start-up entry: the shared state with its libraries.
    static bool Startup();
    static bool Shutdown();
    // A game starts (a new level or a restored one): a fresh shared state, no script loaded.
    static void NewGame();
    static LuaConfig* GetLuaState() { return m_pCommandLua; }
    static bool IsScriptLoaded(const std::string& path);
    // Loads the script into the shared state once: true when it is there (now or before); false,
    // with a warning that `who` starts, when it has no path or cannot be loaded, or without the
    // state.
    static bool LoadScriptOnce(const std::string& path, const char* who, const char* missingName);

    void onCreation();
    void onDeath();
    virtual void update(float dt);
    // The owner type's record, null once the owner is gone or without one.
    virtual const CustomCodeManagerStatic* getStatic() const;
    // Calls the global `function` with the group name, the owner's player index and its object id
    // (loading the script first when needed); true when the call ran without error.
    bool callLuaCallbackFunc(const char* scriptFile, const char* function);

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData*) override {}
    const char* saveToken() const override { return "CustomCodeManager"; }
    bool isDeterministic() const override { return true; }

    EntID m_owner;
    float m_timeSinceLastLuaUpdate = 0.0f;

protected:
    Ship* owner() const;
    Ship* aliveOwner() const;

    static LuaConfig* m_pCommandLua;
    static stdext::MSVC2012::hash_map<std::string, bool> s_loadedScripts;
};
