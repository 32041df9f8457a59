#include "Source/Engine/Squadron.h"

#include <algorithm>

#include "Source/Engine/Command.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Ship/Formation.h"

namespace {

// Every squadron there is, in the order they were made.
std::vector<Squadron*>& Live()
{
    static std::vector<Squadron*> live;
    return live;
}

}  // namespace

Squadron::Squadron(uint32_t id) : m_id(id) { Live().push_back(this); }

Squadron::~Squadron()
{
    Live().erase(std::remove(Live().begin(), Live().end(), this), Live().end());
    for (Formation* formation : m_formations)
        delete formation;
    delete m_pActiveCommand;
    delete m_pInactiveCommand;
}

// stand-in: qv_players_prevel
void Squadron::setActiveCommand(Command* command)
{
    if (command != m_pActiveCommand)
        delete m_pActiveCommand;
    m_pActiveCommand = command;
}

// stand-in: qv_players_prevel
void Squadron::setInactiveCommand(Command* command)
{
    if (command != m_pInactiveCommand)
        delete m_pInactiveCommand;
    m_pInactiveCommand = command;
}

Command* Squadron::tryToGetCommand(int32_t commandType) const
{
    if (m_pActiveCommand != nullptr && m_pActiveCommand->getCommandType() == commandType)
        return m_pActiveCommand;
    if (m_pInactiveCommand != nullptr && m_pInactiveCommand->getCommandType() == commandType)
        return m_pInactiveCommand;
    return nullptr;
}

// stand-in: qv_players_prevel
Squadron* Squadron::ofShip(const Ent* ship)
{
    if (ship == nullptr)
        return nullptr;
    for (Squadron* squadron : Live()) {
        for (const EntID& id : squadron->m_members) {
            if (id.getEntPtr() == ship)
                return squadron;
        }
    }
    return nullptr;
}

// stand-in: qv_players_prevel
void Squadron::addShipToSelection(Ent* ship) { StandIn::record("Squadron::addShipToSelection", ship->getID()); }

// stand-in: qv_players_prevel
void Squadron::addMember(Ent* ent) { m_members.push_back(ent->getEntID()); }

uint32_t Squadron::count() const
{
    return static_cast<uint32_t>(
        std::count_if(m_members.begin(), m_members.end(), [](const EntID& id) { return id.getEntPtr() != nullptr; }));
}

// stand-in: qv_players_prevel
void Squadron::update(float dt)
{
    StandIn::record("Squadron::update", m_id);
    // The formations fly and update their ships.
    for (Formation* formation : m_formations)
        formation->update(dt);
    m_members.erase(std::remove_if(m_members.begin(), m_members.end(),
                                   [](const EntID& id) { return id.getEntPtr() == nullptr; }),
                    m_members.end());
}

// stand-in: qv_players_prevel
void Squadron::cleanUpSquadron()
{
    StandIn::record("Squadron::cleanUpSquadron", m_id);
    // The owner forgets it before it is deleted.
    if (m_owner != nullptr)
        m_owner->removeSquadron(this);
}

// stand-in: qv_players_prevel
std::vector<Ship*> Squadron::getShips() const
{
    std::vector<Ship*> ships;
    for (const EntID& id : m_members) {
        Ent* ent = id.getEntPtr();
        if (ent != nullptr && ent->getEntType() == EntType::Ship)
            ships.push_back(static_cast<Ship*>(ent));
    }
    return ships;
}

// stand-in: qv_players_prevel
Ship* Squadron::getLeadShip() const
{
    for (const EntID& id : m_members) {
        Ent* ent = id.getEntPtr();
        if (ent != nullptr && ent->getEntType() == EntType::Ship)
            return static_cast<Ship*>(ent);
    }
    return nullptr;
}

// stand-in: qv_players_prevel
void Squadron::setPlayerOwner(Player* owner)
{
    m_owner = owner;
    for (Ship* ship : getShips())
        ship->setPlayerOwner(owner);
}

// stand-in: qv_players_prevel
void Squadron::resetCommand()
{
    StandIn::record("Squadron::resetCommand", m_id);
    ++m_commandResets;
}
