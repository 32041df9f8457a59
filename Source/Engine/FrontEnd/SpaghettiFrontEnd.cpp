/*
 * Moves the user interface between the menus, the loading screen and the game. The two FELogic
 * methods choose the screens to show after a game from the application's game result, while the
 * others load, show or take down whole screen maps held in shared static lists. Those map
 * operations all go through one screen manager and are skipped when there is none.
 */
#include "Source/Engine/FrontEnd/SpaghettiFrontEnd.h"
#include "Source/Engine/FrontEnd/SpaghettiFrontEndScreens.h"

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/FrontEnd/GameResult.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/FrontEnd/ScriptedFE.h"
#include "Source/Engine/Menus/Statistics.h"
#include "Source/Engine/StandIn.h"
#include "Source/SoundManager/SoundManager.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

bool SpaghettiFrontEnd::g_skipIntroMovie = false;

namespace {

// The rules formats of a game result.
enum : int32_t { kGameCampaign = 0, kGameSkirmish = 1, kGameMultiplayer = 2 };

// The statistics screen's rubric for a multiplayer game's type (1 internet, 2 LAN, 3 direct
// connection); -1 keeps the rubric it has.
int MultiplayerRubric(int32_t multiplayerType)
{
    // The two numberings do not run alike (1 gives 3, while 2 stays 2), so the type cannot simply
    // be cast to a rubric.
    switch (multiplayerType) {
    case 1: return 3;
    case 2: return 2;
    case 3: return 4;
    default: return -1;
    }
}

}  // namespace

// stand-in: none
void SpaghettiFrontEnd::ShutdownFrontend(FrontEnd::FEShutdownCode code)
{
    StandIn::record("SpaghettiFrontEnd::ShutdownFrontend", static_cast<uint32_t>(code));
    // Told before the screen manager is looked up, so a scripted run hears of the shutdown even
    // without screens.
    if (ScriptedFE* scripted = ScriptedFE::i())
        scripted->ShutdownFrontEnd();
    UI::NewUIScreenManager* screens = Screens();
    if (screens == nullptr)
        return;
    // The active screens are popped before their map is unloaded. Only the application's end
    // unloads every screen; otherwise those outside this map stay loaded for later use.
    screens->PopAll();
    screens->UnloadScreenMap(ms_mapAppScreens);
    if (code == FrontEnd::FESD_AppEnd)
        screens->UnloadAllScreens();
    screens->Flush();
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

// Only multiplayer and skirmish games reach the statistics screen at the end; the campaign and
// unknown formats return earlier with screens of their own.
void SpaghettiFrontEnd::FELogic_GameOver()
{
    const GameResult& result = AppObj::Instance()->GetGameResult();
    UI::NewUIScreenManager* screens = Screens();
    UI::NewUIScreen* stats = screens != nullptr ? screens->FindScreen("Stats", true) : nullptr;
    if (stats != nullptr)
        stats->SetNextScreen("NewMainMenu");
    // The cast gives null for a missing screen and for one of another class; in the second case
    // the rubric is skipped but the screen is still shown.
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
        // The campaign goes on by itself only after a success outside the tutorial and while
        // missions remain: with m_levelCount 10, a current mission of 10 resumes and 11 leads to
        // the main menu. No menu screen is added when it resumes.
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
    // `screens` needs no test of its own, since `stats` can only have been found through it.
    // Activated last, the statistics come on after the background.
    if (stats != nullptr)
        screens->ActivateScreen(stats, UI::ST_Add);
}

void SpaghettiFrontEnd::AnimaticCallback() { StartFrontEndMusic(); }

// stand-in: none
void SpaghettiFrontEnd::ShowLoadingScreen(const char* image, const wchar_t* title1, const wchar_t* title2)
{
    // The recorded number tells which arguments were given, one bit for each: an image with only
    // the first title gives 1 + 2 = 3.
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
    // The full map is activated, not just `missing`: if one of three screens was already loaded,
    // two are loaded but all three are shown.
    screens->ActivateScreenMap(ms_mapTransScreens);
    screens->Flush();
    // One title is enough for the titled form, so the other may be passed on as null.
    if (title1 != nullptr || title2 != nullptr)
        LoadingScreenRenderer::ShowScreenWithTitle(image, title1, title2);
    else
        LoadingScreenRenderer::ShowScreen(image);
    screens->Flush();
}


// stand-in: none
bool SpaghettiFrontEnd::ShutdownInGameFrontend()
{
    if (UI::NewUIScreenManager* screens = Screens()) {
        screens->PopAll();
        screens->UnloadScreenMap(ms_mapGameScreens);
        screens->Flush();
    }
    // The answer does not depend on whether there was a screen manager to clear.
    return StandIn::succeeds("SpaghettiFrontEnd::ShutdownInGameFrontend");
}

// Drops the screens that ShowLoadingScreen keeps loaded between games; its next call finds them
// missing and loads them again. Active screens are not popped here, unlike in the two shutdown
// methods.
void SpaghettiFrontEnd::UnloadTransitionScreens()
{
    if (UI::NewUIScreenManager* screens = Screens()) {
        screens->UnloadScreenMap(ms_mapTransScreens);
        screens->Flush();
    }
}
