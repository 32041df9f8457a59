#include "Source/Engine/Squadron.h"

#include <algorithm>

#include "Source/Engine/Ent.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Ship/Formation.h"

Squadron::~Squadron()
{
    for (Formation* formation : m_formations)
        delete formation;
}

// stand-in: qv_players_prevel
void Squadron::addMember(Ent* ent) { m_members.push_back(ent->getEntID()); }

uint32_t Squadron::count() const
{
    return static_cast<uint32_t>(
        std::count_if(m_members.begin(), m_members.end(), [](const EntID& id) { return id.getEntPtr() != nullptr; }));
}

// stand-in: qv_players_prevel
void Squadron::update(float)
{
    StandIn::record("Squadron::update", m_id);
    m_members.erase(std::remove_if(m_members.begin(), m_members.end(),
                                   [](const EntID& id) { return id.getEntPtr() == nullptr; }),
                    m_members.end());
}

// stand-in: qv_players_prevel
void Squadron::cleanUpSquadron() { StandIn::record("Squadron::cleanUpSquadron", m_id); }
