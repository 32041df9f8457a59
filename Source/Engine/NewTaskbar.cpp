/*
 * Drives the in-game taskbar screen: it binds the elements of the screen file to handlers, shows
 * or hides menu buttons by the game's rules, and steps the whole bar through four display phases.
 * OnLoad reads positions, the ship count text and health bar colours from the config; OnPostLoad
 * then finds the elements, connects the clicks and builds the formation buttons. The static
 * handlers have no object of their own, so they reach the taskbar through ms_taskbar and learn
 * what was clicked from the custom data stored on the button. Clicks on ships and subsystems
 * change the Selector, while formation clicks send an order. Elements the screen file lacks stay
 * null, and the code using them checks for that.
 */
#include "Source/Engine/NewTaskbar.h"

#include <algorithm>

#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/DiplomacyScreen.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/RightClickMenu.h"
#include "Source/Engine/SMFiltersMenu.h"
#include "Source/Engine/SelectionPredicates.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/ShipUIInfo.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StrikeGroupFormation.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/recorder.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/CoreInput.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ProgressBar.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

// Without a CoreInput instance a key counts as not held, so a click is then handled as a plain
// one.
bool TaskbarCoreKeyHeld(int32_t key)
{
    CoreInput* input = CoreInput::i();
    return input != nullptr && input->KeyStateGet(key).down;
}

constexpr int32_t kTaskbarShift = 0x10, kTaskbarCtrl = 0x11, kTaskbarAlt = 0x12;

// The order is shared with kTacticsHandlers in OnPostLoad: name i gets handler i, so both tables
// must be changed together.
const char* const kTaskbarTacticsNames[6] = {"btnAggressive", "btnDefensive", "btnPassive",
                                      "btnDamageSt",   "btnEvasiveSt", "btnNeutralSt"};
// SetPhase hides these frames each time phase 0 is entered.
const char* const kTaskbarSelectionFrames[4] = {"SelectionMasterFrame", "unitSingleSelection", "unitSubsystem",
                                         "UnitMultiSelection"};

bool TaskbarPlayback() { return Recorder::i()->getMode() == Recorder::Mode_Playback; }

Selector* TaskbarSelector() { return MainUI::isCreated() ? &MainUI::i()->selector() : nullptr; }

Player* TaskbarPlayer() { return MainUI::isCreated() ? MainUI::i()->impl().getCurrentPlayer() : nullptr; }

// Falls back to index 0 until the game settings have started, so callers get a usable number but
// not necessarily a real player's.
uint32_t TaskbarLocalPlayer()
{
    return GameSettings::Started() ? static_cast<uint32_t>(GameSettings::Instance()->GetLocalPlayerIndex()) : 0u;
}

}  // namespace

// OnShipBtnSelect reads the modifier keys through this pointer without a null check, so whatever
// replaces the default must be a callable function.
bool (*NewTaskbar::s_keyHeld)(int32_t key) = &TaskbarCoreKeyHeld;

// A null formation is refused here, so callers need no check of their own before asking about the
// race.
bool RaceAllowsFormation(int32_t race, const StrikeGroupFormation* formation)
{
    return formation != nullptr && Race::AllowSGTags(race, formation->getTags());
}

void SetMenuBadge(NewButton* button)
{
    // A menu button without an icon graphic has nowhere to show a badge: its file's look stays.
    if (button == nullptr || button->m_iconGraphic == nullptr)
        return;
    // The name stays empty when there is no universe, no such player or no colour registry; that
    // leads to the fallback badge just as a texture that fails to load does.
    std::string badge;
    const Player* player = universe != nullptr ? universe->getPlayer(static_cast<int32_t>(TaskbarLocalPlayer())) : nullptr;
    if (player != nullptr && TeamColourRegistry::Instance() != nullptr)
        badge = TeamColourRegistry::Instance()->GetTeamColour(player->m_teamColourHandle).getBadgeTextureName();
    Graphic& icon = *button->m_iconGraphic;
    if (badge.empty() || !icon.TryLoad(badge.c_str())) {
        // The name is overwritten as well as loaded, because the tint below is chosen from the
        // name and must suit the picture now in use.
        badge = kFallbackBadge;
        icon.TryLoad(badge.c_str());
    }
    // The bordered badges are drawn in the interface's own cyan, the others as they are.
    const bool cyan = badge.find("Aldessan_Border") != std::string::npos || badge.find("Tavrel.tga") != std::string::npos;
    icon.SetColor(cyan ? Color_4b{0, 189, 190, 200} : Color_4b{255, 255, 255, 200});
}

bool DiplomacyRequestsWaiting()
{
    // With no diplomacy screen there is nothing to ask, which counts as no request waiting.
    return DiplomacyScreen::ms_screen != nullptr && DiplomacyScreen::ms_screen->IsAllianceRequested();
}

// Indexed by TaskbarButton, and kRequiredMenu in OnPostLoad follows the same order. A new button
// needs its entry at the same place in the enum and in both tables.
const char* const NewTaskbar::kMenuButtonNames[TB_Count] = {
    "btnFleet",   "btnStrike",     "btnTactics", "btnEvents",   "btnEvents_wide", "btnChat",     "btnMenu",
    "btnMenu_wide", "btnDiplomacy", "btnObjectives", "btnSensors", "btnRecall",   "btnBuild",    "btnResearch",
    "btnLaunch",  "btnShipNext",   "btnShipPrev", "btnShipBack", "btnHide1",      "btnHide2"};

void NewTaskbar::OnLoad(LuaConfig& config)
{
    // The file gives the position in pixels of an 800 by 600 screen, and it is kept as a fraction:
    // 400, 300 becomes 0.5, 0.5, which GetMinimizedPos scales to the real sector. Unless exactly
    // two numbers are read, the earlier value stays.
    float pos[2] = {0.0f, 0.0f};
    if (config.GetFloatArray("minimizedPos", pos, 2) == 2) {
        m_minimizedPos[0] = pos[0] / 800.0f;
        m_minimizedPos[1] = pos[1] / 600.0f;
    }
    std::string format;
    // The text is tried first as a localisation id; if that conversion fails, the string itself
    // goes through String2LocString. If the key is absent the member keeps its value.
    if (config.GetString("fstringShipCount", format)) {
        wchar_t buffer[256] = {};
        if (Localizer::ConvertLocIDToLocalized(format.c_str(), buffer, 256))
            m_fstringShipCount = buffer;
        else
            m_fstringShipCount = Localizer::String2LocString(format.c_str());
    }
    LoadColor(config, "healthBarGoodColor", m_healthGood);
    LoadColor(config, "healthBarPoorColor", m_healthPoor);
    LoadColor(config, "healthBarFatalColor", m_healthFatal);
    LoadColor(config, "healthBarBackgroundColor", m_healthBackground);
    LoadColor(config, "healthBarEnemyColor", m_healthEnemy);
    LoadColor(config, "healthBarEnemyBackgroundColor", m_healthEnemyBackground);
    LoadColor(config, "healthBarAlliedColor", m_healthAllied);
    LoadColor(config, "healthBarAlliedBackgroundColor", m_healthAlliedBackground);
}

// Looks an element up by name and returns null when it is not there. Only a required name is
// logged and noted in m_missing, so optional elements can be absent silently. Callers must handle
// null in both cases.
InterfaceElement* NewTaskbar::Find(const char* name, bool required)
{
    InterfaceElement* element = FindNamedElement(name);
    if (element == nullptr && required) {
        // The screen file is at fault: say which file lacks which element, then do without it.
        dbWarningfAux(0x54534B42u, "%s: the taskbar screen \"%s\" has no element \"%s\"; what needs it is left out",
                      GetFileName().c_str(), GetName().c_str(), name);
        m_missing.push_back(name);
    }
    return element;
}

// FindNamedElement is not const, hence the cast. Unlike Find, a failed lookup here leaves no
// warning and no entry in m_missing.
InterfaceElement* NewTaskbar::frame(const char* name) const
{
    return const_cast<NewTaskbar*>(this)->FindNamedElement(name);
}

void NewTaskbar::OnPostLoad()
{
    // Starts the list afresh so that it holds just the names missed by this run.
    m_missing.clear();
    // 1. Where the root sits in its sector, as the ratio the maximised position is kept in.
    if (InterfaceElement* root = Root()) {
        // For example, a root at x 200 in a sector 1600 wide is stored as 0.125, and
        // GetMaximizedPos multiplies it by the sector's width at the time of the call. An empty
        // sector gives 0 instead of a division by zero.
        const Vector_2i pos = root->CalcPosPixels();
        const Rect_i sector = NewUIScreenManager::GetSectorRect(root->Layout().sector);
        const int w = sector.width, h = sector.height;
        m_maximizedPos[0] = w > 0 ? static_cast<float>(pos.x) / static_cast<float>(w) : 0.0f;
        m_maximizedPos[1] = h > 0 ? static_cast<float>(pos.y) / static_cast<float>(h) : 0.0f;
    }
    // 2. The command buttons of the ship command summary.
    if (MainUI::isCreated()) {
        m_shipUIInfoList = MainUI::i()->shipUIInfoList();
        if (m_shipUIInfoList != nullptr)
            m_shipUIInfoList->InitializeInfoButtons(this);
    }
    // 3. The elements and their handlers.
    static const bool kRequiredMenu[TB_Count] = {false, false, false, false, false, true,  true,
                                                 false, true,  true,  true,  true,  false, false,
                                                 false, true,  true,  false, true,  true};
    // Entries marked false in kRequiredMenu may be missing without a warning, for instance the
    // wide variants and the back button. Their slots are then null.
    for (int32_t i = 0; i < TB_Count; ++i)
        m_menuButtons[i] = FindAs<NewButton>(kMenuButtonNames[i], kRequiredMenu[i]);
    m_shipButtons.clear();
    // Numbering must have no gaps: the search ends at the first missing name, so without btnShip07
    // a btnShip08 would be ignored. The number found becomes the page size used for paging and the
    // limit in OnShipBack. Names carry two digits here, but the control groups and subsystems
    // below use plain numbers.
    for (int32_t i = 1; i <= 60; ++i) {
        char name[16];
        snprintf(name, sizeof name, "btnShip%02d", i);
        NewButton* button = dynamic_cast<NewButton*>(FindNamedElement(name));
        if (button == nullptr)
            break;
        button->m_clickSignal.Connect(&OnShipBtnSelect);
        m_shipButtons.push_back(button);
    }
    // Gaps are allowed here, unlike with the ship buttons: button g has the fixed slot g - 1, and
    // a missing one leaves null there.
    for (int32_t g = 1; g <= 20; ++g) {
        char name[32];
        snprintf(name, sizeof name, "btnControlGroup%d", g);
        m_groupButtons[g - 1] = dynamic_cast<NewButton*>(FindNamedElement(name));
    }
    m_selectionMaster = Find("SelectionMasterFrame", true);
    m_unitSingle = Find("unitSingleSelection", true);
    m_unitSubsystem = Find("unitSubsystem", true);
    m_unitMulti = Find("UnitMultiSelection", true);
    m_tacticsPanel = Find("TacticsPanel", true);
    m_formationPanel = Find("FormationPanel", true);
    m_commandButtons = Find("CommandButtonsFrame", true);
    m_unitHealth = FindAs<ProgressBar>("unitSelectionHealth", true);
    m_unitName = m_selectionMaster != nullptr ? dynamic_cast<TextButton*>(m_selectionMaster->FindNamedElement("unitname"))
                                              : nullptr;
    // The name button is searched for inside the selection frame, not the whole screen, so Find
    // cannot report it. If the frame itself is missing, that has already been reported and this is
    // not added.
    if (m_unitName == nullptr && m_selectionMaster != nullptr) {
        dbWarningfAux(0x54534B42u, "%s: the taskbar screen \"%s\" has no element \"%s\"; what needs it is left out",
                      GetFileName().c_str(), GetName().c_str(), "unitname");
        m_missing.push_back("unitname");
    }
    m_subsystemButtons.clear();
    if (m_unitSingle != nullptr) {
        for (int32_t i = 1; i <= 20; ++i) {
            char name[32];
            snprintf(name, sizeof name, "subsystem%d", i);
            NewButton* button = dynamic_cast<NewButton*>(m_unitSingle->FindNamedElement(name));
            if (button == nullptr)
                break;
            button->m_clickSignal.Connect(&OnSubsystemSelect);
            m_subsystemButtons.push_back(button);
        }
    }
    if (NewButton* b = m_menuButtons[TB_Hide1])
        b->m_clickSignal.Connect(&OnHideButton1);
    if (NewButton* b = m_menuButtons[TB_Hide2])
        b->m_clickSignal.Connect(&OnHideButton2);
    if (NewButton* b = m_menuButtons[TB_ShipBack])
        b->m_clickSignal.Connect(&OnShipBack);
    if (NewButton* b = m_menuButtons[TB_ShipNext])
        b->m_clickSignal.Connect(&OnShipNext);
    if (NewButton* b = m_menuButtons[TB_ShipPrev])
        b->m_clickSignal.Connect(&OnShipPrev);
    for (int32_t i = 0; i < 6; ++i)
        m_tacticsButtons[i] = FindAs<NewButton>(kTaskbarTacticsNames[i], false);
    // The tactics buttons send what the order menu's tactics rows send.
    static void (*const kTacticsHandlers[6])(InterfaceElement*, int, int, unsigned int) = {
        &RightClickMenu::Menu_Aggressive, &RightClickMenu::Menu_Defensive, &RightClickMenu::Menu_Passive,
        &RightClickMenu::Menu_DamageSt,   &RightClickMenu::Menu_EvasiveSt, &RightClickMenu::Menu_NeutralSt};
    for (int32_t i = 0; i < 6; ++i)
        if (m_tacticsButtons[i] != nullptr)
            m_tacticsButtons[i]->MouseSignalOf(MS_Released).Connect(kTacticsHandlers[i]);
    // The leave button is taken out of its parent before FillSGFs appends its clones, and added
    // back afterwards, so that it ends up behind the formation buttons.
    m_leaveButton = FindAs<NewButton>("btnLeave", false);
    if (m_leaveButton != nullptr && m_leaveButton->GetParent() != nullptr)
        m_leaveButton->GetParent()->RemoveChildR(m_leaveButton);
    m_cloneSGF = FindAs<NewButton>("btnCloneSGF", true);
    // 4. The formation buttons, then the leave button after them.
    const Player* player = TaskbarPlayer();
    // Without a current player the formations are chosen for race 0.
    FillSGFs(player != nullptr ? static_cast<int32_t>(player->m_raceID) : 0);
    // With no template, or a template without a parent, there is no row to put the button back
    // into. It is then deleted, and the pointer is cleared so that later null checks hold.
    if (m_leaveButton != nullptr) {
        if (m_cloneSGF != nullptr && m_cloneSGF->GetParent() != nullptr)
            m_cloneSGF->GetParent()->AddChildR(m_leaveButton);
        else
            delete m_leaveButton, m_leaveButton = nullptr;
    }
    // 5. The menu buttons by the game's rules.
    const int32_t format = GameSettings::CurrentRulesFormat();
    // Swaps a narrow button for its wide variant. When the screen has no wide one, nothing
    // changes, so the narrow button is not hidden without a replacement.
    auto pair = [this](TaskbarButton narrow, TaskbarButton wide, bool wideShown) {
        if (m_menuButtons[wide] == nullptr)
            return;
        SetButtonVisible(narrow, !wideShown);
        SetButtonVisible(wide, wideShown);
    };
    // Format 0 shows recall and objectives and hides diplomacy and chat. Format 1 also hides those
    // two but leaves recall and objectives as the screen file set them. Any other format shows
    // diplomacy and chat. Only format 1 uses the wide events and menu buttons.
    if (format == 0) {
        SetButtonVisible(TB_Recall, true);
        SetButtonVisible(TB_Diplomacy, false);
        SetButtonVisible(TB_Objectives, true);
        SetButtonVisible(TB_Chat, false);
    } else if (format == 1) {
        SetButtonVisible(TB_Diplomacy, false);
        SetButtonVisible(TB_Chat, false);
    } else {
        SetButtonVisible(TB_Diplomacy, true);
        SetButtonVisible(TB_Chat, true);
    }
    pair(TB_Events, TB_EventsWide, format == 1);
    pair(TB_Menu, TB_MenuWide, format == 1);
    // 6. A recorded game played back offers no orders, talk or objectives.
    if (TaskbarPlayback()) {
        // This has to follow the rules above, because it overrides them: with a format that shows
        // diplomacy, the button stays visible in playback but is disabled, while chat is also
        // hidden.
        SetButtonVisible(TB_Recall, false);
        SetButtonVisible(TB_Objectives, false);
        pair(TB_Events, TB_EventsWide, true);
        pair(TB_Menu, TB_MenuWide, true);
        for (TaskbarButton b : {TB_Strike, TB_Tactics, TB_Diplomacy, TB_Chat})
            if (m_menuButtons[b] != nullptr)
                m_menuButtons[b]->SetEnabled(false);
        SetButtonVisible(TB_Chat, false);
    }
    // 7. The badge on the menu button.
    SetMenuBadge(m_menuButtons[TB_Menu]);
    // 8. Control-group flashes come as game events.
    if (GameEventSys* events = GameEventSys::Instance())
        events->RegisterClient(this);
}

void NewTaskbar::SetButtonVisible(TaskbarButton which, bool visible)
{
    if (m_menuButtons[which] != nullptr)
        m_menuButtons[which]->SetVisible(visible);
}

// Makes one button per formation the race may use by cloning btnCloneSGF, and adds each clone to
// the template's parent. The race is remembered even when there is no template.
void NewTaskbar::FillSGFs(int32_t race)
{
    m_sgfRace = race;
    if (m_cloneSGF == nullptr)
        return;
    InterfaceElement* parent = m_cloneSGF->GetParent();
    StrikeGroupFormationManager* formations = StrikeGroupFormationManager::getInstance();
    if (parent != nullptr && formations != nullptr) {
        // The manager's list is walked until it returns null. Formations with a negative index or
        // not allowed to the race are passed over without ending the walk.
        for (uint32_t i = 0;; ++i) {
            StrikeGroupFormation* formation = formations->getSGFormation(i);
            if (formation == nullptr)
                break;
            if (formation->m_index < 0 || !RaceAllowsFormation(race, formation))
                continue;
            auto* button = dynamic_cast<NewButton*>(m_cloneSGF->clone());
            if (button == nullptr)
                continue;
            button->SetName(formation->getName().c_str());
            button->m_helpTips[0] = formation->m_hint;
            // This is the position in the manager's list, not among the buttons: if formation 1 of
            // 0, 1 and 2 is skipped, the two buttons carry 0 and 2. OnStrikeGeneric sends this
            // number as the formation.
            button->m_customData3 = static_cast<int32_t>(i);
            button->m_customDataString = "sgf";
            button->SetVisible(true);
            button->MouseSignalOf(MS_Released).Connect(&OnStrikeGeneric);
            parent->AddChildR(button);
        }
    }
    // The template serves only as a pattern, so it is hidden and ignored once the clones exist.
    m_cloneSGF->SetVisible(false);
    m_cloneSGF->SetIgnored(true);
}

// An unknown screen name or a missing manager is passed over, so SetPhase can name screens that
// are not there in every game.
void NewTaskbar::ShowScreen(const char* name, bool show)
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    if (screens == nullptr)
        return;
    NewUIScreen* screen = screens->FindScreen(name, false);
    if (screen == nullptr)
        return;
    if (show)
        screens->ActivateScreen(screen, ST_Add);
    else
        screens->DeactivateScreen(screen);
}

void NewTaskbar::Toggle()
{
    NewTaskbar* taskbar = ms_taskbar;
    if (taskbar == nullptr)
        return;
    // Steps 0, 1, 2, 3 and back to 0; a phase outside that range, such as a negative one, also
    // goes to 0. The filters menu is told false only on reaching phase 3.
    const int32_t next = taskbar->m_phase >= 0 && taskbar->m_phase < 3 ? taskbar->m_phase + 1 : 0;
    taskbar->SetPhase(next, true);
    SMFiltersMenu::TaskbarToggle(next != 3);
}

// Phase 0 shows the taskbar with its companion screens, 1 keeps the taskbar and swaps the hide
// buttons, 2 removes the taskbar but keeps resources and units, and 3 removes those as well.
// Values above 3 become 0. A negative phase is recorded but changes no screen.
void NewTaskbar::SetPhase(int32_t phase, bool save)
{
    if (phase > 3)
        phase = 0;
    m_phase = phase;
    NewUIScreenManager* screens = NewUIScreenManager::i();
    if (phase >= 0 && screens != nullptr) {
        switch (phase) {
        case 0:
            screens->ActivateScreen(this, ST_Add);
            for (const char* name : kTaskbarSelectionFrames)
                if (InterfaceElement* element = FindNamedElement(name))
                    element->SetVisible(false);
            ShowScreen("ResourceMenu", true);
            ShowScreen("UnitsMenu", true);
            ShowScreen("InGameModScreen", true);
            if (CmdLine::Exist("balance")) {
                ShowScreen("GameBalanceScreen", true);
                if (Root() != nullptr)
                    Root()->SetChildVisible("frmBalance", true);
            }
            if (CmdLine::Exist("developer"))
                ShowScreen("DeveloperScreen", true);
            SetButtonVisible(TB_Hide1, true);
            SetButtonVisible(TB_Hide2, false);
            break;
        case 1:
            screens->ActivateScreen(this, ST_Add);
            ShowScreen("ResourceMenu", true);
            ShowScreen("UnitsMenu", true);
            SetButtonVisible(TB_Hide1, false);
            SetButtonVisible(TB_Hide2, true);
            break;
        case 2:
            screens->DeactivateScreen(this);
            ShowScreen("ResourceMenu", true);
            ShowScreen("UnitsMenu", true);
            for (const char* name : {"TacticsMenu", "StrikeGroupsMenu", "FleetMenu"})
                ShowScreen(name, false);
            break;
        default:
            screens->DeactivateScreen(this);
            for (const char* name : {"ResourceMenu", "UnitsMenu", "TacticsMenu", "StrikeGroupsMenu", "FleetMenu"})
                ShowScreen(name, false);
            if (TaskbarPlayback())
                ShowScreen("PlaybackMenu", false);
            break;
        }
        // In every phase but the last, the recover screen is taken down, and during playback the
        // playback menu is brought up.
        if (phase <= 2) {
            ShowScreen("NewTaskbarRecover", false);
            if (TaskbarPlayback())
                ShowScreen("PlaybackMenu", true);
        }
    }
    // The value stored is the one after wrapping, so a call with 4 saves 0. Both profile hooks
    // must be set and a profile must exist, otherwise nothing is saved.
    if (save && s_profile.hasProfile != nullptr && s_profile.hasProfile() && s_profile.store != nullptr)
        s_profile.store(phase);
}

Vector_2i NewTaskbar::GetMaximizedPos() const
{
    // The sector is read on each call, so the result follows a change of screen size. Without a
    // root, sector 0 is used; fractions of a pixel are cut off.
    const Rect_i sector = NewUIScreenManager::GetSectorRect(Root() != nullptr ? Root()->Layout().sector : 0);
    return Vector_2i{static_cast<int>(m_maximizedPos[0] * static_cast<float>(sector.width)),
                     static_cast<int>(m_maximizedPos[1] * static_cast<float>(sector.height))};
}

Vector_2i NewTaskbar::GetMinimizedPos() const
{
    const Rect_i sector = NewUIScreenManager::GetSectorRect(Root() != nullptr ? Root()->Layout().sector : 0);
    return Vector_2i{static_cast<int>(m_minimizedPos[0] * static_cast<float>(sector.width)),
                     static_cast<int>(m_minimizedPos[1] * static_cast<float>(sector.height))};
}

void NewTaskbar::SwitchToSkirmish()
{
    // Chat, diplomacy, objectives and recall are hidden in any case, but a narrow button gives way
    // only where its wide variant exists.
    for (TaskbarButton b : {TB_Recall, TB_Diplomacy, TB_Objectives, TB_Chat})
        SetButtonVisible(b, false);
    if (m_menuButtons[TB_EventsWide] != nullptr) {
        SetButtonVisible(TB_Events, false);
        SetButtonVisible(TB_EventsWide, true);
    }
    if (m_menuButtons[TB_MenuWide] != nullptr) {
        SetButtonVisible(TB_Menu, false);
        SetButtonVisible(TB_MenuWide, true);
    }
}

// ---- paging ----

int32_t NewTaskbar::ClampOffset(int32_t offset, int32_t buttons, int32_t groups)
{
    // Keeps the last page full: offset 10 with 6 buttons and 14 groups becomes 8. With fewer
    // groups than buttons the difference is negative and the result is 0.
    if (offset + buttons > groups)
        offset = groups - buttons;
    return std::max(offset, 0);
}

// Moves on by a whole page but stops where the last page is still full. With 6 buttons and 14
// groups the offsets run 0, 6, 8 and then stay at 8.
int32_t NewTaskbar::NextOffset(int32_t offset, int32_t buttons, int32_t groups)
{
    offset += buttons;
    if (groups < offset + buttons)
        offset = groups - buttons;
    return std::max(offset, 0);
}

// The offset is first limited to the number of groups, since that may have shrunk since the last
// click. With 6 buttons, offset 8 of 14 groups goes to 2 and then to 0.
int32_t NewTaskbar::PrevOffset(int32_t offset, int32_t buttons, int32_t groups)
{
    return std::max(std::min(groups, offset) - buttons, 0);
}

// Fewer groups get larger buttons. With 24 buttons, up to 4 groups give scale 2.0, up to 9 give
// 1.3 (24 / 2.6 is about 9.2) and more give 1.0. The first limit is an integer division, so with
// fewer than 6 buttons only zero groups reach scale 2.0.
void NewTaskbar::ButtonScaleFor(int32_t buttons, int32_t groups, float& scale, int32_t& arrange)
{
    if (groups <= buttons / 6) {
        scale = 2.0f;
        arrange = 2;
    } else if (static_cast<float>(buttons) / 2.6f >= static_cast<float>(groups)) {
        scale = 1.3f;
        arrange = 3;
    } else {
        scale = 1.0f;
        arrange = 4;
    }
}

// ---- handlers ----

namespace {

// Returns null for an index past the end, which can happen when a button still carries the number
// of a group that is gone. The pointer refers into the given grouping and must not be kept beyond
// it.
const NewTaskbar::ShipUISelectionData* TaskbarGroupAt(const NewTaskbar::Grouping& grouping, uint64_t index)
{
    if (index >= grouping.size())
        return nullptr;
    auto it = grouping.begin();
    std::advance(it, static_cast<long>(index));
    return &*it;
}

}  // namespace

void NewTaskbar::OnShipBtnSelect(InterfaceElement* element)
{
    auto* button = dynamic_cast<NewButton*>(element);
    NewTaskbar* taskbar = button != nullptr ? dynamic_cast<NewTaskbar*>(button->GetScreen()) : nullptr;
    if (taskbar == nullptr)
        taskbar = ms_taskbar;
    if (taskbar == nullptr || button == nullptr)
        return;
    // The button's m_customData is the index of its group in the current grouping.
    const ShipUISelectionData* group = TaskbarGroupAt(taskbar->currentGrouping(), button->m_customData);
    if (group == nullptr)
        return;
    button->SetPressed(false);
    Selector* selector = TaskbarSelector();
    // A copy is needed because the group is const here and AddShipListToSelection takes a
    // non-const list.
    std::vector<uint32_t> ids = group->m_ids;
    // The first held key in the order shift, ctrl, alt decides, so shift with ctrl only deselects.
    // Shift, ctrl and a plain click act on the player's own groups alone; alt moves the camera to
    // any group. Ids that no longer resolve to an entity are skipped.
    if (s_keyHeld(kTaskbarShift)) {
        if (group->m_own && selector != nullptr)
            for (uint32_t id : ids)
                if (Ent* ent = EntID(id).getEntPtr())
                    selector->removeFromSelected(ent);
    } else if (s_keyHeld(kTaskbarCtrl)) {
        if (group->m_own)
            taskbar->HighlightShips(ids);
    } else if (s_keyHeld(kTaskbarAlt)) {
        Selection focus;
        for (uint32_t id : ids)
            if (Ent* ent = EntID(id).getEntPtr())
                focus.push_back(ent);
        if (g_pCameraCommand != nullptr && !focus.empty())
            g_pCameraCommand->focus(focus, true, false, true);
    } else if (group->m_own && selector != nullptr) {
        selector->clearSelected();
        AddShipListToSelection(ids);
    }
}

void NewTaskbar::OnShipBack(InterfaceElement*)
{
    NewTaskbar* taskbar = ms_taskbar;
    Selector* selector = TaskbarSelector();
    if (taskbar == nullptr || selector == nullptr)
        return;
    // Both selections are emptied first, because AddShipListToSelection only adds and may put
    // entities into either one.
    selector->clearSelected();
    selector->clearSelectedUncontrollable();
    size_t taken = 0;
    for (const ShipUISelectionData& group : taskbar->previousGrouping()) {
        // At most as many groups as there are ship buttons are restored, counted from the first
        // group regardless of the page offset.
        if (taken++ >= taskbar->m_shipButtons.size())
            break;
        std::vector<uint32_t> ids = group.m_ids;
        AddShipListToSelection(ids);
    }
}

void NewTaskbar::OnShipNext(InterfaceElement*)
{
    if (NewTaskbar* taskbar = ms_taskbar)
        taskbar->m_offset = NextOffset(taskbar->m_offset, taskbar->shipButtonCount(),
                                       static_cast<int32_t>(taskbar->currentGrouping().size()));
}

void NewTaskbar::OnShipPrev(InterfaceElement*)
{
    if (NewTaskbar* taskbar = ms_taskbar)
        taskbar->m_offset = PrevOffset(taskbar->m_offset, taskbar->shipButtonCount(),
                                       static_cast<int32_t>(taskbar->currentGrouping().size()));
}

void NewTaskbar::OnSubsystemSelect(InterfaceElement* button)
{
    Selector* selector = TaskbarSelector();
    if (button == nullptr || selector == nullptr)
        return;
    // The button holds the ship's id and the index of a hard point in its type. The id is resolved
    // at the click, as the ship may be gone by then, and every check comes before clearSelected so
    // that a failed click leaves the selection as it was.
    Ent* ent = EntID(static_cast<uint32_t>(button->m_customData)).getEntPtr();
    Ship* ship = ent != nullptr ? ent->getShipPtr() : nullptr;
    if (ship == nullptr)
        return;
    const ShipStatic* type = ship->getShipStatic();
    if (type == nullptr || button->m_customData2 >= type->hardPoints.size())
        return;
    SubSystem* subsystem = ship->getSubSystem(type->hardPoints[button->m_customData2]->m_name.c_str());
    if (subsystem == nullptr)
        return;
    selector->clearSelected();
    selector->addToSelected(subsystem, false);
}

void NewTaskbar::OnStrikeGeneric(InterfaceElement* button, int, int, unsigned int)
{
    Selector* selector = TaskbarSelector();
    // A negative number must be refused before the cast to unsigned below, which would turn -1
    // into a huge formation index.
    if (button == nullptr || selector == nullptr || button->m_customData3 < 0)
        return;
    Selection joining;
    // Only the selected entities that pass selCanJoinStrikeGroup are turned into squadrons; if
    // none remain, no order is sent.
    selector->getSelected().getElements(&selCanJoinStrikeGroup, joining);
    SquadronList list;
    list.convert(joining);
    if (!list.empty())
        sendFormStrikeGroup(list, static_cast<uint32_t>(button->m_customData3), TaskbarLocalPlayer());
}

// Adds the entities to the selection without clearing it, so callers that want a replacement clear
// it first. Ships of the current player go to the normal selection; other ships and entities that
// are not ships go to the uncontrollable one.
void AddShipListToSelection(std::vector<uint32_t>& ids)
{
    Selector* selector = TaskbarSelector();
    if (selector == nullptr)
        return;
    const Player* current = TaskbarPlayer();
    for (uint32_t id : ids) {
        Ent* ent = EntID(id).getEntPtr();
        if (ent == nullptr)
            continue;
        Ship* ship = ent->getShipPtr();
        if (ship == nullptr) {
            selector->addToSelectedUncontrollable(ent);
            continue;
        }
        const bool own = ship->getPlayerOwner() == current;
        if (ship->getSquadron() != nullptr) {
            // A ship in a squadron is passed as a one-element Selection, which picks a different
            // overload from the single-entity call used for ships without one.
            Selection one;
            one.push_back(ent);
            if (own)
                selector->addToSelected(one, true);
            else
                selector->addToSelectedUncontrollable(one);
        } else if (own) {
            selector->addToSelected(ent, false);
        } else {
            selector->addToSelectedUncontrollable(ent);
        }
    }
}

void HELP_FormationsEnable(InterfaceElement* frame, bool enable, InterfaceElement* except)
{
    if (frame == nullptr)
        return;
    // Only direct children are touched. Hidden ones and the exception keep their enabled state, so
    // a child shown later may differ from its neighbours until this is called again.
    for (InterfaceElement* child : frame->GetChildren())
        if (child != except && child->GetVisible())
            child->SetEnabled(enable);
}

}  // namespace UI
