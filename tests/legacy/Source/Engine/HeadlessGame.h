// What the headless legacy programs (the computer players' match driver, the network match) bring
// up before a game and read from a level file: the program's services a game without a window
// needs, and each slot's count, race and starting resources as the level's player table gives them.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>

#include "Source/Engine/Decal/DecalRefMeshRegistry.h"
#include "Source/Engine/GameIO.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/SessionHooks.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/TimerMap.h"
#include "Source/Platform/PlatImpl.h"

namespace HeadlessGame {

inline std::string Windows(std::string path)
{
    for (char& c : path)
        c = c == '/' ? '\\' : c;
    return path;
}

// The slots the level names (maxPlayers), 2 without one, at most the settings' eight.
inline uint32_t PlayersOf(const std::string& text)
{
    std::smatch found;
    const int count = std::regex_search(text, found, std::regex("maxPlayers\\s*=\\s*([0-9]+)"))
                          ? std::atoi(found[1].str().c_str())
                          : 2;
    return static_cast<uint32_t>(count < 1 ? 1 : (count > 8 ? 8 : count));
}

// The slot's race as its player table names it (Race_Morth 2, anything else 1).
inline int32_t RaceOf(const std::string& text, uint32_t player)
{
    std::smatch found;
    const std::regex entry("player\\[" + std::to_string(player) + "\\][^\\n]*raceID\\s*=\\s*([A-Za-z_0-9]+)");
    if (!std::regex_search(text, found, entry))
        return 1 + static_cast<int32_t>(player % 2);
    const std::string race = found[1].str();
    return race == "Race_Morth" || race == "2" ? 2 : 1;
}

// The slot's starting resource units as its player table gives them (0 without).
inline float ResourcesOf(const std::string& text, uint32_t player)
{
    std::smatch found;
    const std::regex entry("player\\[" + std::to_string(player) + "\\][^\\n]*resources\\s*=\\s*([0-9.]+)");
    return std::regex_search(text, found, entry) ? static_cast<float>(std::atof(found[1].str().c_str())) : 0.0f;
}

// What the program's start brings up before a game, as far as a game without a window needs it:
// the random streams, the save roads, the races, the timers and tasks, the scripts, the tuning, the
// type ids, the mesh animation states, the statistics, the registry of the meshes battle scars
// lie on (a loaded game finds its scars' meshes there) and the application's session hook (the
// local player's session id); stopped in reverse, each only when it started.
struct AppServices {
    bool start()
    {
        if (!startServices())
            return false;
        SessionHooks::InstallApplication();
        hooks = true;
        return true;
    }
    bool startServices()
    {
        return (streams = initAllRandomStreams()) && (saves = GameIO::startup()) && Race::Init() &&
               (timers = TimerMap::Initialize()) && (tasks = taskStartup()) && (system = SysUtilImpl::startup()) &&
               (scripts = sctInitialize()) && (tuning = ITweak::initialize()) && (ids = Qv2Identify::Initialize()) &&
               (animation = MadsSystem::Startup()) && (statistics = StatLogging::Initialize()) &&
               (scarMeshes = DecalRefMeshRegistry::Startup());
    }
    void stop()
    {
        if (hooks)
            SessionHooks::UninstallApplication();
        if (scarMeshes)
            DecalRefMeshRegistry::Shutdown();
        if (statistics)
            StatLogging::Shutdown();
        if (animation)
            MadsSystem::Shutdown();
        if (ids)
            Qv2Identify::Shutdown();
        if (tuning)
            ITweak::shutdown();
        if (scripts)
            sctDenitialize();
        if (system)
            SysUtilImpl::shutdown();
        if (tasks)
            taskShutdown();
        if (timers)
            TimerMap::Shutdown();
        if (saves)
            GameIO::shutdown();
        if (streams)
            shutdownAllRandomStreams();
    }
    bool streams = false, saves = false, timers = false, tasks = false, system = false, scripts = false;
    bool tuning = false, ids = false, animation = false, statistics = false, scarMeshes = false, hooks = false;
};

}  // namespace HeadlessGame
