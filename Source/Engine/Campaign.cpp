#include "Source/Engine/Campaign.h"

#include <string>

#include "Source/Engine/ReactiveFleet.h"
#include "Source/Engine/StandIn.h"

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

void Campaign::PostLevel(bool won) { StandIn::record("Campaign::PostLevel", won ? 1 : 0); }

void Campaign::PreExit() { StandIn::record("Campaign::PreExit"); }

bool Campaign::GameSave(SaveGameData*, SaveType) { return StandIn::succeeds("Campaign::GameSave"); }

bool Campaign::GameRestore(SaveGameData*) { return StandIn::succeeds("Campaign::GameRestore"); }

bool PersistantData::LoadStartFleet(int32_t player, int32_t startPosition, Universe*, const char* file, int32_t)
{
    StandIn::record((std::string("PersistantData::LoadStartFleet ") + file).c_str(),
                    static_cast<uint32_t>(player) << 8 | static_cast<uint32_t>(startPosition));
    return true;
}
