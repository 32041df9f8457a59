// The interface engine's ties to this edition's facade, sensors view, viewer and players: the local
// player's index every order carries is the universe's current player's. The facade's instance,
// the frame's selection targets through the frame's camera with the mouse-over after them, and the
// sensors view's blobs and switch come with the legacy main interface.
#include "Source/Engine/MainUIImpl.h"

#include "Source/Engine/Player.h"
#include "Source/Engine/SensorsBlob.h"
#include "Source/Engine/Universe.h"

// stand-in: qv_commandui_prevel
MainUIImpl* MainUIImpl::i() { return nullptr; }

// This edition's sensors manager does not call back into the engine.
void MainUIImpl::linkSensorsManager() {}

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
