// The mission-script host. Stand-in of the tick hook and of the game start-up entry's calls; the
// mission-scripting issue completes it.
#pragma once

#include <string>

#include "Source/Engine/SaveGameData.h"

class LuaConfig;

class Saga {
public:
    Saga();
    ~Saga();
    Saga(const Saga&) = delete;
    Saga& operator=(const Saga&) = delete;
    // The mission scripts' Lua state (where callbacks such as "shipCallback_Destroyed" live).
    LuaConfig* getLuaConfig() const { return m_luaConfig; }

    // The host, or null while no mission script runs.
    static Saga* i();
    static bool Startup();
    static bool Shutdown();
    static bool Save(SaveGameData* data, SaveType type);
    static bool Restore(SaveGameData* data);
    void update(float dt);
    bool LoadScript(const std::string& file);
    void DoStartOrLoad();
    void StartScript();

private:
    LuaConfig* m_luaConfig;
};
