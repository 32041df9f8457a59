// The mission script of the legacy program's "-load=" level (AppLevelMission.h).
#include "Source/Engine/App/AppLevelMission.h"

#include <string>

#include "Source/Engine/Graphics/BackgroundFX.h"
#include "Source/Engine/Network/LuaPing.h"
#include "Source/Engine/Network/PingManager.h"
#include "Source/Engine/Objectives.h"
#include "Source/Engine/Subtitle.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Saga/Graphics/SagaViewHooks.h"
#include "Source/Saga/LuaFX.h"
#include "Source/Saga/Saga.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// What Start made, taken down in reverse. The game start-up list's script entry does the same for
// the games that the game session starts.
// stand-in: qv_engine_app_prevel
struct Mission {
    bool hooks = false;
    bool pings = false;
    bool subtitles = false;
    bool objectives = false;
    bool effects = false;
    bool sky = false;
    bool host = false;
};

Mission gMission;

}  // namespace

namespace AppLevelMission {

void Start()
{
    std::string file;
    if (!CmdLine::Get("scriptFile", file) || file.empty())
        return;
    Stop();
    // The libraries join the library manager before the host registers its list by name; the
    // view's hooks give the host the region tree's key callback and the key names.
    LuaPingLib::EnsureRegistered();
    SagaViewHooks::install();
    gMission.hooks = true;
    gMission.pings = PingManager::Startup();
    gMission.subtitles = Subtitle::startSystem();
    // The script's objectives, effect numbers and sky effects, as the game's start-up list has them.
    gMission.objectives = ObjectiveList::Startup();
    gMission.effects = LuaFXStartup();
    gMission.sky = BackgroundFX::Startup();
    if (GameSettings::Started())
        GameSettings::Instance()->setScriptFile(file);
    dbTracefAux("Game script: '%s'", file.c_str());
    Saga::Startup();
    gMission.host = true;
    // A script that does not load still gets its OnInit call, whose fatal report names the file.
    Saga::i()->LoadScript(file);
    Saga::i()->StartScript();
    Saga::i()->DoStartOrLoad();
}

void AfterTicks()
{
    if (gMission.host && universe != nullptr && universe->getSlowDownSpeed() != 1.0f && Saga::i() != nullptr)
        Saga::i()->update(UniverseUpdatePeriod);
}

void Stop()
{
    if (gMission.host)
        Saga::Shutdown();
    if (gMission.sky)
        BackgroundFX::Shutdown();
    if (gMission.effects)
        LuaFXShutdown();
    if (gMission.objectives)
        ObjectiveList::Shutdown();
    if (gMission.subtitles)
        Subtitle::endSystem();
    if (gMission.pings)
        PingManager::Shutdown();
    if (gMission.hooks)
        SagaViewHooks::uninstall();
    gMission = Mission();
}

}  // namespace AppLevelMission
