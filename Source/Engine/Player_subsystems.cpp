/*
 * Keeps the list of a player's active subsystems and answers questions about it by walking it.
 * Each activation or deactivation updates the list first and then has the research manager check
 * again.
 */
#include "Source/Engine/Player.h"

#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"

// ---- Subsystems and research ------------------------------------------------------------------

void Player::SubSystemActivated(SubSystem* subSystem)
{
    // A subsystem told twice is still one active subsystem: a second entry would outlive its
    // deactivation.
    if (subSystem != nullptr && !m_ActiveSubSystems.has(subSystem))
        m_ActiveSubSystems.push_back_no_find(subSystem);
    // Runs after the list is updated, and also when the subsystem was null or already listed.
    m_ResearchManager.CheckLockedResearch();
}

void Player::SubSystemDeactivated(SubSystem* subSystem)
{
    m_ActiveSubSystems.remove(subSystem);
    m_ResearchManager.CheckPendingResearch();
}

bool Player::isSubSystemActive(const SubSystem* subSystem) const { return m_ActiveSubSystems.has(subSystem); }

bool Player::SubSystemTypeIsActive(uint32_t typeId) const
{
    for (Ent* ent : m_ActiveSubSystems) {
        // The list holds plain entities, so the type is tested before the cast to SubSystem.
        if (ent == nullptr || ent->getEntType() != EntType::SubSystem)
            continue;
        if (static_cast<const SubSystem*>(ent)->getStaticInfoId() == typeId)
            return true;
    }
    return false;
}

uint32_t Player::getNumberOfResearchSubSystems() const
{
    // Starts at 1: no research subsystem gives 1, two give 3.
    uint32_t count = 1;
    for (Ent* ent : m_ActiveSubSystems) {
        if (ent == nullptr || ent->getEntType() != EntType::SubSystem)
            continue;
        const SubSystemStatic* type = static_cast<const SubSystem*>(ent)->getSubSystemStatic();
        if (type != nullptr && type->isResearch)
            ++count;
    }
    return count;
}
