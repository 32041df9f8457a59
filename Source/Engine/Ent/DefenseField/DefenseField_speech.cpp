// A field's speech when it stops a ship's fire: the shooter's owner hears it on the frames where the
// shooter's id number plus the frame count is a multiple of 10, and never for the field's own
// player's fire. Both editions' fields speak alike.
#include "Source/Engine/Ent/DefenseField/DefenseField.h"

#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Universe.h"

void DefenseField::speak(Ship* shooter, int32_t code) const
{
    if (shooter == nullptr || m_playerIndex < 0)
        return;
    Player* owner = shooter->getPlayerOwner();
    if (owner == nullptr || owner->m_playerIndex == m_playerIndex)
        return;
    const uint32_t frame = universe != nullptr ? universe->m_frameCount : 0;
    if ((shooter->getEntID().getNumberPartOfID() + frame) % 10 != 0)
        return;
    if (GameEventSys* events = GameEventSys::Instance())
        events->PublishEvent(GameEvent_SpecialSpeech(owner, code, shooter));
}
