/*
 * Owns the main game region and turns its input into interface commands or handler calls. A key
 * binding reaches mainRegProcess as a game event, passes to MainRegionUserEvent, and there must be
 * in range and switched on; the command table is then tried before the handler table. Initialize
 * builds or keeps the region, sets the camera and switches every event on, and Denitialize undoes
 * this around a game. Scripts and menus can save the event switches on a stack and bring them back
 * later. Pausing differs throughout between a live multiplayer game and other games or playback.
 */
#include "Source/Engine/mainScreen.h"

#include <map>
#include <memory>
#include <vector>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/ChatScreen.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FinalBuildMenu.h"
#include "Source/Engine/GameIO.h"
#include "Source/Engine/Graphics/AutoLOD.h"
#include "Source/Engine/KeyBinding.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/MainUI_region.h"
#include "Source/Engine/Menus/Animatic.h"
#include "Source/Engine/Menus/GameMenus.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/NewLaunchMenu.h"
#include "Source/Engine/NewResearchMenu.h"
#include "Source/Engine/NewTaskbar.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/SMFiltersMenu.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Subtitle.h"
#include "Source/Engine/TacticalOverlay.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/recorder.h"
#include "Source/Engine/region.h"
#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/UIDialog.h"
#include "Source/UserInterface/UISoundManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

// Null outside a game. It survives Denitialize while a save is being loaded from inside a game,
// and Initialize then takes it up again.
region* MainScreen::m_pMainReg = nullptr;
// The pause state found when the exit question opened; ExitCancelled puts it back, so a game that
// was already paused stays paused.
bool MainScreen::s_wasGamePaused = false;

namespace {

// The key bindings' game events that are interface commands: (event, command), ended by the event
// -1. A later row for the same event replaces an earlier one; the sensors key is listed twice.
struct EventCommand {
    int32_t event;
    unsigned command;
};
const EventCommand g_mainRegEventCommandTable[] = {
    {1, 0},   {2, 9},   {4, 25},  {9, 8},   {10, 17}, {11, 15}, {13, 4},  {14, 24}, {15, 14}, {16, 5},
    {17, 6},  {22, 10}, {23, 11}, {24, 18}, {25, 19}, {26, 20}, {27, 1},  {28, 3},  {29, 21}, {30, 2},
    {31, 22}, {31, 22}, {35, 16}, {46, 26}, {48, 27}, {49, 28}, {50, 29}, {51, 30}, {52, 31}, {53, 32},
    {54, 33}, {55, 34}, {68, 35}, {69, 36}, {70, 37}, {71, 39}, {73, 41}, {76, 42}, {80, 46}, {81, 44},
    {82, 7},  {86, 47}, {-1, 0},
};
// The camera takes its zoom from the wheel's region events, so the zoom key's command does nothing.
constexpr unsigned kZoomCommand = 21;
// This command and kCustomCommand are absent from the event table: their handlers send them
// directly, with arguments the table could not supply.
constexpr unsigned kScuttleCommand = 40;
constexpr unsigned kCustomCommand = 45;

// Filled from the table by Initialize, or by the first event that arrives before it. Being empty
// is the sign that it still has to be filled.
std::map<int32_t, unsigned> s_mainRegEventCommandMap;
// Indexed by game event, so every access needs an InRange test first or a loop bounded by
// kGameEventCount.
bool g_enabledGameEvents[MainScreen::kGameEventCount] = {
    true, true, true, true, true, true, true, true, true, true, true, true, true, true, true, true, true, true,
    true, true, true, true, true, true, true, true, true, true, true, true, true, true, true, true, true, true,
    true, true, true, true, true, true, true, true, true, true, true, true, true, true, true, true, true, true,
    true, true, true, true, true, true, true, true, true, true, true, true, true, true, true, true, true, true,
    true, true, true, true, true, true, true, true, true, true, true, true, true, true, true,
};

// The saved-switch stack: each node holds the events switched on when it was pushed.
struct SwitchNode {
    std::vector<int32_t> enabled;
    std::unique_ptr<SwitchNode> next;
};
// Each node owns the one below it, so the top pointer owns the whole stack. The depth beside it is
// changed only together with a push or a pop.
std::unique_ptr<SwitchNode> g_commandStackTop;
size_t g_commandStackDepth = 0;

void FillEventCommandMap()
{
    s_mainRegEventCommandMap.clear();
    // Only the -1 row stops this walk, so that row must stay last when rows are added.
    for (const EventCommand* row = g_mainRegEventCommandTable; row->event != -1; ++row)
        s_mainRegEventCommandMap[row->event] = row->command;
}

bool InRange(int32_t event) { return event >= 0 && event < MainScreen::kGameEventCount; }

// True also while a recorded multiplayer game plays back. Code that means a live game has to test
// Playback() as well.
bool Multiplayer() { return GameSettings::CurrentRulesFormat() == GameSettings::RF_MULTIPLAYER; }
bool Playback() { return Recorder::i()->getMode() == Recorder::Mode_Playback; }
uint32_t LocalPlayer() { return MainUIImpl::localPlayer(); }

void PlayInterfaceSound(const char* name)
{
    if (UI::UISoundManager* sounds = UI::UISoundManager::Instance())
        sounds->PlaySoundA(name);
}

// The selection as squadrons; empty without an interface.
SquadronList SelectedSquadrons()
{
    SquadronList list;
    // MainUI::i() makes the facade on first use, so isCreated() is asked first to keep a mere look
    // at the selection from creating it.
    if (MainUI::isCreated())
        list.convert(MainUI::i()->selector().getSelected());
    return list;
}

// The word goes out as an order for the whole selection. With nothing selected, no order is sent.
void SendTactics(uint32_t tacticsWord)
{
    const SquadronList list = SelectedSquadrons();
    if (!list.empty())
        sendSetTactics(list, tacticsWord, LocalPlayer());
}

// The tactics value (low four bits) of the first selected ship's squadron; false when the
// selection starts with no ship in a squadron.
bool FirstSelectedTactics(uint32_t& tactics)
{
    if (!MainUI::isCreated())
        return false;
    const Selection& selected = MainUI::i()->selector().getSelected();
    // Every path returns in the first pass, so the first entry alone decides, even in a mixed
    // selection. On false the caller's value is left untouched.
    for (Ent* ent : selected) {
        const auto* ship = dynamic_cast<const Ship*>(ent);
        if (ship == nullptr || ship->getSquadron() == nullptr)
            return false;
        tactics = ship->getSquadron()->getTactics();
        return true;
    }
    return false;
}

// Fills the records of every loaded simulation object again from their files.
void ReloadObjectStatics()
{
    // The records are gathered first and the search is closed before any of them is read again, so
    // refilling a record cannot disturb a search still under way.
    std::vector<EntStatic*> records;
    for (EntStatic* record = staticFindFirst(); record != nullptr; record = staticFindNext())
        records.push_back(record);
    staticFindStop();
    for (EntStatic* record : records)
        staticGet(record->type, record->name, true);
}

// ---- the handlers ----

void msTacticalOverlay(int)
{
    if (TacticalOverlay* overlay = TacticalOverlay::i())
        overlay->incrementSetting();
    PlayInterfaceSound("SFX_ATIToggle");
}

void msScuttle(int) { MainUI::i()->uiCommand(kScuttleCommand, 0, 0, 0); }

// Steps the value up and wraps: 0 to 1, 1 to 2, 2 to 0. The start is the first ship's value, but
// the result goes to all selected squadrons, so a mixed selection ends up alike.
void msPreviousTactic(int)
{
    uint32_t t = 0;
    if (FirstSelectedTactics(t))
        SendTactics(t > 1 ? 0 : t + 1);
}

// Steps the other way round: 0 to 2, 2 to 1, 1 to 0.
void msNextTactic(int)
{
    uint32_t t = 0;
    if (FirstSelectedTactics(t))
        SendTactics(t == 0 ? 2 : t - 1);
}

// The value 2 adds the sound; the menu is toggled for every value.
void msResearchManager(int data)
{
    if (data == 2)
        PlayInterfaceSound("SFX_ResearchMenuONOFF");
    UI::NewResearchMenu::Toggle();
}

void msSubtitleOk(int)
{
    if (Subtitle* subtitles = Subtitle::instance()) {
        subtitles->ResetContinuous();
        subtitles->skip();
    }
}

// The key (1) or the taskbar (2, with its sound) opens and closes the menu; other values step to
// the next ship.
void msBuildManager(int data)
{
    gHELP_Flushformations = true;
    if (data == 2) {
        PlayInterfaceSound("SFX_BuildMenuONOFF");
        UI::FinalBuildMenu::Toggle();
    } else if (data == 1) {
        UI::FinalBuildMenu::Toggle();
    } else {
        UI::FinalBuildMenu::ToggleNextShip();
    }
}

// Takes the same data values as msBuildManager, but leaves the formation help flag alone.
void msLaunchManager(int data)
{
    if (data == 2) {
        PlayInterfaceSound("SFX_LaunchMenuONOFF");
        UI::NewLaunchMenu::Toggle();
    } else if (data == 1) {
        UI::NewLaunchMenu::Toggle();
    } else {
        UI::NewLaunchMenu::ToggleNextShip();
    }
}

// Opens or closes the menu by its present state. Opening stores the pause and panning states and
// closing restores them, so the two branches must stay matched.
void msInGameMenu(int)
{
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    if (screens == nullptr)
        return;
    UI::NewUIScreen* menu = screens->FindScreen("InGameMenu", true);
    if (menu == nullptr)
        return;
    MainUI* ui = MainUI::i();
    // In a live multiplayer game the menu must not stop the simulation, since the other players go
    // on; a recorded one can be stopped freely.
    const bool pauseIsOurs = !Multiplayer() || Playback();
    if (menu->IsActive()) {
        ui->enableMainUI(true);
        PlayerProfileMan* profiles = PlayerProfileMan::Instance();
        PlayerProfile* profile = profiles != nullptr ? profiles->GetCurrentProfile() : nullptr;
        if (profile != nullptr)
            ui->enableMousePanning(profile->GetGameOptions().GetGameplayOptions().enablePan);
        ui->enablePanning(ui->getSavedPanningFlag());
        ui->enableMouseOver(true);
        // Puts back the state from before the menu opened rather than simply resuming: a game
        // paused by the player beforehand stays paused.
        if (pauseIsOurs && universe != nullptr)
            universe->pauseUniverse(UI::GameMenu::ms_isGamePaused);
        screens->DeactivateScreen(menu);
    } else {
        // Must be read before the pause below, or it would always store true and the game would
        // stay paused after the menu closes.
        UI::GameMenu::ms_isGamePaused = universe != nullptr && universe->isPaused();
        if (pauseIsOurs && universe != nullptr)
            universe->pauseUniverse(true);
        if (menu->Root() != nullptr)
            menu->Root()->SetEnabled(true);
        screens->ActivateScreen(menu, UI::ST_Add);
        // The flag is saved before panning is switched off; in the other order, closing the menu
        // would restore false.
        ui->setSavedPanningFlag(ui->isPanningEnabled());
        ui->enablePanning(false);
        ui->enableMouseOver(false);
    }
    screens->Flush();
}

void ExitAccepted(UI::InterfaceElement*)
{
    if (AppObj* app = AppObj::Instance())
        app->Quit();
}

void ExitCancelled(UI::InterfaceElement*)
{
    // The same condition as in msInGameExit, so the pause is restored just where it was taken.
    // Elsewhere s_wasGamePaused may hold a value from an earlier question.
    if ((!Multiplayer() || Playback()) && universe != nullptr)
        universe->pauseUniverse(MainScreen::s_wasGamePaused);
}

void msInGameExit(int)
{
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    if (screens == nullptr)
        return;
    auto* dialog = dynamic_cast<UI::UIDialog*>(screens->FindScreen("YesNoDialog", true));
    if (dialog == nullptr)
        return;
    auto* label = dynamic_cast<UI::NewTextLabel*>(dialog->FindNamedElement("m_lblMessage"));
    if (label == nullptr)
        return;
    dialog->UseCancelTimer(-1.0f);
    dialog->DisconnectSlots();
    // The dialog is looked up by name and not made here, so scripts set for another question are
    // emptied before the exit callbacks are added.
    dialog->m_acceptScript.clear();
    dialog->m_cancelScript.clear();
    dialog->m_acceptCallbacks.push_back(&ExitAccepted);
    dialog->m_cancelCallbacks.push_back(&ExitCancelled);
    std::wstring text;
    // When the string table or its entry is absent, the label keeps the text it had and the
    // question still opens.
    if (UI::StringTable::i() != nullptr && UI::StringTable::i()->GetString("ExitMsg", text))
        label->SetText(text.c_str(), true);
    if ((!Multiplayer() || Playback()) && universe != nullptr) {
        MainScreen::s_wasGamePaused = universe->isPaused();
        universe->pauseUniverse(true);
    }
    if (dialog->Root() != nullptr)
        dialog->Root()->SetEnabled(true);
    screens->ActivateScreen(dialog, UI::ST_Add);
    MainUI::i()->resetCommand();
}

// The object records read again, then the script states started afresh, so that edited game data
// scripts take effect without restarting the game.
void msScriptReload(int)
{
    ReloadObjectStatics();
    sctInitialize();
}

void msShipScriptReload(int) { ReloadObjectStatics(); }

void msHUD(int) { UI::NewTaskbar::Toggle(); }

void msQuickSave(int)
{
    if (Playback())
        return;
    // GameIO::saveGame answers true when the save failed; the campaign's answer is the other way.
    bool saved = false;
    // For a skirmish this is the file written. For a campaign the bare file name goes to SaveGame
    // and the path serves the log line only.
    const char* path = "player:quick.sav";
    switch (GameSettings::CurrentRulesFormat()) {
    case GameSettings::RF_SKIRMISH:
        saved = !GameIO::saveGame(path, SaveType_Full, false, false, nullptr);
        break;
    case GameSettings::RF_CAMPAIGN:
        path = "Campaign:quick.sav";
        // Without a campaign object, saved stays false and the player is shown the failure
        // message.
        if (Campaign* campaign = Campaign::Instance())
            saved = campaign->SaveGame("quick.sav", nullptr, false);
        break;
    default:
        // Other rules formats have no quick save, so they leave without any message.
        return;
    }
    if (!saved)
        dbTracefAux("The quick save to %s failed: the game is not saved", path);
    // A player told "Game saved" after a failed save would trust a quick load that is not there.
    if (Subtitle* subtitles = Subtitle::instance())
        subtitles->add(15, nullptr, saved ? "$3650" : "$3651", 3.0f, Subtitle::Region_Message, false);
}

// Only files a request with the application object; the quick-save file is chosen by the same
// rules formats that msQuickSave accepts.
void msQuickLoad(int)
{
    if (Playback())
        return;
    AppObj* app = AppObj::Instance();
    if (app == nullptr)
        return;
    switch (GameSettings::CurrentRulesFormat()) {
    case GameSettings::RF_SKIRMISH:
        app->Request(AppObj::Request_LoadGame, "player:quick.sav");
        break;
    case GameSettings::RF_CAMPAIGN:
        app->Request(AppObj::Request_LoadGame, "campaign:quick.sav");
        break;
    default:
        break;
    }
}

void msRestartLevel(int)
{
    if (Playback() || Multiplayer())
        return;
    if (AppObj* app = AppObj::Instance())
        app->Request(AppObj::Request_StartGame);
}

// Nothing during playback; a multiplayer game needs someone to talk to. A single-player game keeps
// its chat entry for the local lines the demo and the scripts show.
void msChat(int)
{
    if (Playback())
        return;
    const GameSettings* settings = GameSettings::Instance();
    if (Multiplayer() && (settings == nullptr || settings->getNumHumanPlayers() <= 1))
        return;
    UI::ChatScreen::Toggle();
}

void msPause(int)
{
    if (universe == nullptr)
        return;
    // In a live multiplayer game the pause goes out as an order carrying the wanted state, and
    // neither the local universe nor the pause screen is touched here.
    if (Multiplayer() && !Playback()) {
        sendPauseUniverse(!universe->isPaused(), LocalPlayer());
        return;
    }
    const bool pause = !universe->isPaused();
    universe->pauseUniverse(pause);
    MenuSupport::ShowPauseScreen(pause);
}

void msTactics(int data) { SendTactics(static_cast<uint32_t>(data)); }

void msSensorPing(int)
{
    const SquadronList list = SelectedSquadrons();
    if (!list.empty())
        sendSensorPingOrder(list, LocalPlayer());
}

// Works only in playback of a game that is not multiplayer, and only with turbo speed enabled. The
// data 1 to 4 give the factors 0.5, 1.0, 1.5 and 2.0.
void msTurboEnable(int data)
{
    if (!Playback() || Multiplayer() || data < 1 || data > 4 || universe == nullptr)
        return;
    if (!universe->isSpeedTurboEnabled())
        return;
    universe->multiplySpeed(static_cast<float>(data) * 0.5f);
}

void msFiltersToggle(int) { UI::SMFiltersMenu::Toggle(); }

// The three custom handlers pass the same command and data and differ in the last argument: 1 for
// on, 0 for off, -1 for toggle.
void msCustomActivate(int data) { MainUI::i()->uiCommand(kCustomCommand, 0, data, 1); }
void msCustomDeActivate(int data) { MainUI::i()->uiCommand(kCustomCommand, 0, data, 0); }
void msCustomToggle(int data) { MainUI::i()->uiCommand(kCustomCommand, 0, data, -1); }

// Puts the stance above the low byte and sets 0x30 in that byte: data 2 gives 0x230. The low four
// bits, where the tactics value lies, are zero.
void msStance(int data) { SendTactics((static_cast<uint32_t>(data) << 8) | 0x30u); }

struct Handler {
    int32_t event;
    void (*handler)(int);
};
// Searched in order by MainRegionUserEvent. No event here is also in the command table; one that
// was would never reach its handler, because the command table is tried first.
const Handler kHandlers[] = {
    {5, msTacticalOverlay},   {6, msScuttle},           {7, msPreviousTactic},   {8, msNextTactic},
    {12, msResearchManager},  {18, msSubtitleOk},       {19, msBuildManager},    {20, msLaunchManager},
    {21, msInGameMenu},       {33, msScriptReload},     {34, msShipScriptReload}, {36, msHUD},
    {37, msQuickSave},        {38, msQuickLoad},        {41, msRestartLevel},    {43, msChat},
    {44, msPause},            {45, msTactics},          {47, msSensorPing},      {56, msTurboEnable},
    {66, msRenderToggle},     {72, msFiltersToggle},    {74, msInGameExit},      {77, msCustomActivate},
    {78, msCustomDeActivate}, {79, msCustomToggle},     {85, msStance},
};

}  // namespace

// For key events data1 is the game event and data2 its argument. Pressed, released and repeated
// keys are passed on alike, so which of them it was is lost from here on. The wheel zooms, and
// everything else goes to the button code.
uint32_t mainRegProcess(region*, void*, void*, int32_t event, int32_t data1, int32_t data2)
{
    const uint32_t bits = static_cast<uint32_t>(event);
    if (bits == RegionEvent::KeyPressed || bits == RegionEvent::KeyReleased || bits == RegionEvent::KeyRepeated) {
        MainScreen::MainRegionUserEvent(data1, data2, 0);
        return 0;
    }
    MainUI* ui = MainUI::i();
    switch (bits) {
    case RegionEvent::WheelUp:
        ui->zoomCommand(true);
        break;
    case RegionEvent::WheelDown:
        ui->zoomCommand(false);
        break;
    default:
        mainRegionButton(*ui, bits);
        break;
    }
    return 0;
}

// Text bound to a key runs in the application's global Lua state; without an application object it
// is dropped.
void mainRegLuaProcess(region*, const std::string& text)
{
    if (AppObj* app = AppObj::Instance())
        app->GetGlobalLuaState().RunString(text.c_str(), false);
}

void mainRegDraw(region*)
{
    MainUI::i()->drawMainScreen();
    AutoLOD::EndFrame();
}

bool MainScreen::Initialize()
{
    // A load from inside a running game keeps the existing region, with its callbacks and key
    // bindings. Any other start makes a new one and overwrites the pointer, so Denitialize must
    // have run in between.
    if (!GameIO::loadGameIsLoadingInGame() || m_pMainReg == nullptr) {
        m_pMainReg = regChildAlloc(nullptr, nullptr, 0.0f, 0.0f, 1.0f, 1.0f, 0, 0x1FFFFFFF, "MainRegion", false);
        // The in-game front end shows it and lets it take input.
        regSetDisabled(m_pMainReg, true);
        regSetVisibility(m_pMainReg, false);
        regFunctionSet(m_pMainReg, mainRegProcess);
        regLuaFunctionSet(m_pMainReg, mainRegLuaProcess);
        regDrawFunctionSet(m_pMainReg, mainRegDraw);
        // Done only for a new region, since a kept one already has its bindings.
        if (AppObj* app = AppObj::Instance())
            app->GetKeyBindingList().executeBindings(m_pMainReg);
    }
    // Outside the region test on purpose of scope: the camera is set up on every start, a load
    // with a kept region included.
    if (g_pCameraCommand != nullptr)
        g_pCameraCommand->setupCamera(GFX_paramGet(GFX_identGenStr("Param_Scene_BaseFOV", true), 70.0f),
                                      gG3WS.viewportAspect,
                                      GFX_paramGet(GFX_identGenStr("Param_Scene_NearClip", true), 3.0f),
                                      GFX_paramGet(GFX_identGenStr("Param_Scene_FarClip", true), 50000.0f));
    // The facade is made on first use; a game without it cannot start.
    MainUI* ui = MainUI::i();
    if (ui == nullptr)
        return false;
    ui->attachCurrentPlayer(universe != nullptr ? universe->getCurrentPlayer() : nullptr);
    FillEventCommandMap();
    // Switches that an earlier game left off do not carry over into this one.
    EnableAllGameEvents(true);
    return true;
}

bool MainScreen::Denitialize()
{
    PopAllEnabledGameEvents();
    // The counterpart of the test in Initialize: during a load from inside a game the region stays
    // for the next Initialize to find.
    if (!GameIO::loadGameIsLoadingInGame() && m_pMainReg != nullptr) {
        regRegionDelete(m_pMainReg);
        m_pMainReg = nullptr;
    }
    MainUI::release();
    return true;
}

void MainScreen::MainRegionUserEvent(int32_t event, int32_t first, int32_t second)
{
    if (!InRange(event)) {
        dbTracefAux("MainScreen: game event %d has no switch; ignored", event);
        return;
    }
    // A switched-off event is dropped silently, before either table is looked at.
    if (!g_enabledGameEvents[event])
        return;
    // Before the first game's start the map is still to be filled; it holds constants only.
    if (s_mainRegEventCommandMap.empty())
        FillEventCommandMap();
    const auto mapped = s_mainRegEventCommandMap.find(event);
    if (mapped != s_mainRegEventCommandMap.end()) {
        // The zoom event ends here without effect: event 29 maps to command 21, is skipped, and
        // still returns before the handlers.
        if (mapped->second != kZoomCommand)
            MainUI::i()->uiCommand(mapped->second, first, second, 0);
        return;
    }
    // This test guards the handlers only; mapped commands have already gone to uiCommand above. An
    // event in neither table falls through the loop and does nothing.
    if (MainUI::isCreated() && MainUI::i()->areAllCommandsDisabled())
        return;
    for (const Handler& row : kHandlers)
        if (row.event == event) {
            row.handler(first);
            return;
        }
}

// Returns the earlier state so that a caller can restore it. An event out of range changes nothing
// and also gives false.
bool MainScreen::EnableGameEvent(int32_t event, bool enable)
{
    if (!InRange(event))
        return false;
    const bool previous = g_enabledGameEvents[event];
    g_enabledGameEvents[event] = enable;
    return previous;
}

void MainScreen::EnableAllGameEvents(bool enable)
{
    for (bool& on : g_enabledGameEvents)
        on = enable;
}

bool MainScreen::IsGameEventEnabled(int32_t event) { return InRange(event) && g_enabledGameEvents[event]; }

// Copies the switches without changing them; a caller that wants events off switches them off
// after the push.
void MainScreen::PushEnabledGameEvents()
{
    auto node = std::make_unique<SwitchNode>();
    for (int32_t event = 0; event < kGameEventCount; ++event)
        if (g_enabledGameEvents[event])
            node->enabled.push_back(event);
    node->next = std::move(g_commandStackTop);
    g_commandStackTop = std::move(node);
    ++g_commandStackDepth;
}

// Only switches events on. If 5 and 6 were on at the push and 5 was switched off since, 5 comes
// back; an event switched on after the push stays on. An empty stack is left alone.
void MainScreen::PopEnabledGameEvents()
{
    if (!g_commandStackTop)
        return;
    std::unique_ptr<SwitchNode> top = std::move(g_commandStackTop);
    // The rest of the stack is moved out before top is destroyed, or destroying it would take
    // every older node along.
    g_commandStackTop = std::move(top->next);
    --g_commandStackDepth;
    for (int32_t event : top->enabled)
        g_enabledGameEvents[event] = true;
}

// Pops one by one, so an event that was on in any saved node ends up on.
void MainScreen::PopAllEnabledGameEvents()
{
    while (g_commandStackTop)
        PopEnabledGameEvents();
}

size_t MainScreen::EnabledGameEventsDepth() { return g_commandStackDepth; }

bool MainScreen::Is3DSceneVisible() { return !UI::Animatic::IsRenderingExclusively(); }
