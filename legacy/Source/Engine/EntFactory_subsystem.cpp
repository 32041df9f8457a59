// The factory's subsystems: made for the hardpoint that asks (HardPoint::addSubSystem) and
// deployed at once. The hardpoint alone owns one: it is filed in none of the universe's lists, so
// that its ship's end (or the universe's) deletes it once.
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/Subsystems/SubSystem.h"

SubSystem* EntFactory::createSubSystem(const char* type, Player* owner)
{
    if (owner == nullptr || type == nullptr)
        return nullptr;
    auto* subSystem = new SubSystem(type, true, owner);
    subSystem->Deploy();
    return subSystem;
}
