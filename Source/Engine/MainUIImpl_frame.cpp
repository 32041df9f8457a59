// The interface engine's ties to this edition's facade, sensors view, viewer and game settings: the
// instance behind the facade, the sensors manager told of its engine, the frame's selection
// targets from the drawn objects and the sensors blobs, the blobs themselves, the sensors view's
// switch, and the local player's index every order carries.
#include "Source/Engine/MainUIImpl.h"

#include "Source/Engine/MainUI.h"
#include "Source/Engine/SensorsBlob.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/Viewer.h"
#include "Source/Engine/gameSettings.h"

MainUIImpl* MainUIImpl::i() { return &MainUI::i()->impl(); }

void MainUIImpl::linkSensorsManager()
{
    if (m_sensorsManager != nullptr)
        m_sensorsManager->setMainUIImpl(this);
}

// The facade destroys its sensors manager before the engine, so there is nothing left to tell.
void MainUIImpl::unlinkSensorsManager() {}

void MainUIImpl::updateSelTargs()
{
    float x = 0.5f, y = 0.5f;
    const bool cursor = s_cursorPosition(x, y);
    const Selection* drawn = g_pViewer != nullptr ? &g_pViewer->renderlist : nullptr;
    static const Selection kNothing(1u << SF_Unwatched);
    m_selector.updateSelTargs(drawn != nullptr ? *drawn : kNothing, m_sensorsBlobs, getSensorsViewMode() == 1);
    if (cursor)
        detectMouseOver(x, y);
    else
        m_selector.clearMouseOver();
}

void MainUIImpl::updateSensorsBlobs(bool needed)
{
    m_sensorsBlobs->Clear();
    if (m_sensorsBlobUpdates > 0 && needed)
        sensorsAddUniverseBlobs(*m_sensorsBlobs, MainUI::i()->sensorsPlayer());
    ++m_sensorsBlobUpdates;
}

void MainUIImpl::toggleSensorsManager()
{
    SensorsManager* sensors = MainUI::i()->getSensorsManager();
    sensors->setOpenedByUser(!SensorsManager::isEnabled());
    sensors->toggle();
}

uint32_t MainUIImpl::localPlayer()
{
    const int32_t local = GameSettings::Started() ? GameSettings::Instance()->GetLocalPlayerIndex() : 0;
    return static_cast<uint32_t>(local < 0 ? 0 : local);
}
