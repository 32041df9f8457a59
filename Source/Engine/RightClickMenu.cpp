/*
 * Builds and runs the right-click order menu in two forms, a cascading list cloned from template
 * elements and a radial menu whose entries come with its layout. Activating the list throws away
 * the previous rows, takes the first object under the mouse as the target, builds rows according
 * to what the selected units can do and places the menu at the mouse. Submenus hang on the root,
 * not on their rows; element serials kept as custom data link the two, and the hover handlers
 * follow those links to open and close the cascade. Releasing the mouse on a row runs its static
 * handler and then closes the menu.
 */
#include "Source/Engine/RightClickMenu.h"

#include <string>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntType.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/NewTaskbar.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/RightClickMenu_orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SelectionPredicates.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipUIInfo.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StrikeGroupFormation.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Mathlib/vector2.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/ContextMenu.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace UI {

using RightClickOrders::MenuCommand;
using RightClickOrders::MenuLocalPlayer;
using RightClickOrders::MenuTarget;

namespace {

// The displayed name of an object's type.
std::wstring MenuDisplayedName(const Ent* ent)
{
    const EntStatic* type = ent != nullptr ? ent->getStatic() : nullptr;
    return type != nullptr ? type->displayedName : std::wstring();
}

// The mouse point in window pixels (from the top left).
Vector_2i MenuMousePixels()
{
    // The mouse position is a fraction of the window: 0.5 across a window 1600 wide becomes pixel
    // 800. Fractions of a pixel are cut off.
    const vector2 mouse = NewUIScreen::GetCurrentMousePosition();
    const Rect_i window = NewUIScreenManager::GetSectorRect(0);
    return Vector_2i{static_cast<int>(mouse.x * static_cast<float>(window.width)),
                     static_cast<int>(mouse.y * static_cast<float>(window.height))};
}

void MenuSetRowText(InterfaceElement* row, const wchar_t* text)
{
    if (auto* button = dynamic_cast<TextButton*>(row->FindNamedElement("text")))
        button->SetText(text, true);
}

}  // namespace

void RightClickMenu::OnPostLoad()
{
    // The three templates are only ever cloned; the rows and submenus on show are the copies.
    m_menu = FindNamedElement("menu");
    m_subMenuTemplate = FindNamedElement("subMenu");
    m_menuItemTemplate = FindNamedElement("menuItem");
    m_menuLabelTemplate = FindNamedElement("menuLabel");
    // A release that reaches the root closes the menu without giving an order.
    if (Root() != nullptr)
        Root()->MouseSignalOf(MS_Released).Connect(&CloseMenu);
}

// The innermost submenu under construction sits at the front of the stack, so new rows and labels
// land there; with an empty stack they go to the top menu.
InterfaceElement* RightClickMenu::Parent() const { return !m_buildStack.empty() ? m_buildStack.front() : m_menu; }

NewTextLabel* RightClickMenu::AddMenuLabel(const wchar_t* text)
{
    if (m_menuLabelTemplate == nullptr || Parent() == nullptr)
        return nullptr;
    auto* label = dynamic_cast<NewTextLabel*>(m_menuLabelTemplate->clone());
    if (label == nullptr)
        return nullptr;
    label->SetText(text, true);
    label->SetVisible(true);
    Parent()->AddChildR(label);
    return label;
}

InterfaceElement* RightClickMenu::AddMenuItem(const wchar_t* text, Handler handler, int32_t index)
{
    // The caller gets null when a template or the parent is missing and must check before touching
    // the row.
    if (m_menuItemTemplate == nullptr || Parent() == nullptr)
        return nullptr;
    InterfaceElement* row = m_menuItemTemplate->clone();
    if (auto* button = dynamic_cast<TextButton*>(row->FindNamedElement("text"))) {
        button->SetText(text, true);
        // A row without a handler still closes the menu when released, which suits a plain
        // cancelling choice.
        if (handler != nullptr)
            button->MouseSignalOf(MS_Released).Connect(handler);
        // Widened through a signed type so that a negative index survives the round trip: -1 is
        // stored with every bit set and reads back as -1 once cast to signed again.
        button->m_customData = static_cast<uint64_t>(static_cast<int64_t>(index));
        // The command runs first, then the menu closes.
        button->MouseSignalOf(MS_Released).Connect(&CloseMenu);
    }
    row->SetVisible(true);
    row->SetChildVisible("rightarrow", false);
    // Entering a plain row hides the submenus a neighbouring row had opened.
    row->MouseSignalOf(MS_Enter).Connect(&OnCloseSubMenu);
    Parent()->AddChildR(row);
    return row;
}

InterfaceElement* RightClickMenu::StartSubMenu(const wchar_t* text)
{
    // Each successful call needs one EndSubMenu, or the rows that follow end up inside this
    // submenu.
    if (m_subMenuTemplate == nullptr || m_menuItemTemplate == nullptr || Parent() == nullptr || Root() == nullptr)
        return nullptr;
    InterfaceElement* sub = m_subMenuTemplate->clone();
    // Stays hidden until the mouse enters its row.
    sub->SetVisible(false);
    Root()->AddChildR(sub);
    InterfaceElement* row = m_menuItemTemplate->clone();
    MenuSetRowText(row, text);
    row->SetVisible(true);
    // The row holds the submenu's serial for OnOpenSubMenu; further down the submenu gets the
    // row's serial, by which OnCloseSubMenu climbs back up.
    row->m_customData = static_cast<uint64_t>(sub->GetSerial());
    row->SetChildVisible("rightarrow", true);
    row->MouseSignalOf(MS_Enter).Connect(&OnOpenSubMenu);
    // Must come before the push below: afterwards Parent() is the new submenu, and the row would
    // be placed inside the very menu it opens.
    Parent()->AddChildR(row);
    sub->m_customData = static_cast<uint64_t>(row->GetSerial());
    m_buildStack.push_front(sub);
    // Submenus are children of the root, so emptying the top menu does not reach them; this list
    // lets the next activation remove them.
    m_subMenus.push_back(sub);
    return row;
}

void RightClickMenu::EndSubMenu()
{
    if (!m_buildStack.empty())
        m_buildStack.pop_front();
}

void RightClickMenu::OnActivate(bool active)
{
    // Closing leaves the rows and submenus in place; they are torn down at the next activation.
    if (!active) {
        if (MainUI::isCreated())
            MainUI::i()->releaseRight();
        return;
    }
    MenuCommand(0, 0, 1, 0);
    if (m_menu != nullptr)
        m_menu->DestroyAllChildren();
    // Cleared because it may point to one of the submenus deleted just below.
    m_openSubMenu = nullptr;
    m_openLeft = false;
    for (InterfaceElement* sub : m_subMenus) {
        // Detached before the delete, so the root keeps no pointer to a dead child.
        if (Root() != nullptr)
            Root()->RemoveChildR(sub);
        delete sub;
    }
    m_subMenus.clear();
    m_buildStack.clear();
    m_targetId = 0;
    Ent* target = nullptr;
    // Only the first object under the mouse counts, however many there are.
    if (MainUI::isCreated() && !MainUI::i()->selector().getMouseOver().empty())
        target = MainUI::i()->selector().getMouseOver()[0];
    Build(target);
    Place(m_menu);
}

void RightClickMenu::Build(Ent* target)
{
    // Over empty space the menu gets no heading and m_targetId stays 0.
    if (target != nullptr) {
        AddMenuLabel(Localizer::GetString(3171).c_str());
        AddMenuLabel(MenuDisplayedName(target).c_str());
        m_targetId = target->getID();
        if (m_menu != nullptr)
            m_menu->AddLayoutStatus(3);
    }
    ShipUIInfoList* list = MainUI::isCreated() ? MainUI::i()->shipUIInfoList() : nullptr;
    // Without the list no order can be named or tested, so the menu ends with the heading alone.
    if (list == nullptr)
        return;
    auto can = [list](uint32_t index) { return list->anyUnitsCanUseCommand(index); };
    // Adds a command's row, greyed out when it cannot be used and left out altogether when the
    // list has no name for it. With keepTemplate the enabled argument is ignored and the row stays
    // as the template has it.
    auto named = [&](uint32_t index, Handler handler, bool enabled, bool keepTemplate = false) {
        const wchar_t* text = list->getRCMenuDisplayName(index);
        if (text == nullptr)
            return;
        InterfaceElement* row = AddMenuItem(text, handler, -1);
        if (row != nullptr && !keepTemplate)
            row->SetEnabled(enabled);
    };
    const bool has = target != nullptr;
    // The Ship value without a target is only a filler; the tests that use the kind look at has as
    // well.
    const EntType kind = has ? target->getEntType() : EntType::Ship;
    // The first selected object stands for the whole selection in the docking test below.
    Ent* first = MainUI::isCreated() && !MainUI::i()->selector().getSelected().empty()
                     ? MainUI::i()->selector().getSelected()[0]
                     : nullptr;

    StartSubMenu(Localizer::GetString(3150).c_str());
    named(INFO_CMD_Move, &Menu_Move, can(INFO_CMD_Move));
    // The target's existence is tested before the predicate, so the predicate is not called with a
    // null target.
    named(INFO_CMD_Attack, &Menu_Attack, can(INFO_CMD_Attack) && has && selIsEntAttackable(target));
    named(INFO_CMD_Guard, &Menu_Guard, can(INFO_CMD_Guard) && has && selIsEntGuardable(target));
    int32_t accept = AB_AcceptDocking;
    // The order of these tests matters: the target must exist before its kind is used, and
    // getShipPtr() must be non-null before canReceiveShip gets the ship.
    const bool dockable = has && kind == EntType::Ship && selShipIsCurrentlyAble(target, &accept) &&
                          !selIsEntEnemy(target) && target->getShipPtr() != nullptr &&
                          DockCommand::canReceiveShip(target->getShipPtr(), first, 0, false);
    named(INFO_CMD_Dock, &Menu_Dock, can(INFO_CMD_Dock) && dockable);
    named(INFO_CMD_Waypoints, &Menu_Waypoint, can(INFO_CMD_Waypoints));
    named(INFO_CMD_Stop, &Menu_Stop, true, true);
    named(INFO_CMD_Retire, &Menu_Retire, can(INFO_CMD_Retire));
    // Harvesting is allowed without a target. The kinds match ResourceCommand::isResourceKind, so
    // a new kind has to be added in both places.
    const bool harvestTarget = !has || kind == EntType::Asteroid || kind == EntType::Salvage ||
                               kind == EntType::DustCloud || kind == EntType::Nebula;
    named(INFO_CMD_Harvest, &Menu_Harvest, can(INFO_CMD_Harvest) && harvestTarget);
    EndSubMenu();

    StartSubMenu(Localizer::GetString(3158).c_str());
    named(INFO_CMD_Repair, &Menu_Repair, can(INFO_CMD_Repair) && has && selIsLatchRepairable(target));
    named(INFO_CMD_DefenseField, &Menu_DefenseField, can(INFO_CMD_DefenseField));
    named(INFO_CMD_Cloak, &Menu_Cloak, can(INFO_CMD_Cloak));
    named(INFO_CMD_Capture, &Menu_Capture, has && can(INFO_CMD_Capture) && selIsEntCapturable(target));
    named(INFO_CMD_Salvage, &Menu_Salvage, has && can(INFO_CMD_Salvage) && selIsEntSalvageable(target));
    named(INFO_CMD_SalCap, &Menu_SalCap, has && can(INFO_CMD_SalCap) && selIsEntSalvageCapturable(target));
    // Unlike the fixed commands, custom ones that cannot be used are left out instead of greyed.
    // Slot 5 is tested as INFO_CustomStart + 5, but its row carries the plain 5, which Menu_Custom
    // sends on.
    if (list->customMask() != 0)
        for (int32_t slot = 0; slot < 32; ++slot) {
            const uint32_t index = static_cast<uint32_t>(INFO_CustomStart + slot);
            if (!can(index))
                continue;
            const wchar_t* text = list->getRCMenuDisplayName(index);
            AddMenuItem(text != nullptr ? text : L"", &Menu_Custom, slot);
        }
    named(INFO_CMD_Kamikaze, &Menu_Kamikaze, can(INFO_CMD_Kamikaze) && has && selIsEntAttackable(target));
    named(INFO_CMD_SensorPing, &Menu_SensorPing, can(INFO_CMD_SensorPing));
    named(INFO_CMD_Mines, &Menu_Mines, can(INFO_CMD_Mines));
    const SpecialAttackManager* specials = SpecialAttackManager::instance();
    const int32_t specialCount = specials != nullptr ? static_cast<int32_t>(specials->attacks().size()) : 0;
    // The row carries the attack's position in the manager's list, not the offset command index.
    if (list->specialAttackMask() != 0 && specialCount > 0)
        for (int32_t n = 0; n < specialCount; ++n) {
            const uint32_t index = static_cast<uint32_t>(INFO_SpecialAttackStart + n);
            if (!can(index))
                continue;
            const wchar_t* text = list->getRCMenuDisplayName(index);
            AddMenuItem(text != nullptr ? text : L"", &Menu_SpecialAttack, n);
        }
    {
        const wchar_t* title = list->getRCMenuDisplayName(INFO_CMD_Scuttle);
        const bool scuttle = can(INFO_CMD_Scuttle);
        // A submenu within a submenu: its rows are greyed along with its opener, and the
        // EndSubMenu closing this block returns to the outer submenu, which has its own.
        if (InterfaceElement* row = StartSubMenu(title != nullptr ? title : L""))
            row->SetEnabled(scuttle);
        if (NewTextLabel* label = AddMenuLabel(Localizer::GetString(3182).c_str()))
            label->SetEnabled(scuttle);
        // No handler, so choosing this row closes the menu without scuttling; the next row gives
        // the order.
        if (InterfaceElement* row = AddMenuItem(Localizer::GetString(3183).c_str(), nullptr, -1))
            row->SetEnabled(scuttle);
        if (InterfaceElement* row = AddMenuItem(Localizer::GetString(3184).c_str(), &Menu_Scuttle, -1))
            row->SetEnabled(scuttle);
        EndSubMenu();
    }
    EndSubMenu();

    StartSubMenu(Localizer::GetString(3159).c_str());
    // These three rows are not tested against the selection.
    AddMenuItem(Localizer::GetString(3160).c_str(), &Menu_Aggressive, -1);
    AddMenuItem(Localizer::GetString(3161).c_str(), &Menu_Defensive, -1);
    AddMenuItem(Localizer::GetString(3162).c_str(), &Menu_Passive, -1);
    EndSubMenu();

    StartSubMenu(Localizer::GetString(3163).c_str());
    const Player* player = MainUI::isCreated() ? MainUI::i()->impl().getCurrentPlayer() : nullptr;
    const int32_t race = player != nullptr ? static_cast<int32_t>(player->m_raceID) : 0;
    // The formations are read by rising index until the manager answers null, which is the loop's
    // only end.
    if (StrikeGroupFormationManager* formations = StrikeGroupFormationManager::getInstance())
        for (uint32_t index = 0;; ++index) {
            StrikeGroupFormation* formation = formations->getSGFormation(index);
            if (formation == nullptr)
                break;
            // Skipped formations still use up their index, so the number passed to the row is the
            // manager's own and not the row's place in the menu.
            if (formation->m_order < 0.0f || !RaceAllowsFormation(race, formation))
                continue;
            InterfaceElement* row = AddMenuItem(formation->m_title.c_str(), &Menu_StrikeGeneric, static_cast<int32_t>(index));
            // Menu_StrikeGeneric finds the formation again by this name and does not read the
            // row's index.
            if (row != nullptr)
                if (InterfaceElement* button = row->FindNamedElement("text"))
                    button->m_customDataString = formation->getName();
        }
    AddMenuItem(Localizer::GetString(3165).c_str(), &Menu_StrikeLeave, -1);
    EndSubMenu();

    // The build stack is empty again here, so this row goes to the top menu.
    AddMenuItem(Localizer::GetString(3167).c_str(), &Menu_Focus, -1);
}

void RightClickMenu::Place(InterfaceElement* element)
{
    if (element == nullptr)
        return;
    // The position is stored relative to the element's sector: with the mouse at 500 and the
    // sector starting at 100, x becomes 400. The units are set along with it, or the numbers would
    // be read in whatever units the layout had before.
    const Vector_2i mouse = MenuMousePixels();
    const Rect_i sector = NewUIScreenManager::GetSectorRect(element->Layout().sector);
    UILayout& layout = element->Layout();
    layout.position.x = static_cast<float>(mouse.x - sector.x);
    layout.position.y = static_cast<float>(mouse.y - sector.y);
    layout.position.xUnit = layout.position.yUnit = REL_AbsPx;
    element->AddLayoutStatus(3);
}

// ---- handlers ----

void RightClickMenu::Menu_Salvage(InterfaceElement*, int, int, unsigned int) { MenuCommand(43, MenuTarget(), 1, 0); }
void RightClickMenu::Menu_SalCap(InterfaceElement*, int, int, unsigned int) { MenuCommand(44, MenuTarget(), 1, 0); }
void RightClickMenu::Menu_Custom(InterfaceElement* button, int, int, unsigned int)
{
    // The slot AddMenuItem stored on the button, cast back through the signed type; without a
    // button slot 0 is sent.
    MenuCommand(45, MenuTarget(), button != nullptr ? static_cast<int>(static_cast<int64_t>(button->m_customData)) : 0, -1);
}
void RightClickMenu::Menu_Kamikaze(InterfaceElement*, int, int, unsigned int) { MenuCommand(46, MenuTarget(), 1, 0); }
void RightClickMenu::Menu_DamageSt(InterfaceElement*, int, int, unsigned int) { SendTactics(0x30); }
void RightClickMenu::Menu_EvasiveSt(InterfaceElement*, int, int, unsigned int) { SendTactics(0x130); }
void RightClickMenu::Menu_NeutralSt(InterfaceElement*, int, int, unsigned int) { SendTactics(0x230); }

void RightClickMenu::Menu_StrikeGeneric(InterfaceElement* button, int, int, unsigned int)
{
    if (!MainUI::isCreated() || button == nullptr)
        return;
    // Selected objects that cannot join are dropped, and the rest are turned into squadrons. If
    // none are left, no order is sent.
    Selection joining;
    MainUI::i()->selector().getSelected().getElements(&selCanJoinStrikeGroup, joining);
    SquadronList list;
    list.convert(joining);
    if (list.empty())
        return;
    StrikeGroupFormationManager* formations = StrikeGroupFormationManager::getInstance();
    // An unknown name or a missing manager gives a negative index and sends nothing; the check
    // also has to precede the unsigned cast, which would make -1 a huge index.
    const int32_t index = formations != nullptr ? formations->getSGFormationByName(button->m_customDataString) : -1;
    if (index >= 0)
        sendFormStrikeGroup(list, static_cast<uint32_t>(index), MenuLocalPlayer());
}

void RightClickMenu::Menu_StrikeLeave(InterfaceElement*, int, int, unsigned int)
{
    if (!MainUI::isCreated())
        return;
    // Only objects that can leave a strike group are passed on, and an empty result sends nothing.
    Selection leaving;
    MainUI::i()->selector().getSelected().getElements(&selCanLeaveStrikeGroup, leaving);
    SquadronList list;
    list.convert(leaving);
    if (!list.empty())
        sendLeaveStrikeGroup(list, MenuLocalPlayer(), 0);
}

void RightClickMenu::OnOpenSubMenu(InterfaceElement* row, int x, int y, unsigned int buttons)
{
    // First hides what is open beyond this row's own menu, so two submenus of the same menu never
    // show together.
    OnCloseSubMenu(row, x, y, buttons);
    auto* menu = row != nullptr ? dynamic_cast<RightClickMenu*>(row->GetScreen()) : nullptr;
    if (menu == nullptr)
        return;
    InterfaceElement* sub = menu->FindElement(row->m_customData);
    if (sub == nullptr)
        return;
    const Rect_i rect = row->CalcAbsoluteRectPixels();
    const Vector_2i size = sub->CalcSizePixels();
    // Opens to the right of the row, or to the left once the cascade has turned. A row at y 580
    // and 20 high with a submenu 100 high gives 680, past 600, so the submenu moves up to y 500
    // and ends level with the row's bottom.
    Vector_2i at{menu->m_openLeft ? rect.x - size.x : rect.x + rect.width, rect.y};
    // Kept on an 800 x 600 layout whatever the window: the cascade turns left at the right edge
    // and rises at the bottom.
    if (rect.y + size.y > 600)
        at.y = rect.y - size.y + rect.height;
    // A row at x 700 and 150 wide would put a submenu 200 wide at 850 to 1050, so it goes to x 500
    // instead. The flag makes deeper submenus start out leftward too.
    if (at.x + size.x > 800) {
        at.x = rect.x - size.x;
        menu->m_openLeft = true;
    }
    // Tested after the right edge, so a submenu that fits on neither side ends up on the right.
    if (at.x < 0) {
        at.x = rect.x + rect.width;
        menu->m_openLeft = false;
    }
    sub->SetPosPixels(at);
    sub->SetVisible(true);
    // Recorded as the innermost open submenu, where the next close starts its climb.
    menu->m_openSubMenu = sub;
}

void RightClickMenu::OnCloseSubMenu(InterfaceElement* row, int, int, unsigned int)
{
    auto* menu = row != nullptr ? dynamic_cast<RightClickMenu*>(row->GetScreen()) : nullptr;
    if (menu == nullptr)
        return;
    InterfaceElement* element = menu->m_openSubMenu;
    // Climbs from the innermost open submenu, hiding each one until it meets the menu that holds
    // the entered row. With A open from the top menu and B from A, entering a row of A hides only
    // B, while entering a top row hides both.
    while (element != nullptr) {
        if (element == row->GetParent() || element == menu->m_menu) {
            menu->m_openSubMenu = element;
            // Back at the top menu the cascade may open to the right again.
            if (element == menu->m_menu)
                menu->m_openLeft = false;
            return;
        }
        element->SetVisible(false);
        // The submenu's custom data is the serial of the row that opened it, and that row's parent
        // is the next menu up.
        InterfaceElement* opener = menu->FindElement(element->m_customData);
        element = opener != nullptr ? opener->GetParent() : nullptr;
    }
    // Reached when nothing was open or when an opening row can no longer be found.
    menu->m_openSubMenu = nullptr;
    menu->m_openLeft = false;
}

// ---- radial form ----

void RightClickRadialMenu::OnPreLoadFile(LuaConfig& config) { ShipUIInfoList::BindCommandUIEnums(config); }

void RightClickRadialMenu::OnPostLoad()
{
    m_contextMenu = dynamic_cast<ContextMenu*>(FindNamedElement("rightclickradialContextMenu"));
    // CloseMenu has two overloads here, and the cast picks the one whose parameters match the
    // signal.
    if (Root() != nullptr)
        Root()->MouseSignalOf(MS_Released).Connect(static_cast<void (*)(InterfaceElement*, int, int, unsigned int)>(&CloseMenu));
    if (m_contextMenu != nullptr)
        m_contextMenu->m_closingSignal.Connect(static_cast<void (*)(InterfaceElement*)>(&CloseMenu));
}

void RightClickRadialMenu::CloseMenu(InterfaceElement* element, int, int, unsigned int) { CloseMenu(element); }

void RightClickRadialMenu::CloseMenu(InterfaceElement* element)
{
    // A release on a greyed entry leaves the menu open; a null element closes it.
    if (element != nullptr && !element->GetEnabled())
        return;
    if (NewUIScreenManager* screens = NewUIScreenManager::i())
        screens->DeactivateScreen("RightClickRadialMenu");
}

void RightClickRadialMenu::OnActivate(bool active)
{
    if (!active) {
        if (MainUI::isCreated())
            MainUI::i()->releaseRight();
        return;
    }
    MenuCommand(0, 0, 1, 0);
    Ent* target = nullptr;
    if (MainUI::isCreated() && !MainUI::i()->selector().getMouseOver().empty())
        target = MainUI::i()->selector().getMouseOver()[0];
    // Without the context menu there is nothing to fill in or show, though the pending command has
    // been reset by then.
    if (m_contextMenu == nullptr)
        return;
    if (target != nullptr) {
        if (InterfaceElement* item = m_contextMenu->FindNamedElement("TargetName"))
            if (auto* label = dynamic_cast<NewTextLabel*>(item->FindNamedElement("contextMenuItemText")))
                label->SetText(MenuDisplayedName(target).c_str(), true);
        ms_target = target->getID();
    }
    ShipUIInfoList* list = MainUI::isCreated() ? MainUI::i()->shipUIInfoList() : nullptr;
    // Entries are matched to commands by the number in their third custom data. Commands without
    // an entry are passed over, and with no list every entry found is disabled.
    for (int32_t index = 0; index < INFO_TaskbarTypes_MAX; ++index)
        if (InterfaceElement* entry = m_contextMenu->FindElementWithCustomData3(index))
            entry->SetEnabled(list != nullptr && list->anyUnitsCanUseCommand(static_cast<uint32_t>(index)));
    const Vector_2i mouse = MenuMousePixels();
    ContextMenuEventArgs args;
    args.x = mouse.x;
    args.y = mouse.y;
    args.makeTopLevel = true;
    m_contextMenu->Show(&args);
}

}  // namespace UI
