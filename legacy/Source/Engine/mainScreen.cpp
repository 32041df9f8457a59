// This edition's main in-game screen: its region, the hot-key table and the handlers
// (mainScreen.h).
#include "Source/Engine/mainScreen.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/ChatScreen.h"
#include "Source/Engine/FinalBuildMenu.h"
#include "Source/Engine/NewLaunchMenu.h"
#include "Source/Engine/NewResearchMenu.h"
#include "Source/Engine/GameIO.h"
#include "Source/Engine/KeyBinding.h"
#include "Source/Engine/recorder.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/GameMenus.h"
#include "Source/Engine/Menus/MenuSupportParts.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/SMFiltersMenu.h"
#include "Source/Engine/NewTaskbar.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Subtitle.h"
#include "Source/Engine/TacticalOverlay.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/region.h"
#include "Source/Engine/renderer.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/UIDialog.h"
#include "Source/UserInterface/UISoundManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace MainScreen {

bool g_wasGamePaused = false;
region* m_pMainReg = nullptr;

}  // namespace MainScreen

namespace {


// The playback speed's limits.
constexpr float kLeastSpeed = 1.0f / 16.0f;
constexpr float kMostSpeed = 16.0f;

bool Multiplayer()
{
    const GameSettings* settings = GameSettings::Instance();
    return settings != nullptr && settings->getGameRubric() == GameSettings::GR_MULTIPLAYER;
}

GameSettings::GameRubric Rubric()
{
    const GameSettings* settings = GameSettings::Instance();
    return settings != nullptr ? settings->getGameRubric() : GameSettings::GR_NONE;
}

bool Playback()
{
    const Recorder* recorder = Recorder::i();
    return recorder != nullptr && recorder->getMode() == Recorder::Mode_Playback;
}

// The pause is the player's own: outside multiplayer, or while a recorded game plays back.
bool PauseIsOurs() { return !Multiplayer() || Playback(); }

uint32_t LocalPlayer()
{
    const Player* player = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
    return player != nullptr ? static_cast<uint32_t>(player->getPlayerIndex()) : 0;
}

UI::NewUIScreenManager* Screens()
{
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::Existing();
    return screens != nullptr && screens->IsCreated() ? screens : nullptr;
}

// A screen of the loaded ones (or loaded from the interface's folder when no screen map brought it).
UI::NewUIScreen* FindOrLoad(UI::NewUIScreenManager&, const char* name, const char* type)
{
    return UI::FindOrLoadScreen(name, type);
}

// ---- this screen's handlers ----

void msInGameMenu(int)
{
    UI::NewUIScreenManager* screens = Screens();
    if (screens == nullptr || !MainUI::isCreated())
        return;
    UI::NewUIScreen* menu = FindOrLoad(*screens, "InGameMenu", "GameMenu");
    if (menu == nullptr)
        return;
    MainUI* ui = MainUI::i();
    MainUIImpl::Switches& switches = ui->impl().m_switches;
    if (menu->IsActive()) {
        ui->enableMainUI(true);
        PlayerProfileMan* profiles = PlayerProfileMan::Instance();
        PlayerProfile* profile = profiles != nullptr ? profiles->GetCurrentProfile() : nullptr;
        if (profile != nullptr)
            switches.mousePanning = profile->GetGameOptions().GetGameplayOptions().enablePan;
        switches.panning = switches.savedPanning;
        switches.mouseOver = true;
        if (PauseIsOurs() && universe != nullptr)
            universe->pauseUniverse(UI::GameMenu::ms_isGamePaused);
        screens->DeactivateScreen(menu);
    } else {
        UI::GameMenu::ms_isGamePaused = universe != nullptr && universe->isPaused();
        if (PauseIsOurs() && universe != nullptr)
            universe->pauseUniverse(true);
        if (menu->Root() != nullptr)
            menu->Root()->SetEnabled(true);
        screens->ActivateScreen(menu, UI::ST_Add);
        switches.savedPanning = switches.panning;
        switches.panning = false;
        switches.mouseOver = false;
    }
    screens->Flush();
    dbTracefAux("MainScreen: the in-game menu is %s at universe frame %u", menu->IsActive() ? "shown" : "closed",
                universe != nullptr ? universe->m_frameCount : 0u);
}

void ExitAccepted(UI::InterfaceElement*)
{
    dbTracefAux("MainScreen: the exit question is answered yes: the program quits");
    if (AppObj* app = AppObj::Instance())
        app->Quit();
}

void msInGameExitOnCancel(UI::InterfaceElement*)
{
    if (PauseIsOurs() && universe != nullptr)
        universe->pauseUniverse(MainScreen::g_wasGamePaused);
    dbTracefAux("MainScreen: the exit question is answered no: the game is %s",
                universe != nullptr && universe->isPaused() ? "paused" : "running");
}

void msInGameExit(int)
{
    UI::NewUIScreenManager* screens = Screens();
    if (screens == nullptr)
        return;
    auto* dialog = dynamic_cast<UI::UIDialog*>(FindOrLoad(*screens, "YesNoDialog", "UIDialog"));
    if (dialog == nullptr)
        return;
    auto* label = dynamic_cast<UI::NewTextLabel*>(dialog->FindNamedElement("m_lblMessage"));
    if (label == nullptr)
        return;
    MenuSupport::AnswerOnlyTo(*dialog, &ExitAccepted, &msInGameExitOnCancel);
    std::wstring text;
    if (UI::StringTable::i() != nullptr && UI::StringTable::i()->GetString("ExitMsg", text))
        label->SetText(text.c_str(), true);  // wrapped lines, as the question of MenuSupport
    if (PauseIsOurs() && universe != nullptr) {
        MainScreen::g_wasGamePaused = universe->isPaused();
        universe->pauseUniverse(true);
    }
    if (dialog->Root() != nullptr)
        dialog->Root()->SetEnabled(true);
    screens->ActivateScreen(dialog, UI::ST_Add);
    if (MainUI::isCreated())
        MainUI::i()->impl().commandModeTransition(MUI_CM_Normal, true, false);
    dbTracefAux("MainScreen: the exit question is asked (the game %s)",
                universe != nullptr && universe->isPaused() ? "paused" : "running");
}

bool SaveCampaignGame(const char* name) { return Campaign::Instance()->SaveGame(name); }

// Where each kind of game keeps its quick save: a campaign's among its saves, a skirmish's in the
// player's folder; other games have none.
struct QuickSave {
    GameSettings::GameRubric rubric;
    const char* loadPath;
};
constexpr QuickSave kQuickSaves[] = {
    {GameSettings::GR_CAMPAIGN, "campaign:quick.sav"},
    {GameSettings::GR_SKIRMISH, "player:quick.sav"},
};

const QuickSave* QuickSaveOfThisGame()
{
    for (const QuickSave& road : kQuickSaves)
        if (road.rubric == Rubric())
            return &road;
    return nullptr;
}

void msQuickSave(int)
{
    const QuickSave* road = Playback() ? nullptr : QuickSaveOfThisGame();
    if (road == nullptr)
        return;
    const bool saved = road->rubric == GameSettings::GR_CAMPAIGN
                           ? SaveCampaignGame("quick.sav")
                           : GameIO::saveGame(road->loadPath, SaveType_Full) == 0;
    dbTracefAux(saved ? "MainScreen: the game is saved to %s" : "MainScreen: the quick save to %s failed: the game is not saved",
                road->loadPath);
}

// The request is carried out only when the file exists.
void msQuickLoad(int)
{
    const QuickSave* road = Playback() ? nullptr : QuickSaveOfThisGame();
    AppObj* app = AppObj::Instance();
    if (road != nullptr && app != nullptr)
        app->Request(AppObj::Request_LoadGame, road->loadPath);
}

// A new start of the level, which the player asks for only in a game of their own.
void msRestartLevel(int)
{
    AppObj* app = AppObj::Instance();
    if (app != nullptr && !Playback() && !Multiplayer())
        app->Request(AppObj::Request_StartGame);
}

void msChat(int)
{
    if (Multiplayer() && !Playback())
        UI::ChatScreen::Toggle();
}

void msPause(int)
{
    if (universe == nullptr)
        return;
    if (!PauseIsOurs()) {
        sendPauseUniverse(!universe->isPaused(), LocalPlayer());
        return;
    }
    const bool pause = !universe->isPaused();
    universe->pauseUniverse(pause);
    MenuSupport::ShowPauseScreen(pause);
    dbTracefAux("MainScreen: the game is %s", pause ? "paused" : "resumed");
}

// A factor of 1 resets the speed; others multiply it within the limits.
void msTurboEnable(int data)
{
    if (!Playback() || Multiplayer() || data < 1 || data > 4 || universe == nullptr)
        return;
    // A scripted slow-down in force keeps the speed where it is.
    if (universe->getSlowDownSpeed() != 1.0f)
        return;
    const float factor = static_cast<float>(data) * 0.5f;
    if (factor == 1.0f) {
        universe->setSpeedMultiple(1.0f);
        return;
    }
    universe->setSpeedMultiple(std::clamp(universe->getSpeedMultiple() * factor, kLeastSpeed, kMostSpeed));
}

// 1 toggles the build menu, 2 also plays its sound; anything else shows it on its next ship.
void msBuildManager(int n)
{
    if (n == 2)
        UI::UISoundManager::Instance()->PlaySoundA("SFX_BuildMenuONOFF");
    if (n == 1 || n == 2)
        UI::FinalBuildMenu::Toggle();
    else
        UI::FinalBuildMenu::ToggleNextShip();
}

// 1 toggles the launch menu, 2 also plays its sound; anything else shows it on its next ship.
void msLaunchManager(int n)
{
    if (n == 2)
        UI::UISoundManager::Instance()->PlaySoundA("SFX_LaunchMenuONOFF");
    if (n == 1 || n == 2)
        UI::NewLaunchMenu::Toggle();
    else
        UI::NewLaunchMenu::ToggleNextShip();
}

// 2 also plays the research menu's sound; any other value toggles it alone.
void msResearchManager(int n)
{
    if (n == 2)
        UI::UISoundManager::Instance()->PlaySoundA("SFX_ResearchMenuONOFF");
    UI::NewResearchMenu::Toggle();
}

// ---- the in-game tools' handlers ----

// Every ship type read so far filled again from its definition file, so that a designer sees an
// edited ship file in the running game. The names are taken first: a reload refills the records in
// place, but the walk must not depend on that.
void ReloadShipStatics()
{
    std::vector<const EntStatic*> records;
    staticLoadedRecords(records);
    std::vector<std::string> names;
    for (const EntStatic* record : records)
        if (record->type == EntType::Ship)
            names.push_back(record->name);
    for (const std::string& name : names)
        staticGet(EntType::Ship, name, true);
}

// The interface command that scuttles the selection.
constexpr unsigned kScuttleCommand = 40;

// The selection as squadrons; empty without an interface.
SquadronList SelectedSquadrons()
{
    SquadronList list;
    if (MainUI::isCreated())
        list.convert(MainUI::i()->selector().getSelected());
    return list;
}

void SendTactics(uint32_t tactics)
{
    const SquadronList list = SelectedSquadrons();
    if (!list.empty())
        sendSetTactics(list, tactics, LocalPlayer());
}

// The tactics (0 to 2) of the first selected ship in a squadron; false when no selected ship has
// one.
bool FirstSelectedTactics(int32_t& tactics)
{
    if (!MainUI::isCreated())
        return false;
    for (Ent* ent : MainUI::i()->selector().getSelected()) {
        const auto* ship = dynamic_cast<const Ship*>(ent);
        if (ship != nullptr && ship->getSquadron() != nullptr) {
            tactics = ship->getSquadron()->getTactics();
            return true;
        }
    }
    return false;
}

void msSubtitleOk(int)
{
    if (Subtitle* subtitles = Subtitle::instance()) {
        subtitles->ResetContinuous();
        subtitles->skip();
    }
}

void msTacticalOverlay(int)
{
    TacticalOverlay::i()->incrementSetting();
    UI::UISoundManager::Instance()->PlaySoundA("SFX_ATIToggle");
}

void msHUD(int) { UI::NewTaskbar::Toggle(); }

void msSensorPing(int)
{
    const SquadronList list = SelectedSquadrons();
    if (!list.empty())
        sendSensorPingOrder(list, LocalPlayer());
}

// The ship files and then the script states' globals read again.
void msScriptReload(int)
{
    ReloadShipStatics();
    sctInitialize();
}

void msShipScriptReload(int) { ReloadShipStatics(); }

void msScuttle(int)
{
    if (MainUI::isCreated())
        MainUI::i()->uiCommand(kScuttleCommand, 0, 0);
}

// The previous tactic is the next higher one (2 wraps to 0), the next the lower one (0 wraps to 2).
void msPreviousTactic(int)
{
    int32_t t = 0;
    if (FirstSelectedTactics(t))
        SendTactics(t >= 2 ? 0u : static_cast<uint32_t>(t + 1));
}

void msNextTactic(int)
{
    int32_t t = 0;
    if (FirstSelectedTactics(t))
        SendTactics(t <= 0 ? 2u : static_cast<uint32_t>(t - 1));
}

void msTactics(int tactics) { SendTactics(static_cast<uint32_t>(tactics)); }

void msRenderToggle(int) { regSetDrawingEnabled(!regDrawingEnabled()); }

// The key only finds the legend: the sensors view shows and hides it with its far view, so a key
// that hid it would leave the sensors view without its colours.
void msFiltersToggle(int) { UI::SMFiltersMenu::Toggle(); }

// The hot keys, searched in order.
struct HotKey {
    int32_t event;
    void (*handler)(int);
};
constexpr HotKey kHotKeys[] = {
    {MainScreen::eSubtitleOk, msSubtitleOk},
    {MainScreen::eTacticalOverlay, msTacticalOverlay},
    {MainScreen::eHUD, msHUD},
    {MainScreen::eSensorPing, msSensorPing},
    {MainScreen::eMenu, msInGameMenu},
    {MainScreen::eExit, msInGameExit},
    {MainScreen::eScriptReload, msScriptReload},
    {MainScreen::eShipScriptReload, msShipScriptReload},
    {MainScreen::eQuickSave, msQuickSave},
    {MainScreen::eQuickLoad, msQuickLoad},
    {MainScreen::eRestartLevel, msRestartLevel},
    {MainScreen::eChat, msChat},
    {MainScreen::ePause, msPause},
    {MainScreen::eScuttle, msScuttle},
    {MainScreen::eBuildManager, msBuildManager},
    {MainScreen::eResearchManager, msResearchManager},
    {MainScreen::eLaunchManager, msLaunchManager},
    {MainScreen::ePreviousTactic, msPreviousTactic},
    {MainScreen::eNextTactic, msNextTactic},
    {MainScreen::eTactics, msTactics},
    {MainScreen::eTurboEnable, msTurboEnable},
    {MainScreen::eRenderToggle, msRenderToggle},
    {MainScreen::eFiltersToggle, msFiltersToggle},
};
static_assert(sizeof(kHotKeys) / sizeof(kHotKeys[0]) == 23, "23 hot keys");

void RunHotKey(int32_t event, int32_t value)
{
    for (const HotKey& row : kHotKeys)
        if (row.event == event) {
            row.handler(value);
            return;
        }
}

void mainRegLuaProcess(region*, const std::string& text)
{
    if (AppObj* app = AppObj::Instance())
        app->GetGlobalLuaState().RunString(text.c_str(), false);
}

// The game view with the interface over it, once a frame while the region is shown: the region
// tree draws it after the frame's start and before the screens.
void mainRegDraw(region*)
{
    if (MainUI::isCreated())
        MainUI::i()->drawMainScreen();
}

}  // namespace

bool MainScreen::Initialize()
{
    if (!GameIO::loadGameIsLoadingInGame() || MainScreen::m_pMainReg == nullptr) {
        MainScreen::m_pMainReg = regChildAlloc(nullptr, 77, 0.0f, 0.0f, 1.0f, 1.0f, 0, 0x1FFFFFFFu, false);
        // The in-game front end shows it and lets it take input.
        regSetDisabled(MainScreen::m_pMainReg, true);
        regSetVisibility(MainScreen::m_pMainReg, false);
        regFunctionSet(MainScreen::m_pMainReg, mainRegProcess);
        regLuaFunctionSet(MainScreen::m_pMainReg, mainRegLuaProcess);
        regDrawFunctionSet(MainScreen::m_pMainReg, mainRegDraw);
        if (AppObj* app = AppObj::Instance())
            app->GetKeyBindingList().executeBindings(MainScreen::m_pMainReg);
    }
    if (g_pCameraCommand != nullptr && g_pViewportState != nullptr)
        g_pCameraCommand->setupCamera(g_pViewportState->verticalFOV, g_pViewportState->aspect,
                                      g_pViewportState->nearClip, g_pViewportState->farClip);
    MainUI* ui = MainUI::i();
    if (ui == nullptr)
        return false;
    ui->impl().attachCurrentPlayer(universe != nullptr ? universe->getCurrentPlayer() : nullptr);
    FillEventCommandMap();
    SetHotKeyHandler(&RunHotKey);
    EnableAllGameEvents(true);
    return true;
}

bool MainScreen::Denitialize()
{
    SetHotKeyHandler(nullptr);
    if (!GameIO::loadGameIsLoadingInGame() && MainScreen::m_pMainReg != nullptr) {
        regRegionDelete(MainScreen::m_pMainReg);
        MainScreen::m_pMainReg = nullptr;
    }
    // The interface goes with its game: its selector's lists, hot-key groups and mouse-over name
    // the game's objects, and this row ends before the universe deletes them. A game loaded in
    // place of this one, or the next game, starts from a new, empty interface.
    MainUI::release();
    return true;
}

void MainScreen::ResetKeyBindings(const KeyBindingList& list)
{
    if (MainScreen::m_pMainReg != nullptr)
        list.executeBindings(MainScreen::m_pMainReg);
}

region* MainScreen::MainRegion() { return MainScreen::m_pMainReg; }
