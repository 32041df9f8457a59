#include "Source/Engine/Graphics/BackgroundFX.h"

#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/StandIn.h"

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
