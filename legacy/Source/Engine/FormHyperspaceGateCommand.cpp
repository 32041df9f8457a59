// The legacy gate pair: the pairing and the travellers' registration (the gate's distances are
// both editions', FormHyperspaceGateCommand_distances.cpp).
#include "Source/Engine/FormHyperspaceGateCommand.h"

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/HyperSpaceViaGateCommand.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"
#include "Source/Mathlib/QV2_Fixed.h"

FormHyperspaceGateCommand::FormHyperspaceGateCommand(Squadron* partner, Squadron* squadron, CommandOrigin origin)
    : Command(LCOMMAND_FormHyperspaceGate, squadron, origin), m_targetSquadID(partner != nullptr ? partner->getID() : 0)
{
}

Squadron* FormHyperspaceGateCommand::getTargetGate() const
{
    return universe != nullptr && m_targetSquadID != 0 ? universe->findSquadron(m_targetSquadID) : nullptr;
}

FormHyperspaceGateCommand* FormHyperspaceGateCommand::pairedCommand() const
{
    const Squadron* partner = getTargetGate();
    Command* command = partner != nullptr ? partner->tryToGetCommand(LCOMMAND_FormHyperspaceGate) : nullptr;
    auto* other = static_cast<FormHyperspaceGateCommand*>(command);
    return other != nullptr && getSquadron() != nullptr && other->m_targetSquadID == getSquadron()->getID() ? other
                                                                                                         : nullptr;
}

// The gate's forming (the pair's set-up cost, facing each other) is not built: a pair that names
// each other stands at once and stays up (a traveller finds a lost partner itself).
// stand-in: qv_orders_prevel
bool FormHyperspaceGateCommand::update(float)
{
    if (pairedCommand() != nullptr)
        m_State = kReady;
    else if (m_State != kReady)
        m_State = kWaiting;
    return true;
}

bool FormHyperspaceGateCommand::registerWithGate(const Squadron* traveller)
{
    FormHyperspaceGateCommand* other = pairedCommand();
    if (other == nullptr || traveller == nullptr)
        return false;
    const Command* travel = traveller->getActiveCommand();
    const int32_t fare = travel != nullptr && travel->getCommandOrigin() == CO_Script
                             ? 0
                             : HyperSpaceViaGateCommand::getCostOfUsingGate(traveller, getTargetGate());
    Player* owner = traveller->getPlayerOwner();
    if (owner != nullptr && owner->getNumResourceUnitsFixedPoint().Raw() >= fare) {
        owner->decreaseResourceUnits(QV2_Fixed<10>::FromRaw(fare));
        for (Ship* ship : traveller->getShips()) {
            m_shipsInHyperSpace.push_back(ship);
            other->m_shipsInHyperSpace.push_back(ship);
        }
        return true;
    }
    if (GameEventSys* events = GameEventSys::Instance())
        events->PublishEvent(GameEvent_HyperspaceStatus(owner, 6, const_cast<Squadron*>(traveller)));
    return false;
}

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

bool FormHyperspaceGateCommand::saveOwn(SaveGameData* data, SaveType type)
{
    return SaveTable::save<FormHyperspaceGateSaveRows::rows>(data, "FormHyperspaceGateCommand", this, type);
}

bool FormHyperspaceGateCommand::restoreOwn(SaveGameData* data)
{
    return data->readChunks("FormHyperspaceGateCommand", this, FormHyperspaceGateSaveRows::rows);
}
