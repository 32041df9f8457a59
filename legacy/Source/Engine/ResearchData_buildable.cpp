// Whether a build item can be built on a given ship: the prerequisites, and for a subsystem no
// fitted subsystem of its type on that ship.
#include "Source/Engine/ResearchData.h"

#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"

bool BuildData::allDependenciesMet(Ship* ship)
{
    if (!DependencyData::allDependenciesMet(ship))
        return false;
    if (m_TypeToBuild != BuildSubSystem || ship == nullptr)
        return true;
    for (const SubSystem* fitted : ship->getSubSystems()) {
        const auto* record = fitted != nullptr ? dynamic_cast<const SubSystemStatic*>(fitted->getStatic()) : nullptr;
        if (record != nullptr && record->typeStringId == m_subSystemTypeId)
            return false;
    }
    return true;
}
