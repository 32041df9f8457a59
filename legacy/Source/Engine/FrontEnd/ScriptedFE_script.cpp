// The legacy scripted front end's own set-up and game: its state with the default libraries, the
// slot types and races as numbers and the 19 native functions bound, the script run as one
// buffer, the player profile it plays with, the multiplayer scenario list, the game it starts,
// and the natives themselves.
#include "Source/Engine/FrontEnd/ScriptedFE.h"

#include <cwchar>
#include <vector>

#include "Source/Engine/App/AppLevelPlay.h"
#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/CampaignMan.h"
#include "Source/Engine/GameIO.h"
#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/LevelManager.h"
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
    if (profiles != nullptr && profiles->GetCurrentProfile() == nullptr) {
        if (profiles->ProfileGetCount() == 0)
            profiles->ProfileCreate(L"ScriptedFE");
        if (profiles->ProfileGetCount() > 0)
            profiles->SetCurrentProfile(profiles->ProfileGetAt(0));
    }
    // No menu of this front end reads the screen maps, yet every game it starts builds its in-game
    // screens from them: they are read once, before the first game.
    SpaghettiFrontEnd::LoadScreenMaps();
    return true;
}

bool ScriptedFE::InitLua()
{
    m_lua->RegisterDefaultLibs(LuaConfig::LIB_Base | LuaConfig::LIB_IO | LuaConfig::LIB_String | LuaConfig::LIB_Math);
    m_lua->SetNumber("PT_HUMAN", GameSettings::PST_Human);
    m_lua->SetNumber("PT_AI", GameSettings::PST_Computer);
    m_lua->SetNumber("PT_MISSING", GameSettings::PST_Missing);
    m_lua->SetNumber("PT_CLOSED", GameSettings::PST_Closed);
    m_lua->SetNumber("Race_Aldessan", 1);
    m_lua->SetNumber("Race_Morth", 2);
    InitScenarios();
    BindNatives();
    // Raw bytes, read whole and run as one buffer.
    std::vector<char> buffer;
    if (!ReadScript(buffer)) {
        dbTracefAux("FE -- (script error) %s does not open", m_scriptPath.c_str());
        return false;
    }
    if (!m_lua->RunBuffer(buffer.data(), static_cast<uint32_t>(buffer.size()))) {
        dbTracefAux("FE -- (script error) %s does not run", m_scriptPath.c_str());
        return false;
    }
    return true;
}

bool ScriptedFE::InitScenarios()
{
    m_scenarios.clear();
    if (const LevelManager* levels = LevelManager::instance())
        levels->GetMultiplayerLevels(m_scenarios);
    return true;
}

void ScriptedFE::GameStart()
{
    LuaBinding::Call<void> call;
    call.Execute(m_lua.get(), "SCRIPT_GameStart");
    m_scriptState = SS_GameStarted;
    if (AppObj* app = AppObj::Instance())
        app->Request(AppObj::Request_StartGame);
}

// ---- the native functions ----

int ScriptedFE::GetMPScenarioCount() { return static_cast<int>(m_scenarios.size()); }

const char* ScriptedFE::GetMPScenarioName(int index)
{
    m_scenarioName = index >= 0 && static_cast<size_t>(index) < m_scenarios.size()
                         ? m_scenarios[static_cast<size_t>(index)].first
                         : std::string();
    return m_scenarioName.c_str();
}

// A name that names no level of the rules' Levels folder leaves the game's level as it was (traced):
// the game that starts then plays the level chosen before, or none.
void ScriptedFE::SetSkirmishLevel(const char* name)
{
    GameSettings* settings = GameSettings::Instance();
    LevelManager* levels = LevelManager::instance();
    if (settings == nullptr) {
        dbTracefAux("FE -- (script error) no game to set the level %s of: SetGameType comes first",
                    name != nullptr ? name : "");
        return;
    }
    settings->setGameRubric(GameSettings::GR_SKIRMISH);
    const std::string wanted = AppLevelPlay::LevelName(name != nullptr ? name : "");
    const LevelDesc* level = levels != nullptr ? levels->GetLevel(LevelDesc::GameData, wanted.c_str()) : nullptr;
    if (level == nullptr) {
        dbTracefAux("FE -- (script error) no level %s in the rules' Levels folder", name != nullptr ? name : "");
        return;
    }
    settings->setLevel(level->hash, static_cast<unsigned int>(level->maxPlayers));
    dbTracefAux("FE -- the skirmish plays %s", level->path);
}

// The campaign becomes current and the game a campaign game of its mission, by name or by index.
void ScriptedFE::ChooseCampaignMission(const char* campaign, const char* level, int index)
{
    CampaignMan* campaigns = CampaignMan::Instance();
    if (campaigns == nullptr || !campaigns->SetCampaign(campaign != nullptr ? campaign : "")) {
        dbTracefAux("FE -- (script error) no campaign %s (%s)", campaign != nullptr ? campaign : "",
                    m_scriptPath.c_str());
        m_choiceFailed = true;
        return;
    }
    if (GameSettings* settings = GameSettings::Instance())
        settings->setGameRubric(GameSettings::GR_CAMPAIGN);
    Campaign* running = Campaign::Instance();
    if (level != nullptr)
        running->setLevelName(level);
    else
        running->setLevelIndex(index);
}

void ScriptedFE::SetCampaignLoad(const char* file) { LoadSavedGame(file); }

// A saved game that does not load leaves no game at all, and nothing would bring the run back to
// the script: it is traced and the program quits.
void ScriptedFE::LoadSavedGame(const char* file)
{
    if (GameIO::loadGame(file != nullptr ? file : "") != 0) {
        dbTracefAux("FE -- (script error) the saved game %s did not load (%s)", file != nullptr ? file : "",
                    m_scriptPath.c_str());
        m_choiceFailed = true;
        Quit();
        return;
    }
    m_scriptState = SS_GameStarted;
}

namespace {

// The settings and a slot index that they have; null otherwise.
GameSettings* SettingsWithSlot(int slot)
{
    GameSettings* settings = GameSettings::Instance();
    if (settings == nullptr || slot < 0 || static_cast<uint32_t>(slot) >= GameSettings::kSavedSlots)
        return nullptr;
    return settings;
}

}  // namespace

void ScriptedFE::SetPlayerToHuman(int slot)
{
    if (GameSettings* settings = SettingsWithSlot(slot))
        settings->addPlayer(static_cast<uint32_t>(slot), 0, GameSettings::PST_Human, L"NoName");
}

void ScriptedFE::SetPlayerToAI(int slot)
{
    if (GameSettings* settings = SettingsWithSlot(slot)) {
        GameSettings::PlayerSlot& player = settings->slot(static_cast<uint32_t>(slot));
        player.type = GameSettings::PST_Computer;
        player.hostId = 0;
        player.team = settings->findUnusedTeam();
    }
}

void ScriptedFE::SetPlayerTeam(int slot, int team)
{
    if (GameSettings* settings = SettingsWithSlot(slot))
        settings->slot(static_cast<uint32_t>(slot)).team = team;
}

void ScriptedFE::SetPlayerName(int slot, const char* name)
{
    GameSettings* settings = SettingsWithSlot(slot);
    if (settings == nullptr)
        return;
    std::vector<wchar_t> resolved(4096, L'\0');
    Localizer::ConvertLocIDToLocalized(name != nullptr ? name : "", resolved.data(), 4096);
    resolved[32] = L'\0';
    settings->slot(static_cast<uint32_t>(slot)).name = resolved.data();
}

void ScriptedFE::SetPlayerRaceID(int slot, int race)
{
    if (GameSettings* settings = SettingsWithSlot(slot))
        settings->slot(static_cast<uint32_t>(slot)).race = race;
}

void ScriptedFE::SetGameType(const char* rules)
{
    GameRulesLibrary* library = GameRulesLibrary::Instance();
    const MD5Hash* guid = library != nullptr && rules != nullptr ? library->GetGuid(rules) : nullptr;
    if (guid == nullptr) {
        dbTracefAux("FE -- no game rules named %s", rules != nullptr ? rules : "");
        return;
    }
    GameSettings::Restart(*guid);
    InitScenarios();
}

