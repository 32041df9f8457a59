// The legacy squadron's life: construction, membership, its watch of its own ships, the end.
#include "Source/Engine/Squadron.h"

#include <algorithm>

#include "Source/Engine/Command.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipDamageReports.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Universe.h"

namespace {

// Every squadron there is, in the order they were made: what finds the squadron of an object that
// does not point at one.
std::vector<Squadron*>& Live()
{
    static std::vector<Squadron*> live;
    return live;
}

void PublishFromSquadron(const GameEventSys::Event& event)
{
    if (GameEventSys::Instance() != nullptr)
        GameEventSys::Instance()->PublishEvent(event);
}

}  // namespace

Squadron::Squadron(const Selection& ships, const char* name) : SaveObject(true)
{
    if (const Ship* first = asShip(ships[0]))
        m_shipTypeID = Qv2Identify::GetEntStaticId(first->getEntName());
    m_Ships = ships;
    m_Ships.Register_Observer(this);
    if (name != nullptr)
        m_name = name;
    for (Ship* ship : getShips())
        ship->setSquadron(this);
    FormFormations(1);
    for (Formation* formation : m_Formations)
        formation->setShipsToInitialPositions();
    orderIdleCommand(0, Command::CO_Internal);
    m_sleeping = true;
    Live().push_back(this);
}

Squadron::Squadron(SaveGameData*) : SaveObject(true)
{
    Live().push_back(this);
}

Squadron::~Squadron()
{
    m_Ships.Remove_Observer(this);
    leaveEveryList();
    Live().erase(std::remove(Live().begin(), Live().end(), this), Live().end());
    if (universe != nullptr)
        universe->removeSquadron(this);
    for (Ship* ship : getShips()) {
        if (ship->getSquadron() == this)
            ship->setSquadron(nullptr);
    }
    m_Ships.clear();
    delete m_pActiveCommand;
    delete m_pInactiveCommand;
    delete m_pFrustratedCommand;
    m_pActiveCommand = m_pInactiveCommand = m_pFrustratedCommand = nullptr;
    discardFormations();
    deleteRetiredFormations();
}

void Squadron::leaveEveryList()
{
    // Each list is asked until it no longer holds the squadron, then forgotten: a list that keeps
    // its registration on an erase (bit 0 of its flags) cannot hold the walk up.
    while (!m_lists.empty()) {
        SquadronList* list = m_lists.back();
        while (list->remove(this)) {
        }
        RemoveObserver(list);
    }
}

void Squadron::Notify_Insertion(Ent*) {}

void Squadron::Notify_Removal(Ent* ent)
{
    Ship* ship = asShip(ent);
    if (ship != nullptr && ship->getSquadron() == this)
        ship->setSquadron(nullptr);
    if (m_Ships.count() == 1)
        PublishFromSquadron(GameEvent_ShipCombat(getPlayerOwner(), 12, this));
    else if (m_Ships.count() == 0)
        leaveEveryList();
}

void Squadron::addShip(Ship* ship)
{
    if (ship == nullptr)
        return;
    m_Ships.push_back(ship);
    ship->setSquadron(this);
    if (Player* owner = getPlayerOwner())
        owner->addSquadronShip(ship);
    FormFormations(1);
    for (Formation* formation : m_Formations)
        formation->setShipsToInitialPositions();
}

Ship* Squadron::asShip(Ent* ent)
{
    return ent != nullptr && ent->getEntType() == EntType::Ship ? dynamic_cast<Ship*>(ent) : nullptr;
}

void Squadron::addObserver(Selection::Observer* observer) { m_Ships.Register_Observer(observer); }
void Squadron::removeObserver(Selection::Observer* observer) { m_Ships.Remove_Observer(observer); }

void Squadron::RemoveObserver(SquadronList* list)
{
    m_lists.erase(std::remove(m_lists.begin(), m_lists.end(), list), m_lists.end());
}

bool Squadron::removeShip(Ship* ship) { return m_Ships.remove(ship); }
bool Squadron::removeMember(Ent* ent) { return m_Ships.remove(ent); }

void Squadron::memberLeavesSimulation(Ent* ent)
{
    // A copy: a squadron told may leave lists, not the live set.
    const std::vector<Squadron*> live = Live();
    for (Squadron* squadron : live) {
        // Its formations first: a formation holds only ships of its squadron.
        for (Formation* formation : squadron->m_Formations) {
            if (formation != nullptr)
                formation->m_Ships.remove(ent);
        }
        squadron->m_Ships.remove(ent);
    }
}

std::vector<EntID> Squadron::getMembers() const
{
    std::vector<EntID> members;
    for (Ent* ent : m_Ships)
        members.push_back(ent->getEntID());
    return members;
}

std::vector<Ship*> Squadron::getShips() const
{
    std::vector<Ship*> ships;
    for (Ent* ent : m_Ships) {
        if (Ship* ship = asShip(ent))
            ships.push_back(ship);
    }
    return ships;
}

Ship* Squadron::getFirstShip() const
{
    return asShip(m_Ships[0]);
}

uint32_t Squadron::count() const
{
    return m_Ships.count();
}

Squadron* Squadron::ofShip(const Ent* ship)
{
    if (ship == nullptr)
        return nullptr;
    for (Squadron* squadron : Live()) {
        if (squadron->m_Ships.has(ship))
            return squadron;
    }
    return nullptr;
}

void Squadron::cleanUpSquadron()
{
    // Every command cleans up before any is deleted (a command's clean-up may reach another slot);
    // the lists that hold the squadron, its player's among them, let go of it in the destructor.
    for (Command** slot : {&m_pActiveCommand, &m_pInactiveCommand, &m_pFrustratedCommand}) {
        if (*slot != nullptr)
            (*slot)->cleanUpCommand();
    }
    for (Command** slot : {&m_pActiveCommand, &m_pInactiveCommand, &m_pFrustratedCommand}) {
        delete *slot;
        *slot = nullptr;
    }
}

