#include "Source/Engine/FrontEnd/SpaghettiFrontEnd.h"

#include "Source/Engine/ATI.h"
#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/Cursor.h"
#include "Source/Engine/FrontEnd/GameResult.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/mainScreen.h"
#include "Source/Engine/FrontEnd/ScriptedFE.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/Menus/Animatic.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Menus/ProfileScreens.h"
#include "Source/Engine/Menus/Multiplayer/ConnectionTypeScreen.h"
#include "Source/Engine/Menus/Statistics.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/region.h"
#include "Source/Platform/CmdLine.h"
#include "Source/SoundManager/SoundManager.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

bool SpaghettiFrontEnd::g_skipIntroMovie = false;

namespace {

// The rules formats of a game result.
enum : int32_t { kGameCampaign = 0, kGameSkirmish = 1, kGameMultiplayer = 2 };
// The localised texts shown when a saved game does not load and when a game does not start.
constexpr int32_t kLoadFailedText = 1146;
constexpr int32_t kStartFailedText = 3652;

UI::NewUIScreenManager* Screens()
{
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    return screens != nullptr && screens->IsCreated() ? screens : nullptr;
}

void Add(const char* name)
{
    if (UI::NewUIScreenManager* screens = Screens())
        screens->ActivateScreen(name, UI::ST_Add);
}

void StartFrontEndMusic()
{
    if (SoundManager* sound = SoundManager::i())
        sound->MusicStartFE();
}

// The statistics screen's rubric for a multiplayer game's type (1 internet, 2 LAN, 3 direct
// connection); -1 keeps the rubric it has.
int MultiplayerRubric(int32_t multiplayerType)
{
    switch (multiplayerType) {
    case 1: return 3;
    case 2: return 2;
    case 3: return 4;
    default: return -1;
    }
}

}  // namespace

// stand-in: none
void SpaghettiFrontEnd::StartupFrontend(FrontEnd::FEStartupCode code)
{
    StandIn::record("SpaghettiFrontEnd::StartupFrontend", static_cast<uint32_t>(code));
    if (ScriptedFE* scripted = ScriptedFE::i()) {
        scripted->StartFrontEnd(code);
    } else {
        if (code == FrontEnd::FESC_AppStart)
            LoadScreenMaps();
        if (UI::NewUIScreenManager* screens = Screens())
            screens->LoadScreenMap(ms_mapAppScreens);
        if (code == FrontEnd::FESC_FromGame) {
            const GameResult& result = AppObj::Instance()->GetGameResult();
            switch (result.resultCode) {
            case GameResult::GR_InGame:
            case GameResult::GR_LobbyLost:
            case GameResult::GR_FailedToStart:
            case GameResult::GR_LoadFailed: {
                FELogic_GameMenuExit();
                constexpr unsigned int flags = UI::ErrorMessage::BTN_Accept | UI::ErrorMessage::BTN_Text;
                // A game that did not start is told as a load that failed is (the log has why),
                // and what the player is told is in the log too.
                if (result.resultCode == GameResult::GR_LoadFailed || result.resultCode == GameResult::GR_FailedToStart) {
                    const std::wstring text = Localizer::GetString(
                        result.resultCode == GameResult::GR_LoadFailed ? kLoadFailedText : kStartFailedText);
                    dbTracefAux("FrontEnd: message \"%ls\"", text.c_str());
                    UI::ErrorMessage::Show(text.c_str(), flags, nullptr, nullptr);
                } else if (result.resultCode == GameResult::GR_LobbyLost)
                    UI::ErrorMessage::Show(result.message.c_str(), flags, nullptr, nullptr);
                break;
            }
            case GameResult::GR_Ended: FELogic_GameOver(); break;
            default: break;
            }
        }
        if (code == FrontEnd::FESC_AppStart)
            FELogic_AppStart();
    }
    if (g_pCursor != nullptr)
        g_pCursor->setType(0);
}

// stand-in: none
void SpaghettiFrontEnd::ShutdownFrontend(FrontEnd::FEShutdownCode code)
{
    StandIn::record("SpaghettiFrontEnd::ShutdownFrontend", static_cast<uint32_t>(code));
    if (ScriptedFE* scripted = ScriptedFE::i())
        scripted->ShutdownFrontEnd();
    UI::NewUIScreenManager* screens = Screens();
    if (screens == nullptr)
        return;
    screens->PopAll();
    screens->UnloadScreenMap(ms_mapAppScreens);
    if (code == FrontEnd::FESD_AppEnd)
        screens->UnloadAllScreens();
    screens->Flush();
}

void SpaghettiFrontEnd::FELogic_AppStart()
{
    Add("Background");
    Add("NewMainMenu");
    if (UI::NewUIScreenManager* screens = Screens())
        screens->Flush();
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    if (profiles->GetCurrentProfile() == nullptr) {
        if (profiles->ProfileGetCount() > 0) {
            MenuSupport::SetCurrentProfile(profiles->ProfileGetAt(0).c_str());
        } else if (UI::NewProfile* box = UI::NewProfile::Find()) {
            box->SetNextScreen("NewMainMenu");
            box->EnableCancel(false);
            Screens()->ActivateScreen(box, UI::ST_Replace);
        }
    }
    unsigned long long lobby = 0;
    if (CmdLine::Exist("connect_lobby") && CmdLine::Get("connect_lobby", lobby)) {
        dbTracefAux("FrontEnd: joining the lobby %llu from the command line", lobby);
        UI::ConnectionTypeScreen::JoinSteamLobbyDirect(lobby);
        g_skipIntroMovie = true;
        StartFrontEndMusic();
    } else if (g_skipIntroMovie) {
        StartFrontEndMusic();
    } else {
        UI::Animatic::SetOnDoneCB(&AnimaticCallback);
        UI::Animatic::StartAnimatic("data:animatics/logo.lua", UI::Animatic::kNoCinematic, nullptr, false, false, true);
    }
    if (g_pCursor != nullptr && g_pCursor->getSkinActive() < 0)
        g_pCursor->setSkinActive(0, "Default");
    if (ATISkins::getSkinActive() < 0)
        ATISkins::setSkinActive(0, "Default");
    g_skipIntroMovie = false;
}

void SpaghettiFrontEnd::FELogic_GameMenuExit()
{
    const GameResult& result = AppObj::Instance()->GetGameResult();
    if (result.rulesFormat == kGameMultiplayer)
        if (Lobby* lobby = ApplicationLobby())
            lobby->ChatDisconnect();
    Add("Background");
    Add("NewMainMenu");
}

void SpaghettiFrontEnd::FELogic_GameOver()
{
    const GameResult& result = AppObj::Instance()->GetGameResult();
    UI::NewUIScreenManager* screens = Screens();
    UI::NewUIScreen* stats = screens != nullptr ? screens->FindScreen("Stats", true) : nullptr;
    if (stats != nullptr)
        stats->SetNextScreen("NewMainMenu");
    auto* rubrics = dynamic_cast<UI::Statistics*>(stats);
    switch (result.rulesFormat) {
    case kGameMultiplayer: {
        Add("Background");
        const int rubric = MultiplayerRubric(result.multiplayerType);
        if (rubrics != nullptr && rubric >= 0)
            rubrics->SetLastGameRubric(static_cast<UI::Statistics::LastGameRubric>(rubric));
        break;
    }
    case kGameSkirmish:
        Add("Background");
        if (rubrics != nullptr)
            rubrics->SetLastGameRubric(UI::Statistics::LGR_Skirmish);
        break;
    case kGameCampaign: {
        Campaign* campaign = Campaign::Instance();
        if (campaign != nullptr && campaign->m_campaignName != "tutorial" && result.GetScenarioSuccess() &&
            campaign->m_currentMission <= campaign->m_levelCount) {
            campaign->ResumeCampaign();
            return;
        }
        Add("Background");
        Add("NewMainMenu");
        return;
    }
    default:
        dbTracefAux("FELogic_GameOver: Error: No game type specified.");
        Add("Background");
        Add("NewMainMenu");
        return;
    }
    if (stats != nullptr)
        screens->ActivateScreen(stats, UI::ST_Add);
}

void SpaghettiFrontEnd::AnimaticCallback() { StartFrontEndMusic(); }

void SpaghettiFrontEnd::SetDefaultLevel()
{
    GameSettings* settings = GameSettings::Instance();
    LevelDesc* level = LevelManager::instance()->GetLevel(0, false);
    if (settings == nullptr || level == nullptr)
        return;
    settings->setLevel(*level);
    settings->setMaxPlayers(static_cast<uint32_t>(level->maxPlayers));
}

// stand-in: none
void SpaghettiFrontEnd::ShowLoadingScreen(const char* image, const wchar_t* title1, const wchar_t* title2)
{
    StandIn::record("SpaghettiFrontEnd::ShowLoadingScreen", (image != nullptr ? 1u : 0u) |
                                                                (title1 != nullptr ? 2u : 0u) |
                                                                (title2 != nullptr ? 4u : 0u));
    UI::NewUIScreenManager* screens = Screens();
    if (screens == nullptr)
        return;
    // The transient screens stay loaded between games (a failed start, a second game): only those
    // not loaded yet are loaded, so that no screen is there twice.
    UI::UIScreenMap missing;
    for (const UI::UIScreenInfo& info : ms_mapTransScreens)
        if (screens->FindScreen(info.name.c_str(), false) == nullptr)
            missing.push_back(info);
    screens->LoadScreenMap(missing);
    screens->Flush();
    screens->ActivateScreenMap(ms_mapTransScreens);
    screens->Flush();
    if (title1 != nullptr || title2 != nullptr)
        LoadingScreenRenderer::ShowScreenWithTitle(image, title1, title2);
    else
        LoadingScreenRenderer::ShowScreen(image);
    screens->Flush();
}

void SpaghettiFrontEnd::ApplyProfileCursorSkin()
{
    if (g_pCursor != nullptr)
        g_pCursor->setSkinActive(-1, "Default");
}

// stand-in: none
bool SpaghettiFrontEnd::StartupInGameFrontend()
{
    if (!StandIn::succeeds("SpaghettiFrontEnd::StartupInGameFrontend"))
        return false;
    if (region* main = MainScreen::MainRegion()) {
        regSetDisabled(main, false);
        regSetVisibility(main, true);
    }
    if (UI::NewUIScreenManager* screens = Screens()) {
        screens->LoadScreenMap(ms_mapGameScreens);
        screens->ActivateScreenMap(ms_mapGameScreens);
    }
    return true;
}

// stand-in: none
bool SpaghettiFrontEnd::ShutdownInGameFrontend()
{
    if (UI::NewUIScreenManager* screens = Screens()) {
        screens->PopAll();
        screens->UnloadScreenMap(ms_mapGameScreens);
        screens->Flush();
    }
    return StandIn::succeeds("SpaghettiFrontEnd::ShutdownInGameFrontend");
}

void SpaghettiFrontEnd::UnloadTransitionScreens()
{
    if (UI::NewUIScreenManager* screens = Screens()) {
        screens->UnloadScreenMap(ms_mapTransScreens);
        screens->Flush();
    }
}
