/*
 * Implements the menu functions that Lua scripts call and binds them to a Lua state in Register.
 * They act on the current profile, the running campaign or game, the subtitles and the selected
 * interface element, which are fetched anew on each call and not kept. Most do nothing when their
 * target is absent, so a script may call them outside a game. The helpers in the unnamed namespace
 * hold the lookups and null tests that several bound functions share.
 */
#include "Source/Engine/Menus/LuaMenuSupport.h"

#include <string>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/LuaTools/LuaScopedGuard.h"
#include "Source/Engine/Menus/EventsScreen.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Menus/SaveLoadDialog.h"
#include "Source/Engine/Network/NetworkServices.h"
#include "Source/Engine/FrontEnd/FETaskbarProfile.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Subtitle.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Platform/Timer.h"
#include "Source/SteamLobby/SteamPeer.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/UIDialog.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

PlayerProfile* MenuCurrentProfile()
{
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    return profiles != nullptr ? profiles->GetCurrentProfile() : nullptr;
}

// Started is tested first, so the settings instance is used only once a game has started.
bool MenuIsMultiplayer() { return GameSettings::Started() && GameSettings::Instance()->getRulesFormat() == GameSettings::RF_MULTIPLAYER; }

// Has the signature MenuAsk takes for its handler; the element passed in is not needed.
void MenuOnExitToMainMenuYes(UI::InterfaceElement*) { UI::ExitToMainMenuNow(); }

// A campaign dialog needs an open campaign, whose name is passed on; without one nothing is shown.
// The other kinds pass a null name and open whatever is running.
void MenuShowSaveLoad(UI::SaveLoadDialog::SaveLoadDialogType type, bool campaign)
{
    if (!campaign) {
        UI::SaveLoadDialog::Show(type, 0, nullptr);
        return;
    }
    Campaign* running = Campaign::Instance();
    if (running != nullptr && running->IsOpen())
        UI::SaveLoadDialog::Show(type, 0, running->m_campaignName.c_str());
}

// Maps each channel from 0..255 to 0..1, so 255 becomes 1.0 and 51 becomes 0.2. Alpha is dropped.
vector3 MenuColourOf(const Color_4b& colour) { return vector3(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f); }

// Falls back to white for both colours when there is no profile or it yields no team colours.
vector3 MenuTeamColour(bool stripe)
{
    PlayerProfile* profile = MenuCurrentProfile();
    Color_4b team, stripes;
    if (profile == nullptr || !profile->GetTeamColours(team, stripes))
        return vector3(1.0f, 1.0f, 1.0f);
    return MenuColourOf(stripe ? stripes : team);
}

// The highest mission is only ever raised: with 5 stored, a call with 3 leaves 5. Replaying an
// early mission therefore does not take back progress.
void MenuMarkProgress(PlayerProfile& profile, const char* campaign, unsigned int highest)
{
    profile.SetCampaignStarted(campaign, true);
    if (profile.GetMaxMission(campaign) < highest)
        profile.SetMaxMission(campaign, highest);
}

UI::InterfaceElement* MenuNavSelected()
{
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    return screens != nullptr ? screens->GetUINavSelectedElement() : nullptr;
}

UI::NewUIScreen* MenuTopScreen()
{
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    return screens != nullptr ? screens->GetTopLevelScreen() : nullptr;
}

// A selected element proves that the screen manager exists, so the second lookup needs no test of
// its own. When no neighbour lies in that direction, the selection stays where it is.
void MenuSelectNext(UI::UNavSelectionDirection direction)
{
    UI::InterfaceElement* selected = MenuNavSelected();
    if (selected == nullptr)
        return;
    if (UI::InterfaceElement* next = selected->UINavGetNextSelection(direction))
        UI::NewUIScreenManager::i()->SetUINavSelectedElement(next);
}

}  // namespace

namespace UI {

// Backs the pointer Profile_GetTeamColourBadge returns, so it has to outlive the call.
std::string Profile_BadgeName;

// Finishing mission 2 marks 2 complete and raises the highest mission to at least 3. The result is
// true even when a missing profile, a null campaign or a negative mission made the call do
// nothing.
bool Profile_SetSingleMissionComplete(const char* campaign, int mission, int difficulty)
{
    PlayerProfile* profile = MenuCurrentProfile();
    if (profile == nullptr || campaign == nullptr || mission < 0)
        return true;
    // The cast comes before the addition, so the largest int does not overflow.
    MenuMarkProgress(*profile, campaign, static_cast<unsigned int>(mission) + 1u);
    profile->SetMissionComplete(campaign, static_cast<unsigned int>(mission), true, difficulty);
    return true;
}

// Marks missions 1 to count with difficulty 0. A count of 3 completes 1, 2 and 3 and raises the
// highest mission to at least 4; a count of 0 completes none but still marks the campaign started.
bool Profile_SetMissionsComplete(const char* campaign, int count)
{
    PlayerProfile* profile = MenuCurrentProfile();
    if (profile == nullptr || campaign == nullptr || count < 0)
        return true;
    MenuMarkProgress(*profile, campaign, static_cast<unsigned int>(count) + 1u);
    for (int mission = 1; mission <= count; ++mission)
        profile->SetMissionComplete(campaign, static_cast<unsigned int>(mission), true, 0);
    return true;
}

// Unlocks nothing and reports false.
bool Profile_UnlockAll() { return false; }

// Unlocks each animatic file that loads and defines MovieScreen. False means there was no current
// profile; true says nothing about how many files were found.
bool Profile_UnlockMovies()
{
    PlayerProfile* profile = MenuCurrentProfile();
    if (profile == nullptr)
        return false;
    char name[350] = {};
    FilePath::FindState state;
    for (bool found = FilePath::FindFirst("data:animatics/*.lua", name, &state); found; found = FilePath::FindNext(name, &state)) {
        std::string file = name;
        // Cuts any directory or drive part, so the path given to the profile has one form whatever
        // the search returned: both "intro.lua" and "animatics/intro.lua" become
        // "data:animatics/intro.lua".
        const size_t slash = file.find_last_of("/\\:");
        if (slash != std::string::npos)
            file = file.substr(slash + 1);
        const std::string path = "data:animatics/" + file;
        // Each animatic file in a state of its own: one that does not load unlocks nothing.
        LuaConfig animatic("");
        if (animatic.LoadFile(path.c_str()) && animatic.DoesExist("MovieScreen"))
            profile->UnlockAnimatic(path.c_str());
    }
    return true;
}

vector3 Profile_GetTeamColourBase() { return MenuTeamColour(false); }
vector3 Profile_GetTeamColourStripe() { return MenuTeamColour(true); }

const char* Profile_GetTeamColourBadge()
{
    std::string badge;
    PlayerProfile* profile = MenuCurrentProfile();
    // When the lookup fails, whatever it left in the string is dropped and the badge name is
    // empty, never null.
    if (profile == nullptr || !profile->GetEmblem(badge))
        badge.clear();
    // The next call overwrites this string, so a caller that keeps the name must copy it.
    Profile_BadgeName = badge;
    return Profile_BadgeName.c_str();
}

void RestartGameNow()
{
    const LuaScopedGuard guard;
    GameObj* game = GameObj::Instance();
    // A campaign mission that ended (and was not left from the game-over menu) has already moved
    // the campaign on: step back so that the mission just played starts again.
    if (game != nullptr && GameSettings::CurrentRulesFormat() == GameSettings::RF_CAMPAIGN && GameSettings::Started() &&
        game->isGameOver() && !game->isGameOverMenu()) {
        Campaign* campaign = Campaign::Instance();
        // If mission 4 has just ended and the campaign stands at 5, this sets it back to 4 before
        // the start is requested.
        campaign->setLevelIndex(campaign->getCurrentLevel() - 1);
    }
    if (AppObj* app = AppObj::Instance())
        app->Request(AppObj::Request_StartGame);
}

void FE_SaveGameScreen() { MenuShowSaveLoad(SaveLoadDialog::Type_SaveSkirmish, false); }
void FE_LoadGameScreen() { MenuShowSaveLoad(SaveLoadDialog::Type_LoadSkirmish, false); }
void FE_SaveGameScreen_Campaign() { MenuShowSaveLoad(SaveLoadDialog::Type_SaveCampaign, true); }
void FE_LoadGameScreen_Campaign() { MenuShowSaveLoad(SaveLoadDialog::Type_LoadCampaign, true); }
void FE_LoadGameScreen_RecordedGame() { MenuShowSaveLoad(SaveLoadDialog::Type_LoadRecorded, false); }

// Outside a started multiplayer game, retiring marks the mission as not completed and ends there.
// In multiplayer it raises the surrender event with the match, the player and the duration, then
// sends the surrender order.
void RetireNow()
{
    const LuaScopedGuard guard;
    if (!MenuIsMultiplayer()) {
        if (GameObj* game = GameObj::Instance())
            game->setMissionComplete(false);
        return;
    }
    // Stays 0 in the event when there is no current player or the settings have no entry for it.
    uint64_t playerId = 0;
    if (const int current = FE_GetCurrentPlayerIndex(); current >= 0) {
        const GamePlayerInfo* info = GameSettings::Instance()->GetGPInfoFromPlayerID(static_cast<unsigned long>(current));
        playerId = info != nullptr ? info->networkID : 0;
    }
    GorvathRaiseEvent("match_player_surrendered",
                      {{GorvathField::Text, "match_guid", GetMultiplayerMatchGUID(), 0},
                       {GorvathField::Id64, "match_playerid", "", playerId},
                       {GorvathField::Milliseconds64, "match_duration", "",
                        static_cast<uint64_t>(GetCurrentTimeInMilliseconds() - g_MPMatchStartTime)}});
    sendSurrenderOrder();
}

// Moves on to the next tutorial, by a different rule during a mission than after it. With 5
// tutorials, a call during the third resumes the campaign at 4, and a call during the fifth asks
// whether to leave.
void FE_NextTutorial()
{
    const LuaScopedGuard guard;
    Campaign* campaign = Campaign::Instance();
    GameObj* game = GameObj::Instance();
    if (campaign == nullptr || !campaign->IsOpen())
        return;
    const int current = campaign->getCurrentLevel();
    const int count = campaign->getNumLevels();
    // After game over the campaign has already moved on, so the current level is the one to start
    // and nothing is added. With 5 tutorials, a level of 6 means the last one is done and the game
    // is asked to exit.
    if (game != nullptr && game->isGameOver()) {
        if (count < current) {
            game->requestExit();
            return;
        }
        campaign->setLevelIndex(current);
        campaign->ResumeCampaign();
        return;
    }
    // The last tutorial is still running here, so the player is asked first, and the handler
    // leaves for the main menu on consent.
    if (current == count) {
        MenuAsk("DoneTutorials", &MenuOnExitToMainMenuYes);
        return;
    }
    campaign->setLevelIndex(current + 1);
    campaign->ResumeCampaign();
}

// Returns -1 when there is no universe or no current player; RetireNow tests for that before it
// looks up the player's entry.
int FE_GetCurrentPlayerIndex()
{
    // The current player is the local slot's, when the universe has it.
    if (universe == nullptr || universe->getCurrentPlayer() == nullptr)
        return -1;
    return GameSettings::Instance()->GetLocalPlayerIndex();
}

void FE_FocusOnLastEvent()
{
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    // The cast gives null both for a screen that is not found and for one of another class.
    auto* events = screens != nullptr ? dynamic_cast<EventsScreen*>(screens->FindScreen(EventsScreen::NAME, false)) : nullptr;
    if (events != nullptr)
        events->FocusOnLastEvent();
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

// The selected element gets the event first and its own accept hook second. The top screen is
// asked only when nothing is selected, so one key press does not reach both.
void UI_UINavAccept()
{
    if (InterfaceElement* selected = MenuNavSelected()) {
        selected->HandleEvent(EV_NavAccept, EventInfo());
        selected->OnUINavAccept();
    } else if (NewUIScreen* top = MenuTopScreen()) {
        top->OnUINavAccept();
    }
}

void UI_UINavCancel()
{
    if (InterfaceElement* selected = MenuNavSelected()) {
        selected->HandleEvent(EV_NavCancel, EventInfo());
        selected->OnUINavCancel();
    } else if (NewUIScreen* top = MenuTopScreen()) {
        top->OnUINavCancel();
    }
}

// Unlike accept and cancel, this has no fallback to the top screen: without a selection the press
// is ignored.
void UI_UINavAcceptPressed()
{
    if (InterfaceElement* selected = MenuNavSelected())
        selected->OnUINavSelectionPressed();
}

// Empty, but still bound below, so a script that calls it raises no error.
void UI_UINavCancelPressed() {}

void UI_UINavSelectNextElement() { MenuSelectNext(static_cast<UNavSelectionDirection>(0)); }

void UI_UINavSelectRelativeDirElement(int direction) { MenuSelectNext(static_cast<UNavSelectionDirection>(direction)); }

// Stringising the name makes the Lua name equal to the C++ one, so renaming a function also
// changes what scripts must call. The macro expects a variable called state in scope.
#define QV_MENUSUPPORT_BIND(name, usage) StoreLuaBindingObj(state, LuaBinding::Bind(&state, #name, usage, UI::name))

// Binds the functions to one Lua state. The lambda for FE_Retire captures that state by reference,
// so it may run only while the state exists.
bool LuaMenuSupportLib::Register(LuaConfig& state)
{
    QV_MENUSUPPORT_BIND(Profile_SetSingleMissionComplete, "Profile_SetSingleMissionComplete(campaign, mission, difficulty)");
    QV_MENUSUPPORT_BIND(Profile_SetMissionsComplete, "Profile_SetMissionsComplete(campaign, count)");
    QV_MENUSUPPORT_BIND(Profile_UnlockAll, "Profile_UnlockAll()");
    QV_MENUSUPPORT_BIND(Profile_UnlockMovies, "Profile_UnlockMovies()");
    QV_MENUSUPPORT_BIND(Profile_GetTeamColourBase, "Profile_GetTeamColourBase()");
    QV_MENUSUPPORT_BIND(Profile_GetTeamColourStripe, "Profile_GetTeamColourStripe()");
    QV_MENUSUPPORT_BIND(Profile_GetTeamColourBadge, "Profile_GetTeamColourBadge()");
    RegisterExitsAndSaves(state);
    QV_MENUSUPPORT_BIND(FE_NextTutorial, "FE_NextTutorial()");
    QV_MENUSUPPORT_BIND(FE_GetCurrentPlayerIndex, "FE_GetCurrentPlayerIndex()");
    QV_MENUSUPPORT_BIND(FE_TaskbarIgnoreProfilePhase, "FE_TaskbarIgnoreProfilePhase(flag)");
    QV_MENUSUPPORT_BIND(FE_FocusOnLastEvent, "FE_FocusOnLastEvent()");
    QV_MENUSUPPORT_BIND(UI_SubtitleNarrow, "UI_SubtitleNarrow()");
    QV_MENUSUPPORT_BIND(UI_SubtitleWide, "UI_SubtitleWide()");
    QV_MENUSUPPORT_BIND(UI_UINavAccept, "UI_UINavAccept()");
    QV_MENUSUPPORT_BIND(UI_UINavCancel, "UI_UINavCancel()");
    QV_MENUSUPPORT_BIND(UI_UINavAcceptPressed, "UI_UINavAcceptPressed()");
    QV_MENUSUPPORT_BIND(UI_UINavCancelPressed, "UI_UINavCancelPressed()");
    QV_MENUSUPPORT_BIND(UI_UINavSelectNextElement, "UI_UINavSelectNextElement()");
    QV_MENUSUPPORT_BIND(UI_UINavSelectRelativeDirElement, "UI_UINavSelectRelativeDirElement(direction)");
    // FE_Retire takes its text or nil, which the typed bindings refuse: a function of its own.
    m_globals.Add(state, [&state] { state.RegisterCFunc("FE_Retire", &RetireFromLua); });
    return true;
}

#undef QV_MENUSUPPORT_BIND

}  // namespace UI
