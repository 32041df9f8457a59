// The game's start-up entry "BackgroundFX": the sky's effects, which follow the camera through its
// extra updates.
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/GameObjInit.h"
#include "Source/Engine/Graphics/BackgroundFX.h"

namespace GameInit {

bool StartupBackgroundFX()
{
    if (!BackgroundFX::Startup())
        return false;
    if (g_pCameraCommand != nullptr)
        g_pCameraCommand->addExtUpdate(BackgroundFX::Instance()->GetUpdater());
    return true;
}

bool ShutdownBackgroundFX()
{
    if (g_pCameraCommand != nullptr && BackgroundFX::Instance() != nullptr)
        g_pCameraCommand->removeExtUpdate(BackgroundFX::Instance()->GetUpdater());
    return BackgroundFX::Shutdown();
}

}  // namespace GameInit
