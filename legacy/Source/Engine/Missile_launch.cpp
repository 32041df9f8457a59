#include "Source/Engine/Missile.h"

#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Ship.h"

namespace {

constexpr int32_t kSpeechMissileLaunched = 0;

}  // namespace

// The owner of the ship a missile now flies at hears of it: the speech names the target ship and
// the launcher. Only the speech listens; nothing comes back to the flight.
void Missile::announceLaunch()
{
    Ent* object = m_primary.getObject();
    Ship* target = object != nullptr ? object->getShipPtr() : nullptr;
    if (target == nullptr || target->getEntType() != EntType::Ship || target->getPlayerOwner() == nullptr ||
        GameEventSys::Instance() == nullptr)
        return;
    GameEventSys::Instance()->PublishEvent(
        GameEvent_SpecialSpeech(target->getPlayerOwner(), kSpeechMissileLaunched, target, m_pOwner.getEntPtr()));
}
