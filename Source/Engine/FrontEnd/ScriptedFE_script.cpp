// The scripted front end's own set-up and game: its state with the native functions bound and the
// script run, the player profile it plays with, the game it starts, and the natives themselves.
#include "Source/Engine/FrontEnd/ScriptedFE.h"

#include <cstdio>
#include <cwchar>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/CampaignMan.h"
#include "Source/Engine/GameIO.h"
#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/gameSettings.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaBindingCall.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

bool ScriptedFE::Initialize()
{
    if (!InitLua())
        return false;
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    if (profiles->GetCurrentProfile() == nullptr) {
        if (profiles->ProfileGetCount() == 0)
            profiles->ProfileCreate(L"ScriptedFE");
        if (profiles->ProfileGetCount() > 0)
            MenuSupport::SetCurrentProfile(profiles->ProfileGetAt(0).c_str());
    }
    // No menu of this front end reads the screen maps, yet every game it starts or loads builds its
    // in-game and loading screens from them: they are read once, before the first game.
    SpaghettiFrontEnd::LoadScreenMaps();
    return true;
}

bool ScriptedFE::InitLua()
{
    m_lua->RegisterDefaultLibs(LuaConfig::LIB_Base | LuaConfig::LIB_IO | LuaConfig::LIB_String | LuaConfig::LIB_Math);
    m_lua->SetNumber("PT_HUMAN", 0);
    m_lua->SetNumber("PT_AI", 1);
    m_lua->SetNumber("PT_MISSING", 2);
    m_lua->SetNumber("PT_CLOSED", 3);
    BindNatives();
    std::vector<char> buffer;
    if (!ReadScript(buffer))
        return false;
    return m_lua->RunBuffer(buffer.data(), static_cast<uint32_t>(buffer.size()));
}

void ScriptedFE::GameStart()
{
    LuaBinding::Call<void> call;
    call.Execute(m_lua.get(), "SCRIPT_GameStart");
    m_scriptState = SS_GameStarted;
    // A campaign mission starts as the menus start one: the campaign continues from the mission
    // chosen (its start time and telemetry) and asks for the game itself.
    Campaign* campaign = Campaign::Instance();
    if (GameSettings::CurrentRulesFormat() == GameSettings::RF_CAMPAIGN && campaign->IsOpen()) {
        campaign->ResumeCampaign();
        return;
    }
    if (AppObj* app = AppObj::Instance())
        app->Request(AppObj::Request_StartGame);
}

// ---- the native functions ----

int ScriptedFE::GetMPScenarioCount() { return static_cast<int>(LevelManager::instance()->GetLevelCount()); }

const char* ScriptedFE::GetMPScenarioName(int index)
{
    const LevelDesc* level = index >= 0 ? LevelManager::instance()->GetLevel(static_cast<uint32_t>(index), false) : nullptr;
    m_scenarioName = level != nullptr ? level->name : "";
    return m_scenarioName.c_str();
}

// The skirmish's level is not the script's to choose, any more than the players' colours or their
// readiness: the call takes its name, so that scripts written with it run on, and changes nothing.
void ScriptedFE::SetSkirmishLevel(const char*) {}




// The script's mission is set up as the command line sets up its own (the settings, the players,
// the campaign and its mission); its start, in GameStart, continues the campaign. A campaign that
// is not listed or does not open, or a level that is none of its missions, leaves no game to start:
// like every other failure of the run, it ends the program after its trace.
void ScriptedFE::ChooseCampaignMission(const char* campaign, const char* level, int index)
{
    std::string why;
    if (AppObj::ChooseCampaignMission(campaign != nullptr ? campaign : "", level, index, why))
        return;
    dbTracefAux("FE -- (script error) no campaign mission to play: %s (%s)", why.c_str(), m_scriptPath.c_str());
    m_choiceFailed = true;
}

void ScriptedFE::SetCampaignLoad(const char* file)
{
    LoadSavedGame(file);
}

// The script's game is now the loaded one, so no new game is connected or started. When the file
// does not load (missing, damaged, refused) there is no game at all and nothing would ever bring
// the run back to the script: it ends the program as a failure (exit status 1), in one line naming
// the file and the script.
void ScriptedFE::LoadSavedGame(const char* file)
{
    if (GameIO::loadGame(file)) {
        char line[1024];
        std::snprintf(line, sizeof line, "FE -- (script error) the saved game %s did not load (%s)",
                      file != nullptr ? file : "", m_scriptPath.c_str());
        if (AppObj* app = AppObj::Instance())
            app->QuitWithFailure(line);
    }
    m_scriptState = SS_GameStarted;
}

namespace {

// The settings and a slot index that they have; null otherwise.
GameSettings* SettingsWithSlot(int slot)
{
    GameSettings* settings = GameSettings::Instance();
    if (settings == nullptr || slot < 0 || static_cast<uint32_t>(slot) >= settings->getMaxPlayers())
        return nullptr;
    return settings;
}

}  // namespace



void ScriptedFE::SetPlayerToHuman(int slot)
{
    if (GameSettings* settings = SettingsWithSlot(slot))
        settings->addPlayer(static_cast<unsigned long>(slot), 0, GameSettings::PST_Human, L"NoName");
}

void ScriptedFE::SetPlayerToAI(int slot)
{
    if (GameSettings* settings = SettingsWithSlot(slot)) {
        settings->setPlayerType(static_cast<uint32_t>(slot), GameSettings::PST_Computer);
        settings->setNetworkID(static_cast<uint32_t>(slot), 0);
        settings->setPlayerTeam(static_cast<uint32_t>(slot), settings->findUnusedTeam());
    }
}

void ScriptedFE::SetPlayerTeam(int slot, int team)
{
    if (GameSettings* settings = SettingsWithSlot(slot))
        settings->setPlayerTeam(static_cast<uint32_t>(slot), team);
}

void ScriptedFE::SetPlayerName(int slot, const char* name)
{
    GameSettings* settings = SettingsWithSlot(slot);
    if (settings == nullptr)
        return;
    std::vector<wchar_t> resolved(4096, L'\0');
    Localizer::ConvertLocIDToLocalized(name != nullptr ? name : "", resolved.data(), 4096);
    wchar_t stored[33];
    std::wcsncpy(stored, resolved.data(), 32);
    stored[32] = L'\0';
    settings->setPlayerName(static_cast<uint32_t>(slot), stored);
}

void ScriptedFE::SetPlayerRaceID(int slot, int race)
{
    if (GameSettings* settings = SettingsWithSlot(slot))
        settings->setPlayerRace(static_cast<uint32_t>(slot), static_cast<uint32_t>(race));
}

void ScriptedFE::SetGameType(const char* rules)
{
    GameRulesLibrary* library = GameRulesLibrary::Instance();
    const MD5Hash* guid = library != nullptr && rules != nullptr ? library->GetGuid(rules) : nullptr;
    if (guid == nullptr) {
        dbTracefAux("FE -- no game rules named %s", rules != nullptr ? rules : "");
        return;
    }
    GameSettings::Restart(*guid, true);
}

