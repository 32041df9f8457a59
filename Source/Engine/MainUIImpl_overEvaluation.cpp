// The interface engine's per-frame look under the cursor as both editions have it: the objects
// there (none while mouse-over is off, the cursor hidden, a band box or the camera dragged, or the
// disc lifted or closed to mouse-over), chosen by the mouse-over priorities of the mode (the one a
// command key holds, else the selected ships' vote); then the relation that colours the highlight
// and the mode a click would use, by the first rule that holds for an object under the cursor,
// from what the selected ships can do. What differs by edition (a pad's band box, the cursor's
// picture, the kinds of target only one edition has, the docking test, the aim of a move beside an
// object) is MainUIImpl_overSeams.h's. Display state of this machine: it decides only what a later
// click sends.
#include <algorithm>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/MainUIImpl_mouseOverParts.h"
#include "Source/Engine/MainUIImpl_overSeams.h"
#include "Source/Engine/SelectionPredicates.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Viewer.h"

namespace {

using MainUIOver::OverCanPayForGate;
using MainUIOver::OverIsLocalPlayers;
using MainUIOver::OverIsLocalPlayersPredicate;
using MainUIOver::OverLocalPlayer;
using MainUIOver::OverShipOf;

}  // namespace

void MainUIImpl::detectMouseOver(float x, float y)
{
    if (MainUIOverSeams::PadBoxing(*this))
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
    MainUIOverSeams::ShowMode(m_commandMode);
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
            if (MainUIOverSeams::SkipTarget(s))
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
                           return ent->getEntType() == EntType::Ship && MainUIOverSeams::HostTakes(s, ent);
                       })) {
                mode = MUI_CM_Dock;
            } else if ((bits & AbCapture) != 0 && selIsEntCapturable(c)) {
                mode = MUI_CM_Capture;
            } else if ((bits & AbAttack) != 0 && selIsEntAttackable(c)) {
                mode = MUI_CM_Attack;
            } else if (MainUIOverSeams::EditionRule(bits, c, mode)) {
                // The edition's own kind of target (mode set).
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
        else {
            MainUIOverSeams::AimRelativeMove(*this, overs);
            commandModeTransition(MUI_CM_ShipRelativeMove, false, false);
        }
    }
    if (wasSticky && (m_commandMode == MUI_CM_Normal || m_commandMode == MUI_CM_Move))
        commandModeTransition(stickyMode, true, true);
    groupifyMouseOver();
}
