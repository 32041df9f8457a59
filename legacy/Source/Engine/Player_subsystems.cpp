// A legacy player's working subsystems: each subsystem once, kept in the order they started
// working. What the research and production gates do with them comes with the legacy research.
#include <algorithm>

#include "Source/Engine/Player.h"
#include "Source/Engine/Subsystems/SubSystem.h"

// stand-in: qv_players_prevel
void Player::SubSystemActivated(SubSystem* subSystem)
{
    if (subSystem != nullptr && !isSubSystemActive(subSystem))
        m_activeSubSystems.push_back(subSystem);
}

void Player::SubSystemDeactivated(SubSystem* subSystem)
{
    m_activeSubSystems.erase(std::remove(m_activeSubSystems.begin(), m_activeSubSystems.end(), subSystem),
                             m_activeSubSystems.end());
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
