// This edition's taskbar members: the screen file's keys, the elements found and bound after
// loading with the menu buttons shown by game rubric and playback, the phases and the screens they
// place, the ship-button clicks and paging, and the per-frame update: the phase restore, the
// highlight commit, the groups of the selection in three rotating lists, the unit panel with its
// subsystem slots, the ship buttons, the order buttons, the diplomacy and control-group flashing
// and the sensors button.
#include "Source/Engine/NewTaskbar.h"

#include <algorithm>
#include <cmath>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DiplomacyScreen.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/RightClickMenu.h"
#include "Source/Engine/SelectionPredicates.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipIcons.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/recorder.h"
#include "Source/Platform/PlatInterfaces.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ProgressBar.h"
#include "src/Shared/Cross/Localizer/CheckedFormat.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

// Answers false while no input interface exists, so the modifier checks read as not held instead
// of dereferencing null.
bool TaskbarInputKeyHeld(int32_t key)
{
    InputInterface* input = InputInterface::i();
    return input != nullptr && input->keyIsDown(key);
}

// Windows virtual-key codes, passed as they are to the input interface through s_keyHeld.
constexpr int32_t kTaskbarShift = 0x10, kTaskbarCtrl = 0x11, kTaskbarAlt = 0x12;

bool TaskbarPlayback() { return Recorder::i() != nullptr && Recorder::i()->getMode() == Recorder::Mode_Playback; }

// Null until MainUI has been created, so a caller has to test the result before using it. The same
// goes for TaskbarPlayer below.
Selector* TaskbarSelector() { return MainUI::isCreated() ? &MainUI::i()->selector() : nullptr; }

Player* TaskbarPlayer() { return MainUI::isCreated() ? MainUI::i()->impl().getCurrentPlayer() : nullptr; }

// Takes either kind of text element. A null element or one of another type fails both casts and
// nothing happens, which is why callers pass the result of a name look-up straight in without
// testing it.
void TaskbarSetText(InterfaceElement* element, const wchar_t* text)
{
    if (auto* label = dynamic_cast<NewTextLabel*>(element))
        label->SetText(text, true);
    else if (auto* button = dynamic_cast<TextButton*>(element))
        button->SetText(text, true);
}

void TaskbarSetNumber(InterfaceElement* element, long value)
{
    TaskbarSetText(element, std::to_wstring(value).c_str());
}

void TaskbarShow(InterfaceElement* element, bool visible)
{
    if (element != nullptr)
        element->SetVisible(visible);
}

// The ship must not be null. The kind is cast to MultiplierType unchecked, so it has to be a valid
// value of that enumeration.
float TaskbarMultiplier(const Ship* ship, int32_t kind)
{
    return ship->getMultiplierContainer().getResearchMultiplier(static_cast<MultiplierType>(kind));
}

// A carrier whose hold keeps ships inside: one with parking places (a hold without any only
// passes ships through).
bool TaskbarHoldKeepsShips(const Ship* ship)
{
    // A ship without a hold, or a hold without static data, leaves data null and counts as not
    // keeping ships.
    const ShipHold* hold = ship->getShipHold();
    const ShipHoldStatic* data = hold != nullptr ? hold->getShipHoldStatic() : nullptr;
    return data != nullptr && data->m_parkingCapacity > 0;
}

// The special attack named "EMP", -1 when the table has none. The manager's own look-up answers 0
// for a name it lacks, which would light the button for the table's first attack.
int32_t TaskbarEmpAttack()
{
    const SpecialAttackManager* attacks = SpecialAttackManager::instance();
    if (attacks == nullptr)
        return -1;
    for (size_t i = 0; i < attacks->attacks().size(); ++i)
        if (attacks->attacks()[i].name == "EMP")
            return static_cast<int32_t>(i);
    return -1;
}

// The three screens whose root frames follow the taskbar's menu offset.
const char* const kTaskbarPlacedScreens[3] = {"TacticsMenu", "StrikeGroupsMenu", "FleetMenu"};

}  // namespace

// The click handlers and Update ask for held keys through this pointer, so pointing it at another
// function changes what they see. It is called without a null test and must therefore hold a
// function whenever they run.
bool (*NewTaskbar::s_keyHeld)(int32_t key) = &TaskbarInputKeyHeld;

// Indexed by TaskbarButton: OnPostLoad looks up entry b and stores the element in
// m_menuButtons[b]. The order here must match the enumeration, or a button would be bound, shown
// and enabled in place of another. A new enumerator needs its name at the same position.
const char* const NewTaskbar::kMenuButtonNames[TB_Count] = {
    "btnFleet",      "btnStrike",        "btnTactics",      "btnEvents",        "btnEvents_wide", "btnChat",
    "btnMenu",       "btnMenu_wide",     "btnDiplomacy",    "btnObjectives",    "btnSensors",     "btnRecall",
    "btnBuild",      "btnResearch",      "btnLaunch",       "btnMove",          "btnAttack",      "btnAttackMove",
    "btnGuard",      "btnDock",          "btnCancelOrders", "btnWaypoint",      "btnResource",    "btnHyperspace",
    "btnRetire",     "btnPing",          "btnEMP",          "btnDefenseField",  "btnCloak",       "btnRepair",
    "btnMines",      "btnRally",         "btnRallyObject",  "btnScuttle",       "btnScuttleConfirm",
    "btnScuttleCancel", "btnShipNext",   "btnShipPrev",     "btnShipBack",      "btnHide1",       "btnHide2"};

bool DiplomacyRequestsWaiting()
{
    // A request the screen holds, or alliance news the local player has not yet been shown.
    const Alliance* alliance = Alliance::instance();
    return (DiplomacyScreen::ms_screen != nullptr && DiplomacyScreen::ms_screen->IsAllianceRequested()) ||
           (alliance != nullptr && alliance->hasAllianceEvent());
}

void NewTaskbar::OnLoad(LuaConfig& config)
{
    float pos[2] = {0.0f, 0.0f};
    // Both coordinates must be read, otherwise m_minimizedPos keeps the value it had. SetPhase
    // uses this position for phase 1.
    if (config.GetFloatArray("minimizedPos", pos, 2) == 2) {
        m_minimizedPos[0] = pos[0];
        m_minimizedPos[1] = pos[1];
    }
    std::string format;
    if (config.GetString("fstringShipCount", format)) {
        wchar_t buffer[256] = {};
        // The configured string is first tried as a localisation ID. When that conversion fails,
        // the string itself is taken as the format. UpdateShipButtons later fills it with one
        // integer, the number of objects in the group.
        if (Localizer::ConvertLocIDToLocalized(format.c_str(), buffer, 256))
            m_fstringShipCount = buffer;
        else
            m_fstringShipCount = Localizer::String2LocString(format.c_str());
        // The converted text already fits the 256-character buffer with its terminator. This holds
        // the fallback text to the same 255 characters.
        if (m_fstringShipCount.size() > 255)
            m_fstringShipCount.resize(255);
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

void NewTaskbar::OnPostLoad()
{
    // The position as loaded is the normal one. It has to be read before SetPhase first moves the
    // screen, because phase 0 returns here and phase 1 measures its offset from it.
    m_normalPos[0] = static_cast<float>(GetPosition().x);
    m_normalPos[1] = static_cast<float>(GetPosition().y);
    // A name missing from the screen, or an element that is not a NewButton, leaves null in its
    // slot. The later code tests each slot before use, so a screen may leave buttons out.
    for (int32_t b = 0; b < TB_Count; ++b)
        m_menuButtons[b] = dynamic_cast<NewButton*>(FindNamedElement(kMenuButtonNames[b]));
    char name[32];
    for (int32_t i = 0; i < kShipButtons; ++i) {
        // Screen names count from 1 with two digits while the arrays count from 0: i = 0 looks up
        // "btnShip01" and i = 11 looks up "btnShip12".
        snprintf(name, sizeof name, "btnShip%02d", i + 1);
        NewButton* button = dynamic_cast<NewButton*>(FindNamedElement(name));
        m_shipButtons[i] = button;
        if (button == nullptr)
            continue;
        // The child names are the same in each ship button, so the search starts at the button and
        // not at the screen, which could not tell them apart.
        m_shipHealth[i] = dynamic_cast<ProgressBar*>(button->FindNamedElement("shipHealth"));
        m_shipName[i] = button->FindNamedElement("shipName");
        m_shipCount[i] = button->FindNamedElement("shipCount");
        m_shipIcon[i] = button->FindNamedElement("shipIcon");
        // Callbacks are appended to the button's list. Running OnPostLoad a second time on the
        // same elements would add the handler again and one click would then run it twice.
        button->m_buttonClickedCallbacks.push_back(&NewTaskbar::OnShipBtnSelect);
    }
    for (int32_t g = 0; g < 20; ++g) {
        // No zero padding here, unlike the ship buttons: the names run from "btnControlGroup1" to
        // "btnControlGroup20". Slot g holds group g + 1, and Update subtracts the 1 again.
        snprintf(name, sizeof name, "btnControlGroup%d", g + 1);
        m_groupButtons[g] = dynamic_cast<NewButton*>(FindNamedElement(name));
    }
    m_unitStats = FindNamedElement("unitStats");
    // The unit panel's parts are searched inside "unitStats". Without that frame they are not
    // looked up at all, and UpdateUnitPanel returns at once.
    if (m_unitStats != nullptr) {
        m_unitProgress = dynamic_cast<ProgressBar*>(m_unitStats->FindNamedElement("unitProgress"));
        m_unitName = m_unitStats->FindNamedElement("unitname");
        m_unitIcon = m_unitStats->FindNamedElement("unitIcon");
        for (int32_t s = 0; s < kSubsystemButtons; ++s) {
            snprintf(name, sizeof name, "subsystem%d", s + 1);
            m_subsystemButtons[s] = dynamic_cast<NewButton*>(m_unitStats->FindNamedElement(name));
            if (m_subsystemButtons[s] != nullptr)
                m_subsystemButtons[s]->m_buttonClickedCallbacks.push_back(&NewTaskbar::OnSubsystemSelect);
        }
    }
    auto bind = [this](TaskbarButton which, NewButton::ClickedCallback callback) {
        if (m_menuButtons[which] != nullptr)
            m_menuButtons[which]->m_buttonClickedCallbacks.push_back(callback);
    };
    bind(TB_Hide1, &NewTaskbar::OnHideButton1);
    bind(TB_Hide2, &NewTaskbar::OnHideButton2);
    bind(TB_ShipBack, &NewTaskbar::OnShipBack);
    bind(TB_ShipNext, &NewTaskbar::OnShipNext);
    bind(TB_ShipPrev, &NewTaskbar::OnShipPrev);
    if (NewUIScreenManager* screens = NewUIScreenManager::i()) {
        // Binds a button that lives on another screen. A screen or element that is not found at
        // this moment is skipped silently, so those screens have to be known to the manager before
        // the taskbar's OnPostLoad runs. The element is not cast to a button, hence the general
        // mouse-click list.
        auto bindIn = [screens](const char* screenName, const char* element, RightClickMenu::Handler callback) {
            NewUIScreen* screen = screens->FindScreen(screenName, false);
            InterfaceElement* button = screen != nullptr ? screen->FindNamedElement(element) : nullptr;
            if (button != nullptr)
                button->m_mouseClickedCallbacks.push_back(callback);
        };
        bindIn("TacticsMenu", "btnAggressive", &RightClickMenu::Menu_Aggressive);
        bindIn("TacticsMenu", "btnDefensive", &RightClickMenu::Menu_Defensive);
        bindIn("TacticsMenu", "btnPassive", &RightClickMenu::Menu_Passive);
        bindIn("StrikeGroupsMenu", "btnForm1", &RightClickMenu::Menu_Strike1);
        bindIn("StrikeGroupsMenu", "btnForm2", &RightClickMenu::Menu_Strike2);
        bindIn("StrikeGroupsMenu", "btnForm3", &RightClickMenu::Menu_Strike3);
        bindIn("StrikeGroupsMenu", "btnLeave", &RightClickMenu::Menu_StrikeLeave);
    }
    // The menu buttons by game rubric; a recorded game played back overrides.
    const int32_t rubric = GameSettings::Started() ? static_cast<int32_t>(GameSettings::Instance()->getGameRubric()) : 0;
    const bool campaign = rubric == GameSettings::GR_CAMPAIGN, skirmish = rubric == GameSettings::GR_SKIRMISH;
    // Anything that is neither campaign nor skirmish, and this is the only group that gets the
    // diplomacy and chat buttons.
    const bool other = !campaign && !skirmish;
    auto show = [this](TaskbarButton which, bool visible) { TaskbarShow(m_menuButtons[which], visible); };
    auto enable = [this](TaskbarButton which, bool enabled) {
        if (m_menuButtons[which] != nullptr)
            m_menuButtons[which]->SetEnabled(enabled);
    };
    show(TB_Recall, campaign);
    show(TB_Diplomacy, other);
    show(TB_Objectives, campaign);
    show(TB_Chat, other);
    // The normal and the wide form of the events button are alternatives, as are those of the menu
    // button: opposite conditions show exactly one of each pair. A skirmish gets the wide ones.
    show(TB_Events, !skirmish);
    show(TB_EventsWide, skirmish);
    show(TB_Menu, !skirmish);
    show(TB_MenuWide, skirmish);
    // Has to follow the choice by rubric, since it overrides parts of it. A played-back campaign,
    // for example, first shows recall, objectives and the normal events and menu buttons; this
    // then hides those four and shows the two wide ones.
    if (TaskbarPlayback()) {
        show(TB_Recall, false);
        enable(TB_Diplomacy, false);
        show(TB_Objectives, false);
        show(TB_Chat, false);
        enable(TB_Chat, false);
        show(TB_Events, false);
        show(TB_EventsWide, true);
        show(TB_Menu, false);
        show(TB_MenuWide, true);
        enable(TB_Strike, false);
        enable(TB_Tactics, false);
    }
    m_blackBg = FindNamedElement("blackBg");
    if (GameEventSys* events = GameEventSys::Instance())
        events->RegisterClient(this);
}

// Opens or closes another screen by name. A name the manager does not know is ignored, so SetPhase
// can list screens that may not be loaded.
void NewTaskbar::ShowScreen(const char* name, bool show)
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    NewUIScreen* screen = screens != nullptr ? screens->FindScreen(name, false) : nullptr;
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
    // Steps through the phases 0, 1, 2, 3 and back to 0. A negative phase also goes to 0. The new
    // phase is stored in the profile because the player chose it.
    taskbar->SetPhase(taskbar->m_phase >= 0 && taskbar->m_phase < 3 ? taskbar->m_phase + 1 : 0, true);
}

// Phase 0 shows the taskbar at its normal place and phase 1 at its minimised place. Phase 2 closes
// it but keeps the resource and units menus, and phase 3 closes those too. The store flag says
// whether the result goes to the profile.
void NewTaskbar::SetPhase(int32_t phase, bool store)
{
    // Values of 4 and above become 0. A negative one is kept: it opens and closes no screens, but
    // the placed screens are still moved back to offset 0.
    m_phase = phase < 4 ? phase : 0;
    float offset = 0.0f;
    NewUIScreenManager* screens = NewUIScreenManager::i();
    const bool playback = TaskbarPlayback();
    auto move = [this](const float pos[2]) { Move(static_cast<int>(pos[0]), static_cast<int>(pos[1])); };
    if (m_phase >= 0 && screens != nullptr) {
        switch (m_phase) {
        case 0:
        case 1:
            screens->ActivateScreen(this, ST_Add);
            ShowScreen("ResourceMenu", true);
            ShowScreen("UnitsMenu", true);
            move(m_phase == 0 ? m_normalPos : m_minimizedPos);
            // The two hide buttons stand for the two visible phases, so just one of them is shown
            // at a time.
            TaskbarShow(m_menuButtons[TB_Hide1], m_phase == 0);
            TaskbarShow(m_menuButtons[TB_Hide2], m_phase == 1);
            // The distance the taskbar has dropped. With a normal y of 600 and a minimised y of
            // 680 the offset is 80, and the placed screens move down by the same 80 to stay lined
            // up with the taskbar.
            if (m_phase == 1)
                offset = m_minimizedPos[1] - m_normalPos[1];
            break;
        case 2:
            // The taskbar is gone in this phase, so the tactics, strike group and fleet menus that
            // sit against it are closed with it.
            screens->DeactivateScreen(this);
            ShowScreen("ResourceMenu", true);
            ShowScreen("UnitsMenu", true);
            for (const char* name : kTaskbarPlacedScreens)
                ShowScreen(name, false);
            break;
        default:
            screens->DeactivateScreen(this);
            for (const char* name : {"ResourceMenu", "UnitsMenu"})
                ShowScreen(name, false);
            for (const char* name : kTaskbarPlacedScreens)
                ShowScreen(name, false);
            if (playback)
                ShowScreen("PlaybackMenu", false);
            break;
        }
        // During playback the playback controls stay open in phases 0 to 2; phase 3 closed them
        // above.
        if (m_phase <= 2 && playback)
            ShowScreen("PlaybackMenu", true);
    }
    // Runs for each phase and also moves screens that are closed at the moment. Leaving phase 1
    // therefore brings the frames back to 0, and a menu opened later is already in its place.
    if (screens != nullptr)
        for (const char* name : kTaskbarPlacedScreens)
            if (NewUIScreen* screen = screens->FindScreen(name, false))
                if (InterfaceElement* frame = screen->FindNamedElement("rootFrame"))
                    frame->Move(0, static_cast<int>(offset));
    // Update passes store as false when it applies the phase read from the profile, so that value
    // is not written back. The profile hooks are function pointers and may be null.
    if (store && s_profile.hasProfile != nullptr && s_profile.hasProfile() && s_profile.store != nullptr)
        s_profile.store(m_phase);
}

void NewTaskbar::SetBlackBgAlpha(float alpha)
{
    // Alpha has to lie between 0 and 1. 0.5 gives 127, while 1.2 would give 306, which wraps to 50
    // in eight bits.
    if (m_blackBg != nullptr)
        m_blackBg->m_backgroundColor.a = static_cast<uint8_t>(static_cast<int>(alpha * 255.0f));
}

void NewTaskbar::OnShipBtnSelect(InterfaceElement* element)
{
    auto* button = dynamic_cast<NewButton*>(element);
    NewTaskbar* taskbar = ms_taskbar;
    // The button's m_customData is the group index that UpdateShipButtons stored at the last
    // update. The grouping may have become shorter since, so the index is checked before it is
    // used.
    if (taskbar == nullptr || button == nullptr || button->m_customData >= taskbar->currentGrouping().size())
        return;
    const ShipUISelectionData& group = taskbar->currentGrouping()[button->m_customData];
    button->SetPressed(false);
    Selector* selector = TaskbarSelector();
    // A copy, because the group is const here while AddShipListToSelection takes a list it could
    // change.
    std::vector<uint32_t> ids = group.m_ids;
    // Shift takes the group out of the selection, Control collects it for later, Alt moves the
    // camera, and a plain click selects only this group. The keys are tested in this order, so
    // Shift wins when several are held.
    if (s_keyHeld(kTaskbarShift)) {
        if (group.m_own && selector != nullptr)
            for (uint32_t id : ids)
                if (Ent* ent = EntID(id).getEntPtr()) {
                    Ship* ship = ent->getShipPtr();
                    // A selection of several ships stores only a squadron's first ship in the
                    // group, so the whole squadron is removed here. Removing just the stored ship
                    // would leave its squadron mates selected.
                    if (ship != nullptr && ship->getSquadron() != nullptr)
                        for (Ship* member : ship->getSquadron()->getShips())
                            selector->removeFromSelected(member);
                    else
                        selector->removeFromSelected(ent);
                }
    } else if (s_keyHeld(kTaskbarCtrl)) {
        // The selection is not touched yet. Update turns the highlighted ships into the selection
        // once Control is released, which lets the player pick several buttons first.
        if (group.m_own)
            taskbar->HighlightShips(ids);
    } else if (s_keyHeld(kTaskbarAlt)) {
        // Has no ownership test, so the camera can also go to a group the player does not control.
        // Objects that no longer exist are left out, and an empty result does not move the camera.
        Selection focus;
        for (uint32_t id : ids)
            if (Ent* ent = EntID(id).getEntPtr())
                focus.push_back(ent);
        if (g_pCameraCommand != nullptr && !focus.empty())
            g_pCameraCommand->focus(focus, true, false, true);
    } else if (group.m_own && selector != nullptr) {
        selector->clearSelected();
        AddShipListToSelection(ids);
    }
}

void NewTaskbar::OnShipNext(InterfaceElement*)
{
    NewTaskbar* taskbar = ms_taskbar;
    if (taskbar == nullptr)
        return;
    // Pages forward by a full row of buttons and wraps to the start. With rows of 10 and 25 groups
    // the offset goes 0, 10, 20 and then 0 again, because 30 is past the end.
    taskbar->m_offset += kShipButtons;
    if (taskbar->m_offset >= static_cast<int32_t>(taskbar->currentGrouping().size()))
        taskbar->m_offset = 0;
}

void NewTaskbar::OnShipPrev(InterfaceElement*)
{
    NewTaskbar* taskbar = ms_taskbar;
    if (taskbar == nullptr)
        return;
    const int32_t count = static_cast<int32_t>(taskbar->currentGrouping().size());
    // From the first page this wraps to the start of the last one. With rows of 10 and 25 groups
    // it is (25 - 1) / 10 * 10 = 20. Subtracting 1 first matters for full pages: 20 groups give 10
    // and not 20, which would be an empty page.
    if (taskbar->m_offset < kShipButtons)
        taskbar->m_offset = count > 0 ? (count - 1) / kShipButtons * kShipButtons : 0;
    else
        taskbar->m_offset -= kShipButtons;
}

// Selects the previous grouping again. The next Update finds a selection that differs from the
// shown one and makes the grouping just left the previous one, so a second press goes back to it.
void NewTaskbar::OnShipBack(InterfaceElement*)
{
    NewTaskbar* taskbar = ms_taskbar;
    Selector* selector = TaskbarSelector();
    if (taskbar == nullptr || selector == nullptr)
        return;
    // Both lists are emptied because the previous groups may hold own and foreign objects, and
    // AddShipListToSelection only adds.
    selector->clearSelected();
    selector->clearSelectedUncontrollable();
    for (const ShipUISelectionData& group : taskbar->previousGrouping()) {
        std::vector<uint32_t> ids = group.m_ids;
        AddShipListToSelection(ids);
    }
}

void NewTaskbar::OnSubsystemSelect(InterfaceElement* button)
{
    Selector* selector = TaskbarSelector();
    if (button == nullptr || selector == nullptr)
        return;
    // UpdateUnitPanel left the ship's ID in m_customData and the hard point's index in
    // m_customData2. The ship may have been destroyed since the last update, so the entity, its
    // type and the index are all checked again.
    Ent* ent = EntID(static_cast<uint32_t>(button->m_customData)).getEntPtr();
    Ship* ship = ent != nullptr ? ent->getShipPtr() : nullptr;
    const ShipStatic* type = ship != nullptr ? ship->getShipStatic() : nullptr;
    if (type == nullptr || button->m_customData2 >= type->hardPoints.size())
        return;
    SubSystem* subsystem = ship->getSubSystem(type->hardPoints[button->m_customData2]->m_name.c_str());
    if (subsystem == nullptr)
        return;
    // The subsystem replaces the ship in the selection. The next Update then builds a group for
    // the subsystem alone and the unit panel switches to it.
    selector->clearSelected();
    selector->addToSelected(subsystem, false);
}

// Adds to the selection without clearing it; callers that want to replace it clear it first. IDs
// whose object is gone are skipped. Own ships go to the controllable list and those of other
// players to the uncontrollable one.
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
        if (Squadron* squadron = ship->getSquadron()) {
            // One ship's ID brings in its whole squadron. This undoes the shortening in
            // BuildGroups, which keeps only the first ship of a squadron when several objects are
            // selected.
            Selection whole;
            for (Ship* member : squadron->getShips())
                whole.push_back(member);
            if (own)
                selector->addToSelected(whole, true);
            else
                selector->addToSelectedUncontrollable(whole);
        } else if (own) {
            selector->addToSelected(ent, false);
        } else {
            selector->addToSelectedUncontrollable(ent);
        }
    }
}

// The health as a fraction from 0 to 1. For a ship in a squadron it is the squadron's total: ships
// at 100 of 100 and 50 of 100 give 150 / 200 = 0.75, whichever of the two is passed.
float GetSquadHealth(Ent* ent)
{
    if (ent == nullptr)
        return 0.0f;
    float health = ent->getCurrentHealth(), maximum = ent->getMaxHealth();
    Ship* ship = ent->getShipPtr();
    if (ship != nullptr && ship->getSquadron() != nullptr) {
        health = ship->getSquadron()->getTotalHealth();
        maximum = ship->getSquadron()->getTotalMaxHealth();
    }
    // Guards the division. Written as a negation so that a maximum that is not a number is caught
    // along with zero and negative ones.
    if (!(maximum > 0.0f))
        return 0.0f;
    return std::min(1.0f, std::max(0.0f, health / maximum));
}

// Sorts the selection into one group per type, in the order the types first appear. The ownership
// flag is the same for the whole call, so the type key alone separates groups here. Each group
// gets an ID as soon as it is made and is therefore never empty, which the calls to m_ids.front()
// elsewhere rely on.
void NewTaskbar::BuildGroups(const std::vector<Ent*>& selected, bool own, Grouping& out)
{
    out.clear();
    for (Ent* ent : selected) {
        if (ent == nullptr)
            continue;
        uint32_t key = 0;
        if (SubSystem* subsystem = ent->getSubSystemPtr()) {
            const SubSystemStatic* type = subsystem->getSubSystemStatic();
            // A subsystem gets a group only when it is the sole object selected; among others it
            // is left out.
            if (selected.size() != 1 || type == nullptr)
                continue;
            key = Qv2Identify::GetEntStaticId(subsystem->getEntName());
        } else if (Ship* ship = ent->getShipPtr()) {
            Squadron* squadron = ship->getSquadron();
            // In a larger selection a squadron is represented by its first ship, so three selected
            // ships of one squadron make one entry. A ship selected alone is kept even when it is
            // not the first of its squadron.
            if (selected.size() > 1 && squadron != nullptr && !squadron->getShips().empty() &&
                squadron->getShips().front() != ship)
                continue;
            key = Qv2Identify::GetEntStaticId(ship->getEntName());
        } else {
            continue;
        }
        auto it = std::find_if(out.begin(), out.end(),
                               [key, own](const ShipUISelectionData& g) { return g.m_typeId == key && g.m_own == own; });
        if (it == out.end()) {
            out.push_back(ShipUISelectionData{key, own, {}});
            // The iterator is taken anew because push_back may move the vector's storage and leave
            // the old one invalid.
            it = out.end() - 1;
        }
        it->m_ids.push_back(ent->getID());
    }
    // One group of several objects shows each on its own button.
    if (out.size() == 1 && out.front().m_ids.size() > 1) {
        // A copy and not a reference, since the next line destroys the group it comes from. Five
        // ships of one type outside squadrons thus become five groups of one ID each. As a result,
        // a grouping with a single group holds exactly one object.
        const ShipUISelectionData whole = out.front();
        out.clear();
        for (uint32_t id : whole.m_ids)
            out.push_back(ShipUISelectionData{whole.m_typeId, whole.m_own, {id}});
    }
}

void NewTaskbar::Update(unsigned int elapsed)
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    Selector* selector = TaskbarSelector();
    // 1. The profile's phase, once, at the first frame without a pushed state.
    if (m_applyProfilePhase && (screens == nullptr || screens->StateDepth() == 0)) {
        m_applyProfilePhase = false;
        if (s_profile.hasProfile != nullptr && s_profile.hasProfile())
            SetPhase(m_ignoreProfilePhase || s_profile.phase == nullptr ? 0 : s_profile.phase(), false);
    }
    // 2. The ships highlighted while Control was held become the selection when it is released.
    if (!s_keyHeld(kTaskbarCtrl) && !m_highlighted.empty()) {
        if (selector != nullptr) {
            selector->clearSelected();
            selector->clearSelectedUncontrollable();
            AddShipListToSelection(m_highlighted);
        }
        for (NewButton* button : m_shipButtons)
            if (button != nullptr)
                button->SetPressed(false);
        m_highlighted.clear();
    }
    // 3. The groups of the present selection, built in the list neither shown nor previous.
    m_building = 0;
    while (m_building == m_current || m_building == m_previous)
        ++m_building;
    Grouping& building = m_groupings[m_building];
    bool own = true;
    std::vector<Ent*> selected;
    if (selector != nullptr) {
        // Own objects take precedence; the uncontrollable ones are shown only when none of the
        // player's own is selected. Those no longer visible are removed before the list is read,
        // so they do not reach the buttons.
        if (selector->getSelected().size() == 0) {
            selector->removeNonVisibleEnt(Selector::SL_SelectedUncontrollable);
            own = false;
            for (Ent* ent : selector->getSelectedUncontrollable())
                selected.push_back(ent);
        } else {
            for (Ent* ent : selector->getSelected())
                selected.push_back(ent);
        }
    }
    BuildGroups(selected, own, building);
    // 4. The new grouping is shown only when it differs.
    if (!(building == m_groupings[m_current])) {
        m_previous = m_current;
        m_current = m_building;
    }
    // 5. The buttons.
    if (IsActive()) {
        const int32_t n = static_cast<int32_t>(currentGrouping().size());
        // The grouping may have shrunk since the last frame. An offset past its end would show a
        // page without groups, so the paging starts over.
        if (m_offset >= n)
            m_offset = 0;
        for (TaskbarButton pager : {TB_ShipNext, TB_ShipPrev})
            if (m_menuButtons[pager] != nullptr)
                m_menuButtons[pager]->SetEnabled(n >= kShipButtons + 1);
        // One group means one object, because BuildGroups splits a lone group of several. The ship
        // buttons then give way to the unit panel, and taking the first ID is enough.
        if (n == 1) {
            TaskbarShow(m_unitStats, true);
            TaskbarShow(m_menuButtons[TB_ShipNext], false);
            TaskbarShow(m_menuButtons[TB_ShipPrev], false);
            for (NewButton* button : m_shipButtons)
                if (button != nullptr) {
                    button->SetVisible(false);
                    button->SetPressed(false);
                }
            UpdateUnitPanel(EntID(currentGrouping().front().m_ids.front()).getEntPtr(), currentGrouping().front().m_own);
        } else {
            TaskbarShow(m_unitStats, false);
            TaskbarShow(m_menuButtons[TB_ShipNext], true);
            TaskbarShow(m_menuButtons[TB_ShipPrev], true);
            UpdateShipButtons(own);
        }
        UpdateOrderButtons(own);
        if (m_menuButtons[TB_ShipBack] != nullptr)
            m_menuButtons[TB_ShipBack]->SetEnabled(m_current != m_previous);
    }
    // 6. The diplomacy button flashes while an alliance waits for an answer.
    if (!TaskbarPlayback() && screens != nullptr && screens->FindScreen("DiplomacyScreen", false) != nullptr) {
        if (NewButton* diplomacy = m_menuButtons[TB_Diplomacy]) {
            if (DiplomacyRequestsWaiting()) {
                // The timer is reset only when no flash is running. Resetting it on each frame
                // would hold the flash at its beginning for as long as the request waits.
                if (diplomacy->m_flashCount == 0)
                    diplomacy->m_flashTimer = 0;
                diplomacy->m_flashCount = -1;
            } else {
                diplomacy->StopFlash();
            }
        }
    }
    // 7. The control groups: seen when they have members, flashing once when they changed.
    if (selector != nullptr)
        for (int32_t g = 1; g <= 20; ++g) {
            NewButton* button = m_groupButtons[g - 1];
            if (button == nullptr)
                continue;
            const Selection* members = selector->getHotKeyGroup(g);
            // The graphic is made transparent for an empty or missing group, while the button
            // itself stays in place and visible to the layout.
            button->m_backgroundGraphicColor.a = members != nullptr && members->size() > 0 ? 255 : 0;
            if (selector->hasHotKeyGroupChanged(g)) {
                FlashOnce(button);
                // Clearing the flag makes the flash happen once per change; otherwise it would
                // start again at the next frame.
                selector->clearHotKeyGroupChangedFlag(g);
            }
        }
    // 8. The sensors button follows the sensors view.
    if (m_menuButtons[TB_Sensors] != nullptr)
        m_menuButtons[TB_Sensors]->SetPressed(SensorsManager::isEnabled());
    // 9. The screen's own update.
    NewUIScreen::Update(elapsed);
}

// Fills the panel for one object, a ship or a subsystem. The entity may be null when the object is
// gone but its group is still shown: the texts are then blanked, the health goes to 0 and the
// default icon appears.
void NewTaskbar::UpdateUnitPanel(Ent* ent, bool own)
{
    if (m_unitStats == nullptr)
        return;
    auto child = [this](const char* name) { return m_unitStats->FindNamedElement(name); };
    Ship* ship = ent != nullptr ? ent->getShipPtr() : nullptr;
    SubSystem* subsystem = ent != nullptr ? ent->getSubSystemPtr() : nullptr;
    const bool allied = ent != nullptr && selIsEntAlly(ent);
    const bool mine = ent != nullptr && own;
    if (m_unitProgress != nullptr) {
        // The progress bar takes whole percent, cut and not rounded: a health of 0.756 shows as
        // 75.
        m_unitProgress->SetProgress(static_cast<int>(GetSquadHealth(ent) * 100.0f));
        SetHealthBarColors(m_unitProgress, mine, allied);
    }
    for (const char* frame : {"attackdamageframe", "maxspeedframe", "shieldsframe"})
        TaskbarShow(child(frame), ship != nullptr);
    ShipIcons* icons = ShipIcons::i();
    if (subsystem != nullptr) {
        const SubSystemStatic* type = subsystem->getSubSystemStatic();
        TaskbarSetText(m_unitName, type != nullptr ? type->displayedName.c_str() : L"");
        TaskbarSetText(child("unitrole"), type != nullptr ? type->entDescription.c_str() : L"");
        if (InterfaceElement* icon = child("subsystemIcon"))
            if (icons != nullptr && type != nullptr)
                icon->m_backgroundGraphic = icons->GetShipIcon(Qv2Identify::GetEntStaticId(subsystem->getEntName()));
        if (auto* bar = dynamic_cast<ProgressBar*>(child("subsystemProgress"))) {
            bar->SetProgress(static_cast<int>(GetSquadHealth(ent) * 100.0f));
            SetHealthBarColors(bar, mine, allied);
        }
    } else if (ship != nullptr) {
        const ShipStatic* type = ship->getShipStatic();
        TaskbarSetText(m_unitName, type != nullptr ? type->displayedName.c_str() : L"");
        TaskbarSetText(child("unitrole"), type != nullptr ? type->entDescription.c_str() : L"");
        // Rounded up, so a ship with any damage at all does not show 0: a product of 0.2 gives 1
        // and one of 12.1 gives 13.
        TaskbarSetNumber(child("unitattackdamage"),
                         static_cast<long>(std::ceil(TaskbarMultiplier(ship, 7) * ship->getPerSecondDamageRating())));
        TaskbarSetNumber(child("unitmaxspeed"), static_cast<long>(std::ceil(ship->getMaxSpeedWithFormation())));
        const float shields = ship->getSquadron() != nullptr ? ship->getSquadron()->getTotalMaxHealth() : ship->getMaxHealth();
        TaskbarSetNumber(child("unitshields"), static_cast<long>(shields));
    } else {
        for (InterfaceElement* text : {m_unitName, child("unitrole"), child("unitattackdamage"), child("unitmaxspeed")})
            TaskbarSetText(text, L"");
    }
    // The unit's icon: its type's, the carrier's for a subsystem, the default without a ship.
    Ship* carrier = subsystem != nullptr ? subsystem->getShip() : ship;
    if (m_unitIcon != nullptr) {
        if (icons != nullptr)
            m_unitIcon->m_backgroundGraphic =
                carrier != nullptr ? icons->GetShipIcon(carrier->getShipTypeId()) : icons->GetDefaultShipIcon();
        m_unitIcon->m_backgroundGraphicColor = Color_4b{255, 255, 255, static_cast<uint8_t>(subsystem != nullptr ? 128 : 255)};
    }
    TaskbarShow(child("subsystemselected"), subsystem != nullptr);
    InterfaceElement* slots = child("subsystems");
    // A subsystem has no slots of its own and its health is in "subsystemProgress", so the slots
    // and the ship's bar are hidden and the rest is skipped.
    if (subsystem != nullptr) {
        TaskbarShow(slots, false);
        TaskbarShow(m_unitProgress, false);
        return;
    }
    TaskbarShow(m_unitProgress, true);
    const ShipStatic* type = ship != nullptr ? ship->getShipStatic() : nullptr;
    if (type == nullptr || type->hardPoints.empty()) {
        TaskbarShow(slots, false);
        return;
    }
    TaskbarShow(slots, true);
    // Counts down the empty generic slots that are to be hidden. With 2 restricted and four
    // generic slots of which the first is built, slots two and three disappear and the fourth
    // shows as empty and disabled. Built slots do not use up the count.
    int32_t unusable = static_cast<int32_t>(type->nbRestrictedHardpoints);
    for (int32_t j = 0; j < kSubsystemButtons; ++j) {
        NewButton* button = m_subsystemButtons[j];
        if (button == nullptr)
            continue;
        // More buttons than the type has hard points: the surplus is hidden.
        if (static_cast<size_t>(j) >= type->hardPoints.size()) {
            button->SetVisible(false);
            continue;
        }
        const HardPointStatic& slot = *type->hardPoints[static_cast<size_t>(j)];
        button->SetVisible(true);
        // OnSubsystemSelect reads these two values to find the ship and the hard point again.
        button->m_customData = ship->getID();
        button->m_customData2 = static_cast<uint32_t>(j);
        const char* templateName = slot.m_family == SSF_Generic   ? "subsystem_generic"
                                   : slot.m_family == SSF_Sensors ? "subsystem_sensor"
                                   : slot.m_family == SSF_Innate  ? "subsystem_innate"
                                                                  : "subsystem_production";
        // The look comes from a template element in the panel, picked by the slot's family; a
        // family not named above uses the production look. The template's help tip is set first so
        // that a built subsystem can replace it with its own name below.
        if (auto* look = dynamic_cast<NewButton*>(child(templateName))) {
            button->m_backgroundGraphic = look->m_backgroundGraphic;
            button->m_overGraphic = look->m_overGraphic;
            button->m_clickedGraphic = look->m_clickedGraphic;
            button->m_pressedGraphic = look->m_pressedGraphic;
            button->m_disabledGraphic = look->m_disabledGraphic;
            button->SetHelpTip(look->GetHelpTip().c_str());
        }
        // The slot's name finds the subsystem built there. Null means the slot is empty.
        SubSystem* built = ship->getSubSystem(slot.m_name.c_str());
        const SubSystemStatic* builtType = built != nullptr ? built->getSubSystemStatic() : nullptr;
        InterfaceElement* icon = button->FindNamedElement("icon");
        if (built != nullptr) {
            if (icon != nullptr && icons != nullptr)
                icon->m_backgroundGraphic = icons->GetShipSmallIcon(Qv2Identify::GetEntStaticId(built->getEntName()));
            button->SetEnabled(true);
            if (builtType != nullptr)
                button->SetHelpTip(builtType->displayedName.c_str());
        } else if (slot.m_family == SSF_Generic && unusable > 0) {
            --unusable;
            button->SetVisible(false);
        } else {
            // The icon is cleared because the same buttons serve each ship shown, and the picture
            // of the previous ship's subsystem would otherwise remain.
            if (icon != nullptr)
                icon->m_backgroundGraphic.reset();
            button->SetEnabled(false);
        }
    }
}

// Shows one page of the grouping: button b stands for group m_offset + b. With an offset of 10,
// the fourth button (b = 3) shows group 13. Buttons past the last group stay visible but are
// disabled and lose their icon.
void NewTaskbar::UpdateShipButtons(bool own)
{
    const Grouping& groups = currentGrouping();
    ShipIcons* icons = ShipIcons::i();
    for (int32_t b = 0; b < kShipButtons; ++b) {
        NewButton* button = m_shipButtons[b];
        if (button == nullptr)
            continue;
        button->SetVisible(true);
        const size_t at = static_cast<size_t>(m_offset + b);
        if (at >= groups.size()) {
            button->SetPressed(false);
            button->SetEnabled(false);
            TaskbarShow(m_shipIcon[b], false);
            continue;
        }
        const ShipUISelectionData& group = groups[at];
        button->SetEnabled(true);
        // The index into the whole grouping, not into the page, since OnShipBtnSelect looks the
        // group up with it directly.
        button->m_customData = at;
        if (m_shipIcon[b] != nullptr) {
            m_shipIcon[b]->SetVisible(true);
            if (icons != nullptr)
                m_shipIcon[b]->m_backgroundGraphic = icons->GetShipIcon(group.m_typeId);
        }
        float health = 0.0f;
        int32_t live = 0;
        const EntStatic* type = nullptr;
        bool allied = false;
        // Only objects that still exist count. The bar shows the average of their fractions: one
        // at 1.0 and one at 0.5 give 75, and a third that has been destroyed does not pull it
        // down. A group with none left shows 0. The first one found supplies the name.
        for (uint32_t id : group.m_ids)
            if (Ent* ent = EntID(id).getEntPtr()) {
                health += GetSquadHealth(ent);
                ++live;
                if (type == nullptr)
                    type = ent->getStatic();
                allied = allied || selIsEntAlly(ent);
            }
        if (m_shipHealth[b] != nullptr) {
            m_shipHealth[b]->SetProgress(live > 0 ? static_cast<int>(health / static_cast<float>(live) * 100.0f) : 0);
            SetHealthBarColors(m_shipHealth[b], own && group.m_own, allied);
        }
        const wchar_t* name = type != nullptr ? type->displayedName.c_str() : L"";
        TaskbarSetText(m_shipName[b], name);
        button->SetHelpTip(name);
        if (m_shipCount[b] != nullptr) {
            // The count is shown from two objects up, by the number of stored IDs. Squadrons count
            // as one each when several objects are selected.
            const bool several = group.m_ids.size() >= 2;
            m_shipCount[b]->SetVisible(several);
            if (several)
                TaskbarSetText(m_shipCount[b], FormatChecked(m_fstringShipCount.c_str(),
                                                             {static_cast<int>(group.m_ids.size())},
                                                             GetFileName().c_str(), "fstringShipCount")
                                                   .c_str());
        }
        // Pressed follows the highlighted list on each update, so it overwrites what a click did
        // to the button. Testing the group's first ID is enough to stand for the whole group.
        button->SetPressed(std::find(m_highlighted.begin(), m_highlighted.end(), group.m_ids.front()) !=
                           m_highlighted.end());
    }
}

// Decides first whether orders may be given at all, then which ones. The abilities of the selected
// objects are joined, so a button is enabled as soon as one of them can carry out the order.
void NewTaskbar::UpdateOrderButtons(bool own)
{
    const Grouping& groups = currentGrouping();
    Selector* selector = TaskbarSelector();
    bool ours = !groups.empty() && !TaskbarPlayback() && selector != nullptr;
    if (ours) {
        // For a single object the owner is looked up directly, and a subsystem counts as belonging
        // to its ship's owner. For several, the flag found while collecting the selection is
        // enough.
        if (groups.size() == 1 && groups.front().m_ids.size() == 1) {
            Ent* ent = EntID(groups.front().m_ids.front()).getEntPtr();
            Ship* ship = ent != nullptr ? ent->getShipPtr() : nullptr;
            SubSystem* subsystem = ent != nullptr ? ent->getSubSystemPtr() : nullptr;
            Ship* owner = ship != nullptr ? ship : subsystem != nullptr ? subsystem->getShip() : nullptr;
            ours = owner != nullptr && owner->getPlayerOwner() == TaskbarPlayer();
        } else {
            ours = own && groups.front().m_own;
        }
    }
    InterfaceElement* frames[2] = {FindNamedElement("commandButtonsFrame"), FindNamedElement("specialButtonsFrame")};
    for (InterfaceElement* frame : frames)
        if (frame != nullptr)
            frame->SetEnabled(ours);
    // The two frames are already disabled, so the single buttons inside them can keep their last
    // state.
    if (!ours)
        return;
    bool able[TB_Count] = {};
    bool anyMove = false, anyAttack = false;
    const Selection& selected = selector->getSelected();
    const int32_t emp = TaskbarEmpAttack();
    for (Ent* ent : selected) {
        Ship* ship = ent != nullptr ? ent->getShipPtr() : nullptr;
        if (ship != nullptr) {
            anyMove = anyMove || ship->isCurrentlyAble(1);
            anyAttack = anyAttack || ship->isCurrentlyAble(2);
            able[TB_Move] |= ship->isCurrentlyAble(1);
            able[TB_Attack] |= ship->isCurrentlyAble(2);
            able[TB_Guard] |= ship->isCurrentlyAble(3);
            able[TB_Resource] |= ship->isCurrentlyAble(6);
            able[TB_Hyperspace] |= ship->isCurrentlyAble(13);
            able[TB_Repair] |= ship->isCurrentlyAble(4);
            able[TB_Ping] |= ship->isCurrentlyAble(17);
            able[TB_Mines] |= ship->isCurrentlyAble(7);
            able[TB_Retire] |= ship->isCurrentlyAble(19);
            able[TB_CancelOrders] = true;
            // The test for emp >= 0 keeps the "not found" value -1 from matching a ship whose
            // index is -1 as well.
            able[TB_EMP] |= emp >= 0 && ship->isCurrentlyAble(18) && ship->getSpecialAttackIndex() == emp;
            // Rally points need something that leaves the ship: either it builds, or its hold has
            // parking places.
            const bool rally = ship->getBuildQueue() != nullptr || TaskbarHoldKeepsShips(ship);
            able[TB_Rally] |= rally;
            able[TB_RallyObject] |= rally;
            // An exclusive move record keeps the ship where it is: no waypoints for it.
            able[TB_Waypoint] |= ship->isCurrentlyAble(1) &&
                                 !MoveCommandStaticInfo::exclusive(ship->getCommandDataStatic(COMMAND_Move));
        }
        // These predicates take any entity and so run for subsystems too, while the abilities
        // above exist only for ships.
        if (ent != nullptr) {
            able[TB_Dock] |= selShipCanDock(ent);
            able[TB_Cloak] |= selCanCloakOrDeCloak(ent);
            able[TB_DefenseField] |= selCanUseDefenseField(ent);
            able[TB_Scuttle] |= selCanEntScuttle(ent);
        }
    }
    if (selected.size() == 1 && selIsRetireableSubSystem(selected[0]))
        able[TB_Retire] = true;
    // Move and attack may come from different ships: one that can only move and one that can only
    // attack together enable the button. It has to be set after the loop, once both flags are
    // complete.
    able[TB_AttackMove] = anyMove && anyAttack;
    // Only the buttons listed here are touched. An ability computed for a button missing from this
    // list would have no effect, so a new order button has to be added here as well.
    for (TaskbarButton b : {TB_Move, TB_Attack, TB_AttackMove, TB_Guard, TB_Dock, TB_Resource, TB_Hyperspace, TB_Repair,
                            TB_Cloak, TB_DefenseField, TB_Ping, TB_Mines, TB_CancelOrders, TB_Retire, TB_Scuttle,
                            TB_EMP, TB_Rally, TB_RallyObject, TB_Waypoint})
        if (m_menuButtons[b] != nullptr)
            m_menuButtons[b]->SetEnabled(able[b]);
}

}  // namespace UI
