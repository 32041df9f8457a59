// How fast a legacy player researches: one, and one more for each working research subsystem.
#include "Source/Engine/Player.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"

uint32_t Player::getNumberOfResearchSubSystems() const
{
    uint32_t count = 1;
    for (const SubSystem* subSystem : m_activeSubSystems) {
        const SubSystemStatic* type = subSystem != nullptr ? subSystem->getSubSystemStatic() : nullptr;
        if (type != nullptr && type->isResearch)
            ++count;
    }
    return count;
}
