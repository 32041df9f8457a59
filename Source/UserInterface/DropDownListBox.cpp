/*
 * Builds, loads and copies the drop-down, tracks which item is selected, and opens and closes the
 * list as a pop-up. The constructors make the list and the button first; loading and copying then
 * fill or replace them, so the other members use both pointers unchecked. The selection lives in
 * the list alone: the selecting members read the selected item before and after a change and pass
 * both on, so the hover look moves along. Opening lays the list out in pixels within its screen
 * sector, and closing puts it back to a layout relative to the box.
 */
#include "Source/UserInterface/DropDownListBox.h"

#include "Source/UserInterface/ListBox.h"

#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/UIRead.h"
#include "Source/UserInterface/UISoundManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

NewDropDownListBox::~NewDropDownListBox()
{
    // The pop-up may be open while its drop-down goes: nothing may still point at either.
    if (ms_focusedDropDownListBox == this)
        ms_focusedDropDownListBox = nullptr;
    // Cleared only when the top-level element is this very list; an unrelated element on top stays
    // there.
    if (NewUIScreenManager::ms_topLevelElement == m_listBox)
        NewUIScreenManager::i()->SetTopLevelElement(nullptr, Vector_2i{});
    // The list was made without a parent, so it is deleted here by hand.
    delete m_listBox;
}

// Must run before Load or the assignment operator, which both use the list and the button without
// a null check.
void NewDropDownListBox::Init()
{
    m_listBox = new NewListBox(nullptr, "m_listBox");
    m_listBox->SetParentNewUIScreen(GetScreen());
    // The handler is static and finds its drop-down through ms_focusedDropDownListBox, so one
    // function serves the lists of all drop-downs.
    m_listBox->m_itemSelectedSignal.Connect(&NewDropDownListBox::OnItemSelect);
    m_dropDownButton = new NewButton(this, "m_dropDownButton", false);
    if (!m_dropDownButton->m_clickSignal.Contains(&NewDropDownListBox::DropDownButtonClicked))
        m_dropDownButton->m_clickSignal.Connect(&NewDropDownListBox::DropDownButtonClicked);
}

// Copies into the parts Init made instead of taking over the other's pointers, so both drop-downs
// keep a list and a button of their own. The show and hide signals are not assigned: what listens
// to the source does not thereby listen to the copy.
NewDropDownListBox& NewDropDownListBox::operator=(const NewDropDownListBox& other)
{
    if (&other == this)
        return *this;
    CopyNoChildren(other);
    m_minItemsToShow = other.m_minItemsToShow;
    m_maxItemsToShow = other.m_maxItemsToShow;
    *m_dropDownButton = *other.m_dropDownButton;
    m_dropDownButton->SetName("m_dropDownButton");
    *m_listBox = *other.m_listBox;
    m_listBox->SetName("m_listBox");
    // The old element leaves the child list before it is deleted, or the drop-down would keep a
    // pointer to freed memory.
    if (m_unselected != nullptr) {
        RemoveChildR(m_unselected);
        delete m_unselected;
        m_unselected = nullptr;
    }
    if (other.m_unselected != nullptr) {
        m_unselected = other.m_unselected->clone();
        AddChildR(m_unselected);
    }
    AddLayoutStatus(3);
    m_soundOnShow = other.m_soundOnShow;
    m_soundOnHide = other.m_soundOnHide;
    m_onSelectedItemChanged = other.m_onSelectedItemChanged;
    return *this;
}

// Settings go on in layers: first a whole style by assignment, then the description's own keys, so
// a key left out keeps the style's value. The "ListBox" table has to come before "selected",
// because the index counts the items of the new list.
void NewDropDownListBox::Load(LuaConfig& config)
{
    if (StyleSheet* sheet = StyleSheet::Existing()) {
        std::string styleName;
        NewDropDownListBox* style = ReadString(config, "listBoxStyle", styleName, 254)
                                        ? sheet->FindDropDownListBoxStyle(config, styleName.c_str())
                                        : sheet->DefaultDropDownListBoxStyle();
        if (style != nullptr && style != this)
            *this = *style;
    }
    LoadNoChildren(config);
    if (IsTable(config, "Unselected")) {
        config.PushTable("Unselected");
        std::string type;
        // The "type" key picks the class to create. The table is popped whether or not that
        // worked, and a failed creation keeps the element the style supplied.
        InterfaceElement* made = ReadString(config, "type", type, 254) ? InterfaceElement::NewCreate(config, type.c_str()) : nullptr;
        config.PopTable();
        if (made != nullptr) {
            if (m_unselected != nullptr) {
                RemoveChildR(m_unselected);
                delete m_unselected;
            }
            m_unselected = made;
            AddChildR(m_unselected);
        }
    }
    if (IsTable(config, "ListBox")) {
        config.PushTable("ListBox");
        auto* list = new NewListBox(config);
        config.PopTable();
        // The list about to be replaced may be the open pop-up, so the manager lets go of it
        // before the delete.
        if (NewUIScreenManager::ms_topLevelElement == m_listBox)
            NewUIScreenManager::i()->SetTopLevelElement(nullptr, Vector_2i{});
        delete m_listBox;
        m_listBox = list;
        m_listBox->SetName("m_listBox");
        // What was open was the old list. The new one is not shown, so this drop-down no longer
        // counts as the open one.
        if (ms_focusedDropDownListBox == this)
            ms_focusedDropDownListBox = nullptr;
        m_listBox->SetParentNewUIScreen(GetScreen());
        AddLayoutStatus(3);
        // These items came with the description and did not pass through InsertListBoxItem.
        // Without this connection a click on one would not close the pop-up.
        for (ListBoxItem* item : m_listBox->Items())
            ConnectItem(item);
        m_listBox->m_itemSelectedSignal.Connect(&NewDropDownListBox::OnItemSelect);
    }
    int selected = 0;
    if (ReadInt(config, "selected", selected))
        SelectItem(selected);
    ReadInt(config, "minItemsToShow", m_minItemsToShow);
    ReadInt(config, "maxItemsToShow", m_maxItemsToShow);
    ReadString(config, "soundOnShowDrop", m_soundOnShow, 255);
    ReadString(config, "soundOnHideDrop", m_soundOnHide, 255);
    ReadString(config, "onSelectedItemChanged", m_onSelectedItemChanged, 4095);
    if (IsTable(config, "Button")) {
        config.PushTable("Button");
        NewButton made(config);
        config.PopTable();
        *m_dropDownButton = made;
        m_dropDownButton->SetName("m_dropDownButton");
        AddLayoutStatus(3);
    }
    // Set after all the reading, so a width given by the style or the "ListBox" table is
    // overridden: while closed, the list is as wide as the box.
    UILayout& layout = m_listBox->Layout();
    layout.size.x = 1.0f, layout.size.xUnit = REL_Par;
    m_listBox->AddLayoutStatus(1);
}

void NewDropDownListBox::FlushLayoutAndText()
{
    AddLayoutStatus(3);
    // The pop-up is no child: the screen's walk does not reach it.
    std::vector<InterfaceElement*> pending{m_listBox};
    // Walks the list's whole tree with an explicit stack: each element taken off is flushed and
    // its children are queued.
    while (!pending.empty()) {
        InterfaceElement* e = pending.back();
        pending.pop_back();
        e->FlushLayoutAndText();
        for (InterfaceElement* child : e->GetChildren())
            pending.push_back(child);
    }
}

void NewDropDownListBox::ConnectItem(ListBoxItem* item)
{
    item->MouseSignalOf(MS_Clicked).Connect(&NewDropDownListBox::DropDownItemClicked);
}

// Null when the index names no item, and also when the item there is not marked selected; the
// index alone does not prove a selection.
ListBoxItem* NewDropDownListBox::SelectedItem() const
{
    ListBoxItem* item = m_listBox->GetListBoxItem(m_listBox->GetSelectedIndex());
    return item != nullptr && item->IsSelected() ? item : nullptr;
}

// The drop-down has no parent while it is constructed and the list is outside the element tree, so
// the list is handed the current screen again before each selection. The selected item is read
// anew afterwards instead of assuming that the index was accepted.
void NewDropDownListBox::SelectItem(int index)
{
    ListBoxItem* previous = SelectedItem();
    m_listBox->SetParentNewUIScreen(GetScreen());
    m_listBox->SelectItem(index);
    SwitchSelected(previous, SelectedItem());
}

void NewDropDownListBox::SelectItemWithCustomData(unsigned int value)
{
    ListBoxItem* previous = SelectedItem();
    m_listBox->SetParentNewUIScreen(GetScreen());
    m_listBox->SelectItemWithCustomData(value);
    SwitchSelected(previous, SelectedItem());
}

void NewDropDownListBox::SelectItemWithCustomData2(unsigned int value)
{
    ListBoxItem* previous = SelectedItem();
    m_listBox->SetParentNewUIScreen(GetScreen());
    m_listBox->SelectItemWithCustomData2(value);
    SwitchSelected(previous, SelectedItem());
}

void NewDropDownListBox::SelectItemWithCustomData3(int value)
{
    ListBoxItem* previous = SelectedItem();
    m_listBox->SetParentNewUIScreen(GetScreen());
    m_listBox->SelectItemWithCustomData3(value);
    SwitchSelected(previous, SelectedItem());
}

// Takes a null item as nothing to do. Inserting may change which item is selected, hence the
// comparison around it.
void NewDropDownListBox::InsertListBoxItem(ListBoxItem* item, bool resize)
{
    if (item == nullptr)
        return;
    ListBoxItem* previous = SelectedItem();
    ConnectItem(item);
    m_listBox->InsertListBoxItem(item, resize);
    SwitchSelected(previous, SelectedItem());
}

ListBoxItem* NewDropDownListBox::InsertListBoxItemClone(const char* name, bool resize)
{
    ListBoxItem* item = m_listBox->InsertListBoxItemClone(name, resize);
    if (item != nullptr)
        ConnectItem(item);
    return item;
}

// The item is still used after it has left the list: its handler is disconnected, and it may
// itself be the previous selection that has to lose its hover look. False means the list did not
// remove it, and nothing else is touched.
bool NewDropDownListBox::RemoveListBoxItem(ListBoxItem* item)
{
    ListBoxItem* previous = SelectedItem();
    if (!m_listBox->RemoveListBoxItem(item))
        return false;
    item->MouseSignalOf(MS_Clicked).Disconnect(&NewDropDownListBox::DropDownItemClicked);
    SwitchSelected(previous, SelectedItem());
    return true;
}

// Handlers are disconnected while the items are still in the list. An item without the handler is
// only reported; the clearing goes on.
void NewDropDownListBox::ClearListBox()
{
    for (ListBoxItem* item : m_listBox->Items())
        if (!item->MouseSignalOf(MS_Clicked).Disconnect(&NewDropDownListBox::DropDownItemClicked))
            dbWarningfAux(0, "listboxitem %s was not connected to NewDropDownListBox::DropDownItemClicked in listbox %s",
                          item->GetName().c_str(), m_listBox->GetName().c_str());
    m_listBox->ClearListBox();
}

// Keeps the hover look of the item shown in the box in step with the box.
void NewDropDownListBox::SwitchSelected(ListBoxItem* previous, ListBoxItem* now)
{
    if (previous == now)
        return;
    // The events are made up here, so they carry no mouse data. With the mouse over the box and
    // the selection moving from A to B, A gets an exit and B an enter.
    const EventInfo none;
    if (previous != nullptr && previous->IsMouseOver())
        previous->HandleEvent(EV_MouseExit, none);
    if (now == nullptr)
        return;
    if (m_mouseOver && !now->IsMouseOver())
        now->HandleEvent(EV_MouseEnter, none);
    else if (!m_mouseOver && now->IsMouseOver())
        now->HandleEvent(EV_MouseExit, none);
}

void NewDropDownListBox::ShowDropDownListBox()
{
    // Fired before the items are counted, so a handler can still fill or change the list that is
    // about to open.
    m_showSignal.Fire(static_cast<InterfaceElement*>(this));
    DoLayout(nullptr, nullptr, 3);
    // The box's position is made relative to the sector, because the list is laid out below with
    // the sector as its parent rectangle.
    const Rect_i sector = NewUIScreenManager::GetSectorRect(m_layout.sector);
    Rect_i box = CalcAbsoluteRectPixels();
    box.x -= sector.x, box.y -= sector.y;
    m_listBox->SetParentNewUIScreen(GetScreen());
    ms_focusedDropDownListBox = this;
    // With a minimum of 5 and a maximum of 10, 3 items give 5 rows, 7 give 7 and 25 give 10. The
    // comparison is unsigned, so a negative maximum becomes a huge number and sets no limit.
    const uint32_t count = static_cast<uint32_t>(m_listBox->GetItemCount());
    uint32_t rows = count;
    if (count < static_cast<uint32_t>(m_minItemsToShow))
        rows = static_cast<uint32_t>(m_minItemsToShow);
    else if (count > static_cast<uint32_t>(m_maxItemsToShow))
        rows = static_cast<uint32_t>(m_maxItemsToShow);
    UILayout& list = m_listBox->Layout();
    // The frame is added on top of the rows: an outer height of 110 and an inner one of 104 leave
    // 6, so 4 rows of 20 make a pop-up of 86. The first item's height stands for every row.
    const int frameHeight = list.outerRect.height - list.innerRect.height;
    Rect_i popup;
    popup.x = box.x;
    popup.y = box.y + box.height;
    popup.width = box.width;
    popup.height = static_cast<int>(rows) * m_listBox->GetItemSize(0).height + frameHeight;
    m_listBox->SetSizePixels(Vector_2i{popup.width, popup.height});
    m_listBox->DoLayout(nullptr, nullptr, 0);
    // Measured from the real contents, so items taller than the first also bring up the scroll
    // bar. An exact fit needs none. The layout that follows takes the changed bar into account.
    if (frameHeight + m_listBox->GetContentsSize().y > popup.height) {
        m_listBox->SetScrollBarVisible(true);
        m_listBox->ScrollToSelectedItem();
    } else {
        m_listBox->SetScrollBarVisible(false);
    }
    m_listBox->DoLayout(nullptr, nullptr, 3);
    list.position = Vector_2Rel{static_cast<float>(popup.x), static_cast<float>(popup.y), REL_Px, REL_Px};
    list.size = Vector_2Rel{static_cast<float>(popup.width), static_cast<float>(popup.height), REL_Px, REL_Px};
    // This limit holds only while the list is open; HideDropDownListBox takes it off again.
    list.limitY |= LIM_Screen;
    m_listBox->AddLayoutStatus(3);
    const float one = 1.0f;
    m_listBox->DoLayout(&sector, &one, 3);
    NewUIScreenManager::i()->SetTopLevelElement(m_listBox, Vector_2i{0, 0});
    if (!m_soundOnShow.empty())
        UISoundManager::Instance()->PlaySoundA(m_soundOnShow.c_str());
}

void NewDropDownListBox::HideDropDownListBox()
{
    m_hideSignal.Fire(static_cast<InterfaceElement*>(this));
    if (!m_soundOnHide.empty())
        UISoundManager::Instance()->PlaySoundA(m_soundOnHide.c_str());
    // Read before the layout changes, since the open height is kept as a share of the sector: 216
    // pixels in a sector of 1080 become 0.2. A sector without height gives 0 instead of a division
    // by zero.
    const Rect_i last = m_listBox->CalcAbsoluteRectPixels();
    ms_focusedDropDownListBox = nullptr;
    NewUIScreenManager::i()->SetTopLevelElement(nullptr, Vector_2i{});
    UILayout& list = m_listBox->Layout();
    const Rect_i sector = NewUIScreenManager::GetSectorRect(list.sector);
    const float height = sector.height > 0 ? static_cast<float>(last.height) / static_cast<float>(sector.height) : 0.0f;
    list.position = Vector_2Rel{0.0f, 0.0f, REL_Scr, REL_Scr};
    list.size = Vector_2Rel{1.0f, height, REL_Par, REL_Scr};
    list.limitY &= ~static_cast<uint32_t>(LIM_Screen);
    m_listBox->AddLayoutStatus(3);
    m_listBox->DoLayout(&m_layout.innerRect, &m_layout.computedScale, 3);
}

// The script depends on the selection signal arriving before DropDownItemClicked closes the
// pop-up, because closing clears the pointer tested here.
void NewDropDownListBox::OnItemSelect(InterfaceElement* list, int)
{
    if (dynamic_cast<NewListBox*>(list) != nullptr && ms_focusedDropDownListBox != nullptr)
        RunLuaString(ms_focusedDropDownListBox->m_onSelectedItemChanged);
}

// The shown item is no child of the box, so the box passes the event on; the flag lets
// SwitchSelected treat a later selection alike.
void NewDropDownListBox::OnMouseEnter(const Vector_2i& point, const MouseButton& button)
{
    m_mouseOver = true;
    if (ListBoxItem* item = SelectedItem())
        item->OnMouseEnter(point, button);
}

void NewDropDownListBox::OnMouseExit(const Vector_2i& point, const MouseButton& button)
{
    m_mouseOver = false;
    if (ListBoxItem* item = SelectedItem())
        item->OnMouseExit(point, button);
}

void NewDropDownListBox::RenderBase(const Vector_2i& offset, const Rect_i& clip, int flags)
{
    RenderBaseIE(offset, clip, flags);
    // The list is laid out against the same rectangle and scale that opening or closing gave it,
    // so drawing does not move it.
    if (NewUIScreenManager::ms_topLevelElement == m_listBox) {
        const Rect_i sector = NewUIScreenManager::GetSectorRect(m_listBox->Layout().sector);
        const float one = 1.0f;
        m_listBox->DoLayout(&sector, &one, 0);
    } else {
        m_listBox->DoLayout(&m_layout.innerRect, &m_layout.computedScale, 0);
    }
    ListBoxItem* item = SelectedItem();
    if (item != nullptr) {
        const Rect_i& at = item->Layout().outerRect;
        const Rect_i& box = m_layout.outerRect;
        // The item stays in the list and is only drawn shifted onto the box, centred in height.
        // With no offset, a box at y 100 of height 30 and an item at y 240 of height 20 give 100 +
        // 5 - 240 = -135, so it appears at 105.
        const Vector_2i shift{offset.x + box.x - at.x, offset.y + box.y + (box.height - at.height) / 2 - at.y};
        item->DoRender(shift, clip, flags);
    }
    if (m_unselected != nullptr)
        m_unselected->SetVisible(item == nullptr);
}

}  // namespace UI
