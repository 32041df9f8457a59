// The interface engine's ties to this edition's facade, sensors view, viewer and players: the local
// player's index every order carries is the universe's current player's; the sensors manager and
// the selector's hot-key group answers are linked while the engine lives. The facade's instance,
// the frame's selection targets through the frame's camera with the mouse-over after them, and the
// sensors view's blobs and switch come with the legacy main interface.
#include "Source/Engine/MainUIImpl.h"

#include "Source/Engine/Player.h"
#include "Source/Engine/SelectorHooks.h"
#include "Source/Engine/SensorsBlob.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/Universe.h"

// stand-in: qv_commandui_prevel
MainUIImpl* MainUIImpl::i() { return nullptr; }

// The sensors manager learns of its engine, and the selector answers the ships' hot-key group
// words while the engine lives.
void MainUIImpl::linkSensorsManager()
{
    if (m_sensorsManager != nullptr)
        m_sensorsManager->setMainUIImpl(this);
    installSelectorHooks(&m_selector);
}

void MainUIImpl::unlinkSensorsManager()
{
    uninstallSelectorHooks();
    if (m_sensorsManager != nullptr && m_sensorsManager->getMainUIImpl() == this)
        m_sensorsManager->setMainUIImpl(nullptr);
}

// stand-in: qv_commandui_prevel
void MainUIImpl::updateSelTargs() { m_selector.clearMouseOver(); }

// stand-in: qv_commandui_prevel
void MainUIImpl::updateSensorsBlobs(bool)
{
    m_sensorsBlobs->Clear();
    ++m_sensorsBlobUpdates;
}

// stand-in: qv_commandui_prevel
void MainUIImpl::toggleSensorsManager() {}

uint32_t MainUIImpl::localPlayer()
{
    const Player* player = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
    const int32_t local = player != nullptr ? player->getPlayerIndex() : 0;
    return static_cast<uint32_t>(local < 0 ? 0 : local);
}
