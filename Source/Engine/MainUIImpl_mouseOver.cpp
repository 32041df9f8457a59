// The interface engine's per-frame look under the cursor as this edition has it: each selected
// ship's vote for the command mode a click would use against the candidates (over the mode order of
// the selection-priorities file) and what a click would take. The detection and evaluation both
// editions share are MainUIImpl_overEvaluation.cpp's, the vote across the ships
// MainUIImpl_modeVote.cpp's. Display state of this machine: it decides only what a later click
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
#include "Source/Engine/MainUIImpl_mouseOverParts.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ResourceCommand.h"
#include "Source/Engine/SelectionPredicates.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Viewer.h"
#include "Source/Engine/WaypointManager.h"

namespace {

using MainUIOver::kOverUnwatched;
using MainUIOver::OverShipOf;
using MainUIOver::OverLocalPlayer;
using MainUIOver::OverIsLocalPlayers;
using MainUIOver::OverIsLocalPlayersPredicate;
using MainUIOver::OverIsResourceKind;
using MainUIOver::OverCanPayForGate;
using MainUIOver::OverWalkModeOrder;

}  // namespace

// Casts one ship's vote for the mode a click would use. A test adds at most one per candidate, so
// a count is the number of candidates the ship could treat that way. OverWalkModeOrder then takes
// the highest count, a tie going to the mode that comes later in m_modeOrder. With three
// candidates, two attackable and one ready to take the ship in, Attack has 2, Dock 1 and
// ShipRelativeMove 1, so Attack wins as long as the order lists it. A null ship, or one the local
// player does not own, gets Normal.
int32_t MainUIImpl::bestCommandModeForShip(const Ship* ship, const Selection& candidates, bool overPath, bool overlap)
{
    if (ship == nullptr || !OverIsLocalPlayers(ship))
        return MUI_CM_Normal;
    int32_t counts[kCommandModes] = {};
    if (overPath)
        counts[MUI_CM_WaypointMove] = 1;
    // With overlap set no candidate is counted, so the answer is the waypoint mode when overPath
    // is set and otherwise Normal.
    if (!overlap) {
        if (!candidates.empty()) {
            // The payer for a gate. If neither lookup finds a player, OverCanPayForGate answers
            // false and FormGate gets no votes.
            const Player* player = getCurrentPlayer() != nullptr ? getCurrentPlayer() : OverLocalPlayer();
            for (Ent* c : candidates) {
                // Null when the candidate is neither a ship nor a subsystem, hence the check
                // before the docking test. A subsystem stands for its ship there, while tests such
                // as attack and repair look at the candidate itself.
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
                // The candidate is not examined, so this count equals the number of candidates. No
                // other mode can exceed it, and a tie is settled by the mode order.
                if (ship->isCurrentlyAble(AB_Custom))
                    ++counts[MUI_CM_Custom];
                if (ship->isCurrentlyAble(AB_HyperspaceViaGate) && selIsEntReadyHyperspaceGate(c))
                    ++counts[MUI_CM_HyperspaceViaGate];
                if (ship->isCurrentlyAble(AB_FormHyperspaceGate) && selIsEntSingleHyperspaceGate(c) &&
                    OverCanPayForGate(player, c))
                    ++counts[MUI_CM_FormGate];
            }
            // A plain move gets a single vote whatever the number of candidates, so two candidates
            // agreeing on an action outvote it, while one action vote only ties with it.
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

// Widens what is under the cursor from the objects hit to the group a click would take. In Harvest
// mode it gathers further resources around the first one, and in Normal mode it takes the
// resource's group or the local ship's group. Other modes leave the mouse-over as it is.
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
            // OverShipOf returns the carrying ship for a subsystem, so comparing with ent keeps
            // only ships selected themselves. harvester stays null when none of them can harvest.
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
        // The kind check must come before the static cast to Resource, because being harvestable
        // alone does not settle the type. A resource without a group leaves the mouse-over
        // unchanged.
        if (overs.areAllElements(selIsEntHarvestable) && OverIsResourceKind(first)) {
            if (const Selection* group = static_cast<Resource*>(first)->getGroup())
                m_selector.moveToMouseOver(*group, first);
        }
        return;
    }
    Selection grouped(kOverUnwatched, overs);
    if (first->getEntType() == EntType::Ship)
        appendShipGroup(first, grouped);
    // When the group is exactly what is already selected, the mouse-over stays on the objects
    // actually hit.
    if (!grouped.equalContents(m_selector.getSelected()))
        m_selector.moveToMouseOver(grouped, first);
}
