#include "Source/Engine/MainUI.h"

#include "Source/Engine/MainUICommands.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/gameRender.h"
#include "Source/Render/Objects/LensFlare.h"

#include "Source/Engine/SelectionPredicates.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/SensorsBlob.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/mainuiRender.h"
#include "Source/Engine/region.h"
#include "Source/Platform/CmdLine.h"

#include <memory>

namespace {

// The interface command of the sensors key.
constexpr unsigned kSensorsToggleCommand = 22;

}  // namespace

namespace {

// The facade while it exists: made by the first i(), destroyed by release() (and at exit).
std::unique_ptr<MainUI>& Instance()
{
    static std::unique_ptr<MainUI> instance;
    return instance;
}

}  // namespace

MainUI* MainUI::i()
{
    std::unique_ptr<MainUI>& instance = Instance();
    if (instance == nullptr)
        instance.reset(new MainUI);
    return instance.get();
}

bool MainUI::isCreated() { return Instance() != nullptr; }

void MainUI::release() { Instance().reset(); }

MainUI::MainUI() : m_sensorsManager(new SensorsManager(this)), m_sensorsBlobs(new SensorsBlobArray) {}

MainUI::~MainUI()
{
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

void MainUI::enableMainUI(bool on)
{
    m_mainUIEnabled = on;
    if (on) {
        enableAllCommands();
        enableAllRightClickCommands();
    } else {
        disableAllCommands();
        disableAllRightClickCommands();
    }
    MainUIImpl::Switches& s = MainUIImpl::i()->m_switches;
    s.mouseSelection = s.drawGUI = s.clickLeft = s.clickRight = s.clickMiddle = s.dragLeft = s.dragRight = on;
}

void MainUI::enableMouseSelection(bool on) { MainUIImpl::i()->m_switches.mouseSelection = on; }
void MainUI::enableClickLeft(bool on) { MainUIImpl::i()->m_switches.clickLeft = on; }
void MainUI::enableClickRight(bool on) { MainUIImpl::i()->m_switches.clickRight = on; }
void MainUI::enableClickMiddle(bool on) { MainUIImpl::i()->m_switches.clickMiddle = on; }
void MainUI::enableMousePanning(bool on) { MainUIImpl::i()->m_switches.mousePanning = on; }
bool MainUI::getSavedPanningFlag() const { return MainUIImpl::i()->m_switches.savedPanning; }
void MainUI::setSavedPanningFlag(bool on) { MainUIImpl::i()->m_switches.savedPanning = on; }
void MainUI::enableMouseOver(bool on) { MainUIImpl::i()->m_switches.mouseOver = on; }
void MainUI::enableRightClickMenu(bool on) { MainUIImpl::i()->m_switches.rightClickMenu = on; }
void MainUI::setRightClickMenuType(int type) { MainUIImpl::i()->m_switches.rightClickMenuType = type; }
void MainUI::setGroupSelectionByStrikegroup(bool on) { MainUIImpl::i()->m_switches.groupSelectionByStrikegroup = on; }
void MainUI::enableDrawGUI(bool on) { MainUIImpl::i()->m_switches.drawGUI = on; }
void MainUI::enableRender(bool on) { MainUIImpl::i()->m_switches.render = on; }

bool MainUI::isCommandEnabled(unsigned number) const { return MainUIImpl::i()->isCommandEnabled(number); }

void MainUI::enableCommand(unsigned number)
{
    MainUIImpl::i()->enableCommand(number, true);
    m_allCommandsDisabled = false;
}

void MainUI::disableCommand(unsigned number) { MainUIImpl::i()->enableCommand(number, false); }

void MainUI::enableAllCommands()
{
    MainUIImpl::i()->m_enabledCommands = MainUIImpl::kAllCommands;
    m_allCommandsDisabled = false;
}

void MainUI::disableAllCommands()
{
    MainUIImpl* ui = MainUIImpl::i();
    // The cancel command stays, so that the player can always back out.
    ui->m_enabledCommands = 1u;
    ui->commandModeTransition(MUI_CM_Normal, false, false);
    m_allCommandsDisabled = true;
}

void MainUI::enableAllRightClickCommands() { MainUIImpl::i()->m_enabledModes = (1u << 28) - 1u; }

void MainUI::disableAllRightClickCommands()
{
    MainUIImpl* ui = MainUIImpl::i();
    ui->m_enabledModes = 0;
    ui->commandModeTransition(MUI_CM_Normal, false, false);
}

void MainUI::resetCommand() { MainUIImpl::i()->commandModeTransition(MUI_CM_Normal, false, false); }

void MainUI::hideCursor(bool hide) { MainUIImpl::i()->m_cursorHideCount += hide ? 1 : -1; }

void MainUI::showCursor(bool show) { MainUIImpl::i()->m_cursorHideCount = show ? 0 : 1; }

int MainUI::getCursorHideCount() const { return MainUIImpl::i()->m_cursorHideCount; }

bool MainUI::isSensorsManagerEnabled() const { return SensorsManager::isEnabled(); }

bool MainUI::isMoveMode() const
{
    const int32_t state = MainUIImpl::i()->getUIState();
    return state == MUI_MoveState || state == MUI_MoveAttackState;
}

vector3 MainUI::getMoveOrigin() const { return MainUIImpl::i()->m_movepad.getOrigin(); }

void MainUI::restoreLocalPlayerHotkeys()
{
    const Player* player = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
    if (player == nullptr)
        return;
    Selector& selector = MainUIImpl::i()->m_selector;
    // The lead ships remember their groups among their marks; group 20 is the interface's own
    // and is not given back.
    for (const SquadronList* squadrons : {&player->m_ownedSquadrons, &player->m_sleepingSquadrons}) {
        for (size_t i = 0; i < squadrons->size(); ++i) {
            Ship* lead = (*squadrons)[i] != nullptr ? (*squadrons)[i]->getLeadShip() : nullptr;
            if (lead == nullptr)
                continue;
            for (int32_t group = 1; group <= 19; ++group)
                if (lead->isInGroup(group))
                    selector.addToHotKeyGroup(group, lead);
        }
    }
}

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

bool muiSavePrepare(SaveGameData*, SaveType)
{
    // Selections are display state: a save keeps none of them (the multiplayer rules keep the
    // interface as it is, since the game goes on).
    if (GameSettings::CurrentRulesFormat() != GameSettings::RF_MULTIPLAYER) {
        MainUI::i();
        MainUIImpl::i()->m_selector.clearAll();
    }
    return true;
}

bool muiRestorePrepare(SaveGameData*) { return true; }

float muiTwkMouseOverPulseAlphaOffset = 0.1f;
float muiTwkMouseOverPulseFreqMult = 1.5f;

void muiRegisterTweaks()
{
    // Move, mouse, render and engine register nothing yet; then the selector's.
    selectorRegisterTweaks();
}
