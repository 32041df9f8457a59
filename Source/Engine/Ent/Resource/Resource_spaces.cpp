// A resource's resourcing spaces and the ships registered on them or heading for it: the slot
// choice, the release, the interest list and the space a ship holds. Both editions build it over
// their own Resource.h and ResourceStatic.h (one space per latch point of the type).
#include <cstdint>

#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/Ship.h"

namespace {

// A point of the resource's frame in the world (the legacy object has no such member).
vector3 WorldPointOf(const Ent& ent, const vector3& p)
{
    const matrix3 m = ent.getCoordSys();
    return ent.getPosition() + p.x * m.GetRow(0) + p.y * m.GetRow(1) + p.z * m.GetRow(2);
}

}  // namespace

const ResourceStatic* Resource::getResourceStatic() const { return dynamic_cast<const ResourceStatic*>(m_static); }

float Resource::getBlobRadius() const
{
    const ResourceStatic* record = getResourceStatic();
    return record != nullptr ? record->blobRadius : 0.0f;
}


int32_t Resource::getNumberOfFreeResourcingSpaces() const
{
    return getTotalNumberOfResourcingSpaces() - static_cast<int32_t>(m_shipsResourcingMe.count());
}

bool Resource::registerShip(Ship* ship)
{
    const ResourceStatic* record = getResourceStatic();
    if (ship == nullptr || record == nullptr)
        return false;
    const vector3 from = ship->getPosition();
    int32_t chosen = -1;
    float nearest = 0.0f;
    for (size_t i = 0; i < m_shipSlots.size() && i < record->latchPoints.size(); ++i) {
        if (m_shipSlots[i] != nullptr)
            continue;
        const float distance = (WorldPointOf(*this, record->latchPoints[i].position) - from).lengthSquared();
        if (chosen < 0 || distance < nearest) {
            chosen = static_cast<int32_t>(i);
            nearest = distance;
        }
    }
    if (chosen < 0)
        return false;
    m_shipsResourcingMe.push_back(ship);
    m_shipSlots[static_cast<size_t>(chosen)] = ship;
    return true;
}

void Resource::releaseShip(Ship* ship)
{
    for (Ship*& slot : m_shipSlots) {
        if (slot == ship)
            slot = nullptr;
    }
    m_shipsResourcingMe.remove(ship);
}

void Resource::unRegisterShip(Ship* ship)
{
    if (ship == nullptr)
        return;
    releaseShip(ship);
    if (ship->getWhatWeAreLatchedTo() == this)
        unLatchObject(ship);
    if (getWhatWeAreLatchedTo() == ship)
        ship->unLatchObject(this);
}

const LatchManager::LatchPoint* Resource::getResourcingSpaceFor(const Ship* ship) const
{
    const ResourceStatic* record = getResourceStatic();
    if (ship == nullptr || record == nullptr)
        return nullptr;
    for (size_t i = 0; i < m_shipSlots.size() && i < record->latchPoints.size(); ++i) {
        if (m_shipSlots[i] == ship)
            return &record->latchPoints[i];
    }
    return nullptr;
}

void Resource::registerInterest(Ship* ship)
{
    if (ship != nullptr)
        m_shipsInterestedInMe.push_back(ship);
}

void Resource::unRegisterInterest(Ship* ship)
{
    if (ship != nullptr)
        m_shipsInterestedInMe.remove(ship);
}

void Resource::Notify_Removal(Ent* ent)
{
    for (Ship*& slot : m_shipSlots) {
        if (slot != nullptr && static_cast<Ent*>(slot) == ent)
            slot = nullptr;
    }
}

