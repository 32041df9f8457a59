// The legacy order menu's building, placing, cascading and its strike-group and overlay items
// (RightClickMenu.h); the order items are both editions' (RightClickMenu_orders.cpp).
#include "Source/Engine/RightClickMenu.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntType.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/RightClickMenu_orders.h"
#include "Source/Engine/SelectionPredicates.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/TacticalOverlay.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace UI {

namespace {

// The interface's fixed space.
constexpr int kWidth = 800, kHeight = 600;

// Null until the main interface exists; the helpers below treat that as nothing selected.
const Selection* Selected() { return MainUI::isCreated() ? &MainUI::i()->selector().getSelected() : nullptr; }

// Whether a selected object is a ship currently able to use the ability.
bool AnyAble(int32_t ability)
{
    const Selection* selected = Selected();
    if (selected == nullptr)
        return false;
    // One able ship is enough to enable an item, so a mixed selection is offered everything that
    // any of its ships can do.
    for (Ent* ent : *selected)
        if (selShipIsCurrentlyAble(ent, &ability))
            return true;
    return false;
}

bool AnyHolds(bool (*predicate)(const Ent*))
{
    const Selection* selected = Selected();
    return selected != nullptr && selected->areAnyElements(predicate);
}

// A selected ship able to move whose move record leaves it free to go (an exclusive record keeps
// it where it is).
bool AnyCanSetWaypoints()
{
    const Selection* selected = Selected();
    if (selected == nullptr)
        return false;
    int32_t move = AB_Move;
    for (Ent* ent : *selected) {
        if (!selShipIsCurrentlyAble(ent, &move))
            continue;
        const Ship* ship = ent->getShipPtr();
        const ShipStatic* type = ship != nullptr ? ship->getShipStatic() : nullptr;
        // A ship without type data does not count, and the search goes on to the next one, so a
        // single free ship enables waypoints for the whole selection.
        if (type != nullptr && !MoveCommandStaticInfo::exclusive(type->getCommandData(LCOMMAND_Move)))
            return true;
    }
    return false;
}

void SetEntryText(InterfaceElement* entry, const wchar_t* text)
{
    if (auto* button = dynamic_cast<TextButton*>(entry->FindNamedElement("text")))
        button->SetText(text, true);
}

void ShowArrow(InterfaceElement* entry, bool on)
{
    if (InterfaceElement* arrow = entry->FindNamedElement("rightarrow"))
        arrow->SetVisible(on);
}

RightClickMenu* MenuOf(InterfaceElement* element)
{
    // The callbacks are static and receive only the element, so the menu is found again through
    // the element's screen; null if that screen is some other kind.
    return element != nullptr ? dynamic_cast<RightClickMenu*>(element->GetScreen()) : nullptr;
}

void SendStrike(uint32_t formation)
{
    const Selection* selected = Selected();
    if (selected == nullptr)
        return;
    // The selection holds single objects while the order is given to squadrons, hence the
    // conversion; a selection that yields no squadron sends nothing.
    SquadronList list;
    list.convert(*selected);
    if (!list.empty())
        sendFormStrikeGroup(list, formation, RightClickOrders::MenuLocalPlayer());
}

// Returns a copy, so a c_str() taken from the result is valid only until the end of the calling
// expression and must not be kept.
std::wstring Text(int32_t number) { return Localizer::GetString(number); }

}  // namespace

void RightClickMenu::OnPostLoad()
{
    m_menu = FindNamedElement("menu");
    m_subMenuTemplate = FindNamedElement("subMenu");
    m_menuItemTemplate = FindNamedElement("menuItem");
    m_menuLabelTemplate = FindNamedElement("menuLabel");
    // A release that reaches the root element closes the menu, not only one on an item.
    if (Root() != nullptr)
        Root()->m_mouseReleasedCallbacks.push_back(&CloseMenu);
}

// The innermost sub-menu being built receives new entries, or the main menu when none is. Each
// StartSubMenu() therefore needs its EndSubMenu(), or later items land in the wrong frame.
InterfaceElement* RightClickMenu::Container() const { return !m_buildStack.empty() ? m_buildStack.back() : m_menu; }

NewTextLabel* RightClickMenu::AddMenuLabel(const wchar_t* text)
{
    if (m_menuLabelTemplate == nullptr || Container() == nullptr)
        return nullptr;
    auto* label = dynamic_cast<NewTextLabel*>(m_menuLabelTemplate->clone());
    if (label == nullptr)
        return nullptr;
    label->SetText(text, true);
    label->SetVisible(true);
    Container()->AddChildR(label);
    return label;
}

InterfaceElement* RightClickMenu::StartSubMenu(const wchar_t* text)
{
    if (m_subMenuTemplate == nullptr || m_menuItemTemplate == nullptr || Container() == nullptr)
        return nullptr;
    InterfaceElement* frame = m_subMenuTemplate->clone();
    frame->SetVisible(false);
    // The frame belongs to the screen and not to the entry's container, which lets OnOpenSubMenu()
    // place it freely beside the entry. It stays hidden until then.
    AddElement(frame);
    InterfaceElement* entry = m_menuItemTemplate->clone();
    SetEntryText(entry, text);
    entry->SetVisible(true);
    ShowArrow(entry, true);
    // Entry and frame hold each other's ids: the entry's leads OnOpenSubMenu() to the frame, and
    // the frame's lets OnCloseSubMenu() climb back to the entry that opened it.
    entry->m_customData = static_cast<uint64_t>(static_cast<uint32_t>(frame->GetID()));
    entry->m_mouseEnterCallbacks.push_back(&OnOpenSubMenu);
    Container()->AddChildR(entry);
    frame->m_customData = static_cast<uint64_t>(static_cast<uint32_t>(entry->GetID()));
    // Pushed only now, because Container() had to mean the parent while the entry was added. From
    // here on, items go into the new frame.
    m_buildStack.push_back(frame);
    m_subMenus.push_back(frame);
    return entry;
}

void RightClickMenu::EndSubMenu()
{
    // The test covers a StartSubMenu() that returned null for want of a template and so pushed
    // nothing.
    if (!m_buildStack.empty())
        m_buildStack.pop_back();
}

InterfaceElement* RightClickMenu::AddMenuItem(const wchar_t* text, Handler action, int data)
{
    if (m_menuItemTemplate == nullptr || Container() == nullptr)
        return nullptr;
    InterfaceElement* entry = m_menuItemTemplate->clone();
    if (auto* button = dynamic_cast<TextButton*>(entry->FindNamedElement("text"))) {
        button->SetText(text, true);
        if (action != nullptr) {
            button->m_mouseReleasedCallbacks.push_back(action);
            // Widening through a signed type keeps a negative number intact when a handler casts
            // the value back to int.
            button->m_customData = static_cast<uint64_t>(static_cast<int64_t>(data));
        }
        // The order goes first, then the menu closes; an entry without one only closes it.
        button->m_mouseReleasedCallbacks.push_back(&CloseMenu);
    }
    entry->SetVisible(true);
    ShowArrow(entry, false);
    // Moving onto a plain item closes any sub-menu hanging from a neighbouring entry.
    entry->m_mouseEnterCallbacks.push_back(&OnCloseSubMenu);
    Container()->AddChildR(entry);
    return entry;
}

void RightClickMenu::Empty()
{
    if (m_menu != nullptr)
        m_menu->DestroyAllChildren();
    // Cleared before the frames are deleted, so the pointer never refers to a destroyed one.
    m_openSubMenu = nullptr;
    m_openLeft = false;
    for (InterfaceElement* frame : m_subMenus) {
        // Each frame is taken off the screen before it is deleted, so the screen keeps no pointer
        // to it. The frames are not children of the main menu, so DestroyAllChildren() above does
        // not reach them.
        RemoveElement(frame);
        delete frame;
    }
    m_subMenus.clear();
    m_buildStack.clear();
    m_targetId = 0;
}

void RightClickMenu::OnActivate(bool active)
{
    if (!active) {
        if (MainUI::isCreated())
            MainUI::i()->releaseRight();
        return;
    }
    if (MainUI::isCreated())
        MainUI::i()->uiCommand(0, 0, 1);
    Empty();
    int labelHeight = 0;
    Ent* target = nullptr;
    if (MainUI::isCreated() && !MainUI::i()->selector().getMouseOver().empty())
        target = MainUI::i()->selector().getMouseOver()[0];
    if (target != nullptr) {
        AddMenuLabel(Text(3171).c_str());
        const EntStatic* type = target->getStatic();
        AddMenuLabel(type != nullptr ? type->displayedName.c_str() : L"");
        m_targetId = target->getID();
        // Measured while the menu holds only the two target labels; once Build() has added the
        // items the height no longer tells where the labels end.
        if (m_menu != nullptr)
            labelHeight = m_menu->m_size.height;
    }
    // Building comes first because Place() uses the finished menu's size.
    Build();
    Place(labelHeight);
}

void RightClickMenu::Build()
{
    Ent* target = nullptr;
    // The id serves only as a mark that a target was under the pointer when the menu opened; the
    // object itself is read from the selector again.
    if (m_targetId != 0 && MainUI::isCreated() && !MainUI::i()->selector().getMouseOver().empty())
        target = MainUI::i()->selector().getMouseOver()[0];
    const bool has = target != nullptr;
    // Items that do not apply are shown disabled and not left out, so the menu keeps the same
    // layout whatever is selected.
    auto item = [this](int32_t number, Handler action, bool enabled, int data = 0) {
        InterfaceElement* entry = AddMenuItem(Text(number).c_str(), action, data);
        if (entry != nullptr)
            entry->SetEnabled(enabled);
        return entry;
    };

    StartSubMenu(Text(3150).c_str());
    item(3151, &Menu_Move, AnyAble(AB_Move));
    item(3152, &Menu_Attack, AnyAble(AB_Attack) && has && selIsEntAttackable(target));
    bool dockable = false;
    if (has && AnyHolds(&selShipCanDock) && target->getEntType() == EntType::Ship) {
        const Ship* carrier = target->getShipPtr();
        const Selection* selected = Selected();
        // Only the first selected object is tested against the carrier, and it stands for the
        // whole selection. The emptiness test must precede the index.
        dockable = carrier != nullptr && carrier->isCurrentlyAble(AB_AcceptDocking) && !selIsEntEnemy(target) &&
                   selected != nullptr && !selected->empty() &&
                   DockCommand::canReceiveShip(carrier, (*selected)[0], 0);
    }
    item(3153, &Menu_Guard, has && AnyAble(AB_Guard) && selIsEntGuardable(target));
    item(3154, &Menu_Dock, dockable);
    item(3155, &Menu_Waypoint, AnyCanSetWaypoints());
    item(3156, &Menu_Stop, true);
    item(3157, &Menu_Retire, AnyAble(AB_Retire));
    // Harvesting is allowed with no target, but a target of any other kind disables it.
    const bool harvestTarget =
        !has || target->getEntType() == EntType::Asteroid || target->getEntType() == EntType::Salvage;
    item(3172, &Menu_Harvest, AnyAble(AB_Harvest) && harvestTarget);
    EndSubMenu();

    StartSubMenu(Text(3158).c_str());
    item(3189, &Menu_Repair, AnyAble(AB_Repair) && has && selIsLatchRepairable(target));
    item(3173, &Menu_DefenseField, AnyHolds(&selCanUseDefenseField));
    item(3174, &Menu_Cloak, AnyHolds(&selCanCloakOrDeCloak));
    item(3175, &Menu_Capture, AnyAble(AB_Capture) && has && selIsEntCapturable(target));
    item(3177, &Menu_SensorPing, AnyAble(AB_SensorPing));
    item(3180, &Menu_Mines, AnyAble(AB_Mine));
    if (AnyAble(AB_SpecialAttack)) {
        // One entry per attack of the table that a selected ship answers, in the table's order.
        const SpecialAttackManager* attacks = SpecialAttackManager::instance();
        const size_t count = attacks != nullptr ? attacks->attacks().size() : 0;
        std::vector<bool> answered(count, false);
        int32_t special = AB_SpecialAttack;
        // Selected() needs no null test here, since AnyAble() has just found a ship in it.
        for (Ent* ent : *Selected()) {
            const Ship* ship = selShipIsCurrentlyAble(ent, &special) ? ent->getShipPtr() : nullptr;
            const int32_t index = ship != nullptr ? ship->getSpecialAttackIndex() : -1;
            if (index >= 0 && static_cast<size_t>(index) < count)
                answered[static_cast<size_t>(index)] = true;
        }
        // Marking first and listing afterwards gives one entry per attack: ships answering 2, 0
        // and 2 produce entry 0 and then entry 2, each carrying its index as data.
        for (size_t index = 0; index < count; ++index)
            if (answered[index])
                AddMenuItem(SpecialAttackManager::getSpecialAttackName(static_cast<uint32_t>(index)).c_str(),
                            &Menu_SpecialAttack, static_cast<int>(index));
    }
    const bool scuttle = AnyAble(AB_Scuttle);
    // Scuttling sits one level deeper, so it cannot be ordered directly from the parent list. Of
    // its two items, the one without a handler merely closes the menu.
    if (InterfaceElement* entry = StartSubMenu(Text(3181).c_str()))
        entry->SetEnabled(scuttle);
    if (NewTextLabel* label = AddMenuLabel(Text(3182).c_str()))
        label->SetEnabled(scuttle);
    item(3183, nullptr, scuttle);
    item(3184, &Menu_Scuttle, scuttle);
    // Two calls in a row: the first ends the scuttle sub-menu, the next its parent.
    EndSubMenu();
    EndSubMenu();

    StartSubMenu(Text(3159).c_str());
    item(3160, &Menu_Aggressive, true);
    item(3161, &Menu_Defensive, true);
    item(3162, &Menu_Passive, true);
    EndSubMenu();

    StartSubMenu(Text(3163).c_str());
    item(3164, &Menu_Strike1, true);
    item(3166, &Menu_Strike2, true);
    item(3188, &Menu_Strike3, true);
    item(3165, &Menu_StrikeLeave, true);
    EndSubMenu();

    item(3167, &Menu_Focus, true);

    StartSubMenu(Text(3168).c_str());
    item(3169, &Menu_Overlay1, true);
    item(3185, &Menu_Overlay2, true);
    item(3186, &Menu_Overlay3, true);
    item(3187, &Menu_Overlay4, true);
    item(3170, &Menu_OverlayOff, true);
    EndSubMenu();
}

void RightClickMenu::Place(int labelHeight)
{
    if (m_menu == nullptr)
        return;
    const Vector_2i mouse = GetCurrentMousePosition();
    const int width = m_menu->m_size.width, height = m_menu->m_size.height;
    // The menu opens to the left of the pointer, or to the right if that would leave the screen: a
    // width of 150 with the pointer at 100 gives -50, so the left edge becomes 100.
    int left = mouse.x - width;
    if (left < 0)
        left = mouse.x;
    // Shifts the menu up by its labels, so that the pointer rests on them and not on an order.
    // With the pointer at 300 and 40 of labels the top is 261, and the items begin just below the
    // pointer.
    int top = std::max(0, mouse.y - labelHeight + 1);
    // A menu that would run off the bottom goes above the pointer instead: at 500 with a height of
    // 400, the top becomes 99.
    if (top + height > kHeight)
        top = mouse.y - height - 1;
    m_menu->Move(left, top);
}

void RightClickMenu::Menu_Strike1(InterfaceElement*, int, int, unsigned int) { SendStrike(0); }
void RightClickMenu::Menu_Strike2(InterfaceElement*, int, int, unsigned int) { SendStrike(1); }
void RightClickMenu::Menu_Strike3(InterfaceElement*, int, int, unsigned int) { SendStrike(2); }

void RightClickMenu::Menu_StrikeLeave(InterfaceElement*, int, int, unsigned int)
{
    const Selection* selected = Selected();
    if (selected == nullptr)
        return;
    SquadronList list;
    list.convert(*selected);
    if (!list.empty())
        sendLeaveStrikeGroup(list, RightClickOrders::MenuLocalPlayer());
}

void RightClickMenu::Menu_Overlay1(InterfaceElement*, int, int, unsigned int) { TacticalOverlay::i()->chooseSettingIndex(0); }
void RightClickMenu::Menu_Overlay2(InterfaceElement*, int, int, unsigned int) { TacticalOverlay::i()->chooseSettingIndex(1); }
void RightClickMenu::Menu_Overlay3(InterfaceElement*, int, int, unsigned int) { TacticalOverlay::i()->chooseSettingIndex(2); }
void RightClickMenu::Menu_Overlay4(InterfaceElement*, int, int, unsigned int) { TacticalOverlay::i()->chooseSettingIndex(3); }

// No overlay at all; the chosen stage stays, for the next choice to start from.
void RightClickMenu::Menu_OverlayOff(InterfaceElement*, int, int, unsigned int)
{
    TacticalOverlay::i()->setCurrentSwitches(TacticalOverlay::TO_NoATIAtAll);
}

void RightClickMenu::OnOpenSubMenu(InterfaceElement* entry, int x, int y, unsigned int buttons)
{
    // Closing first leaves open only the frames that lead to this entry, so two sub-menus of the
    // same level are never shown together.
    OnCloseSubMenu(entry, x, y, buttons);
    RightClickMenu* menu = MenuOf(entry);
    if (menu == nullptr)
        return;
    InterfaceElement* frame = menu->FindElement(static_cast<unsigned int>(entry->m_customData));
    if (frame == nullptr)
        return;
    const Vector_2i at = entry->GetAbsolutePosition();
    const int entryWidth = entry->m_size.width, entryHeight = entry->m_size.height;
    const int width = frame->m_size.width, height = frame->m_size.height;
    // The direction is remembered in the menu: once one sub-menu had to open to the left, deeper
    // ones go left too and do not cover their parents.
    int left = menu->m_openLeft ? at.x - width : at.x + entryWidth;
    int top = at.y;
    // Near the bottom the frame's lower edge is lined up with the entry's: an entry at 550 that is
    // 20 high and a frame of 200 give a top of 370.
    if (at.y + height > kHeight)
        top = at.y + entryHeight - height;
    // An entry at 700 that is 100 wide puts the frame at 800; with a width of 150 that passes the
    // edge, so it moves to 550 on the left.
    if (left + width > kWidth) {
        menu->m_openLeft = true;
        left = at.x - width;
    }
    // Going left has run out of room as well, so the direction turns back to the right.
    if (left < 0) {
        menu->m_openLeft = false;
        left = at.x + entryWidth;
    }
    frame->Move(left, top);
    frame->SetVisible(true);
    menu->m_openSubMenu = frame;
}

void RightClickMenu::OnCloseSubMenu(InterfaceElement* entry, int, int, unsigned int)
{
    RightClickMenu* menu = MenuOf(entry);
    if (menu == nullptr)
        return;
    InterfaceElement* frame = menu->m_openSubMenu;
    // Climbs from the deepest open frame towards the main menu, hiding each one until it meets the
    // frame that holds the entry under the pointer. With two levels open, an item of the first
    // level hides only the second.
    while (frame != nullptr) {
        if (frame == entry->GetParent() || frame == menu->m_menu) {
            menu->m_openSubMenu = frame;
            // Back at the main menu nothing is open to the side any more, so the next sub-menu
            // tries the right first.
            if (frame == menu->m_menu)
                menu->m_openLeft = false;
            return;
        }
        frame->SetVisible(false);
        InterfaceElement* opener = menu->FindElement(static_cast<unsigned int>(frame->m_customData));
        // A frame whose opening entry can no longer be found ends the climb, and the state below
        // is reset as if nothing were open.
        frame = opener != nullptr ? opener->GetParent() : nullptr;
    }
    menu->m_openSubMenu = nullptr;
    menu->m_openLeft = false;
}

}  // namespace UI
