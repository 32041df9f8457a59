// The interface's part of a drawn frame that the world frame calls: its per-frame update before the
// objects are drawn.
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/gameRender.h"
#include "Source/Render/Objects/LensFlare.h"

void MainUI::renderTimeUpdate(float dt)
{
    if (g_pCameraCommand != nullptr)
        g_pCameraCommand->getCamera().update();
    m_impl->updateSelTargs();
    m_impl->doBandbox(dt);
    m_impl->movepadFrame();
    // The dimming factor reaches the sky and the lens flares every frame (muiDimBackground).
    const float dim = m_impl->m_backgroundDim;
    if (Background* sky = gameRenderGetBackground())
        sky->setColourMultiplier(dim);
    if (LensFlareManager* flares = LensFlareManager::Instance())
        flares->SetColourMultiplier(dim);
}
