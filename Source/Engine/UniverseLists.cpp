// The universe's object lists (awake, sleeping, newborn, dying) and its squadron and strike-group maps.
#include "Source/Engine/Universe.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/UniverseSquadronOrder.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"

#include <algorithm>

// Objects --------------------------------------------------------------------------------------

void Universe::addAwakeEnt(Ent* ent)
{
    // Kinds that are not deterministic go into their type list alone. Nothing here looks for a
    // duplicate, so the object must not be listed yet.
    if (isDeterministicEntType(ent->getEntType()))
        m_awakeEntList.push_back_no_find(ent);
    m_awakeTypeLists[toIndex(ent->getEntType())].push_back_no_find(ent);
}

void Universe::addSleepingEnt(Ent* ent)
{
    ent->getVisibility().clearAll();
    if (isDeterministicEntType(ent->getEntType()))
        m_sleepingEntList.push_back_no_find(ent);
    m_sleepingTypeLists[toIndex(ent->getEntType())].push_back_no_find(ent);
    ent->setSleepingFlag(true);
}

void Universe::rouseEnt(Ent* ent)
{
    // The object joins the end of the awake lists, so its place in their walks follows the time of
    // waking, not of creation.
    const int32_t type = toIndex(ent->getEntType());
    if (isDeterministicEntType(ent->getEntType())) {
        m_sleepingEntList.remove(ent);
        m_awakeEntList.push_back(ent);
    }
    m_sleepingTypeLists[type].remove(ent);
    m_awakeTypeLists[type].push_back(ent);
    // UniverseInterp does not walk the sleeping lists, so the interpolation restarts at the
    // present position and orientation instead of continuing from before the sleep.
    ent->getInterpolData().resetTransform(ent->getPosition(), ent->getCoordSys());
    ent->setSleepingFlag(false);
}

void Universe::anesthetizeEnt(Ent* ent)
{
    const int32_t type = toIndex(ent->getEntType());
    ent->getVisibility().clearAll();
    if (isDeterministicEntType(ent->getEntType())) {
        m_awakeEntList.remove(ent);
        m_sleepingEntList.push_back(ent);
    }
    m_awakeTypeLists[type].remove(ent);
    m_sleepingTypeLists[type].push_back(ent);
    ent->setSleepingFlag(true);
    // addSleepingEnt does not record here, so this list holds objects that went from awake to
    // asleep, not those added asleep.
    m_newSleepers.push_back(ent);
}

void Universe::addToNewbornList(Ent* ent)
{
    ent->setNewborn(true);
    if (isDeterministicEntType(ent->getEntType()))
        m_newbornList.push_back(ent);
    else
        m_newbornListNonDeterm.push_back(ent);
}

void Universe::spliceNewbornList()
{
    // Nothing moves to another list here: the flags are cleared while the objects can still be
    // reached through the list, which is then emptied from the back.
    for (Selection* list : {&m_newbornList, &m_newbornListNonDeterm}) {
        for (uint32_t i = 0; i < list->count(); ++i)
            (*list)[i]->setNewborn(false);
        while (!list->empty())
            list->erase(list->end() - 1);
    }
}

void Universe::addToZombieList(Ent* ent) { m_dyingIDs.push_back(ent->getEntID()); }

void Universe::registerObserverOfEntsOfType(EntType type, Selection::Observer* observer)
{
    m_awakeTypeLists[toIndex(type)].Register_Observer(observer);
}

void Universe::removeObserverOfEntsOfType(EntType type, Selection::Observer* observer)
{
    m_awakeTypeLists[toIndex(type)].Remove_Observer(observer);
}

uint32_t Universe::getUniqueToken(bool advance)
{
    // The counter starts at 1, so the first advancing call returns 2, and a call without advancing
    // then returns 2 again.
    if (advance)
        ++m_uniqueToken;
    return m_uniqueToken;
}

void Universe::AddMissingSaveObjects()
{
    Selection& fire = getAwakeEntsOfType(EntType::WeaponFire);
    for (uint32_t i = 0; i < fire.count(); ++i) {
        Ent* ent = fire[i];
        if (!ent->isSaveable()) {
            ent->setSaveable(true);
            ent->Link();
        }
    }
}

// Squadrons and strike groups ------------------------------------------------------------------

void Universe::addSquadron(Squadron* squadron)
{
    m_curSquadronID += 1;
    m_squadronIDMap[static_cast<uint32_t>(m_curSquadronID)] = squadron;
    SquadronOrder::mapChanged();
    // The id must equal the map key, since removeSquadron looks the squadron up by it. The first
    // squadron gets 1.
    squadron->setID(static_cast<uint32_t>(m_curSquadronID));
}

void Universe::removeSquadron(Squadron* squadron)
{
    const auto it = m_squadronIDMap.find(squadron->m_id);
    // The pointer is compared too, so a squadron whose id now belongs to another does not take out
    // that entry. The players are told either way, and the squadron is not deleted here.
    if (it != m_squadronIDMap.end() && it->second == squadron)
        m_squadronIDMap.erase(it);
    SquadronOrder::mapChanged();
    for (Player* player : m_players)
        player->conditionalRemoveSquadron(squadron);
}

Squadron* Universe::findSquadron(uint32_t id) const
{
    const auto it = m_squadronIDMap.find(id);
    return it != m_squadronIDMap.end() ? it->second : nullptr;
}

void Universe::addStrikeGroup(StrikeGroup* group)
{
    // Strike groups count separately from squadrons, so one of each may bear the same id.
    m_curStrikeGroupID += 1;
    m_strikeGroups[static_cast<uint32_t>(m_curStrikeGroupID)] = group;
    group->m_id = static_cast<uint32_t>(m_curStrikeGroupID);
}
