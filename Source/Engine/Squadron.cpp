#include "Source/Engine/Squadron.h"

#include "Source/Engine/OrderFeedback.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"

Squadron::Squadron(SaveGameData*) : SaveObject(true) {}

// So far the squadron's ship and its formation: a game loaded without them would leave the ship
// unflown.
struct SquadronSaveRows {
    static const SaveData rows[2];
};

const SaveData SquadronSaveRows::rows[2] = {
    SaveRow::Pointer<Ship>("m_ship", QV_SAVE_OFFSET(Squadron, m_ship), 1, SDF_Determ),
    SaveRow::Kind("m_formationHandle", QV_SAVE_OFFSET(Squadron, m_formationHandle), SDT_EntID, 1, 4, SDF_Determ),
};

bool Squadron::save(SaveGameData* data, SaveType type) { return data->saveChunks("Squadron", this, SquadronSaveRows::rows, 2, type); }

bool Squadron::restore(SaveGameData* data) { return data->readChunks("Squadron", this, SquadronSaveRows::rows, 2); }

void Squadron::postRestore(SaveGameData*)
{
    if (m_ship != nullptr)
        m_ship->setSquadron(this);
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
}

void Squadron::update(float dt)
{
    StandIn::record("Squadron::update", m_id);
    if (Formation* f = formation())
        f->update(dt);
}

void Squadron::updateCustomCode(float) { StandIn::record("Squadron::updateCustomCode", m_id); }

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
