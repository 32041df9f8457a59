// The legacy list box and its items: the parts made and copied, the layout of the contents frame
// and the bar, the bar's range following the contents' height, insertion with the limit and the
// hold on the bottom, removal, selection, the custom-data lookups, scrolling to the selection and
// loading from a description.
#include "Source/UserInterface/ListBox.h"

#include <algorithm>
#include <string>

#include "Source/UserInterface/Line.h"
#include "Source/UserInterface/ScrollBar.h"
#include "Source/UserInterface/SharedGraphicFactory.h"
#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

// ---- items ----

namespace {

// An item read from a table starts from the sheet's default button style, as a text button does.
void TakeDefaultButtonStyle(TextButton& item)
{
    if (StyleSheet* sheet = StyleSheet::Existing())
        if (TextButton* style = sheet->DefaultButtonStyle())
            if (style != &item)
                item = *style;
}

}  // namespace

// Items are toggles: they show pressed while selected.
ListBoxItem::ListBoxItem(const char* name) : TextButton(nullptr, name, true) {}

ListBoxItem::ListBoxItem(LuaConfig& config) : TextButton(nullptr, "", true)
{
    TakeDefaultButtonStyle(*this);
    m_toggleButton = true;
    Load(config);
}

ListBoxItem::ListBoxItem(const ListBoxItem& other) : TextButton(other) { CopyItem(other); }

ListBoxItem& ListBoxItem::operator=(const ListBoxItem& other)
{
    if (&other == this)
        return *this;
    TextButton::operator=(other);
    CopyItem(other);
    return *this;
}

void ListBoxItem::CopyItem(const ListBoxItem& other)
{
    m_itemSelected = other.m_itemSelected;
    m_selectable = other.m_selectable;
    m_index = other.m_index;
    m_listBox = other.m_listBox;
}

void ListBoxItem::Load(LuaConfig& config)
{
    m_listBox = nullptr;
    bool selected = false;
    ReadBool(config, "selectable", m_selectable);
    ReadBool(config, "selected", selected);
    TextButton::Load(config);
    // A style the button's keys copied brings its own pressed state: the item's selection wins.
    m_itemSelected = selected && m_selectable;
    SetPressed(m_itemSelected);
}

// The list owns the pressed look (the selection): the button's own toggle and its sounds are
// skipped, its click handlers run, then a single-selection list selects the item.
void ListBoxItem::OnMouseClicked(const Vector_2i&, const MouseButton&)
{
    for (size_t i = 0; i < m_buttonClickedCallbacks.size(); ++i)
        m_buttonClickedCallbacks[i](this);
    if (m_listBox != nullptr && !m_listBox->m_multiSelect && m_selectable)
        m_listBox->SelectItem(m_index);
}

void ListBoxItem::OnMouseEnter(const Vector_2i& point, const MouseButton& button)
{
    if (m_selectable && m_itemSelected)
        return;
    NewButton::OnMouseEnter(point, button);
}

void ListBoxItem::OnMouseExit(const Vector_2i& point, const MouseButton& button)
{
    if (m_selectable && m_itemSelected)
        return;
    NewButton::OnMouseExit(point, button);
}

TextListBoxItem::TextListBoxItem(const char* name, const wchar_t* text) : ListBoxItem(name)
{
    if (text != nullptr)
        SetText(text, false);
}

TextListBoxItem::TextListBoxItem(LuaConfig& config) : ListBoxItem("")
{
    TakeDefaultButtonStyle(*this);
    m_toggleButton = true;
    Load(config);
}

// ---- the list ----

NewListBox::NewListBox(InterfaceElement* parent, const char* name, ListBoxStyle*) : InterfaceElement(parent, name)
{
    Init();
    UpdateListBox();
}

NewListBox::NewListBox(LuaConfig& config) : InterfaceElement(Unloaded{})
{
    Init();
    Load(config);
    UpdateListBox();
}

NewListBox::NewListBox(const NewListBox& other) : InterfaceElement(Unloaded{})
{
    Init();
    *this = other;
}

void NewListBox::Init()
{
    // Both parts join the element's own children: the list's AddChildR hands children to the
    // contents frame.
    m_contents = new NewFrame(nullptr, "m_contents");
    InterfaceElement::AddChildR(m_contents);
    m_bar = new NewScrollBar(nullptr, "m_sbarVert");
    m_scrollButtonWidth = m_bar->GetScrollButtonWidth();
    InterfaceElement::AddChildR(m_bar);
    m_bar->m_scrollSignal.Connect(&NewListBox::OnScrollVert);
    m_scrollOffset = 0;
    m_selectedIndex = -1;
    m_contents->SetAutoSize(true);
    m_contents->SetAutoArrange(true);
}

// The items are not copied, and so neither are what describes them (their count, the selection,
// the contents' height and the scroll offset): a copy is an empty list of the same settings.
NewListBox& NewListBox::operator=(const NewListBox& other)
{
    if (&other == this)
        return *this;
    CopyNoChildren(other);
    m_hugBottom = other.m_hugBottom;
    m_multiSelect = other.m_multiSelect;
    m_scrollBarSpace = other.m_scrollBarSpace;
    m_maxItems = other.m_maxItems;
    m_leftScroll = other.m_leftScroll;
    *m_bar = *other.m_bar;
    m_bar->SetName("m_sbarVert");
    // The bar's buttons came with its settings: the width the layout leaves it is theirs.
    m_scrollButtonWidth = m_bar->GetScrollButtonWidth();
    m_contents->CopyNoChildren(*other.m_contents);
    m_contents->SetName("m_contents");
    m_contents->m_marginWidth = m_scrollBarSpace;
    m_contents->Move(-m_scrollBarSpace, m_contents->GetPosition().y);
    UpdateListBox();
    return *this;
}

void NewListBox::AddChildR(InterfaceElement* child) { m_contents->AddChildR(child); }

InterfaceElement* NewListBox::RemoveChildR(InterfaceElement* child) { return m_contents->RemoveChildR(child); }

void NewListBox::UpdateListBox()
{
    if (m_contents == nullptr || m_bar == nullptr)
        return;
    const Size bar = m_bar->m_size;
    m_contents->SetAutoArrangeWidth(m_size.width - bar.width - 2 * m_marginWidth - m_scrollBarSpace);
    int x = 0;
    if (m_leftScroll) {
        m_bar->Move(0, 0);
        x = m_scrollButtonWidth + 2 * m_marginWidth;
    } else {
        m_bar->Move(m_size.width - m_scrollButtonWidth - 2 * m_marginWidth, 0);
        x = -m_scrollBarSpace;
    }
    m_contents->Move(x, -m_scrollOffset);
    m_bar->Resize(bar.width, m_size.height - 2 * m_marginHeight);
}

void NewListBox::ChildResizeNotify()
{
    if (m_contents == nullptr || m_bar == nullptr)
        return;
    m_contentsHeight = m_contents->m_size.height;
    m_bar->SetRange(0, std::max(0, 2 * m_marginHeight + m_contentsHeight - m_size.height));
}

void NewListBox::OnScrollVert(InterfaceElement* bar, int position)
{
    auto* list = bar != nullptr ? dynamic_cast<NewListBox*>(bar->GetParent()) : nullptr;
    if (list == nullptr)
        return;
    list->m_scrollOffset = position;
    list->UpdateListBox();
}

Size NewListBox::GetItemSize() const
{
    Size size;
    size.width = m_size.width - 2 * m_marginWidth - m_scrollBarSpace - m_bar->GetScrollButtonWidth();
    size.height = m_items.empty() ? 0 : m_items.front()->m_size.height;
    return size;
}

Size NewListBox::GetContentsSize() const { return m_contents->m_size; }

void NewListBox::InsertListBoxItem(ListBoxItem* item, bool resizeToListBox)
{
    if (item == nullptr)
        return;
    if (resizeToListBox)
        item->Resize(m_size.width - (m_bar->m_size.width + 2 * m_marginWidth + m_scrollBarSpace), item->m_size.height);
    // At the limit the oldest item goes; a limit of 0 on an empty list has nothing to take out.
    if (m_maxItems != -1 && !m_items.empty() && static_cast<int64_t>(m_items.size()) >= m_maxItems) {
        ListBoxItem* first = m_items.front();
        const bool wasSelected = first->IsSelected();
        RemoveListBoxItem(first);
        if (wasSelected)
            SelectItem(0);
        delete first;
    }
    m_items.push_back(item);
    item->m_listBox = this;
    int minimum = 0, maximum = 0;
    m_bar->GetRange(minimum, maximum);
    const int position = m_bar->GetScrollPosition();
    // Clicks anywhere on the item reach the item.
    for (InterfaceElement* child : item->GetChildren())
        child->SetGiveParentMouseInputRecursive(true);
    AddChildR(item);
    item->m_index = m_itemCount;
    ++m_itemCount;
    m_contentsHeight = m_itemCount * item->m_size.height;
    if (position == maximum && m_hugBottom) {
        m_bar->GetRange(minimum, maximum);
        m_scrollOffset = maximum;
        m_bar->SetScrollPosition(maximum);
    }
}

bool NewListBox::RemoveListBoxItem(ListBoxItem* item)
{
    auto it = std::find(m_items.begin(), m_items.end(), item);
    if (item == nullptr || it == m_items.end())
        return false;
    m_items.erase(it);
    RemoveChildR(item);
    --m_itemCount;
    UpdateItemsIndex();
    return true;
}

void NewListBox::SelectItem(int index)
{
    bool found = false;
    for (ListBoxItem* item : m_items) {
        if (item->m_index == index) {
            found = true;
            if (m_multiSelect && item->IsSelected()) {
                item->SetSelected(false);
                m_selectedIndex = 0;
            } else {
                item->SetSelected(true);
                m_selectedIndex = index;
            }
        } else if (!m_multiSelect) {
            item->SetSelected(false);
        }
    }
    if (found)
        m_itemSelectedSignal.Fire(static_cast<InterfaceElement*>(this), index);
}

ListBoxItem* NewListBox::GetListBoxItemWithCustomData(unsigned int value) const
{
    for (ListBoxItem* item : m_items)
        if (item->m_customData == static_cast<uint64_t>(value))
            return item;
    return nullptr;
}

bool NewListBox::SelectItemWithCustomData(unsigned int value)
{
    ListBoxItem* item = GetListBoxItemWithCustomData(value);
    if (item == nullptr)
        return false;
    SelectItem(item->m_index);
    return true;
}

void NewListBox::ScrollToSelectedItem()
{
    const ListBoxItem* item = GetListBoxItem(m_selectedIndex);
    m_bar->SetScrollPosition(item != nullptr ? item->GetPosition().y : 0);
}

void NewListBox::Load(LuaConfig& config)
{
    std::string text;
    if (StyleSheet* sheet = StyleSheet::Existing()) {
        NewListBox* style = nullptr;
        if (ReadString(config, "listBoxStyle", text, 254))
            style = sheet->FindListBoxStyle(config, text.c_str());
        if (style == nullptr)
            style = sheet->DefaultListBoxStyle();
        if (style != nullptr && style != this)
            *this = *style;
    }
    ReadBool(config, "leftScroll", m_leftScroll);
    ReadBool(config, "hugBottom", m_hugBottom);
    ReadBool(config, "multiSelect", m_multiSelect);
    LoadNoChildren(config);
    if (IsTable(config, "ScrollBar")) {
        config.PushTable("ScrollBar");
        NewScrollBar loaded(config);
        config.PopTable();
        *m_bar = loaded;
        m_bar->SetName("m_sbarVert");
        m_scrollButtonWidth = m_bar->GetScrollButtonWidth();
    }
    if (ReadInt(config, "scrollBarSpace", m_scrollBarSpace)) {
        m_contents->m_marginWidth = m_scrollBarSpace;
        m_contents->Move(-m_scrollBarSpace, m_contents->GetPosition().y);
    }
    ReadInt(config, "maxItems", m_maxItems);
    if (IsTable(config, "ContentsBackgroundGraphic")) {
        config.PushTable("ContentsBackgroundGraphic");
        m_contents->m_backgroundRepeat = m_backgroundRepeat;
        m_contents->m_backgroundGraphic = SharedGraphicFactory::Instance()->Create(config);
        config.PopTable();
    }
    if (config.DoesExist("contentsBorderColor"))
        LoadColor(config, "contentsBorderColor", m_contents->m_borderColor);
    ReadInt(config, "contentsBorderWidth", m_contents->m_borderWidth);
    ReadInt(config, "contentsOuterBorderWidth", m_contents->m_outerBorderWidth);
    // The numbered entries in order; one that is no table is passed over, never read again.
    ForEachNumberedTable(config, [&](const std::string& type) {
        bool resize = false;
        ReadBool(config, "resizeToListBox", resize);
        if (type == "ListBoxItem")
            InsertListBoxItem(new ListBoxItem(config), resize);
        else if (type == "TextListBoxItem")
            InsertListBoxItem(new TextListBoxItem(config), resize);
        else if (type == "Line")
            AddLine(Line(config));
    });
    // Whatever its value, "selected" selects the first item.
    if (config.DoesExist("selected"))
        SelectItem(0);
}

}  // namespace UI
