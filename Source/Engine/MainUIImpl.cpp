#include "Source/Engine/MainUIImpl.h"

#include <algorithm>
#include <chrono>

#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"

namespace {

SquadronList ListOf(const Selection& ships)
{
    SquadronList list;
    list.convert(ships);
    return list;
}

EntID IdOf(const Ent* ent) { return ent != nullptr ? ent->getEntID() : EntID(); }

}  // namespace

// ---- Movepad -------------------------------------------------------------------------------------

void Movepad::reset()
{
    m_mode = -1;
    m_command = -1;
    m_effect = false;
    m_heightMode = false;
    m_allowMouseOver = false;
    m_shape = 0;
    m_height = 0.0f;
    m_selection.clear();
}

// ---- Selector ------------------------------------------------------------------------------------

Selection* Selector::getHotKeyGroup(int32_t group)
{
    return group >= 0 && group < kHotKeyGroups ? &m_hotKeyGroups[group] : nullptr;
}

void Selector::clearHotKeyGroup(int32_t group)
{
    if (Selection* ships = getHotKeyGroup(group))
        ships->clear();
}

void Selector::addToHotKeyGroup(int32_t group, const Selection& ships)
{
    Selection* members = getHotKeyGroup(group);
    if (members == nullptr)
        return;
    members->append(ships);
    // The objects remember the groups they are in among their local flags (groups 1 to 20).
    if (group < 1 || group > kRememberedGroups)
        return;
    for (uint32_t i = 0; i < ships.count(); ++i)
        if (ships[i] != nullptr)
            ships[i]->setInGroup(group, true);
}

void Selector::moveToSelected(const Selection& selection, Ent* /*object*/)
{
    for (uint32_t i = 0; i < m_selected.count(); ++i)
        if (m_selected[i] != nullptr)
            m_selected[i]->setSelected(false);
    m_selected.clear();
    m_selected.append(selection);
    for (uint32_t i = 0; i < m_selected.count(); ++i)
        if (m_selected[i] != nullptr)
            m_selected[i]->setSelected(true);
}

void Selector::selectHotKeyGroup(int32_t group, bool add)
{
    Selection* members = getHotKeyGroup(group);
    if (members == nullptr)
        return;
    if (!add)
        m_selected.clear();
    m_selected.append(*members);
}

// ---- MainUIImpl ----------------------------------------------------------------------------------

MainUIImpl* MainUIImpl::i()
{
    static MainUIImpl ui;
    return &ui;
}

MainUIImpl::MainUIImpl()
{
    if (SensorsManager* sensors = MainUI::i()->getSensorsManager())
        sensors->setMainUIImpl(this);
}

void MainUIImpl::reset()
{
    m_enabledCommands = ~0ull;
    m_args[0] = m_args[1] = m_args[2] = 0;
    m_selectionArgument = nullptr;
    m_state = MUI_NormalState;
    m_commandMode = MUI_CM_Normal;
    m_sticky = false;
    m_selector.clearSelected();
    m_selector.clearSelectedUncontrollable();
    m_selector.clearSelecting();
    m_selector.setMouseOver(nullptr);
    m_selector.m_selectedCategory = -1;
    for (int32_t group = 0; group < Selector::kHotKeyGroups; ++group)
        m_selector.clearHotKeyGroup(group);
    m_movepad.reset();
    m_keys.reset();
    m_selectionChanges = m_middlePresses = 0;
    m_bandBoxing = m_heldLeftIsBandBox = m_holdsHeightMode = false;
    m_forceAttackEnabled = true;
    m_waypointMode = m_pathInProgress = false;
    m_specialAttackKey = 0;
    m_tempPath.clear();
    m_tempPathObjects.clear();
    m_tempPathExists = false;
    m_activeScreens.clear();
    m_closedScreens.clear();
    m_userEvents.clear();
    m_cameraFocus.clear();
    m_cameraFocusChanges = 0;
    m_focusSteps = 0;
    m_zoomSteps = 0;
    m_persistentOrderFeedback = false;
    m_fadeOuts = 0;
    m_lastGroup = -1;
    m_lastGroupTime = -1.0e9;
    m_hotkeyEvents.clear();
    m_hotkeyGroupIssues = 0;
}

void MainUIImpl::enableCommand(uint32_t number, bool on)
{
    if (number >= 64)
        return;
    if (on)
        m_enabledCommands |= 1ull << number;
    else
        m_enabledCommands &= ~(1ull << number);
}

void MainUIImpl::commandModeTransition(int32_t mode, bool sticky, bool)
{
    m_commandMode = mode;
    m_sticky = mode != MUI_CM_Normal && sticky;
}

Selection MainUIImpl::selectedControllableShips()
{
    Selection ships(1u << SF_Unwatched);
    const Player* local = universe != nullptr ? universe->getPlayer(static_cast<int32_t>(localPlayer())) : nullptr;
    for (Ent* ent : m_selector.getSelected()) {
        if (ent->getEntType() != EntType::Ship)
            continue;
        if (static_cast<Ship*>(ent)->getPlayerOwner() == local && local != nullptr)
            ships.push_back(ent);
    }
    return ships;
}

bool MainUIImpl::isScreenActive(const char* name) const
{
    return std::find(m_activeScreens.begin(), m_activeScreens.end(), name) != m_activeScreens.end();
}

void MainUIImpl::deactivateScreen(const char* name)
{
    auto found = std::find(m_activeScreens.begin(), m_activeScreens.end(), name);
    if (found == m_activeScreens.end())
        return;
    m_activeScreens.erase(found);
    m_closedScreens.emplace_back(name);
}

void MainUIImpl::focusOnSelection(const Selection& selection)
{
    m_cameraFocus = selection;
    ++m_cameraFocusChanges;
    if (g_pCameraCommand != nullptr && !selection.empty())
        g_pCameraCommand->focusOnSelection(selection, false, false);
}

void MainUIImpl::cameraZoom()
{
    ++m_zoomSteps;
    if (g_pCameraCommand != nullptr)
        g_pCameraCommand->cameraZoom(false);
}

void MainUIImpl::toggleSensorsManager()
{
    SensorsManager* sensors = MainUI::i()->getSensorsManager();
    sensors->setOpenedByUser(!SensorsManager::isEnabled());
    sensors->toggle();
}

void MainUIImpl::fadeOut(bool, float) { ++m_fadeOuts; }

// The interface's own clock (a group key pressed twice focuses the camera): it decides only what
// this machine shows and selects, never anything the simulation or a peer sees.
double MainUIImpl::now() const
{
    if (m_clock != nullptr)
        return m_clock();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void MainUIImpl::publishHotkeyGroupEvent(int32_t group, const Selection& selection, int32_t code)
{
    m_hotkeyEvents.push_back({group, code, selection.count()});
}

uint32_t MainUIImpl::localPlayer()
{
    const int32_t local = GameSettings::Started() ? GameSettings::Instance()->GetLocalPlayerIndex() : 0;
    return static_cast<uint32_t>(local < 0 ? 0 : local);
}

void MainUIImpl::issueMoveWaypointCommand(const Selection& ships, const std::vector<vector3>& points, bool,
                                          bool attackMove, Ent* target)
{
    sendMoveTempWaypointOrder(ListOf(ships), points, attackMove, false, IdOf(target), localPlayer(), true);
}

void MainUIImpl::issueAttackCommand(const Selection& ships, const Selection& targets, bool strikeGroup,
                                    bool specialAttack)
{
    sendAttackOrder(ListOf(ships), targets, specialAttack, localPlayer(), !strikeGroup);
}

void MainUIImpl::issueKamikazeCommand(const Selection& ships, const Selection& targets)
{
    sendKamikazeOrder(ListOf(ships), targets, localPlayer(), true);
}

void MainUIImpl::issueGuardCommand(const Selection& ships, const Selection& targets)
{
    sendGuardOrder(ListOf(ships), targets, localPlayer(), true);
}

void MainUIImpl::issueHarvestCommand(const Selection& ships, Ent* target)
{
    Selection targets(1u << SF_Unwatched);
    if (target != nullptr)
        targets.push_back(target);
    sendResourceOrder(ListOf(ships), targets, localPlayer(), true);
}

void MainUIImpl::issueHarvestCommand(const Selection& ships) { issueHarvestCommand(ships, nullptr); }

void MainUIImpl::issueCaptureCommand(const Selection& ships, const Selection& targets)
{
    sendCaptureOrder(ListOf(ships), targets, localPlayer(), true);
}

void MainUIImpl::issueSalCapCommand(const Selection& ships, const Selection& targets)
{
    sendSalCapOrder(ListOf(ships), targets, localPlayer(), true);
}

void MainUIImpl::issueDockCommand(const Selection& ships, Ent* target)
{
    sendDockOrder(ListOf(ships), IdOf(target), localPlayer(), true);
}

void MainUIImpl::issueDockCommand(const Selection& ships) { issueDockCommand(ships, nullptr); }

void MainUIImpl::issueParadeCommand(const Selection& ships)
{
    sendParadeOrder(ListOf(ships), EntID(), localPlayer(), true);
}

void MainUIImpl::issueRetireCommand(const Selection& selection) { sendRetireOrder(ListOf(selection), localPlayer()); }

void MainUIImpl::issueHaltCommand(const Selection& selection)
{
    sendHaltOrder(ListOf(selection), localPlayer(), true);
}

void MainUIImpl::issueDefenseFieldCommand(const Selection& ships)
{
    sendDefenseFieldOrder(ListOf(ships), true, localPlayer());
}

void MainUIImpl::issueCloakCommand(const Selection& ships) { sendCloakOrder(ListOf(ships), true, localPlayer()); }

void MainUIImpl::issueCustomCommand(const Selection& ships, Ent* target)
{
    sendCustomOrder(ListOf(ships), IdOf(target), localPlayer());
}

void MainUIImpl::issueHotkeyGroupCommand(const Selection&, int32_t) { ++m_hotkeyGroupIssues; }
