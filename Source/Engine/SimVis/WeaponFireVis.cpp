/*
 * Gives each weapon fire visual a slot from a fixed pool and an effect container, which it updates
 * every frame. The container is given the visual's m_visUpdate, whose IsVisible judges a shot by
 * how well the current player sees its owner.
 */
#include <new>

#include "Source/Engine/Ent.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/SimVis/FixedSlotPool.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Visibility.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"

namespace {

FixedSlotPool<WeaponFireVis, 1000u> s_weaponFireVisPool;

}  // namespace

void* WeaponFireVis::operator new(size_t)
{
    // The pool has 1000 slots; when none is left, the new expression throws instead of returning
    // null.
    void* slot = s_weaponFireVisPool.Allocate();
    if (slot == nullptr)
        throw std::bad_alloc();
    return slot;
}

void WeaponFireVis::operator delete(void* p) { s_weaponFireVisPool.Deallocate(p); }

int WeaponFireVis::liveCount() { return s_weaponFireVisPool.liveCount(); }

WeaponFireVis::WeaponFireVis(const Ent* ent) : EntVis(ent), m_effects(new EffectContainer(this, nullptr))
{
    m_effects->addVisUpdate(&m_visUpdate);
}

// The container was given the address of m_visUpdate, so it is deleted here, while that member
// still exists.
WeaponFireVis::~WeaponFireVis() { delete m_effects; }

void WeaponFireVis::update(const Camera& camera, float renderTime, float frameTime, int)
{
    m_effects->update(&camera, renderTime, frameTime, true);
}

bool WeaponFireVis::ECVisUpdate::IsVisible(const Ent* object)
{
    if (object == nullptr)
        return false;
    if (object->getEntType() != EntType::WeaponFire)
        return true;
    const auto* fire = static_cast<const WeaponFire*>(object);
    Ent* owner = fire->getOwner();
    // A shot whose owner is gone keeps the last answer worked out while the owner was there, so it
    // does not change visibility in mid-flight.
    if (owner == nullptr)
        return m_lastVisible != 0;
    const Player* current = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
    const Visibility& seen = owner->getVisibility();
    bool visible = true;
    if (seen.playerCount() != 0 && current != nullptr)
        visible = seen.getVisibility(static_cast<uint32_t>(current->m_playerIndex)) > VisSecondary;
    m_lastVisible = visible ? 1 : 0;
    return visible;
}
