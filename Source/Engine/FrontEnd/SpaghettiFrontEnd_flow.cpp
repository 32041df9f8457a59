// The front end's entries that differ between the editions: its start with the screens chosen
// for the start-up code, the first screens after start-up, the default level, the in-game screens
// and the profile's cursor skin.
#include "Source/Engine/FrontEnd/SpaghettiFrontEnd.h"

#include "Source/Engine/ATI.h"
#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/Cursor.h"
#include "Source/Engine/FrontEnd/GameResult.h"
#include "Source/Engine/FrontEnd/ScriptedFE.h"
#include "Source/Engine/FrontEnd/SpaghettiFrontEndScreens.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/Menus/Animatic.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Menus/Multiplayer/ConnectionTypeScreen.h"
#include "Source/Engine/Menus/ProfileScreens.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/mainScreen.h"
#include "Source/Engine/region.h"
#include "Source/Platform/CmdLine.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace {

// The localised texts shown when a saved game does not load and when a game does not start.
constexpr int32_t kLoadFailedText = 1146;
// StartupFrontend picks between the two ids by result code: GR_LoadFailed reads 1146,
// GR_FailedToStart reads 3652.
constexpr int32_t kStartFailedText = 3652;

}  // namespace

// stand-in: none
void SpaghettiFrontEnd::StartupFrontend(FrontEnd::FEStartupCode code)
{
    StandIn::record("SpaghettiFrontEnd::StartupFrontend", static_cast<uint32_t>(code));
    // The scripted front end gets the code untranslated. Only the cursor reset at the end is
    // shared by both paths.
    if (ScriptedFE* scripted = ScriptedFE::i()) {
        scripted->StartFrontEnd(code);
    } else {
        // The maps are static, so one reading at application start also serves each later return
        // from a game. It has to come before the load below, which takes its screens from
        // ms_mapAppScreens.
        if (code == FrontEnd::FESC_AppStart)
            LoadScreenMaps();
        if (UI::NewUIScreenManager* screens = Screens())
            screens->LoadScreenMap(ms_mapAppScreens);
        if (code == FrontEnd::FESC_FromGame) {
            const GameResult& result = AppObj::Instance()->GetGameResult();
            // Four results lead back to the menus and differ only in the message: GR_InGame shows
            // none, GR_LobbyLost shows the text carried by the result, and the two failures show a
            // localised one. A code not listed here activates no screen.
            switch (result.resultCode) {
            case GameResult::GR_InGame:
            case GameResult::GR_LobbyLost:
            case GameResult::GR_FailedToStart:
            case GameResult::GR_LoadFailed: {
                // The menu screens are chosen first, so the message is asked for after them.
                FELogic_GameMenuExit();
                constexpr unsigned int flags = UI::ErrorMessage::BTN_Accept | UI::ErrorMessage::BTN_Text;
                // A game that did not start is told as a load that failed is (the log has why),
                // and what the player is told is in the log too.
                if (result.resultCode == GameResult::GR_LoadFailed || result.resultCode == GameResult::GR_FailedToStart) {
                    // The string is kept in a local because both the log line and the message box
                    // read its buffer.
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
        // The code is tested a second time because the screens must be loaded between reading the
        // maps and activating the first ones.
        if (code == FrontEnd::FESC_AppStart)
            FELogic_AppStart();
    }
    if (g_pCursor != nullptr)
        g_pCursor->setType(0);
}

void SpaghettiFrontEnd::FELogic_AppStart()
{
    // The order matters: the menu is added after the background, and so on top of it.
    Add("Background");
    Add("NewMainMenu");
    if (UI::NewUIScreenManager* screens = Screens())
        screens->Flush();
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    // A current profile is kept. Otherwise the first stored one is taken, and only with no
    // profiles at all is the player asked to make one.
    if (profiles->GetCurrentProfile() == nullptr) {
        if (profiles->ProfileGetCount() > 0) {
            MenuSupport::SetCurrentProfile(profiles->ProfileGetAt(0).c_str());
        } else if (UI::NewProfile* box = UI::NewProfile::Find()) {
            // Cancelling is turned off since there is no profile to fall back on, and the box is
            // told to lead on to the main menu.
            box->SetNextScreen("NewMainMenu");
            box->EnableCancel(false);
            Screens()->ActivateScreen(box, UI::ST_Replace);
        }
    }
    unsigned long long lobby = 0;
    // Both tests must pass: a switch whose value cannot be read as a number falls through to the
    // ordinary choice below.
    if (CmdLine::Exist("connect_lobby") && CmdLine::Get("connect_lobby", lobby)) {
        dbTracefAux("FrontEnd: joining the lobby %llu from the command line", lobby);
        UI::ConnectionTypeScreen::JoinSteamLobbyDirect(lobby);
        g_skipIntroMovie = true;
        StartFrontEndMusic();
    } else if (g_skipIntroMovie) {
        // No animatic runs here, so its callback will not start the music and it is started
        // directly.
        StartFrontEndMusic();
    } else {
        // The callback is set before the movie starts, so it is in place whenever the movie ends.
        UI::Animatic::SetOnDoneCB(&AnimaticCallback);
        UI::Animatic::StartAnimatic("data:animatics/logo.lua", UI::Animatic::kNoCinematic, nullptr, false, false, true);
    }
    // A negative index counts as no skin: -1 gets "Default", while 0 or more keeps the skin
    // already active.
    if (g_pCursor != nullptr && g_pCursor->getSkinActive() < 0)
        g_pCursor->setSkinActive(0, "Default");
    if (ATISkins::getSkinActive() < 0)
        ATISkins::setSkinActive(0, "Default");
    // The request to skip holds for one start only, whichever branch ran.
    g_skipIntroMovie = false;
}

void SpaghettiFrontEnd::SetDefaultLevel()
{
    GameSettings* settings = GameSettings::Instance();
    LevelDesc* level = LevelManager::instance()->GetLevel(0, false);
    // If either is null, the settings keep the level and player count they had.
    if (settings == nullptr || level == nullptr)
        return;
    settings->setLevel(*level);
    settings->setMaxPlayers(static_cast<uint32_t>(level->maxPlayers));
}

void SpaghettiFrontEnd::ApplyProfileCursorSkin()
{
    // An active skin is replaced here, unlike at application start. The index -1 leaves the choice
    // to the name.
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
    // The map is loaded before its screens are activated. Without a created manager this step is
    // skipped and the entry still succeeds.
    if (UI::NewUIScreenManager* screens = Screens()) {
        screens->LoadScreenMap(ms_mapGameScreens);
        screens->ActivateScreenMap(ms_mapGameScreens);
    }
    return true;
}
