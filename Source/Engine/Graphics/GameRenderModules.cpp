#include "Source/Engine/Graphics/GameRenderModules.h"

#include "Source/Engine/HyperspaceManager.h"
#include "Source/Engine/StandIn.h"

// The in-game renderer's own start-up is a stand-in; the hyperspace window's tuning is built.
// stand-in: qv_gamerender
bool gameRenderStartupGame()
{
    if (!StandIn::succeeds("gameRenderStartupGame"))
        return false;
    return HyperspaceEffectSettings::Startup();
}

// stand-in: qv_gamerender
bool gameRenderShutdownGame()
{
    HyperspaceEffectSettings::Shutdown();
    return StandIn::succeeds("gameRenderShutdownGame");
}
// stand-in: qv_gamerender
bool engineTrailStartup() { return StandIn::succeeds("engineTrailStartup"); }
// stand-in: qv_gamerender
bool engineTrailShutdown() { return StandIn::succeeds("engineTrailShutdown"); }
// stand-in: qv_gamerender
bool smStartup() { return StandIn::succeeds("smStartup"); }
// stand-in: qv_gamerender
bool smShutdown() { return StandIn::succeeds("smShutdown"); }
// stand-in: qv_gamerender
bool sensorsBlobsStartup() { return StandIn::succeeds("sensorsBlobsStartup"); }
// stand-in: qv_gamerender
bool sensorsBlobsShutdown() { return StandIn::succeeds("sensorsBlobsShutdown"); }

bool BgLightAnim::Startup() { return StandIn::succeeds("BgLightAnim::Startup"); }
bool BgLightAnim::Shutdown() { return StandIn::succeeds("BgLightAnim::Shutdown"); }
