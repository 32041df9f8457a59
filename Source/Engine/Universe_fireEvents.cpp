// The universe's list of weapon-fire watches: what a mission script waits for, found by shooter,
// target and weapon name, and let go once it has been answered.
#include "Source/Engine/Universe.h"

#include <algorithm>

#include "Source/Engine/WeaponFire/WeaponFireEvent.h"

WeaponFireEvent* Universe::FindWeaponFireEvent(const EntID& shooter, const EntID& target, const char* weaponName)
{
    for (WeaponFireEvent* event : m_weaponFireEvents) {
        if (event == nullptr)
            continue;
        if (event->m_entFiring.getID() == shooter.getID() && event->m_entBeingShot.getID() == target.getID() &&
            event->m_weaponName == weaponName)
            return event;
    }
    return nullptr;
}

void Universe::removeWeaponFireEvent(WeaponFireEvent* event)
{
    const auto found = std::find(m_weaponFireEvents.begin(), m_weaponFireEvents.end(), event);
    if (found == m_weaponFireEvents.end())
        return;
    m_weaponFireEvents.erase(found);
    delete event;
}
