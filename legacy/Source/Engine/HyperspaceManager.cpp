/*
 * Keeps a list of inhibiting entities by id and lets a squadron jump only if no listed entity
 * belongs to a player who isn't allied with the squadron's owner. Distance plays no part in the
 * test.
 */
#include "Source/Engine/HyperspaceManager.h"

#include <algorithm>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StandIn.h"

// stand-in: qv_weapons_prevel
void HyperspaceManager::update(float) { StandIn::record("HyperspaceManager::update"); }

// stand-in: qv_weapons_prevel
void HyperspaceManager::addInhibitor(const EntID& id)
{
    // Registering an id twice leaves one entry.
    if (std::find(m_inhibitors.begin(), m_inhibitors.end(), id.getID()) == m_inhibitors.end())
        m_inhibitors.push_back(id.getID());
}

// stand-in: qv_weapons_prevel
void HyperspaceManager::removeInhibitor(const EntID& id)
{
    m_inhibitors.erase(std::remove(m_inhibitors.begin(), m_inhibitors.end(), id.getID()), m_inhibitors.end());
}

// stand-in: qv_weapons_prevel
bool HyperspaceManager::canHyperspace(const Squadron* squadron) const
{
    const Player* owner = squadron != nullptr ? squadron->getPlayerOwner() : nullptr;
    // A squadron without an owner can't be checked for alliances and is refused.
    if (owner == nullptr)
        return false;
    for (uint32_t id : m_inhibitors) {
        const EntID handle(id);
        Ent* ent = handle.getEntPtr();
        const EntWithMesh* mesh = ent != nullptr ? ent->getEntMeshPtr() : nullptr;
        const Player* theirs = mesh != nullptr ? mesh->getPlayerOwner() : nullptr;
        // Ids with no entity, mesh or owner behind them block nobody.
        if (theirs != nullptr && !Alliance::isAllied(owner->getPlayerIndex(), theirs->getPlayerIndex()))
            return false;
    }
    return true;
}
