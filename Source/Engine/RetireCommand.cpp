#include "Source/Engine/RetireCommand.h"

#include "Source/Engine/DockCommand.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"

namespace {

void Publish(const GameEventSys::Event& event)
{
    if (GameEventSys* events = GameEventSys::Instance())
        events->PublishEvent(event);
}

}  // namespace

bool RetireCommand::update(float)
{
    Squadron* squadron = m_pSquadron;
    if (squadron == nullptr)
        return false;
    Ship* lead = squadron->getLeadShip();
    Ent* carrier = lead != nullptr ? DockCommand::getClosestShipToDockWith(lead, 1, false, -1) : nullptr;
    if (carrier == nullptr) {
        Publish(GameEvent_CommandCouldNotBeIssued(squadron->getPlayerOwner(), COMMAND_Retire, squadron));
        return false;
    }
    if (lead != nullptr) {
        const Selection none(SelectionFlagMask(2));
        Publish(GameEvent_CommandGiven(squadron->getPlayerOwner(), COMMAND_Retire, squadron, &none));
    }
    // The dock command is internal and of another kind: the parked retire command survives its
    // installation, and the hold finds it when the ship comes in.
    squadron->makeCurrentCommandInactive();
    squadron->orderDockCommand(carrier->getEntID(), getPlayerIndex(), CO_Internal, false, false, false, true, -1);
    // Into the carrier by its dock paths rather than onto a latch path.
    if (auto* dock = static_cast<DockCommand*>(squadron->tryToGetCommand(COMMAND_Dock)))
        dock->m_dockLatchOverride = 1;
    return true;
}
