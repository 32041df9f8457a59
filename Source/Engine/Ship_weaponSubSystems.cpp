// The subsystems a ship's weapon hardpoints hold, which both editions' ships fire and range with
// their own weapons.
#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"

std::vector<SubSystem*> Ship::getWeaponSubSystems() const
{
    std::vector<SubSystem*> out;
    for (const HardPoint* hardPoint : m_hardPointManager.getHardPoints()) {
        const HardPointStatic* statics = hardPoint->getStatic();
        SubSystem* subSystem = hardPoint->getSubSystem();
        if (statics != nullptr && statics->m_type == SubSystemStatic::SST_Weapon && subSystem != nullptr)
            out.push_back(subSystem);
    }
    return out;
}
