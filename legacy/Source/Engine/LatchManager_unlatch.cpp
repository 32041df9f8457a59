// Letting go of one latched object: it leaves the latched selection, every record of it goes, and
// it is no longer latched at all (whatever it was latched to: the caller lets go of it here).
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
    other->unSetLatched();
}
