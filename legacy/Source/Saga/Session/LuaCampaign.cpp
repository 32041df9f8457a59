// This edition's campaign library "luacampaign": the end of the mission and of the game, bound to
// the game object there is when the library is registered, and the campaign's numbered quick save.
#include "Source/Saga/Session/LuaCampaign.h"

#include <cwchar>
#include <string>

#include "Source/Engine/Campaign.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Subtitle.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Saga/Saga.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace {

// Every text of the save's name holds at most 255 characters.
constexpr uint32_t kSaveTextMax = 256;

// The game object the library was registered with (null when there was none).
GameObj* gCampaignGame = nullptr;

void setMissionComplete(bool complete)
{
    if (gCampaignGame != nullptr)
        gCampaignGame->setMissionComplete(complete);
}

// The script ends the game for the local player: it is lost.
void setGameOver()
{
    if (gCampaignGame != nullptr)
        gCampaignGame->setGameOver(false);
}

// The group library's persistent fleet: the running campaign's, anchored on the ship type.
void LoadPersistantFleet(uint32_t anchorType)
{
    if (Campaign* campaign = Campaign::Instance(); campaign != nullptr && campaign->IsOpen())
        campaign->LoadPersistantFleet(anchorType);
}

}  // namespace

namespace luacampaign {

void Campaign_QuickSaveNb(int number, const char* description)
{
    const GameSettings* settings = GameSettings::Instance();
    if (settings == nullptr || settings->getGameRubric() != GameSettings::GR_CAMPAIGN)
        return;
    wchar_t numbered[kSaveTextMax] = L"";
    if (description == nullptr || !NumberedPart(description, number, numbered)) {
        sagaTracef("Campaign_QuickSave: Invalid Description");
        return;
    }
    wchar_t prefix[kSaveTextMax] = L"";
    Localizer::ConvertLocIDToLocalized("$1222", prefix, kSaveTextMax);
    wchar_t readable[kSaveTextMax] = L"";
    std::swprintf(readable, kSaveTextMax, L"%ls_%ls.sav", prefix, numbered);
    // Localised text must not lead the save out of the campaign's folder.
    const std::wstring safe = SafeFileStem(readable);
    char file[kSaveTextMax] = "";
    Localizer::LocString2String(file, kSaveTextMax, safe.c_str());
    // The "game saved" line says so only of a save that was taken (none is while a cinematic plays).
    Campaign* campaign = Campaign::Instance();
    if (campaign == nullptr || !campaign->SaveGame(file))
        return;
    if (Subtitle* subtitles = Subtitle::instance())
        subtitles->add(15, nullptr, "$3650", 6.0f, Subtitle::Region_Message);
}

}  // namespace luacampaign

bool LuaCampaignLib::Register(LuaConfig& state)
{
    using LuaBinding::Bind;
    SimHooks::session().loadPersistantFleet = &LoadPersistantFleet;
    gCampaignGame = GameObj::Instance();
    StoreLuaBindingObj(state, Bind(&state, "setMissionComplete", "setMissionComplete(complete)", setMissionComplete));
    StoreLuaBindingObj(state, Bind(&state, "setGameOver", "setGameOver()", setGameOver));
    StoreLuaBindingObj(state, Bind(&state, "Campaign_QuickSaveNb", "Campaign_QuickSaveNb(number, description)",
                                   luacampaign::Campaign_QuickSaveNb));
    return true;
}
