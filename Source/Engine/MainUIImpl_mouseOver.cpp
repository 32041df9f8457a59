// The interface engine's per-frame look under the cursor: the objects there, the kind of order a
// click would give (the command mode, chosen from what the selected ships can do against them and
// the mode order of the selection-priorities file), the relation that colours the highlight, and
// what a click would take. Display state of this machine: it decides only what a later click
// sends.
#include <algorithm>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/CameraQV.h"
#include "Source/Engine/Cursor.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/FormHyperspaceGateCommand.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ResourceCommand.h"
#include "Source/Engine/SelectionPredicates.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Viewer.h"
#include "Source/Engine/WaypointManager.h"

namespace {

constexpr uint32_t kOverUnwatched = 1u << SF_Unwatched;

// The ship an object stands for: itself, or the ship a subsystem is mounted on.
Ship* OverShipOf(Ent* ent)
{
    if (ent == nullptr)
        return nullptr;
    if (ent->getEntType() == EntType::Ship)
        return static_cast<Ship*>(ent);
    if (ent->getEntType() == EntType::SubSystem)
        return static_cast<SubSystem*>(ent)->getShip();
    return nullptr;
}

const Player* OverLocalPlayer()
{
    return universe != nullptr ? universe->getPlayer(static_cast<int32_t>(MainUIImpl::localPlayer())) : nullptr;
}

bool OverIsLocalPlayers(const Ent* ent)
{
    const Ship* ship = OverShipOf(const_cast<Ent*>(ent));
    const Player* local = OverLocalPlayer();
    return ship != nullptr && local != nullptr && ship->getPlayerOwner() == local;
}

bool OverIsLocalPlayersPredicate(const Ent* ent) { return OverIsLocalPlayers(ent); }

bool OverIsResourceKind(const Ent* ent)
{
    const EntType type = ent->getEntType();
    return type == EntType::Asteroid || type == EntType::Salvage || type == EntType::DustCloud ||
           type == EntType::Nebula;
}

bool OverHeldBySalCap(const Ship* ship) { return ship != nullptr && ship->getHoldingSalCapShip() != nullptr; }

// Whether the player has the resources to set up a gate for the object's squadron.
bool OverCanPayForGate(const Player* player, const Ent* ent)
{
    const Ship* ship = OverShipOf(const_cast<Ent*>(ent));
    if (player == nullptr || ship == nullptr)
        return false;
    const int64_t cost = FormHyperspaceGateCommand::costOfSettingUpGate(ship->getSquadron());
    return static_cast<int64_t>(player->getNumResourceUnitsFixedPoint().Raw()) >= cost * 1024;
}

// The mode of the order, walking the mode order: the last mode with the highest non-zero count.
int32_t OverWalkModeOrder(const std::vector<int32_t>& order, const int32_t* counts, int32_t none)
{
    int32_t choice = none;
    int32_t best = 0;
    for (int32_t mode : order) {
        if (mode < 0 || mode >= MainUIImpl::kCommandModes)
            continue;
        if (counts[mode] != 0 && counts[mode] >= best) {
            best = counts[mode];
            choice = mode;
        }
    }
    return choice;
}

}  // namespace

void MainUIImpl::detectMouseOver(float x, float y)
{
    if (m_padBandBoxSize > 0.0f)
        return;
    m_mouseOverRelation = 5;
    const bool discClosed = m_movepad.isOn() && (m_movepad.isHeightMode() || !m_movepad.getAllowMouseOver());
    if (!m_switches.mouseOver || m_cursorHideCount > 0 || m_leftHold == &uiSelectHold || discClosed ||
        inCameraMotion() || g_pViewer == nullptr) {
        m_selector.clearMouseOver();
        return;
    }
    const Selection& candidates = m_selector.findMouseOverCandidates(g_pViewer->renderlist, x, y);
    int32_t mode = m_forced ? m_commandMode : bestCommandMode(candidates, x, y);
    if (mode < 0 || mode >= kCommandModes)
        mode = MUI_CM_Normal;
    m_selector.chooseBestMouseOver(m_mouseOverPriorities[mode], m_mouseOverMix);
    evaluateMouseOver(x, y);
    if (m_movepad.isOn())
        m_movepad.setFocused(m_selector.getMouseOver().empty());
    // The cursor shows what a click would do.
    if (g_pCursor != nullptr)
        g_pCursor->setType(Cursor::TypeFromCommandMode(m_commandMode));
}

int32_t MainUIImpl::bestCommandMode(const Selection& candidates, float x, float y)
{
    const Selection& selected = m_selector.getSelected();
    if (selected.empty())
        return MUI_CM_Normal;
    std::vector<vector3>* path = nullptr;
    const bool overPath = m_waypointMode && !m_movepad.isOn() && isCursorOverWaypointPath(x, y, &m_pathPoint, &path);
    const bool overlap = selected.containsAnyOfMe(candidates);
    int32_t votes[kCommandModes] = {};
    for (Ent* ent : selected) {
        const Ship* ship = OverShipOf(ent);
        if (ship == nullptr)
            continue;
        const int32_t mode = bestCommandModeForShip(ship, candidates, overPath, overlap);
        if (mode >= 0 && mode < kCommandModes)
            ++votes[mode];
    }
    const int32_t first = m_modeOrder.empty() ? MUI_CM_Normal : m_modeOrder.front();
    return OverWalkModeOrder(m_modeOrder, votes, first);
}

int32_t MainUIImpl::bestCommandModeForShip(const Ship* ship, const Selection& candidates, bool overPath, bool overlap)
{
    if (ship == nullptr || !OverIsLocalPlayers(ship))
        return MUI_CM_Normal;
    int32_t counts[kCommandModes] = {};
    if (overPath)
        counts[MUI_CM_WaypointMove] = 1;
    if (!overlap) {
        if (!candidates.empty()) {
            const Player* player = getCurrentPlayer() != nullptr ? getCurrentPlayer() : OverLocalPlayer();
            for (Ent* c : candidates) {
                const Ship* s = OverShipOf(c);
                if (ship->isCurrentlyAble(AB_Harvest) && selIsEntHarvestable(c))
                    ++counts[MUI_CM_Harvest];
                if (s != nullptr && selShipCanDock(ship) && s->isCurrentlyAble(AB_AcceptDocking) &&
                    !selIsEntEnemy(s) && DockCommand::canReceiveShip(s, ship, 0, false))
                    ++counts[MUI_CM_Dock];
                if (ship->isCurrentlyAble(AB_Repair) && selIsLatchRepairable(c))
                    ++counts[MUI_CM_Repair];
                if (ship->isCurrentlyAble(AB_Attack) && selIsEntAttackable(c))
                    ++counts[MUI_CM_Attack];
                if (ship->isCurrentlyAble(AB_Capture) && selIsEntCapturable(c))
                    ++counts[MUI_CM_Capture];
                if (ship->isCurrentlyAble(AB_Salvage) && selIsEntSalvageable(c))
                    ++counts[MUI_CM_Salvage];
                if (ship->isCurrentlyAble(AB_SalCap) && selIsEntSalvageCapturable(c))
                    ++counts[MUI_CM_SalCap];
                if (ship->isCurrentlyAble(AB_Custom))
                    ++counts[MUI_CM_Custom];
                if (ship->isCurrentlyAble(AB_HyperspaceViaGate) && selIsEntReadyHyperspaceGate(c))
                    ++counts[MUI_CM_HyperspaceViaGate];
                if (ship->isCurrentlyAble(AB_FormHyperspaceGate) && selIsEntSingleHyperspaceGate(c) &&
                    OverCanPayForGate(player, c))
                    ++counts[MUI_CM_FormGate];
            }
            if (!candidates[0]->isLocalFlagSet(Ent::LF_NotSelectable))
                counts[MUI_CM_ShipRelativeMove] = 1;
            else
                counts[MUI_CM_Move] = 1;
        } else {
            counts[MUI_CM_Move] = 1;
        }
    }
    return OverWalkModeOrder(m_modeOrder, counts, MUI_CM_Normal);
}

void MainUIImpl::evaluateMouseOver(float x, float y)
{
    Selection& overs = m_selector.getMouseOver();
    const Selection& selected = m_selector.getSelected();
    if (overs.empty())
        m_mouseOverRelation = 5;
    else if (overs.areAllElements(selIsEntAttackable))
        m_mouseOverRelation = 2;
    else if (overs.areAllElements(OverIsLocalPlayersPredicate))
        m_mouseOverRelation = 0;
    else if (overs.areAllElements(selIsEntHarvestable))
        m_mouseOverRelation = 4;
    else if (overs.areAllElements(selIsEntAlly))
        m_mouseOverRelation = 1;
    else
        m_mouseOverRelation = 5;
    // A mode a command key holds stays what it is.
    if (m_forced && !m_sticky)
        return;
    const bool wasSticky = m_sticky;
    const int32_t stickyMode = m_stickyMode;
    commandModeTransition(MUI_CM_Normal, false, false);
    for (Ent* ent : selected)
        if (!OverIsLocalPlayers(ent) || ent->getEntType() == EntType::Waypoint)
            return;
    if (!m_selector.getSelectedUncontrollable().empty())
        return;
    if (m_waypointMode && !m_movepad.isOn() && isCursorOverWaypointPath(x, y, nullptr, nullptr))
        commandModeTransition(MUI_CM_WaypointMove, false, false);
    const bool containsAll = selected.contains(overs);
    if (!containsAll) {
        const uint32_t bits = getAbilityBits();
        const Player* player = getCurrentPlayer() != nullptr ? getCurrentPlayer() : OverLocalPlayer();
        for (Ent* c : overs) {
            Ship* s = OverShipOf(c);
            if (OverHeldBySalCap(s))
                continue;
            int32_t mode = -1;
            if ((bits & AbHarvest) != 0 && selIsEntHarvestable(c)) {
                m_mouseOverRelation = 3;
                mode = MUI_CM_Harvest;
            } else if ((bits & AbRepair) != 0 && selIsLatchRepairable(c) && selIsEntDamaged(c)) {
                mode = MUI_CM_Repair;
            } else if ((bits & AbDock) != 0 && s != nullptr && s->isCurrentlyAble(AB_AcceptDocking) &&
                       !selIsEntEnemy(s) &&
                       std::any_of(selected.begin(), selected.end(), [s](const Ent* ent) {
                           return ent->getEntType() == EntType::Ship && DockCommand::canReceiveShip(s, ent, 0, false);
                       })) {
                mode = MUI_CM_Dock;
            } else if ((bits & AbCapture) != 0 && selIsEntCapturable(c)) {
                mode = MUI_CM_Capture;
            } else if ((bits & AbAttack) != 0 && selIsEntAttackable(c)) {
                mode = MUI_CM_Attack;
            } else if ((bits & AbSalCap) != 0 && selIsEntSalvageCapturable(c)) {
                mode = MUI_CM_SalCap;
            } else if ((bits & AbRepair) != 0 && selIsLatchRepairable(c)) {
                mode = MUI_CM_Repair;
            } else if ((bits & AbSalvage) != 0 && selIsEntSalvageable(c)) {
                mode = MUI_CM_Salvage;
            } else if ((bits & AbHyperspaceViaGate) != 0 && selIsEntReadyHyperspaceGate(c)) {
                mode = MUI_CM_HyperspaceViaGate;
            } else if ((bits & AbFormGate) != 0 && selIsEntSingleHyperspaceGate(c) && OverCanPayForGate(player, c)) {
                mode = MUI_CM_FormGate;
            }
            if (mode >= 0) {
                commandModeTransition(mode, false, false);
                break;
            }
        }
    }
    if (!selected.empty() && !containsAll && m_commandMode == MUI_CM_Normal) {
        if (overs.empty() || overs[0]->isLocalFlagSet(Ent::LF_NotSelectable))
            commandModeTransition(MUI_CM_Move, false, false);
        else
            commandModeTransition(MUI_CM_ShipRelativeMove, false, false);
    }
    if (wasSticky && (m_commandMode == MUI_CM_Normal || m_commandMode == MUI_CM_Move))
        commandModeTransition(stickyMode, true, true);
    groupifyMouseOver();
}

bool MainUIImpl::isCursorOverWaypointPath(float x, float y, vector3* point, std::vector<vector3>** path)
{
    if (m_waypointManager == nullptr)
        return false;
    if (g_pCameraCommand == nullptr)
        return false;
    const Camera& camera = g_pCameraCommand->getCamera();
    vector3 ray;
    camera.getMouseRay(x, y, ray);
    vector3 nearest;
    if (!m_waypointManager->isPointNearPath2D(camera.getPosition(), ray, &nearest))
        return false;
    if (point != nullptr)
        *point = nearest;
    m_path = m_waypointManager->getCurrentPath();
    if (path != nullptr)
        *path = &m_path;
    return true;
}

void MainUIImpl::groupifyMouseOver()
{
    const Selection overs(kOverUnwatched, m_selector.getMouseOver());
    if (overs.empty())
        return;
    Ent* first = overs[0];
    if (m_commandMode == MUI_CM_Harvest) {
        if (!OverIsResourceKind(first))
            return;
        Ship* harvester = nullptr;
        for (Ent* ent : m_selector.getSelected()) {
            Ship* ship = OverShipOf(ent);
            if (ship != nullptr && ship == ent && ship->isCurrentlyAble(AB_Harvest)) {
                harvester = ship;
                break;
            }
        }
        Selection resources(kOverUnwatched, overs);
        ResourceCommand::getExtraResources(resources, harvester);
        m_selector.moveToMouseOver(resources, first);
        return;
    }
    if (m_commandMode != MUI_CM_Normal)
        return;
    if (!overs.areAllElements(OverIsLocalPlayersPredicate)) {
        if (overs.areAllElements(selIsEntHarvestable) && OverIsResourceKind(first)) {
            if (const Selection* group = static_cast<Resource*>(first)->getGroup())
                m_selector.moveToMouseOver(*group, first);
        }
        return;
    }
    Selection grouped(kOverUnwatched, overs);
    if (first->getEntType() == EntType::Ship)
        appendShipGroup(first, grouped);
    if (!grouped.equalContents(m_selector.getSelected()))
        m_selector.moveToMouseOver(grouped, first);
}
