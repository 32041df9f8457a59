// The legacy gate pair: the pairing, its set-up cost, the gate holding its place turned to its
// partner, and the travellers' registration (the gate's distances are both editions',
// FormHyperspaceGateCommand_distances.cpp).
#include "Source/Engine/FormHyperspaceGateCommand.h"

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/HyperSpaceViaGateCommand.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Mathlib/QV2_Fixed.h"

// A null partner is stored as id 0, which getTargetGate takes as no partner, so such a command
// goes to kWaiting on its first step.
FormHyperspaceGateCommand::FormHyperspaceGateCommand(Squadron* partner, Squadron* squadron, CommandOrigin origin)
    : Command(LCOMMAND_FormHyperspaceGate, squadron, origin), m_targetSquadID(partner != nullptr ? partner->getID() : 0)
{
}

// The partner is held as an id and looked up on each call, so no squadron pointer is kept between
// steps.
Squadron* FormHyperspaceGateCommand::getTargetGate() const
{
    return universe != nullptr && m_targetSquadID != 0 ? universe->findSquadron(m_targetSquadID) : nullptr;
}

// Both commands must name each other's squadron: if gate 5 names 8 but 8 now names 9, gate 5 gets
// null here. The cast relies on tryToGetCommand having been asked for the gate command type.
FormHyperspaceGateCommand* FormHyperspaceGateCommand::pairedCommand() const
{
    const Squadron* partner = getTargetGate();
    Command* command = partner != nullptr ? partner->tryToGetCommand(LCOMMAND_FormHyperspaceGate) : nullptr;
    auto* other = static_cast<FormHyperspaceGateCommand*>(command);
    return other != nullptr && getSquadron() != nullptr && other->m_targetSquadID == getSquadron()->getID() ? other
                                                                                                         : nullptr;
}

// Does nothing when there is no squadron, first ship or animation state, so callers need not
// check.
void FormHyperspaceGateCommand::showAnimation(int32_t state) const
{
    const Squadron* squadron = getSquadron();
    Ship* first = squadron != nullptr ? squadron->getFirstShip() : nullptr;
    if (MadState* mad = first != nullptr ? first->getMadState() : nullptr)
        mad->setState(static_cast<MADSTATE>(state));
}

// Clearing the id also unpairs the other side: its pairedCommand finds that this command no longer
// names it and returns null on its next step. No branch of update leaves kWaiting, so the state is
// final for this command.
void FormHyperspaceGateCommand::waitUnpaired()
{
    m_targetSquadID = 0;
    showAnimation(MADSTATE_HyperspaceGateDeActivate);
    m_State = kWaiting;
}

bool FormHyperspaceGateCommand::update(float)
{
    Squadron* squadron = getSquadron();
    FormHyperspaceGateCommand* other = pairedCommand();
    // A partner gone, or one that names another gate now, ends the pairing for good.
    if (other == nullptr)
        m_targetSquadID = 0;
    // Tested after the pairing on purpose or not, the order has an effect: without a squadron
    // pairedCommand gives null, so the partner id is already cleared when this returns.
    if (squadron == nullptr)
        return true;
    if (m_State == kStart) {
        if (other == nullptr) {
            waitUnpaired();
            return true;
        }
        // The first of the pair to get here pays for both: the partner is marked paid too.
        if (!m_payedTheSetUpCost) {
            // Both flags are set before the funds are looked at, so the partner does not try to
            // pay in its turn. When the funds are short, waitUnpaired clears this side's id and
            // the partner then finds itself unpaired as well.
            m_payedTheSetUpCost = true;
            other->m_payedTheSetUpCost = true;
            if (Player* owner = squadron->getPlayerOwner()) {
                // The cost and the owner's funds are compared as raw values with 10 fraction bits:
                // a cost of 100 units is 102400 here. A balance equal to the cost is enough.
                const int32_t cost = getCommandOrigin() == CO_Script ? 0 : costOfSettingUpGate(squadron);
                if (owner->getNumResourceUnitsFixedPoint().Raw() < cost) {
                    waitUnpaired();
                    return true;
                }
                owner->decreaseResourceUnits(QV2_Fixed<10>::FromRaw(cost));
                // A gate ship that may not move on its own while it does something else holds
                // still as the gate: the squadron takes no other command.
                const Ship* first = squadron->getFirstShip();
                const ShipStatic* type = first != nullptr ? first->getShipStatic() : nullptr;
                const BaseCommandStaticInfo* move = type != nullptr ? type->getCommandData(LCOMMAND_Move) : nullptr;
                if (move == nullptr || MoveCommandStaticInfo::exclusive(move))
                    squadron->disableCommands();
            }
        }
        // Runs for both gates, whichever of them paid, and once per pairing, because the state
        // moves on to kReady below.
        holdFacing(other->getSquadron());
        showAnimation(MADSTATE_HyperspaceGateActivate);
        m_State = kReady;
        if (GameEventSys* events = GameEventSys::Instance())
            events->PublishEvent(GameEvent_HyperspaceStatus(squadron->getPlayerOwner(), 4, squadron));
        return true;
    }
    // A ready gate checks its partner on every step, so the loss of the partner is noticed on the
    // first step after it happens.
    if (m_State == kReady) {
        if (other == nullptr) {
            // The same end as waitUnpaired, whose id reset has already been done at the top of
            // this step; here the list of travellers goes too.
            showAnimation(MADSTATE_HyperspaceGateDeActivate);
            m_State = kWaiting;
            m_shipsInHyperSpace.clear();
            return true;
        }
        // Counting down keeps the index valid while entries are taken out: removing entry 3 shifts
        // the later ones, which have been visited already.
        for (uint32_t i = m_shipsInHyperSpace.count(); i-- > 0;) {
            Ent* ship = m_shipsInHyperSpace[i];
            if (ship == nullptr || !stillTravelling(Squadron::asShip(ship)))
                m_shipsInHyperSpace.remove(ship);
        }
    }
    return true;
}

// Without a formation of its own or a partner ship to turn to, no order is given and the gate
// keeps whatever movement goal it had.
void FormHyperspaceGateCommand::holdFacing(const Squadron* partner) const
{
    const Squadron* squadron = getSquadron();
    Formation* first = HyperSpaceBaseCommand::firstFormation(squadron);
    const Ship* across = partner != nullptr ? partner->getFirstShip() : nullptr;
    if (first == nullptr || across == nullptr)
        return;
    // The gate stays where it is, its ships and body turned to the partner gate ship.
    FlyToPoint hold(squadron->getPositionDtrm());
    DynamicPoint facing;
    facing.UseSpaceObject(across);
    hold.setPointToTargetState(FormationTargetInfo::PTT_ShipsAndFormation);
    hold.setPointToTarget(facing);
    // Pi radians is half a turn, so the gate may be turned to its partner from any starting
    // heading.
    hold.setAngleToTarget(3.14159265f);
    hold.setEnforceMaxAngles(false);
    first->flyTo(hold);
}

// A ship that is null, dead, without a squadron or whose squadron has no active command counts as
// no longer travelling, and update then drops it from the list.
bool FormHyperspaceGateCommand::stillTravelling(const Ship* ship)
{
    const Squadron* traveller = ship != nullptr && !ship->isDead() ? ship->getSquadron() : nullptr;
    const Command* command = traveller != nullptr ? traveller->getActiveCommand() : nullptr;
    if (command == nullptr || (command->getCommandType() != LCOMMAND_Hyperspace &&
                               command->getCommandType() != LCOMMAND_HyperspaceViaGate))
        return false;
    // Fading into hyperspace or out of it counts as travelling: a traveller is listed from its
    // fare until its arrival's fade ends.
    return ship->isInHyperspace() || traveller->getHyperspaceProgress() < 1.0f;
}

// Nothing is charged or listed until the pairing, the traveller and its owner's funds have all
// been checked, so a refusal leaves both gates as they were.
bool FormHyperspaceGateCommand::registerWithGate(const Squadron* traveller)
{
    FormHyperspaceGateCommand* other = pairedCommand();
    if (other == nullptr || traveller == nullptr)
        return false;
    const Command* travel = traveller->getActiveCommand();
    // A script's order travels for a fare of 0, but the traveller still needs an owner to get
    // through the test below.
    const int32_t fare = travel != nullptr && travel->getCommandOrigin() == CO_Script
                             ? 0
                             : HyperSpaceViaGateCommand::getCostOfUsingGate(traveller, getTargetGate());
    Player* owner = traveller->getPlayerOwner();
    if (owner != nullptr && owner->getNumResourceUnitsFixedPoint().Raw() >= fare) {
        owner->decreaseResourceUnits(QV2_Fixed<10>::FromRaw(fare));
        for (Ship* ship : traveller->getShips()) {
            // Each ship goes on both lists because each gate command prunes its own list in its
            // own update; listing it on one gate would leave the other unaware of the traffic.
            m_shipsInHyperSpace.push_back(ship);
            other->m_shipsInHyperSpace.push_back(ship);
        }
        return true;
    }
    // Reached when the funds are short and also when the traveller has no owner; the event then
    // carries a null player.
    if (GameEventSys* events = GameEventSys::Instance())
        events->PublishEvent(GameEvent_HyperspaceStatus(owner, 6, const_cast<Squadron*>(traveller)));
    return false;
}

// The rows sit in a struct as a static constexpr array so that SaveTable::save can take them as a
// template argument. Offset and size in each row must match the member: the state and the id take
// 4 bytes, the paid flag 1.
struct FormHyperspaceGateSaveRows {
    static constexpr SaveData rows[] = {
        SaveRow::Plain("m_State", QV_SAVE_OFFSET(FormHyperspaceGateCommand, m_State), 4, 1, SDF_Determ),
        SaveRow::Plain("m_targetSquadID", QV_SAVE_OFFSET(FormHyperspaceGateCommand, m_targetSquadID), 4, 1, SDF_Determ),
        SaveRow::Embedded<Selection>("m_shipsInHyperSpace", QV_SAVE_OFFSET(FormHyperspaceGateCommand, m_shipsInHyperSpace),
                                     1, SDF_Determ),
        SaveRow::Plain("m_payedTheSetUpCost", QV_SAVE_OFFSET(FormHyperspaceGateCommand, m_payedTheSetUpCost), 1, 1,
                       SDF_Determ),
    };
};

// Uses the same chunk name and rows as restoreOwn; a change to either has to be made in both or
// saved gates cannot be read back.
bool FormHyperspaceGateCommand::saveOwn(SaveGameData* data, SaveType type)
{
    return SaveTable::save<FormHyperspaceGateSaveRows::rows>(data, "FormHyperspaceGateCommand", this, type);
}

bool FormHyperspaceGateCommand::restoreOwn(SaveGameData* data)
{
    return data->readChunks("FormHyperspaceGateCommand", this, FormHyperspaceGateSaveRows::rows);
}
