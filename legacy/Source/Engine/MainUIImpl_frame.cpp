// The interface engine's ties to this edition's facade, sensors view, viewer and players: the
// engine behind the facade; the local player's index every order carries (the universe's current
// player's); the sensors manager and the selector's hot-key group answers, linked while the
// engine lives; each frame's selection targets through the game camera with the mouse-over after
// them; the sensors view's blobs and the player's switch of the view.
#include "Source/Engine/MainUIImpl.h"

#include <algorithm>
#include <vector>

#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/CameraQV.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SelectorHooks.h"
#include "Source/Engine/SensorsBlob.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Viewer.h"
#include "Source/Engine/Visibility.h"
#include "Source/Platform/PlatInterfaces.h"

MainUIImpl* MainUIImpl::i() { return &MainUI::i()->impl(); }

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

namespace {

const Camera* FrameGameCamera() { return g_pCameraCommand != nullptr ? &g_pCameraCommand->getCamera() : nullptr; }

const Player* FrameCurrentPlayer() { return universe != nullptr ? universe->getCurrentPlayer() : nullptr; }

// The blobs' weights: how far an object reaches in the clustering (not above 0: no blob).
float muiBlobSensorsEquipped(Ent* ent)
{
    Ship* ship = ent != nullptr && ent->getEntType() == EntType::Ship ? static_cast<Ship*>(ent) : nullptr;
    const Player* current = FrameCurrentPlayer();
    if (ship == nullptr || current == nullptr)
        return 0.0f;
    const Player* owner = ship->getPlayerOwner();
    // The current player's and its allies' ships reach as far as they see, so that a fleet groups
    // into the blob of what it watches.
    if (owner == current || (owner != nullptr && current->isAlliedWith(owner)))
        return std::max(ship->getPrimarySensorsRange(), ship->getVisualRange());
    // Another's ship is a point while it is fully seen, and nothing otherwise.
    return ent->getVisibility().getLevel(current->getPlayerIndex()) > Visibility::kSecondary ? 1.0f : 0.0f;
}

float muiBlobResource(Ent* ent)
{
    const auto* resource = dynamic_cast<const Resource*>(ent);
    const ResourceStatic* type = resource != nullptr ? resource->getResourceStatic() : nullptr;
    return type != nullptr ? type->blobRadius : 0.0f;
}

}  // namespace

void MainUIImpl::updateSelTargs()
{
    const InputInterface* input = InputInterface::i();
    if (input == nullptr || !input->getActive())
        return;
    float x = m_cursorX, y = m_cursorY;
    s_cursorPosition(x, y);
    m_cursorX = x;
    m_cursorY = y;
    static const Selection kNothing(1u << SF_Unwatched);
    const Selection& drawn = g_pViewer != nullptr ? g_pViewer->renderlist : kNothing;
    m_selector.updateSelTargs(FrameGameCamera(), drawn, m_sensorsBlobs, getSensorsViewMode() == 1);
    detectMouseOver(x, y);
}

void MainUIImpl::updateSensorsBlobs(bool show)
{
    m_sensorsBlobs->Clear();
    // The first update after the engine is made builds nothing: the view has no frame yet.
    if (m_sensorsBlobUpdates > 0 && show && universe != nullptr) {
        const Camera* camera = FrameGameCamera();
        const Player* current = FrameCurrentPlayer();
        const SensorsBlobSettings& settings = sensorsBlobSettings();
        std::vector<const Selection*> ships;
        for (int32_t index = 0; index < static_cast<int32_t>(universe->getPlayerCount()); ++index)
            if (const Player* player = universe->getPlayer(index))
                ships.push_back(&player->getAwakeShips());
        m_sensorsBlobs->AddObjects(camera, current, &muiBlobSensorsEquipped, static_cast<int>(ships.size()),
                                   ships.data(), &settings.shipParams);
        for (EntType kind : {EntType::Asteroid, EntType::Salvage}) {
            Selection awake(1u << SF_Unwatched);
            for (Ent* ent : universe->getAwakeEntsOfType(kind))
                awake.push_back(ent);
            const Selection* list[1] = {&awake};
            m_sensorsBlobs->AddObjects(camera, current, &muiBlobResource, 1, list, &settings.resourceParams);
        }
        m_sensorsBlobs->sort();
    }
    ++m_sensorsBlobUpdates;
}

// The player's switch of the sensors view, noting whether the player opened it.
void MainUIImpl::toggleSensorsManager()
{
    if (m_sensorsManager == nullptr)
        return;
    m_sensorsManager->setOpenedByUser(!SensorsManager::isEnabled());
    m_sensorsManager->toggle();
}

uint32_t MainUIImpl::localPlayer()
{
    const Player* player = FrameCurrentPlayer();
    const int32_t local = player != nullptr ? player->getPlayerIndex() : 0;
    return static_cast<uint32_t>(local < 0 ? 0 : local);
}
