// The interface engine's mouse-over as this edition has it: each selected ship's vote for the
// command mode a click would use against the candidates, the count of candidates each rule holds
// for (a damaged object the ship can mend taking the repair mode at once), over the mode order of
// the selection-priorities file; and what a click would take, an own ship with its squadron's
// lead (this edition's resources form no groups). The detection and evaluation both editions share
// are MainUIImpl_overEvaluation.cpp's, over this edition's MainUIImpl_overSeams.h. Display state of
// this machine: it decides only what a later click sends.
#include "Source/Engine/AbilityType.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/MainUIImpl_mouseOverParts.h"
#include "Source/Engine/SelectionPredicates.h"
#include "Source/Engine/Ship.h"

int32_t MainUIImpl::bestCommandModeForShip(const Ship* ship, const Selection& candidates, bool overPath, bool overlap)
{
    if (ship == nullptr || !MainUIOver::OverIsLocalPlayers(ship))
        return MUI_CM_Normal;
    int32_t counts[kCommandModes] = {};
    if (overPath)
        counts[MUI_CM_WaypointMove] = 1;
    if (!overlap) {
        const Player* player = getCurrentPlayer() != nullptr ? getCurrentPlayer() : MainUIOver::OverLocalPlayer();
        // Each rule's count of the candidates it holds for.
        int32_t harvest = 0, dock = 0, repair = 0, attack = 0, capture = 0, salvage = 0, viaGate = 0, formGate = 0;
        for (Ent* c : candidates) {
            const Ship* s = MainUIOver::OverShipOf(c);
            if (ship->isCurrentlyAble(AB_Harvest) && selIsEntHarvestable(c))
                counts[MUI_CM_Harvest] = ++harvest;
            // A damaged object the ship can mend takes the repair mode at once, whatever the vote.
            if (ship->isCurrentlyAble(AB_Repair) && selIsLatchRepairable(c) && selIsEntDamaged(c))
                commandModeTransition(MUI_CM_Repair, false, false);
            if (s != nullptr && s->isCurrentlyAble(AB_AcceptDocking) && !selIsEntEnemy(s) && selShipCanDock(ship) &&
                DockCommand::canReceiveShip(s, ship, 0))
                counts[MUI_CM_Dock] = ++dock;
            if (ship->isCurrentlyAble(AB_Repair) && selIsLatchRepairable(c))
                counts[MUI_CM_Repair] = ++repair;
            if (ship->isCurrentlyAble(AB_Attack) && selIsEntAttackable(c))
                counts[MUI_CM_Attack] = ++attack;
            if (ship->isCurrentlyAble(AB_Capture) && selIsEntCapturable(c))
                counts[MUI_CM_Capture] = ++capture;
            if (ship->isCurrentlyAble(AB_Salvage) && selIsEntSalvageable(c))
                counts[MUI_CM_Salvage] = ++salvage;
            if (ship->isCurrentlyAble(AB_HyperspaceViaGate) && selIsEntReadyHyperspaceGate(c))
                counts[MUI_CM_HyperspaceViaGate] = ++viaGate;
            if (ship->isCurrentlyAble(AB_FormHyperspaceGate) && selIsEntSingleHyperspaceGate(c) &&
                MainUIOver::OverCanPayForGate(player, c))
                counts[MUI_CM_FormGate] = ++formGate;
        }
        if (!candidates.empty() && !candidates[0]->isLocalFlagSet(Ent::LF_NotSelectable))
            counts[MUI_CM_ShipRelativeMove] = 1;
        else
            counts[MUI_CM_Move] = 1;
    }
    return MainUIOver::OverWalkModeOrder(m_modeOrder, counts, MUI_CM_Normal);
}

void MainUIImpl::groupifyMouseOver()
{
    // This edition's resources form no groups: only the own ships under the cursor take their
    // squadron's group, as a click would.
    if (m_commandMode != MUI_CM_Normal)
        return;
    const Selection overs(MainUIOver::kOverUnwatched, m_selector.getMouseOver());
    if (overs.empty() || !overs.areAllElements(MainUIOver::OverIsLocalPlayersPredicate))
        return;
    Ent* first = overs[0];
    Selection grouped(MainUIOver::kOverUnwatched, overs);
    if (first->getEntType() == EntType::Ship)
        appendShipGroup(first, grouped);
    if (!grouped.equalContents(m_selector.getSelected()))
        m_selector.moveToMouseOver(grouped, first);
}
