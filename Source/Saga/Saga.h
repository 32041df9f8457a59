// The mission-script host. Stand-in of the tick hook and of the game start-up entry's calls; the
// mission-scripting issue completes it.
#pragma once

#include <string>

#include "Source/Engine/SaveGameData.h"

class Saga {
public:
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
};
