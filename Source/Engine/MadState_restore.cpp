// A mesh object's animation states after a load: its type's function table again (setOwner), and
// each running animator bound again with the states' callback.
#include "Source/Engine/MadState.h"

void MadState::postRestore(SaveGameData* data)
{
    setOwner(m_owner);
    for (AnimatorMad* animator : m_animators) {
        animator->postRestore(data);
        animator->setCallback(&MadState::AnimFinished);
    }
}
