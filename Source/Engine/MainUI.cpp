/*
 * Carries out much of the command interface's facade, mostly by forwarding to the engine behind
 * m_impl, whose switches and thresholds it writes directly. For the sensors view it runs a frame
 * in steps: sensorsFrame updates the manager, sensorsBlobsFrame then reads the resulting zoom to
 * build the blobs, and the two draw functions show them. The ship command list is refreshed
 * lazily, at most once per drawn frame. The hook pointers of MainScreenHooks are also defined
 * here, null until a subsystem installs its function.
 */
#include "Source/Engine/MainUI.h"

#include "Source/Engine/MainScreenHooks.h"
#include "Source/Engine/MainUICommands.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/gameRender.h"
#include "Source/Render/Objects/LensFlare.h"

#include "Source/Engine/SelectionPredicates.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/SensorsBlob.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipUIInfo.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/TacticalOverlay.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Cursor.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/mainuiRender.h"
#include "Source/Engine/region.h"
#include "Source/Platform/CmdLine.h"

#include <algorithm>
#include <memory>

namespace {

// The interface command of the sensors key.
constexpr unsigned kSensorsToggleCommand = 22;

}  // namespace

SensorsBlobArray* MainUI::getSensorsBlobs() const { return m_impl->getSensorsBlobs(); }

// The pointer is the facade's own list, so its contents change under a caller that keeps it past
// the next refresh.
ShipUIInfoList* MainUI::shipUIInfoList()
{
    if (m_shipUIInfoList == nullptr)
        return nullptr;
    m_shipUIInfoList->RefreshShipCommandInfo();
    return m_shipUIInfoList;
}

// The list is the ships' record of what they offer; its refresh reads the interface's selection
// and the drawn frame, which live with the facade that owns it.
void ShipUIInfoList::RefreshShipCommandInfo()
{
    const uint32_t frame = gameRenderGetCounter();
    // m_refreshed covers the first call, when m_lastRefresh holds no real frame yet. A selection
    // changed after the refresh shows up only once the frame counter has moved on.
    if (m_refreshed && frame == m_lastRefresh)
        return;
    // Emptied first so that ships no longer selected do not stay beside the new ones.
    clear();
    MainUI::i()->selector().getSelected().getAllElementsShipInfo(this);
    m_lastRefresh = frame;
    m_refreshed = true;
}

bool MainUI::inCameraMotion() const { return m_impl->inCameraMotion(); }

namespace {

// The subtitles' visibility before the front end gives its screen's flag.
bool s_ownSubtitlesVisible = true;

}  // namespace

// Starts at the local flag, so it can be written through before any menu exists. Whoever repoints
// it must give a flag that stays alive, since enableSubtitles uses the pointer without a null
// test.
bool* MainUI::s_subtitlesVisible = &s_ownSubtitlesVisible;

bool MainUI::enableSubtitles(bool on)
{
    // Read before the write, so that a caller can switch the subtitles for a while and then put
    // the old value back.
    const bool previous = *s_subtitlesVisible;
    *s_subtitlesVisible = on;
    return previous;
}

// With 30000, 10000 and 1.5 the near threshold is 10000, the far one 30000, the switch distance
// 30000 and the dimming 1: the switch keeps the first argument even when it is the larger.
void MainUI::setSensorsThreshold(float first, float second, float third)
{
    MainUIImpl& ui = *m_impl;
    ui.m_sensorsNear = std::min(first, second);
    ui.m_sensorsFar = std::max(first, second);
    ui.m_sensorsSwitch = first;
    ui.m_backgroundDim = std::clamp(third, 0.0f, 1.0f);
}

float MainUI::getSensorsNearThreshold() const { return m_impl->m_sensorsNear; }
float MainUI::getSensorsFarThreshold() const { return m_impl->m_sensorsFar; }
float MainUI::getSensorsSwitchDistance() const { return m_impl->m_sensorsSwitch; }
float MainUI::getBackgroundDim() const { return m_impl->m_backgroundDim; }
void MainUI::setBackgroundDim(float dim) { m_impl->m_backgroundDim = dim; }

void MainUI::setWidescreenValue(float value)
{
    MainUIImpl& ui = *m_impl;
    ui.m_letterboxFraction = std::clamp(value, 0.0f, 1.0f);
    if (ui.m_letterboxFraction == 0.0f)
        ui.m_letterboxState = MainUIImpl::LetterboxOff;
    ui.m_letterboxFraction = 0.0f;
}

void MainUI::addSensorsPlane(float first, float second, const vector4& colour)
{
    // The two distances must be pushed together, because sensorsPlaneCount takes half the vector's
    // size. The colour is passed on to the manager and not kept here.
    m_sensorsPlanes.push_back(first);
    m_sensorsPlanes.push_back(second);
    m_sensorsManager->addSensorsPlane(first, second, colour);
}

void MainUI::sensorsFrame(float dt, bool paused)
{
    // The option is read once, on the first frame. A missing, negative or NaN value becomes -1,
    // which means no toggle.
    if (!m_sensorsToggleRead) {
        m_sensorsToggleRead = true;
        if (!CmdLine::Get("sensorsViewAfter", m_sensorsToggleIn) || !(m_sensorsToggleIn >= 0.0f))
            m_sensorsToggleIn = -1.0f;
    }
    if (m_sensorsToggleIn >= 0.0f) {
        // With 1 second and frames of 0.4 the rest goes 0.6, 0.2, -0.2, so the command is sent on
        // the third frame. Being below 0 is also what stops it from being sent again. The
        // countdown does not look at paused.
        m_sensorsToggleIn -= dt;
        if (m_sensorsToggleIn < 0.0f)
            uiCommand(kSensorsToggleCommand, 0, 0, 0);
    }
    // Updated after the toggle, so that a view switched in this frame is already seen by this
    // update.
    m_sensorsManager->update(dt);
    (void)paused;
}

Player* MainUI::getCurrentPlayer() const { return m_impl->getCurrentPlayer(); }

void MainUI::attachCurrentPlayer(Player* player) { m_impl->attachCurrentPlayer(player); }

Player* MainUI::sensorsPlayer() const
{
    Player* current = m_impl->getCurrentPlayer();
    // The universe and the started game are tested before the settings are asked for the local
    // player's index. When either is missing the result is the current player, which is null if
    // none is attached.
    if (current != nullptr || universe == nullptr || !GameSettings::Started())
        return current;
    return universe->getPlayer(GameSettings::Instance()->GetLocalPlayerIndex());
}

void MainUI::sensorsBlobsFrame(float dt, bool paused)
{
    // Read after sensorsFrame has updated the manager; calling the two in the other order would
    // build the blobs with the previous frame's zoom.
    const float zoom = m_sensorsManager->zoomState();
    const bool sensorsView = SensorsManager::isEnabled() && zoom > 0.0f;
    // The move disc's states group the ships too, so that a move can be placed on a group.
    const int32_t state = m_impl->getUIState();
    const bool discState = state == MUI_MoveState || state == MUI_HyperspaceState || state == MUI_RallyPointState ||
                           state == MUI_MoveAttackState;
    // Called with false too, since that is how the engine learns to drop its blobs once neither
    // view needs them.
    m_impl->updateSensorsBlobs(sensorsView || discState);
    SensorsBlobArray* blobs = m_impl->getSensorsBlobs();
    // While paused the step is 0 but the preparation still runs, so the blobs follow the zoom and
    // the camera. A move disc outside the sensors view gets its groups without this step.
    if (sensorsView)
        blobs->renderPrepare(paused ? 0.0f : dt, zoom);
    blobs->addMetaSelTargs();
}

void MainUI::drawSensorsBackground()
{
    // Unlike the foreground, this is drawn at zoom 0 too, as long as the sensors manager is
    // enabled.
    if (SensorsManager::isEnabled())
        m_impl->getSensorsBlobs()->renderBackground(m_sensorsManager->zoomState());
}

void MainUI::drawSensorsForeground()
{
    if (!SensorsManager::isEnabled() || m_sensorsManager->zoomState() <= 0.0f)
        return;
    m_sensorsManager->drawHUD();
    m_impl->getSensorsBlobs()->render(m_sensorsManager->zoomState());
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
        if (g_pCursor != nullptr)
            g_pCursor->setType(0);
    }
    MainUIImpl::Switches& s = m_impl->m_switches;
    // drawGUI is the same switch enableDrawGUI writes, so this call overrides an earlier choice
    // made there; a caller that wants the drawing to differ must set it afterwards.
    s.mouseSelection = s.drawGUI = s.clickLeft = s.clickRight = s.clickMiddle = s.dragLeft = s.dragRight = on;
}

void MainUI::enableMousePanning(bool on) { m_impl->m_switches.mousePanning = on; }
bool MainUI::getSavedPanningFlag() const { return m_impl->m_switches.savedPanning; }
void MainUI::setSavedPanningFlag(bool on) { m_impl->m_switches.savedPanning = on; }
void MainUI::enableMouseOver(bool on) { m_impl->m_switches.mouseOver = on; }
void MainUI::enableRightClickMenu(bool on) { m_impl->m_switches.rightClickMenu = on; }
void MainUI::setRightClickMenuType(int type) { m_impl->m_switches.rightClickMenuType = type; }
void MainUI::setGroupSelectionByStrikegroup(bool on) { m_impl->m_switches.groupSelectionByStrikegroup = on; }
void MainUI::enableDrawGUI(bool on) { m_impl->m_switches.drawGUI = on; }

bool MainUI::isCommandEnabled(unsigned number) const { return m_impl->isCommandEnabled(number); }

// A switch separate from mousePanning: turning one off leaves the other as it was.
void MainUI::enablePanning(bool on) { m_impl->m_switches.panning = on; }
bool MainUI::isPanningEnabled() const { return m_impl->m_switches.panning; }

void MainUI::zoomCommand(bool in)
{
    if (g_pCameraCommand != nullptr)
        g_pCameraCommand->cameraWheel(in);
}

void MainUI::resetCommand() { m_impl->commandModeTransition(MUI_CM_Normal, false, false); }

bool MainUI::isSensorsManagerEnabled() const { return SensorsManager::isEnabled(); }

bool MainUI::isMoveMode() const
{
    const int32_t state = m_impl->getUIState();
    // Narrower than the disc states of sensorsBlobsFrame: placing a hyperspace jump or a rally
    // point does not count as move mode.
    return state == MUI_MoveState || state == MUI_MoveAttackState;
}

vector3 MainUI::getMoveOrigin() const { return m_movepad->getOrigin(); }

void MainUI::restoreLocalPlayerHotkeys()
{
    // The player comes from the universe, not from the engine's attached player.
    const Player* player = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
    if (player == nullptr)
        return;
    Selector& selector = m_selector;
    // The lead ships remember their groups among their marks; group 20 is the interface's own
    // and is not given back.
    for (const SquadronList* squadrons : {&player->m_ownedSquadrons, &player->m_sleepingSquadrons}) {
        // Sleeping squadrons are walked as well, so ships not awake at the load keep their groups.
        // Empty slots and squadrons without a lead ship are passed over.
        for (size_t i = 0; i < squadrons->size(); ++i) {
            Ship* lead = (*squadrons)[i] != nullptr ? (*squadrons)[i]->getLeadShip() : nullptr;
            if (lead == nullptr)
                continue;
            // A ship may be in several groups: a lead marked 2 and 7 is added to both.
            for (int32_t group = 1; group <= 19; ++group)
                if (lead->isInGroup(group))
                    selector.addToHotKeyGroup(group, lead);
        }
    }
}

void MainUI::clearSelected() { m_selector.clearSelected(); }

void MainUI::drawMainScreen()
{
    // The render flag holds back only the main screen; the subtitle hook below runs either way.
    if (m_render)
        muiDrawMainScreen();
    if (MainScreenHooks::updateSubtitles != nullptr)
        MainScreenHooks::updateSubtitles();
}

// Null is a constant initial value, set before any code runs, so a hook installed during another
// file's start-up is not wiped out. Callers must test for null, as drawMainScreen does.
void (*MainScreenHooks::updateSubtitles)() = nullptr;
void (*MainScreenHooks::cinematicsRenderTimeUpdate)(float) = nullptr;
void (*MainScreenHooks::cinematicsRender2D)(float) = nullptr;
void (*MainScreenHooks::cinematicsVisualize3D)() = nullptr;
void (*MainScreenHooks::cinematicsVisualize2D)() = nullptr;

// Flips whatever the region system currently says, so two calls cancel out.
void msRenderToggle(int) { regSetDrawingEnabled(!regDrawingEnabled()); }

bool muiRestorePrepare(SaveGameData*) { return true; }

float muiTwkMouseOverPulseAlphaOffset = 0.1f;
float muiTwkMouseOverPulseFreqMult = 1.5f;

void muiRegisterTweaks()
{
    // The mouse's and the drawing's; move and engine register nothing; then the selector's.
    muiMouseRegisterTweaks();
    muiRenderRegisterTweaks();
    selectorRegisterTweaks();
}
