// A ship's questions about its hardpoints and the subsystems fitted to them: counts by type, family
// and generic type, the fitted subsystems in order, free room and the subsystem of a named
// hardpoint. Both editions ask them alike.
#include <strings.h>

#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/HardPointManager.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"

// Counts where the type could go, occupied or not. With three hardpoints that take a type and one
// of them holding it, this gives 3 while getNumberOfOccupiedHardPoints gives 1.
uint32_t HardPointManager::getNumberOfHardPoints(uint32_t subSystemId) const
{
    uint32_t count = 0;
    for (const HardPoint* hardPoint : m_hardPoints) {
        if (hardPoint->getStatic() != nullptr && hardPoint->getStatic()->doesSubSystemFit(subSystemId))
            ++count;
    }
    return count;
}

// Occupied hardpoints count too; one without static data has no family to compare and is skipped.
uint32_t HardPointManager::getNumberOfFamilyHardpoints(int32_t family) const
{
    uint32_t count = 0;
    for (const HardPoint* hardPoint : m_hardPoints) {
        if (hardPoint->getStatic() != nullptr && hardPoint->getStatic()->m_family == family)
            ++count;
    }
    return count;
}

// Subtracting this from getNumberOfFamilyHardpoints gives the occupied hardpoints of the family.
uint32_t HardPointManager::getNumberOfFreeFamilyHardpoints(int32_t family) const
{
    uint32_t count = 0;
    for (const HardPoint* hardPoint : m_hardPoints) {
        if (hardPoint->isFree() && hardPoint->getStatic() != nullptr && hardPoint->getStatic()->m_family == family)
            ++count;
    }
    return count;
}

uint32_t HardPointManager::getNumberOfOccupiedHardPoints(uint32_t subSystemId) const
{
    uint32_t count = 0;
    for (const HardPoint* hardPoint : m_hardPoints) {
        const SubSystem* subSystem = hardPoint->getSubSystem();
        // Compares the id of what is fitted, so the hardpoint's own static data plays no part.
        if (subSystem != nullptr && subSystem->getStaticInfoId() == subSystemId)
            ++count;
    }
    return count;
}

uint32_t HardPointManager::getNumberOfOccupiedHardPointsByGenericType(uint32_t typeStringId) const
{
    uint32_t count = 0;
    for (const HardPoint* hardPoint : m_hardPoints) {
        const SubSystem* subSystem = hardPoint->getSubSystem();
        // The generic type comes from the subsystem's static data, so subsystems with different
        // ids but the same typeStringId are counted together.
        const SubSystemStatic* type = subSystem != nullptr ? subSystem->getSubSystemStatic() : nullptr;
        if (type != nullptr && type->typeStringId == typeStringId)
            ++count;
    }
    return count;
}

bool HardPointManager::isSubSystemTypePresent(uint32_t typeStringId) const
{
    return getNumberOfOccupiedHardPointsByGenericType(typeStringId) != 0;
}

void HardPointManager::getSubSystems(std::vector<SubSystem*>& out) const
{
    // Free hardpoints leave no gap, so a position in the result is not a hardpoint index: with
    // only hardpoints 0 and 2 fitted, out[1] comes from hardpoint 2.
    out.clear();
    for (const HardPoint* hardPoint : m_hardPoints) {
        if (SubSystem* subSystem = hardPoint->getSubSystem())
            out.push_back(subSystem);
    }
}

std::vector<SubSystem*> HardPointManager::getSubSystems() const
{
    std::vector<SubSystem*> out;
    getSubSystems(out);
    return out;
}

void HardPointManager::getFreeHardpoints(std::vector<HardPoint*>& out) const
{
    // Room for the case where all are free, so the loop does not reallocate.
    out.reserve(out.size() + m_hardPoints.size());
    for (HardPoint* hardPoint : m_hardPoints) {
        // Static data is not looked at, so a hardpoint without any is listed here although
        // availableSpaceForSubSystem passes over it.
        if (hardPoint->isFree())
            out.push_back(hardPoint);
    }
}

// Makes the same test as buildSubSystem, so true means that call has a hardpoint to use, though it
// can still return null when no subsystem is made.
bool HardPointManager::availableSpaceForSubSystem(uint32_t subSystemId) const
{
    for (const HardPoint* hardPoint : m_hardPoints) {
        if (hardPoint->isFree() && hardPoint->getStatic() != nullptr && hardPoint->getStatic()->doesSubSystemFit(subSystemId))
            return true;
    }
    return false;
}

SubSystem* HardPointManager::getSubSystem(const char* hardPointName) const
{
    if (hardPointName == nullptr)
        return nullptr;
    for (const HardPoint* hardPoint : m_hardPoints) {
        const HardPointStatic* frame = hardPoint->getStatic();
        // The first match decides: if it is free the result is null, even when a later hardpoint
        // of the same name is occupied.
        if (frame != nullptr && strcasecmp(frame->m_name.c_str(), hardPointName) == 0)
            return hardPoint->getSubSystem();
    }
    return nullptr;
}

// Null until a ship is bound.
Player* HardPointManager::getPlayerOwner() const { return m_ship != nullptr ? m_ship->getPlayerOwner() : nullptr; }
