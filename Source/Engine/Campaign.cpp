#include "Source/Engine/Campaign.h"

#include <string>

#include "Source/Engine/ReactiveFleet.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"

Campaign* Campaign::Instance()
{
    static Campaign campaign;
    return &campaign;
}

void Campaign::PreLoad()
{
    StandIn::record("Campaign::PreLoad");
    PublishToReactiveFleet();
}

void Campaign::LoadPersistantFleet()
{
    StandIn::record("Campaign::LoadPersistantFleet");
    PersistantData::Load(universe, m_currentMission, 0, nullptr, false);
    PublishToReactiveFleet();
    if (ReactiveFleet* fleet = ReactiveFleet::instance())
        fleet->loadReactiveFleet();
}

void Campaign::PublishToReactiveFleet() const
{
    ReactiveFleet::setCampaign(ReactiveFleet::CampaignInfo{m_campaignName, m_levelDirectory, m_difficultyName});
}

void Campaign::PostLoad() { StandIn::record("Campaign::PostLoad"); }

void Campaign::PreLoadPersistantFleet() { StandIn::record("Campaign::PreLoadPersistantFleet"); }

void Campaign::PostLevel(bool won)
{
    StandIn::record("Campaign::PostLevel", won ? 1 : 0);
    if (!won)
        return;
    ++m_currentMission;
    PersistantData::Save(universe, m_currentMission);
}

void Campaign::PreExit() { StandIn::record("Campaign::PreExit"); }

void Campaign::setLevelName(const char*) { StandIn::record("Campaign::setLevelName"); }

void Campaign::setLevelIndex(int index)
{
    StandIn::record("Campaign::setLevelIndex", static_cast<uint32_t>(index));
    m_currentMission = index;
}

void Campaign::ResumeCampaign() { StandIn::record("Campaign::ResumeCampaign", static_cast<uint32_t>(m_currentMission)); }

// stand-in: qv_campaign
bool Campaign::SaveGame(const char* file, const wchar_t* readableName, bool isNew)
{
    StandIn::record("Campaign::SaveGame", isNew ? 1 : 0);
    m_saved.push_back({file != nullptr ? file : "", readableName != nullptr ? readableName : L"", isNew});
    return true;
}

bool Campaign::GameSave(SaveGameData*, SaveType) { return StandIn::succeeds("Campaign::GameSave"); }

bool Campaign::GameRestore(SaveGameData*) { return StandIn::succeeds("Campaign::GameRestore"); }
