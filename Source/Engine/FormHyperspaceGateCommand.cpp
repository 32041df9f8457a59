/*
 * Links two squadrons into a gate: each holds one of these commands naming the other's squadron
 * id, and the pair is looked up anew from those ids on each use. update() goes from Start, where
 * the set-up cost is settled once for both, to Ready, where travellers are tracked, and to Waiting
 * when the pairing or the payment fails. registerWithGate takes a traveller's fare and lists its
 * lead ship at both ends; canBeInterrupted reads that list. Both squadrons need their commands
 * before either is updated, because a failed lookup clears the partner id for good.
 */
#include "Source/Engine/FormHyperspaceGateCommand.h"

#include <cmath>

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/HyperSpaceBaseCommand.h"
#include "Source/Engine/HyperSpaceViaGateCommand.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Mathlib/QV2_Fixed.h"

namespace {

// The partner is saved as an id, so no pointer has to be relinked after loading. save() and
// restore() share this table: a new field that must survive a load needs a row here and a larger
// array, and the sizes in the plain rows must match their fields.
const SaveData kFormHyperspaceGateCommandRows[4] = {
    SaveRow::Plain("m_State", QV_SAVE_OFFSET(FormHyperspaceGateCommand, m_State), 4, 1, SDF_Determ),
    SaveRow::Plain("m_targetSquadID", QV_SAVE_OFFSET(FormHyperspaceGateCommand, m_targetSquadID), 4, 1, SDF_Determ),
    SaveRow::Embedded<Selection>("m_shipsInHyperSpace", QV_SAVE_OFFSET(FormHyperspaceGateCommand, m_shipsInHyperSpace), 1,
                                 SDF_Determ),
    SaveRow::Plain("m_payedTheSetUpCost", QV_SAVE_OFFSET(FormHyperspaceGateCommand, m_payedTheSetUpCost), 1, 1, SDF_Determ),
};

bool MovesWithAbilitiesOff(const Ship* ship)
{
    const BaseCommandStaticInfo* move = ship != nullptr ? ship->getCommandDataStatic(COMMAND_Move) : nullptr;
    return move == nullptr || MoveCommandStaticInfo::exclusive(move);
}

}  // namespace

// A null partner gives the id 0, which stands for none; the first update then goes straight to
// Waiting.
FormHyperspaceGateCommand::FormHyperspaceGateCommand(Squadron* partner, Squadron* squadron, CommandOrigin origin)
    : Command(squadron, origin), m_targetSquadID(partner != nullptr ? partner->m_id : 0)
{
}

Squadron* FormHyperspaceGateCommand::getPartner() const
{
    return universe != nullptr && m_targetSquadID != 0 ? universe->findSquadron(m_targetSquadID) : nullptr;
}

// The pairing must hold both ways: if squadron 5 names 9, squadron 9 must name 5; if it names 7,
// the result is null. The static cast relies on the command having been asked for by its type.
FormHyperspaceGateCommand* FormHyperspaceGateCommand::pairedCommand() const
{
    Squadron* partner = getPartner();
    if (partner == nullptr || m_pSquadron == nullptr)
        return nullptr;
    auto* other = static_cast<FormHyperspaceGateCommand*>(partner->tryToGetCommand(COMMAND_FormHyperspaceGate));
    return other != nullptr && other->m_targetSquadID == m_pSquadron->m_id ? other : nullptr;
}

void FormHyperspaceGateCommand::showAnimation(int32_t madState) const
{
    if (Ship* ship = m_pSquadron != nullptr ? m_pSquadron->getLeadShip() : nullptr)
        ship->setMadStateOn(madState);
}

void FormHyperspaceGateCommand::waitUnpaired()
{
    m_targetSquadID = 0;
    showAnimation(MADSTATE_HyperspaceGateDeActivate);
    m_State = FORMHYPERSPACEGATESTATE_Waiting;
}

bool FormHyperspaceGateCommand::update(float)
{
    Squadron* squadron = m_pSquadron;
    FormHyperspaceGateCommand* other = pairedCommand();
    if (other == nullptr)
        m_targetSquadID = 0;
    if (squadron == nullptr)
        return true;
    switch (m_State) {
    case FORMHYPERSPACEGATESTATE_Start: {
        if (other == nullptr) {
            waitUnpaired();
            return true;
        }
        if (!m_payedTheSetUpCost) {
            // Both flags are set before the money is checked, so whichever command updates first
            // settles it for both. If the owner cannot pay, waitUnpaired clears this id, and the
            // partner then finds no pair on its next update and waits too.
            m_payedTheSetUpCost = true;
            other->m_payedTheSetUpCost = true;
            if (Player* owner = squadron->getPlayerOwner()) {
                // The cost is in raw fixed-point units, hence the comparison with Raw() and the
                // unscaled FromRaw below. A scripted gate costs nothing.
                const int32_t cost = m_commandOrigin == CO_Script ? 0 : costOfSettingUpGate(squadron);
                if (owner->getNumResourceUnitsFixedPoint().Raw() < cost) {
                    waitUnpaired();
                    return true;
                }
                owner->decreaseResourceUnits(QV2_Fixed<10>::FromRaw(cost));
                if (MovesWithAbilitiesOff(squadron->getLeadShip()))
                    squadron->disableCommands();
            }
        }
        Squadron* partner = other->m_pSquadron;
        if (squadron->m_formation != nullptr && partner != nullptr && partner->getLeadShip() != nullptr) {
            // Hold the place, turned to the partner.
            FlyToPoint hold(squadron->getPositionDtrm());
            DynamicPoint facing;
            facing.UseSpaceObject(partner->getLeadShip());
            hold.setPointToTargetState(FormationTargetInfo::PTT_ShipsAndFormation);
            hold.setPointToTarget(facing);
            hold.setAngleToTarget(3.14159265f);
            hold.setEnforceMaxAngles(false);
            squadron->m_formation->flyTo(hold);
        }
        showAnimation(MADSTATE_HyperspaceGateActivate);
        m_State = FORMHYPERSPACEGATESTATE_Ready;
        if (GameEventSys* events = GameEventSys::Instance())
            events->PublishEvent(GameEvent_HyperspaceStatus(squadron->getPlayerOwner(), 4, squadron));
        return true;
    }
    case FORMHYPERSPACEGATESTATE_Ready:
        if (other == nullptr) {
            showAnimation(MADSTATE_HyperspaceGateDeActivate);
            m_State = FORMHYPERSPACEGATESTATE_Waiting;
            // Waiting no longer prunes the list, so ships left in it would stay listed.
            m_shipsInHyperSpace.clear();
            return true;
        }
        // Walked from the end so that a removal does not shift entries still to be visited. A ship
        // stays only while it is in hyperspace or fading and its squadron's active command is a
        // jump; one already given another order is dropped even in mid-fade.
        for (uint32_t i = m_shipsInHyperSpace.size(); i-- > 0;) {
            auto* ship = static_cast<Ship*>(m_shipsInHyperSpace[i]);
            const Squadron* traveller = ship->getSquadron();
            const Command* command = traveller != nullptr ? traveller->m_pActiveCommand : nullptr;
            const bool jumping = command != nullptr && (command->getCommandType() == COMMAND_Hyperspace ||
                                                        command->getCommandType() == COMMAND_HyperspaceViaGate);
            // A traveller fading in or out counts as travelling: it is listed from its fare until
            // its arrival's fade ends.
            if (!(ship->isInHyperspace() || ship->isLocalFlagSet(Ent::LF_HyperspaceFX)) || !jumping)
                m_shipsInHyperSpace.remove(ship);
        }
        return true;
    default:
        return true;
    }
}

bool FormHyperspaceGateCommand::registerWithGate(Squadron* traveller)
{
    FormHyperspaceGateCommand* other = pairedCommand();
    if (other == nullptr || traveller == nullptr)
        return false;
    const Command* travel = traveller->m_pActiveCommand;
    const int32_t fare = travel != nullptr && travel->getCommandOrigin() == CO_Script
                             ? 0
                             : HyperSpaceViaGateCommand::getCostOfUsingGate(traveller, m_pSquadron);
    Player* owner = traveller->getPlayerOwner();
    // Funds equal to the fare are enough. Each successful call charges again, so a traveller
    // registers once per journey.
    if (owner != nullptr && owner->getNumResourceUnitsFixedPoint().Raw() >= fare) {
        owner->decreaseResourceUnits(QV2_Fixed<10>::FromRaw(fare));
        if (Ship* lead = traveller->getLeadShip()) {
            // Listed at both ends because each command prunes its own list and, while Ready,
            // refuses to be replaced as long as it has entries.
            m_shipsInHyperSpace.push_back(lead);
            other->m_shipsInHyperSpace.push_back(lead);
        }
        return true;
    }
    if (GameEventSys* events = GameEventSys::Instance())
        events->PublishEvent(GameEvent_HyperspaceStatus(owner, 6, traveller));
    return false;
}

// Only another gate command can replace this one, and not one naming the same partner. A Ready
// gate with one listed traveller refuses a new partner; with none it accepts, and a Waiting one
// accepts in either case.
bool FormHyperspaceGateCommand::canBeInterrupted(CommandType newType, Command* newCommand)
{
    if (newType != COMMAND_FormHyperspaceGate)
        return false;
    if (newCommand != nullptr &&
        static_cast<const FormHyperspaceGateCommand*>(newCommand)->m_targetSquadID == m_targetSquadID)
        return false;
    return m_State == FORMHYPERSPACEGATESTATE_Waiting || m_shipsInHyperSpace.size() == 0;
}

// The paid flag and the partner id are kept, so starting again with the same pair does not charge
// the set-up cost twice.
void FormHyperspaceGateCommand::resetCommand()
{
    cleanUpCommand();
    m_State = FORMHYPERSPACEGATESTATE_Start;
}

void FormHyperspaceGateCommand::cleanUpCommand()
{
    if (m_pSquadron != nullptr)
        Command::cleanUpCommand();
}

// Uses getPartner rather than pairedCommand, so the partner needs no matching command here. Once
// update() has cleared the id, the base class's destination applies.
vector3 FormHyperspaceGateCommand::getDestinationDtrm() const
{
    const Squadron* partner = getPartner();
    return partner != nullptr ? partner->getPositionDtrm() : Command::getDestinationDtrm();
}

vector3 FormHyperspaceGateCommand::getDestinationVis() const
{
    const Squadron* partner = getPartner();
    return partner != nullptr ? partner->getPositionVis() : Command::getDestinationVis();
}

bool FormHyperspaceGateCommand::save(SaveGameData* data, SaveType type)
{
    return saveWith(data, type, "FormHyperspaceGateCommand", kFormHyperspaceGateCommandRows);
}

bool FormHyperspaceGateCommand::restore(SaveGameData* data) { return restoreWith(data, "FormHyperspaceGateCommand", kFormHyperspaceGateCommandRows); }
