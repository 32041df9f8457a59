#include "Source/Engine/Graphics/GameRenderModules.h"

#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/HyperspaceManager.h"
#include "Source/Engine/StandIn.h"

// The in-game renderer's own start-up is a stand-in; the hyperspace window's tuning is built.
bool gameRenderStartupGame()
{
    if (!StandIn::succeeds("gameRenderStartupGame"))
        return false;
    return HyperspaceEffectSettings::Startup();
}

bool gameRenderShutdownGame()
{
    HyperspaceEffectSettings::Shutdown();
    return StandIn::succeeds("gameRenderShutdownGame");
}
bool engineTrailStartup() { return StandIn::succeeds("engineTrailStartup"); }
bool engineTrailShutdown() { return StandIn::succeeds("engineTrailShutdown"); }
bool smStartup() { return StandIn::succeeds("smStartup"); }
bool smShutdown() { return StandIn::succeeds("smShutdown"); }
bool sensorsBlobsStartup() { return StandIn::succeeds("sensorsBlobsStartup"); }
bool sensorsBlobsShutdown() { return StandIn::succeeds("sensorsBlobsShutdown"); }


bool BgLightAnim::Startup() { return StandIn::succeeds("BgLightAnim::Startup"); }
bool BgLightAnim::Shutdown() { return StandIn::succeeds("BgLightAnim::Shutdown"); }

bool AutoLOD::Startup() { return StandIn::succeeds("AutoLOD::Startup"); }
bool AutoLOD::Shutdown() { return StandIn::succeeds("AutoLOD::Shutdown"); }

namespace {

// Follows the game camera each frame (the background effects' part of it comes with them).
class BackgroundUpdater : public CameraCommandExtUpdate {
public:
    void Update(const Camera&) override {}
};

BackgroundFX* gBackgroundFX = nullptr;
BackgroundUpdater gUpdater;

}  // namespace

bool BackgroundFX::Startup()
{
    if (!StandIn::succeeds("BackgroundFX::Startup"))
        return false;
    static BackgroundFX instance;
    gBackgroundFX = &instance;
    return true;
}

bool BackgroundFX::Shutdown()
{
    gBackgroundFX = nullptr;
    return StandIn::succeeds("BackgroundFX::Shutdown");
}

BackgroundFX* BackgroundFX::Instance() { return gBackgroundFX; }

CameraCommandExtUpdate* BackgroundFX::GetUpdater() { return &gUpdater; }

uint32_t AutoLOD::GetLOD(const EntWithMesh* object, float distance, uint32_t current)
{
    const EntStatic* type = object != nullptr ? object->getStatic() : nullptr;
    return type != nullptr ? type->computeLOD(distance, current) : 0;
}
