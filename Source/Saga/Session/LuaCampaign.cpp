/*
 * Gives mission scripts the calls that end a mission, make a numbered campaign save and switch
 * trace channels. Register binds them into a script state and also fills two shared places: the
 * game pointer that the mission-ending calls go through, and the session's fleet-loading hook.
 * Until Register has found a game object, the mission-ending calls do nothing. The quick save
 * instead asks for the campaign at the time of the call.
 */
#include "Source/Saga/Session/LuaCampaign.h"

#include <cwchar>

#include "Source/Engine/Campaign.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Subtitle.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Saga/Saga.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace {

constexpr uint32_t kTitleMax = 256;

// The game object the library was registered with (null when there was none).
GameObj* gGame = nullptr;

void setMissionComplete(bool complete)
{
    if (gGame != nullptr)
        gGame->setMissionComplete(complete);
}

void setGameOver()
{
    if (gGame != nullptr)
        gGame->setGameOver();
}

void Saga_TracesEnable(const char* channels) { sagaTracesEnable(channels); }
void Saga_TracesDisableAll() { sagaTracesDisableAll(); }
void Saga_TracesEnableAll() { sagaTracesEnableAll(); }

}  // namespace

namespace luacampaign {

void Campaign_QuickSaveNb(int number, const char* description)
{
    if (GameSettings::CurrentRulesFormat() != GameSettings::RF_CAMPAIGN)
        return;
    if (description == nullptr || description[0] == '\0') {
        sagaTracef("Campaign", "Campaign_QuickSave: Invalid Description");
        return;
    }
    wchar_t prefix[kTitleMax] = L"";
    Localizer::ConvertLocIDToLocalized("$1222", prefix, kTitleMax);
    wchar_t numbered[kTitleMax] = L"";
    if (!luacampaign::NumberedPart(description, number, numbered)) {
        sagaTracef("Campaign", "Campaign_QuickSave: Invalid Description");
        return;
    }
    wchar_t readable[kTitleMax];
    std::swprintf(readable, kTitleMax, L"%ls_%ls", prefix, numbered);
    Campaign* campaign = Campaign::Instance();
    if (campaign == nullptr)
        return;
    char existing[1024] = "";
    // Without a named campaign the search is skipped and the save goes to a new file.
    const bool running = !campaign->m_campaignName.empty();
    const bool over = running && SaveGameData::getFileFromReadableName("Campaign:", "sav", readable, existing);
    std::string file;
    if (over) {
        file = existing;
    } else {
        // Only the file name is made safe; the search above and the title passed to SaveGame use
        // the readable text unchanged. A prefix "Auto" and a numbered part "Stage 3/4" give the
        // title "Auto_Stage 3/4" and the file "Campaign:Auto_Stage 3_4.sav".
        const std::wstring stem = SafeFileStem(readable) + L".sav";
        char utf8[1024] = "";
        std::mbstate_t mb{};
        const wchar_t* from = stem.c_str();
        // A conversion that fills its limit writes no terminator, so the last byte is held back
        // and stays zero from the initialiser.
        std::wcsrtombs(utf8, &from, sizeof utf8 - 1, &mb);
        file = std::string("Campaign:") + utf8;
    }
    // The last argument is true only when no existing save was found.
    const bool saved = campaign->SaveGame(file.c_str(), readable, !over);
    if (Subtitle* subtitles = Subtitle::instance())
        subtitles->add(15, nullptr, saved ? "$3650" : "$3651", 6.0f, Subtitle::Region_Message, false);
}

}  // namespace luacampaign

namespace {
// The group library's persistent data: the campaign's fleet kept for this mission.
void LoadPersistantFleet(uint32_t anchorType)
{
    if (Campaign* campaign = Campaign::Instance())
        campaign->LoadPersistantFleet(anchorType);
}
}  // namespace

bool LuaCampaignLib::Register(LuaConfig& state)
{
    using LuaBinding::Bind;
    SimHooks::session().loadPersistantFleet = &LoadPersistantFleet;
    // Taken at each registration and shared by all states, so the latest Register decides which
    // game the calls reach.
    gGame = GameObj::Instance();
    const auto keep = [&](const LuaBinding::Obj& obj) { StoreLuaBindingObj(state, obj); };
    keep(Bind(&state, "setMissionComplete", "setMissionComplete(complete)", setMissionComplete));
    keep(Bind(&state, "setGameOver", "setGameOver()", setGameOver));
    keep(Bind(&state, "Campaign_QuickSaveNb", "Campaign_QuickSaveNb(number, description)",
              luacampaign::Campaign_QuickSaveNb));
    keep(Bind(&state, "Saga_TracesEnable", "Saga_TracesEnable(channels)", Saga_TracesEnable));
    keep(Bind(&state, "Saga_TracesDisableAll", "Saga_TracesDisableAll()", Saga_TracesDisableAll));
    keep(Bind(&state, "Saga_TracesEnableAll", "Saga_TracesEnableAll()", Saga_TracesEnableAll));
    return true;
}
