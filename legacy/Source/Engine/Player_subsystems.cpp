// A legacy player's working subsystems: each subsystem once, kept in the order they started
// working (and saved so, Player_save.cpp); the research hears of each start and stop.
#include <algorithm>

#include "Source/Engine/Player.h"
#include "Source/Engine/Subsystems/SubSystem.h"

void Player::SubSystemActivated(SubSystem* subSystem)
{
    if (subSystem != nullptr && !isSubSystemActive(subSystem))
        m_activeSubSystems.push_back(subSystem);
    m_ResearchManager.CheckLockedResearch();
}

void Player::SubSystemDeactivated(SubSystem* subSystem)
{
    m_activeSubSystems.erase(std::remove(m_activeSubSystems.begin(), m_activeSubSystems.end(), subSystem),
                             m_activeSubSystems.end());
    m_ResearchManager.CheckPendingResearch();
}

bool Player::isSubSystemActive(const SubSystem* subSystem) const
{
    return std::find(m_activeSubSystems.begin(), m_activeSubSystems.end(), subSystem) != m_activeSubSystems.end();
}

bool Player::SubSystemTypeIsActive(uint32_t typeId) const
{
    return std::any_of(m_activeSubSystems.begin(), m_activeSubSystems.end(),
                       [typeId](const SubSystem* s) { return s->getStaticInfoId() == typeId; });
}
