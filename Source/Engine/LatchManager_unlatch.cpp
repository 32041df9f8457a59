// Letting go of one latched object: its records and its place in the selection go, and it is no
// longer latched when it was latched to this owner.
#include <algorithm>

#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/LatchManager.h"

void LatchManager::unLatchObject(EntWithMesh* other)
{
    if (other == nullptr)
        return;
    m_latchedSel.remove(other);
    const uint32_t id = other->getID();
    m_latchedEnts.erase(std::remove_if(m_latchedEnts.begin(), m_latchedEnts.end(),
                                       [id](const LatchData& entry) { return entry.object.getID() == id; }),
                        m_latchedEnts.end());
    const Ent* holder = other->getWhatWeAreLatchedTo();
    if (other->isLatched() && m_owner != nullptr && holder != nullptr && holder->getID() == m_owner->getID())
        other->unSetLatched();
}
