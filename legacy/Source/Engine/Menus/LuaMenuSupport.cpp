#include "Source/Engine/Menus/LuaMenuSupport.h"

#include <string>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/FrontEnd/LobbyAutoFill.h"
#include "Source/Engine/FrontEnd/NewMainMenu.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/LuaTools/LuaScopedGuard.h"
#include "Source/Engine/Menus/EventsScreen.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Menus/SaveLoadDialog.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Subtitle.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/FilePath.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/UIDialog.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

GameSettings::GameRubric MenuRubric()
{
    return GameSettings::Started() ? GameSettings::Instance()->getGameRubric() : GameSettings::GR_NONE;
}

// The save and load dialog; a campaign's types only while a campaign is open, for its name.
void MenuShowSaveLoad(UI::SaveLoadDialogType type, bool campaign)
{
    if (!campaign) {
        UI::SaveLoadDialog::Show(type, UI::ST_Add, nullptr);
        return;
    }
    const Campaign* running = Campaign::Instance();
    if (running != nullptr && running->IsOpen())
        UI::SaveLoadDialog::Show(type, UI::ST_Add, running->m_campaignName.c_str());
}

// The game-over states: the end was decided, with or without its menu up.
bool MenuGameOver(const GameObj& game)
{
    return game.getState() != GameObj::State_Running;
}

// A campaign the player reached: started, and its highest mission raised to `highest`.
void MarkCampaignProgress(PlayerProfile& profile, const char* campaign, unsigned int highest)
{
    profile.SetCampaignStarted(campaign, true);
    if (profile.GetMaxMission(campaign) < highest)
        profile.SetMaxMission(campaign, highest);
}

}  // namespace

namespace UI {

bool Profile_SetSingleMissionComplete(const char* campaign, int mission)
{
    PlayerProfile* profile = PlayerProfileMan::Instance()->GetCurrentProfile();
    if (profile == nullptr || campaign == nullptr || mission < 0)
        return true;
    MarkCampaignProgress(*profile, campaign, static_cast<unsigned int>(mission) + 1u);
    profile->SetMissionComplete(campaign, static_cast<unsigned int>(mission), true, 0);
    return true;
}

bool Profile_SetMissionsComplete(const char* campaign, int count)
{
    PlayerProfile* profile = PlayerProfileMan::Instance()->GetCurrentProfile();
    if (profile == nullptr || campaign == nullptr || count < 0)
        return true;
    MarkCampaignProgress(*profile, campaign, static_cast<unsigned int>(count) + 1u);
    for (int mission = 1; mission <= count; ++mission)
        profile->SetMissionComplete(campaign, static_cast<unsigned int>(mission), true, 0);
    return true;
}

bool Profile_UnlockAll() { return false; }

// Every animatic of the data folder that describes a movie screen; a file that does not load
// unlocks nothing.
bool Profile_UnlockMovies()
{
    PlayerProfile* profile = PlayerProfileMan::Instance()->GetCurrentProfile();
    if (profile == nullptr)
        return true;
    char found[350] = {};
    FilePath::FindState state;
    for (bool more = FilePath::FindFirst("data:animatics/*.lua", found, &state); more;
         more = FilePath::FindNext(found, &state)) {
        std::string name = found;
        const size_t cut = name.find_last_of("/\\:");
        if (cut != std::string::npos)
            name.erase(0, cut + 1);
        const std::string path = "data:animatics/" + name;
        LuaConfig animatic("animatic");
        PlayerProfileSandbox(animatic);
        if (animatic.LoadFile(path.c_str()) && animatic.DoesExist("MovieScreen"))
            profile->UnlockAnimatic(path.c_str());
    }
    return true;
}

void RestartGameNow()
{
    const LuaScopedGuard guard;
    GameObj* game = GameObj::Instance();
    // A campaign mission that ended (and was not left from the game-over menu) has already moved
    // the campaign on: it steps back one, so that the mission just played starts again.
    if (game != nullptr && MenuRubric() == GameSettings::GR_CAMPAIGN && MenuGameOver(*game) &&
        game->getState() != GameObj::State_GameOverMenu) {
        Campaign* campaign = Campaign::Instance();
        campaign->setLevelIndex(static_cast<int>(campaign->getCurrentLevel()) - 1);
    }
    if (AppObj* app = AppObj::Instance())
        app->Request(AppObj::Request_StartGame);
}

void FE_SaveGameScreen() { MenuShowSaveLoad(SLD_SaveSkirmish, false); }
void FE_LoadGameScreen() { MenuShowSaveLoad(SLD_LoadSkirmish, false); }
void FE_SaveGameScreen_Campaign() { MenuShowSaveLoad(SLD_SaveCampaign, true); }
void FE_LoadGameScreen_Campaign() { MenuShowSaveLoad(SLD_LoadCampaign, true); }
void FE_LoadGameScreen_RecordedGame() { MenuShowSaveLoad(SLD_LoadRecorded, false); }

void RetireNow()
{
    const LuaScopedGuard guard;
    if (MenuRubric() == GameSettings::GR_MULTIPLAYER) {
        sendSurrenderOrder();
        return;
    }
    if (GameObj* game = GameObj::Instance())
        game->setMissionComplete(false);
}

void FE_NextTutorial()
{
    // Within a campaign the next lesson is the campaign's current mission, which a won one has
    // already moved on to.
    if (MenuRubric() == GameSettings::GR_CAMPAIGN)
        Campaign::Instance()->ResumeCampaign();
}

int FE_GetCurrentPlayerIndex()
{
    if (universe == nullptr || universe->getCurrentPlayer() == nullptr || !GameSettings::Started())
        return -1;
    return GameSettings::Instance()->GetLocalPlayerIndex();
}

namespace {

// The quick skirmish's slots: the level remembered as the profile's last single-player one, the
// slots filled from the level, player 0 named after the profile, and each slot's colours and badge
// from the profile (the player's own for slot 0, the computer player's of that number for the
// others).
void FillSkirmishSlots(const MD5Hash& level, unsigned int maxPlayers)
{
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    PlayerProfile* profile = profiles != nullptr ? profiles->GetCurrentProfile() : nullptr;
    if (profile != nullptr)
        profile->SetLastSPLevel(level);
    Lobby_AutoFillGameSettings();
    Lobby_AutoSetRaceFromLevel();
    GameSettings* settings = GameSettings::Instance();
    if (profile == nullptr || settings == nullptr)
        return;
    std::wstring name = profile->GetPlayerName();
    if (name.size() > 32)
        name.resize(32);
    settings->slot(0).name = name;
    for (unsigned int j = 0; j < maxPlayers; ++j) {
        Color_4b team, stripe;
        std::string badge;
        if (j == 0) {
            profile->GetTeamColours(team, stripe);
            profile->GetEmblem(badge);
        } else {
            profile->GetCPUColours(j, team, stripe, false);
            profile->GetCPUEmblem(j, badge, false);
        }
        GameSettings::PlayerSlot& slot = settings->slot(j);
        slot.teamColour[0] = team.r;
        slot.teamColour[1] = team.g;
        slot.teamColour[2] = team.b;
        slot.stripeColour[0] = stripe.r;
        slot.stripeColour[1] = stripe.g;
        slot.stripeColour[2] = stripe.b;
        slot.teamColoursChosen = true;
        slot.badge = badge;
    }
}

}  // namespace

void UI_StartGameWithSelectedLevel()
{
    const LuaScopedGuard guard;
    const char* const rulesName = "Deathmatch";
    GameRulesLibrary* rules = GameRulesLibrary::Instance();
    const MD5Hash* hash = rules != nullptr ? rules->GetGuid(rulesName) : nullptr;
    if (hash == nullptr) {
        dbWarningfAux(0, "game rules %s not found in game rules library", rulesName);
        return;
    }
    // A game needs a level: with none chosen (or one the catalogue no longer has) nothing starts.
    LevelManager* levels = LevelManager::instance();
    const LevelDesc* level = levels != nullptr ? levels->GetLevel(NewMainMenu::ms_selectedLevel) : nullptr;
    if (level == nullptr) {
        dbWarningfAux(0, "UI_StartGameWithSelectedLevel: no level is chosen (level id %d); no game starts",
                      static_cast<int>(NewMainMenu::ms_selectedLevel));
        return;
    }
    // Restarting the settings for other rules reloads the level catalogue: the level's record is
    // not to be held across it.
    const MD5Hash levelHash = level->hash;
    const unsigned int maxPlayers = level->maxPlayers > 0 ? static_cast<unsigned int>(level->maxPlayers) : 0u;
    const MD5Hash rulesHash = *hash;
    GameSettings::Restart(rulesHash);
    GameSettings* settings = GameSettings::Instance();
    if (settings == nullptr)
        return;
    settings->setGameRubric(GameSettings::GR_SKIRMISH);
    settings->setMultiplayerType(0);
    settings->setLevel(levelHash, maxPlayers);
    FillSkirmishSlots(levelHash, maxPlayers);
    if (AppObj* app = AppObj::Instance())
        app->Request(AppObj::Request_StartGame);
}

void FE_FocusOnLastEvent()
{
    if (UI::EventsScreen::ms_screen != nullptr)
        UI::EventsScreen::ms_screen->FocusOnLastEvent();
}

void UI_SubtitleNarrow()
{
    if (Subtitle* subtitles = Subtitle::instance())
        subtitles->SetMode(SubtitleMode_Narrow);
}

void UI_SubtitleWide()
{
    if (Subtitle* subtitles = Subtitle::instance())
        subtitles->SetMode(SubtitleMode_Wide);
}

#define QV_MENUSUPPORT_BIND(name, usage) StoreLuaBindingObj(state, LuaBinding::Bind(&state, #name, usage, UI::name))

bool LuaMenuSupportLib::Register(LuaConfig& state)
{
    QV_MENUSUPPORT_BIND(Profile_SetSingleMissionComplete, "Profile_SetSingleMissionComplete(campaign, mission)");
    QV_MENUSUPPORT_BIND(Profile_SetMissionsComplete, "Profile_SetMissionsComplete(campaign, count)");
    QV_MENUSUPPORT_BIND(Profile_UnlockAll, "Profile_UnlockAll()");
    QV_MENUSUPPORT_BIND(Profile_UnlockMovies, "Profile_UnlockMovies()");
    RegisterExitsAndSaves(state);
    // FE_Retire takes its text or nil, which the typed bindings refuse: a function of its own.
    m_globals.Add(state, [&state] { state.RegisterCFunc("FE_Retire", &RetireFromLua); });
    QV_MENUSUPPORT_BIND(FE_NextTutorial, "FE_NextTutorial()");
    QV_MENUSUPPORT_BIND(FE_GetCurrentPlayerIndex, "FE_GetCurrentPlayerIndex()");
    QV_MENUSUPPORT_BIND(FE_TaskbarIgnoreProfilePhase, "FE_TaskbarIgnoreProfilePhase(flag)");
    QV_MENUSUPPORT_BIND(UI_StartGameWithSelectedLevel, "UI_StartGameWithSelectedLevel()");
    QV_MENUSUPPORT_BIND(FE_FocusOnLastEvent, "FE_FocusOnLastEvent()");
    QV_MENUSUPPORT_BIND(UI_SubtitleNarrow, "UI_SubtitleNarrow()");
    QV_MENUSUPPORT_BIND(UI_SubtitleWide, "UI_SubtitleWide()");
    return true;
}

#undef QV_MENUSUPPORT_BIND

}  // namespace UI
