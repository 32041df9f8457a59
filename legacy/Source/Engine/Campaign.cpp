#include "Source/Engine/Campaign.h"

#include "Source/Engine/StandIn.h"
#include "src/Shared/Cross/Debug/Debug.h"

void (*Campaign::s_requestGame)() = nullptr;

Campaign* Campaign::Instance()
{
    static Campaign campaign;
    return &campaign;
}

void Campaign::PreLoad() { StandIn::record("Campaign::PreLoad"); }

void Campaign::PreLoadPersistantFleet() { StandIn::record("Campaign::PreLoadPersistantFleet"); }

void Campaign::PostLoad() { StandIn::record("Campaign::PostLoad"); }

void Campaign::PostLevel(bool victory) { StandIn::record("Campaign::PostLevel", victory ? 1u : 0u); }

bool Campaign::SaveGame(const char*) { return StandIn::succeeds("Campaign::SaveGame"); }

// stand-in: qv_campaign_prevel
void Campaign::setLevelIndex(int index)
{
    StandIn::record("Campaign::setLevelIndex", static_cast<uint32_t>(index));
    m_currentMission = index;
}

// stand-in: qv_campaign_prevel
void Campaign::setLevelName(const std::string& level)
{
    for (size_t i = 0; i < m_levels.size(); ++i)
        if (m_levels[i] == level)
            m_currentMission = static_cast<int>(i) + 1;
}

// stand-in: qv_campaign_prevel
std::string Campaign::GetLevel(unsigned int index) const
{
    return index >= 1 && index <= m_levels.size() ? m_levels[index - 1] : std::string();
}

// stand-in: qv_campaign_prevel
void Campaign::ResumeCampaign()
{
    StandIn::record("Campaign::ResumeCampaign", static_cast<uint32_t>(m_currentMission));
    dbTracefAux("Campaign: mission %d of %s requested", m_currentMission, m_campaignName.c_str());
    if (s_requestGame != nullptr)
        s_requestGame();
}
