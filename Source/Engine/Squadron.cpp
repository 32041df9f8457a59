#include "Source/Engine/Squadron.h"

#include "Source/Engine/Command.h"
#include "Source/Engine/OrderFeedback.h"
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

bool Squadron::save(SaveGameData* data, SaveType type) { return data->saveChunks("Squadron", this, SquadronSaveRows::rows, 4, type); }

bool Squadron::restore(SaveGameData* data) { return data->readChunks("Squadron", this, SquadronSaveRows::rows, 4); }

void Squadron::postRestore(SaveGameData*)
{
    if (m_ship != nullptr)
        m_ship->setSquadron(this);
    if (Formation* f = formation()) {
        m_formation = f;
        f->attach(this);
    }
}

Squadron::Squadron(Ship* first, const char* name) : SaveObject(true), m_ship(first), m_name(name != nullptr ? name : "")
{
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

void Squadron::removeFromStrikeGroup(bool)
{
    StandIn::record("Squadron::removeFromStrikeGroup", m_id);
    m_strikeGroup = nullptr;
}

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
}

void Squadron::updateCustomCode(float) { StandIn::record("Squadron::updateCustomCode", m_id); }

void Squadron::addShipToSelection(Ship* ship)
{
    if (ship != nullptr)
        StandIn::record("Squadron::addShipToSelection", ship->getID());
}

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

float Squadron::calcMultiplier(const Squadron*, int32_t) { return 1.0f; }
