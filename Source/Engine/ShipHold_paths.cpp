// The carrier type's hold data and the live paths by index, and which of the type's dock and
// launch paths a ship may take, the same in both editions: a path of fewer than two points never
// suits; among the suitable ones the first whose latch flag is the one preferred, else the last.
#include "Source/Engine/ShipHold.h"

#include "Source/Engine/DockPath.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"

const ShipHoldStatic* ShipHold::getShipHoldStatic() const
{
    const ShipStatic* type = m_myShip != nullptr ? m_myShip->getShipStatic() : nullptr;
    return type != nullptr ? type->getShipHoldStatic() : nullptr;
}

DockPath* ShipHold::getDockLaunchPath(uint32_t index) const
{
    return index < m_dockPaths.size() ? m_dockPaths[index] : nullptr;
}

int32_t ShipHold::getPathIndexForFamily(int32_t family, PathType type, bool preferLatch) const
{
    const ShipHoldStatic* data = getShipHoldStatic();
    if (data == nullptr)
        return -1;
    int32_t chosen = -1;
    for (uint32_t i = 0; i < data->getDockPathCount(); ++i) {
        const DockPathStatic* path = data->getDockPath(i);
        if (path->getPointCount() < 2 || !path->isAppropriatePath(type, family))
            continue;
        if (chosen < 0 || data->getDockPath(static_cast<uint32_t>(chosen))->m_latch != preferLatch)
            chosen = static_cast<int32_t>(i);
    }
    return chosen;
}

const DockPathStatic* ShipHold::getPathFor(const Squadron* squadron, PathType type, bool preferLatch) const
{
    const int32_t index = getPathIndexFor(squadron, type, preferLatch);
    return index >= 0 ? getShipHoldStatic()->getDockPath(static_cast<uint32_t>(index)) : nullptr;
}

uint32_t ShipHold::getNumPathsFor(const Ent* ent, bool docking) const
{
    const ShipHoldStatic* data = getShipHoldStatic();
    if (data == nullptr)
        return 0;
    const int32_t family = ent != nullptr && ent->getStatic() != nullptr ? ent->getStatic()->GetDockFamilyIndex() : -1;
    uint32_t count = 0;
    for (uint32_t i = 0; i < data->getDockPathCount(); ++i) {
        const DockPathStatic* path = data->getDockPath(i);
        if (path->getPointCount() >= 2 && path->isAppropriatePath(docking ? PathType_Dock : PathType_Launch, family))
            ++count;
    }
    return count;
}
