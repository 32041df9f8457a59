// The legacy drop-down list: its list and drop button, copying, loading, the items and the
// selection forwarded to the list, the pop-up opened below the box as the manager's top-level
// element and closed again, resizing, and the box drawn with the current choice in it.
#include "Source/UserInterface/DropDownListBox.h"

#include <algorithm>
#include <string>

#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/UIRead.h"
#include "Source/UserInterface/UISoundManager.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

void PlayDropSound(const std::string& name)
{
    if (!name.empty())
        UISoundManager::Instance()->PlaySoundA(name.c_str());
}

}  // namespace

// Both statics may still point at this box or its list, so they are cleared before the list goes;
// otherwise they would dangle. The list was made without a parent, so the box deletes it itself.
NewDropDownListBox::~NewDropDownListBox()
{
    if (ms_focusedDropDownListBox == this)
        ms_focusedDropDownListBox = nullptr;
    if (NewUIScreenManager::ms_topLevelElement == m_listBox)
        NewUIScreenManager::SetTopLevelElement(nullptr);
    delete m_listBox;
}

// Builds the two parts. The list gets no parent, because it opens as a top-level element of its
// own, while the button is made as part of the box. The list is sized first, since the button's
// place and the box's size are taken from it.
void NewDropDownListBox::Init()
{
    m_maxItemsToShow = 10;
    m_minItemsToShow = 0;
    m_listBox = new NewListBox(nullptr, "m_listBox");
    m_listBox->SetParentNewUIScreen(GetScreen());
    m_listBox->Resize(200, 24);
    m_dropDownButton = new NewButton(this, "m_dropDownButton", false);
    m_dropDownButton->Move(m_listBox->GetItemSize().width, 0);
    m_dropDownButton->Resize(24, 24);
    m_dropDownButton->m_buttonClickedCallbacks.push_back(&NewDropDownListBox::DropDownButtonClicked);
    Resize(m_listBox->m_size.width, m_dropDownButton->m_size.height);
}

NewDropDownListBox& NewDropDownListBox::operator=(const NewDropDownListBox& other)
{
    if (&other == this)
        return *this;
    CopyNoChildren(other);
    m_minItemsToShow = other.m_minItemsToShow;
    m_maxItemsToShow = other.m_maxItemsToShow;
    // Copies take the settings, never the callbacks: the button keeps its own connection.
    *m_dropDownButton = *other.m_dropDownButton;
    // Whatever name the assignment brought along, the part ends up with its fixed one.
    m_dropDownButton->SetName("m_dropDownButton");
    *m_listBox = *other.m_listBox;
    m_listBox->SetName("m_listBox");
    m_soundOnShow = other.m_soundOnShow;
    m_soundOnHide = other.m_soundOnHide;
    return *this;
}

void NewDropDownListBox::Load(LuaConfig& config)
{
    std::string text;
    if (StyleSheet* sheet = StyleSheet::Existing()) {
        // The whole style is copied in first, so that what the table gives afterwards overrides
        // it. A table without "listBoxStyle" starts from the default style.
        NewDropDownListBox* style = ReadString(config, "listBoxStyle", text, 254)
                                        ? sheet->FindDropDownListBoxStyle(config, text.c_str())
                                        : sheet->DefaultDropDownListBoxStyle();
        // The style may be this very box, which then has nothing to take over.
        if (style != nullptr && style != this)
            *this = *style;
    }
    LoadNoChildren(config);
    if (IsTable(config, "ListBox")) {
        // A "ListBox" table replaces the list object, including what the style put into it. As in
        // the destructor, the statics must let go of the old list before it is deleted.
        if (ms_focusedDropDownListBox == this)
            ms_focusedDropDownListBox = nullptr;
        if (NewUIScreenManager::ms_topLevelElement == m_listBox)
            NewUIScreenManager::SetTopLevelElement(nullptr);
        delete m_listBox;
        config.PushTable("ListBox");
        m_listBox = new NewListBox(config);
        config.PopTable();
        m_listBox->SetParentNewUIScreen(GetScreen());
        // These items came from the list's own loading and not through InsertListBoxItem, so their
        // clicks are connected here.
        for (ListBoxItem* item : m_listBox->Items())
            ConnectItem(item);
    }
    // Read after the list, because the index refers to the items just loaded.
    int selected = 0;
    if (ReadInt(config, "selected", selected))
        SelectItem(selected);
    ReadInt(config, "minItemsToShow", m_minItemsToShow);
    ReadInt(config, "maxItemsToShow", m_maxItemsToShow);
    ReadString(config, "soundOnShowDrop", m_soundOnShow, 255);
    ReadString(config, "soundOnHideDrop", m_soundOnHide, 255);
    if (IsTable(config, "Button")) {
        config.PushTable("Button");
        // The table is loaded into a temporary button and then assigned, so the box keeps its own
        // button object along with the click connection made in Init.
        NewButton loaded(config);
        config.PopTable();
        *m_dropDownButton = loaded;
        m_dropDownButton->SetName("m_dropDownButton");
        m_dropDownButton->Move(m_listBox->GetItemSize().width, 0);
    }
}

void NewDropDownListBox::ConnectItem(ListBoxItem* item)
{
    item->m_mouseClickedCallbacks.push_back(&NewDropDownListBox::DropDownItemClicked);
}

void NewDropDownListBox::SelectItem(int index)
{
    // The list has no parent to take a screen from, so the box hands it the current one before
    // each selection.
    m_listBox->SetParentNewUIScreen(GetScreen());
    m_listBox->SelectItem(index);
}

void NewDropDownListBox::SelectItemWithCustomData(unsigned int value)
{
    m_listBox->SetParentNewUIScreen(GetScreen());
    m_listBox->SelectItemWithCustomData(value);
}

void NewDropDownListBox::SelectItemWithCustomData2(unsigned int value)
{
    m_listBox->SetParentNewUIScreen(GetScreen());
    m_listBox->SelectItemWithCustomData2(value);
}

void NewDropDownListBox::InsertListBoxItem(ListBoxItem* item, bool resize)
{
    if (item == nullptr)
        return;
    // Each call adds one connection, so an item should be inserted once per removal.
    ConnectItem(item);
    m_listBox->InsertListBoxItem(item, resize);
}

bool NewDropDownListBox::RemoveListBoxItem(ListBoxItem* item)
{
    if (!m_listBox->RemoveListBoxItem(item))
        return false;
    // The item has left the list but still exists here. One connection is taken off, matching the
    // one ConnectItem added, and the item's other callbacks stay.
    auto& calls = item->m_mouseClickedCallbacks;
    auto it = std::find(calls.begin(), calls.end(), &NewDropDownListBox::DropDownItemClicked);
    if (it != calls.end())
        calls.erase(it);
    return true;
}

void NewDropDownListBox::ClearListBox() { m_listBox->ClearListBox(); }

// Opens the list under the box. The height is worked out on each opening, so items added or
// removed since the last one are accounted for.
void NewDropDownListBox::ShowDropDownListBox()
{
    m_listBox->SetParentNewUIScreen(GetScreen());
    ms_focusedDropDownListBox = this;
    NewUIScreenManager::SetTopLevelElement(m_listBox);
    const int count = m_listBox->GetItemCount();
    int rows = count;
    // With limits 0 and 10, 4 items give 4 rows and 25 items give 10. The minimum is tested first,
    // so a short list is padded up to it.
    if (count < m_minItemsToShow)
        rows = m_minItemsToShow;
    else if (count > m_maxItemsToShow)
        rows = m_maxItemsToShow;
    const int height = rows * m_listBox->GetItemSize().height;
    // The margin counts at top and bottom: 10 rows of 20 with a margin of 3 make a list 206 high.
    m_listBox->Resize(m_listBox->m_size.width, height + 2 * m_listBox->m_marginHeight);
    m_listBox->ScrollBar()->SetVisible(m_listBox->ScrollBar()->GetMinScrollBarSize() < height);
    // As a top-level element the list is placed by absolute position: a box 24 high at (100, 50)
    // opens its list at (100, 74).
    const Vector_2i at = GetAbsolutePosition();
    m_listBox->Move(at.x, at.y + m_size.height);
    PlayDropSound(m_soundOnShow);
    // Comes last, once the list has its final height.
    m_listBox->ScrollToSelectedItem();
}

// Meant for the box that is open, as both statics are cleared without checking whose they are.
void NewDropDownListBox::HideDropDownListBox()
{
    PlayDropSound(m_soundOnHide);
    ms_focusedDropDownListBox = nullptr;
    NewUIScreenManager::SetTopLevelElement(nullptr);
}

void NewDropDownListBox::OnResize(int, int)
{
    // Until both parts exist there is nothing to lay out.
    if (m_listBox == nullptr || m_dropDownButton == nullptr)
        return;
    // The list keeps its height, which ShowDropDownListBox sets anyway. In a box 150 wide, a
    // button 24 wide goes to x 126.
    m_listBox->Resize(m_size.width, m_listBox->m_size.height);
    m_dropDownButton->Move(m_size.width - m_dropDownButton->m_size.width, 0);
}

// The closed box shows the current choice: the selected item drawn over the box, looking enabled
// or disabled as the box does.
void NewDropDownListBox::Draw2(const Vector_2i& origin, const Rect_i& clip)
{
    InterfaceElement::Draw2(origin, clip);
    if (!m_visible)
        return;
    // With no selected item the box stays without a text of its own.
    ListBoxItem* item = m_listBox->GetListBoxItem(m_listBox->GetSelectedIndex());
    if (item == nullptr)
        return;
    // This is the same item object the open list shows, so its own state is put back after
    // drawing.
    const bool enabled = item->GetEnabled();
    item->SetEnabled(GetEnabled());
    item->Draw2(origin, clip);
    item->SetEnabled(enabled);
}

}  // namespace UI
