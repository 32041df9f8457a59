#include "Source/Engine/Squadron.h"

#include "Source/Engine/Command.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/LaunchCommand.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/OrderFeedback.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"

// What a restored squadron needs to fly on: its ship, its formation and its tactics (the rest of
// its saved members come with the players issue).
struct SquadronSaveRows {
    static const SaveData rows[4];
};

const SaveData SquadronSaveRows::rows[4] = {
    SaveRow::Plain("m_id", QV_SAVE_OFFSET(Squadron, m_id), 4, 1, SDF_Determ),
    SaveRow::Pointer<Ship>("m_ship", QV_SAVE_OFFSET(Squadron, m_ship), 1, SDF_Determ),
    SaveRow::Plain("m_tactics", QV_SAVE_OFFSET(Squadron, m_tactics), 4, 1, SDF_Determ),
    SaveRow::Kind("m_formationHandle", QV_SAVE_OFFSET(Squadron, m_formationHandle), SDT_EntID, 1, 4, SDF_Determ),
};

Squadron::Squadron(SaveGameData*) : SaveObject(true) {}

bool Squadron::save(SaveGameData* data, SaveType type) { return data->saveChunks("Squadron", this, SquadronSaveRows::rows, type); }

bool Squadron::restore(SaveGameData* data) { return data->readChunks("Squadron", this, SquadronSaveRows::rows); }

void Squadron::takeShipTypeId()
{
    const EntStatic* type = m_ship != nullptr ? m_ship->getStatic() : nullptr;
    if (type != nullptr)
        m_shipTypeID = Qv2Identify::GetEntStaticId(type->name);
}

void Squadron::postRestore(SaveGameData*)
{
    takeShipTypeId();
    if (m_ship != nullptr)
        m_ship->setSquadron(this);
    if (Formation* f = formation()) {
        m_formation = f;
        f->attach(this);
    }
}

Squadron::Squadron(Ship* first, const char* name) : SaveObject(true), m_ship(first), m_name(name != nullptr ? name : "")
{
    takeShipTypeId();
    if (m_ship != nullptr)
        m_ship->setSquadron(this);
    auto* made = new Formation(this);
    if (!made->hasValidID()) {
        delete made;
        return;
    }
    m_formation = made;
    m_formationHandle = made->getEntID();
    if (universe != nullptr)
        universe->addAwakeEnt(made);
}

Command* Squadron::tryToGetCommand(int32_t type) const
{
    if (m_pActiveCommand != nullptr && m_pActiveCommand->getCommandType() == type)
        return m_pActiveCommand;
    if (m_pInactiveCommand != nullptr && m_pInactiveCommand->getCommandType() == type)
        return m_pInactiveCommand;
    return nullptr;
}

Formation* Squadron::formation() const { return static_cast<Formation*>(m_formationHandle.getEntPtr()); }

Squadron::~Squadron()
{
    while (!m_lists.empty()) {
        SquadronList* list = m_lists.back();
        if (!list->remove(this, false))
            m_lists.pop_back();
    }
    if (Formation* f = formation()) {
        f->detach();
        f->kill();
    }
    if (m_ship != nullptr)
        m_ship->setSquadron(nullptr);
    delete m_pActiveCommand;
    delete m_pInactiveCommand;
}

// stand-in: qv_players
void Squadron::removeFromStrikeGroup(bool)
{
    StandIn::record("Squadron::removeFromStrikeGroup", m_id);
    m_strikeGroup = nullptr;
}

// stand-in: qv_players
void Squadron::orderDespawnCommand(int32_t playerIndex, int32_t origin)
{
    StandIn::record("Squadron::orderDespawnCommand", (m_id << 8) | (static_cast<uint32_t>(playerIndex) << 2) |
                                                          static_cast<uint32_t>(origin));
}

void Squadron::setActiveCommand(Command* command)
{
    if (command != m_pActiveCommand)
        delete m_pActiveCommand;
    m_pActiveCommand = command;
}

void Squadron::setInactiveCommand(Command* command)
{
    if (command != m_pInactiveCommand)
        delete m_pInactiveCommand;
    m_pInactiveCommand = command;
}

// stand-in: qv_players
void Squadron::update(float dt)
{
    StandIn::record("Squadron::update", m_id);
    if (Formation* f = formation()) {
        // A restored formation learns its squadron here if its handle resolved only after the
        // squadron's own post-restore.
        if (f->getSquadron() == nullptr)
            f->attach(this);
        f->update(dt);
    }
    // The active command runs; one that has finished gives way to the inactive one.
    if (m_pActiveCommand != nullptr && !m_pActiveCommand->update(dt)) {
        setActiveCommand(m_pInactiveCommand);
        m_pInactiveCommand = nullptr;
    }
}

// stand-in: qv_players
void Squadron::updateCustomCode(float) { StandIn::record("Squadron::updateCustomCode", m_id); }

// stand-in: qv_commandui
void Squadron::addShipToSelection(Ship* ship)
{
    if (ship != nullptr)
        StandIn::record("Squadron::addShipToSelection", ship->getID());
}

// stand-in: qv_players
void Squadron::cleanUpSquadron()
{
    StandIn::record("Squadron::cleanUpSquadron", m_id);
    m_strikeGroup = nullptr;
    if (universe != nullptr)
        universe->removeSquadron(this);
}

void Squadron::removeShip()
{
    if (m_ship != nullptr)
        m_ship->setSquadron(nullptr);
    m_ship = nullptr;
}

// stand-in: qv_formations
float Squadron::calcMultiplier(const Squadron*, int32_t) { return 1.0f; }

// ---- What the carriers' holds ask ----

namespace {

// Command origin of the game's own orders.
constexpr int32_t kOriginInternal = 1;

}  // namespace

int32_t Squadron::getResources() const { return m_ship != nullptr ? m_ship->getResources().Whole() : 0; }

bool Squadron::canExecuteOrder(OrderType order) const { return m_ship != nullptr && m_ship->canExecuteOrder(order); }

void Squadron::retire()
{
    if (m_ship != nullptr && m_ship->getPlayerOwner() != nullptr)
        m_ship->retire();
}

// stand-in: qv_players
void Squadron::anesthetize()
{
    StandIn::record("Squadron::anesthetize", m_id);
    m_sleeping = true;
    anesthetizeFormation(m_formation);
}

// stand-in: qv_players
void Squadron::anesthetizeFormation(Formation*) { StandIn::record("Squadron::anesthetizeFormation", m_id); }

// stand-in: qv_players
void Squadron::rouse()
{
    StandIn::record("Squadron::rouse", m_id);
    m_sleeping = false;
}

void Squadron::instantDockWith(const EntID& carrier, bool stayDocked, bool stopAtShip, bool ignoreAllegiance,
                               bool putInHold)
{
    setActiveCommand(new DockCommand(this, carrier, stayDocked, kOriginInternal, stopAtShip, ignoreAllegiance, false, -1));
    if (auto* dock = static_cast<DockCommand*>(tryToGetCommand(COMMAND_Dock)))
        dock->setAsDocked(putInHold);
}

// stand-in: qv_players
bool Squadron::orderLaunchCommand(const EntID& carrier, int32_t, int32_t origin, bool inactiveAfterLaunch,
                                  float launchDelay)
{
    if (!canExecuteOrder(OrderType::Launch))
        return false;
    auto* dock = static_cast<DockCommand*>(tryToGetCommand(COMMAND_Dock));
    if (dock == nullptr || !dock->isDocked())
        return false;
    const Ship* target = dock->getDockWithShip();
    if (target == nullptr || target->getEntID() != carrier || carrier.getShipPtr() == nullptr)
        return false;
    // Offered in place of the dock command (stand-in of the offer: accepted unless a test says not).
    if (!StandIn::succeeds("Squadron::orderLaunchCommand", m_id))
        return false;
    auto* launch = new LaunchCommand(this, carrier, origin, inactiveAfterLaunch, launchDelay);
    if (dock == m_pActiveCommand)
        setActiveCommand(launch);
    else {
        setInactiveCommand(nullptr);
        setActiveCommand(launch);
    }
    return true;
}

// stand-in: qv_players
void Squadron::orderIdleCommand(int32_t, int32_t) { StandIn::record("Squadron::orderIdleCommand", m_id); }

// stand-in: qv_players
void Squadron::orderRallyParadeCommand(const EntID&, int32_t, int32_t)
{
    StandIn::record("Squadron::orderRallyParadeCommand", m_id);
}

// stand-in: qv_players
void Squadron::orderParadeCommand(const EntID&, int32_t, int32_t, int32_t)
{
    StandIn::record("Squadron::orderParadeCommand", m_id);
}

// stand-in: qv_players
void Squadron::orderMoveToEntCommand(const EntID&, const vector3&, int32_t, int32_t)
{
    StandIn::record("Squadron::orderMoveToEntCommand", m_id);
}

// stand-in: qv_players
void Squadron::orderResourceCommand(const Selection&, int32_t, int32_t)
{
    StandIn::record("Squadron::orderResourceCommand", m_id);
}

// stand-in: qv_players
void Squadron::orderAttackCommand(const Selection&, int32_t, int32_t, bool, bool, const vector3&, bool)
{
    StandIn::record("Squadron::orderAttackCommand", m_id);
}

// stand-in: qv_players
void Squadron::orderHyperspaceViaGateCommand(const EntID&, int32_t, int32_t)
{
    StandIn::record("Squadron::orderHyperspaceViaGateCommand", m_id);
}
