// A ship's hardpoints as both editions keep them: one per static hardpoint of the ship's type,
// bound to it by index with this manager, each fitted with its default subsystem at the start,
// updated while it holds one and deleted with the manager (the subsystem with it). Saving,
// binding to the ship and building are each edition's (HardPointManager.cpp).
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/HardPointManager.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"

HardPointManager::~HardPointManager() { RemoveAllSimData(); }

void HardPointManager::updateHardPointStatics()
{
    const ShipStatic* type = m_ship != nullptr ? m_ship->getShipStatic() : nullptr;
    for (size_t i = 0; i < m_hardPoints.size(); ++i) {
        const bool has = type != nullptr && i < type->hardPoints.size();
        m_hardPoints[i]->setStatic(has ? type->hardPoints[i].get() : nullptr);
        m_hardPoints[i]->setManager(this);
    }
}

void HardPointManager::init()
{
    const ShipStatic* type = m_ship != nullptr ? m_ship->getShipStatic() : nullptr;
    if (type == nullptr)
        return;
    for (size_t i = 0; i < type->hardPoints.size(); ++i)
        m_hardPoints.push_back(new HardPoint());
    updateHardPointStatics();
    for (HardPoint* hardPoint : m_hardPoints)
        hardPoint->init();
}

void HardPointManager::update(float dt)
{
    for (HardPoint* hardPoint : m_hardPoints) {
        if (!hardPoint->isFree())
            hardPoint->update(dt);
    }
}

void HardPointManager::RemoveAllSimData()
{
    // Out of the list first: a subsystem deleted with its hardpoint must find no list holding it.
    std::vector<HardPoint*> hardPoints;
    hardPoints.swap(m_hardPoints);
    for (HardPoint* hardPoint : hardPoints)
        delete hardPoint;
}
