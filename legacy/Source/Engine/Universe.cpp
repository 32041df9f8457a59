#include "Source/Engine/Universe.h"

#include <algorithm>

#include "Source/Collision/BVH/Span.h"
#include "Source/Engine/Ent.h"

// stand-in: qv_sim_prevel
Universe* universe = nullptr;

Universe::Universe()
    : m_avoidanceSpan(new Collision::Internal::Span), m_collisionSpan(new Collision::Internal::Span)
{
}

Universe::~Universe()
{
    deleteZombies();
    // Every proxy goes with its object, before the spans.
    delete m_collisionSpan;
    delete m_avoidanceSpan;
}

void Universe::addToNewbornList(Ent* ent)
{
    ent->setNewborn(true);
    const EntType type = ent->getEntType();
    if (type == EntType::Waypoint || type == EntType::Pebble || type == EntType::Cloud)
        m_newbornListNonDeterm.push_back(ent);
    else
        m_newbornList.push_back(ent);
}

void Universe::spliceNewbornList()
{
    for (std::vector<Ent*>* list : {&m_newbornList, &m_newbornListNonDeterm}) {
        for (Ent* ent : *list)
            ent->setNewborn(false);
        list->clear();
    }
}

void Universe::addToZombieList(Ent* ent) { m_dyingIDs.push_back(ent->getEntID()); }

void Universe::makeZombies()
{
    for (const EntID& id : m_dyingIDs) {
        Ent* ent = id.getEntPtr();
        if (ent == nullptr || ent->isZombie())
            continue;
        // The handle's record forgets the object here: a second entry of its id finds nothing.
        ent->makeZombie();
        ent->Unlink();
        ent->setSaveable(false);
        m_zombieList.push_back(ent);
    }
    m_dyingIDs.clear();
}

void Universe::deleteZombies()
{
    while (!m_zombieList.empty()) {
        Ent* ent = m_zombieList.front();
        m_zombieList.erase(m_zombieList.begin());
        delete ent;
    }
}

void Universe::entGone(Ent* ent)
{
    for (std::vector<Ent*>* list : {&m_newbornList, &m_newbornListNonDeterm, &m_zombieList})
        list->erase(std::remove(list->begin(), list->end(), ent), list->end());
}
