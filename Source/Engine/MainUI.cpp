#include "Source/Engine/MainUI.h"

#include "Source/Engine/MainUICommands.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/gameRender.h"
#include "Source/Render/Objects/LensFlare.h"

#include "Source/Engine/SensorsBlob.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/mainuiRender.h"
#include "Source/Engine/region.h"
#include "Source/Platform/CmdLine.h"

namespace {

// The interface command of the sensors key.
constexpr unsigned kSensorsToggleCommand = 22;

}  // namespace

bool MainUI::s_created = false;

MainUI* MainUI::i()
{
    static MainUI ui;
    return &ui;
}

MainUI::MainUI() : m_sensorsManager(new SensorsManager(this)), m_sensorsBlobs(new SensorsBlobArray) { s_created = true; }

MainUI::~MainUI()
{
    s_created = false;
    delete m_sensorsBlobs;
    m_sensorsBlobs = nullptr;
    delete m_sensorsManager;
    m_sensorsManager = nullptr;
}

void MainUI::addSensorsPlane(float first, float second, const vector4& colour)
{
    m_sensorsPlanes.push_back(first);
    m_sensorsPlanes.push_back(second);
    m_sensorsManager->addSensorsPlane(first, second, colour);
}

void MainUI::sensorsFrame(float dt, bool paused)
{
    if (!m_sensorsToggleRead) {
        m_sensorsToggleRead = true;
        if (!CmdLine::Get("sensorsViewAfter", m_sensorsToggleIn) || !(m_sensorsToggleIn >= 0.0f))
            m_sensorsToggleIn = -1.0f;
    }
    if (m_sensorsToggleIn >= 0.0f) {
        m_sensorsToggleIn -= dt;
        if (m_sensorsToggleIn < 0.0f)
            uiCommand(kSensorsToggleCommand, 0, 0, 0);
    }
    m_sensorsManager->update(dt);
    (void)paused;
}

Player* MainUI::sensorsPlayer() const
{
    if (m_player != nullptr || universe == nullptr || !GameSettings::Started())
        return m_player;
    return universe->getPlayer(GameSettings::Instance()->GetLocalPlayerIndex());
}

void MainUI::sensorsBlobsFrame(float dt, bool paused)
{
    const float zoom = m_sensorsManager->zoomState();
    const bool sensorsView = SensorsManager::isEnabled() && zoom > 0.0f;
    // The move disc's states group the ships too, so that a move can be placed on a group.
    const int32_t state = MainUIImpl::i()->getUIState();
    const bool discState = state == MUI_MoveState || state == MUI_HyperspaceState || state == MUI_RallyPointState ||
                           state == MUI_MoveAttackState;
    m_sensorsBlobs->Clear();
    if (m_sensorsBlobUpdates > 0 && (sensorsView || discState))
        sensorsAddUniverseBlobs(*m_sensorsBlobs, sensorsPlayer());
    ++m_sensorsBlobUpdates;
    if (sensorsView)
        m_sensorsBlobs->renderPrepare(paused ? 0.0f : dt, zoom);
    m_sensorsBlobs->addMetaSelTargs();
}

void MainUI::drawSensorsBackground()
{
    if (SensorsManager::isEnabled())
        m_sensorsBlobs->renderBackground(m_sensorsManager->zoomState());
}

void MainUI::drawSensorsForeground()
{
    if (!SensorsManager::isEnabled() || m_sensorsManager->zoomState() <= 0.0f)
        return;
    m_sensorsManager->drawHUD();
    m_sensorsBlobs->render(m_sensorsManager->zoomState());
}

void MainUI::uiCommand(unsigned number, int first, int second, int third)
{
    muiCmd::dispatch(*MainUIImpl::i(), number, first, second, third);
}

bool MainUI::isSensorsManagerEnabled() const { return SensorsManager::isEnabled(); }

bool MainUI::isMoveMode() const
{
    const int32_t state = MainUIImpl::i()->getUIState();
    return state == MUI_MoveState || state == MUI_MoveAttackState;
}

vector3 MainUI::getMoveOrigin() const { return MainUIImpl::i()->m_movepad.getOrigin(); }

void MainUI::restoreLocalPlayerHotkeys() { StandIn::record("MainUI::restoreLocalPlayerHotkeys"); }

void MainUI::clearSelected() { StandIn::record("MainUI::clearSelected"); }

// stand-in: qv_commandui
bool MainUI::fadeBack()
{
    StandIn::record("MainUI::fadeBack");
    return true;
}

void MainUI::fadeSet(float fade)
{
    StandIn::record("MainUI::fadeSet");
    m_fade = fade;
}

void MainUI::renderTimeUpdate(float)
{
    ++m_renderTimeUpdates;
    // The dimming factor reaches the sky and the lens flares every frame (muiDimBackground).
    if (Background* sky = gameRenderGetBackground())
        sky->setColourMultiplier(m_backgroundDim);
    if (LensFlareManager* flares = LensFlareManager::Instance())
        flares->SetColourMultiplier(m_backgroundDim);
}

void MainUI::drawMainScreen()
{
    StandIn::record("MainUI::drawMainScreen");
    muiDrawMainScreen();
}

void msRenderToggle(int) { regSetDrawingEnabled(!regDrawingEnabled()); }

// stand-in: qv_commandui
bool muiSavePrepare(SaveGameData*, SaveType) { return StandIn::succeeds("muiSavePrepare"); }

// stand-in: qv_commandui
bool muiRestorePrepare(SaveGameData*) { return StandIn::succeeds("muiRestorePrepare"); }

float muiTwkMouseOverPulseAlphaOffset = 0.1f;
float muiTwkMouseOverPulseFreqMult = 1.5f;

// stand-in: qv_commandui
void muiRegisterTweaks() { StandIn::record("muiRegisterTweaks"); }
