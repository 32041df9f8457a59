/*
 * Implements a scrolling list whose rows are buttons. The list itself holds two children, a
 * content parent and a vertical scroll bar, and the rows sit in m_contents inside the content
 * parent. Rows are kept both in m_items and as children of m_contents, so inserting, removing and
 * sorting must change the two together. A click on a row leads to SelectItem, which finds rows by
 * m_index. Size changes reach the bar through m_scroll, and bar movement comes back through
 * OnScrollVert. While layout is deferred, inserts must be followed by RunListBoxLayout.
 */
#include "Source/UserInterface/ListBox.h"

#include <strings.h>
#include <cwchar>
#include <algorithm>

#include "Source/Render/FxGL/VarMulti.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ScrollBar.h"
#include "Source/UserInterface/SharedGraphicFactory.h"
#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"

namespace UI {

// ---- items ----

// Rows made in code are toggles: they show pressed while selected.
ListBoxItem::ListBoxItem(const char* name) : TextButton(nullptr, name, false) { m_toggle = true; }

ListBoxItem::ListBoxItem(LuaConfig& config) : TextButton(nullptr, "noname", false) { Load(config); }

ListBoxItem::ListBoxItem(const ListBoxItem& other) : TextButton(other) { CopyItem(other); }

ListBoxItem& ListBoxItem::operator=(const ListBoxItem& other)
{
    if (&other == this)
        return *this;
    CopyTextButton(other);
    CopyItem(other);
    return *this;
}

// The copy also points to the source's list and index, so a click on it would select in that list
// until InsertListBoxItem sets both anew.
void ListBoxItem::CopyItem(const ListBoxItem& other)
{
    m_itemSelected = other.m_itemSelected;
    m_selectable = other.m_selectable;
    m_index = other.m_index;
    m_listBox = other.m_listBox;
    m_resizeToListBox = other.m_resizeToListBox;
    m_navClickOnSelect = other.m_navClickOnSelect;
    m_navDoubleClickOnAccept = other.m_navDoubleClickOnAccept;
}

void ListBoxItem::Load(LuaConfig& config)
{
    // A loaded row belongs to no list until InsertListBoxItem sets this, so clicks before that
    // only fire the signal.
    m_listBox = nullptr;
    bool selected = m_itemSelected;
    ReadBool(config, "selectable", m_selectable);
    if (ReadBool(config, "selected", selected))
        SetSelected(selected);
    ReadBool(config, "resizeToListBox", m_resizeToListBox);
    ReadBool(config, "UINavClickOnSelect", m_navClickOnSelect);
    ReadBool(config, "UINavDoubleClickOnAccept", m_navDoubleClickOnAccept);
    TextButton::Load(config);
    // A style copied by the button's keys brings its own pressed state; the row's selection wins.
    SetSelected(m_itemSelected);
}

void ListBoxItem::OnUINavSelect()
{
    if (m_navClickOnSelect)
        Click(Vector_2i{0, 0}, MouseButton{0, 0});
}

void ListBoxItem::OnUINavAccept()
{
    if (m_navDoubleClickOnAccept)
        DoubleClick(Vector_2i{0, 0}, MouseButton{0, 0});
}

// The list owns the pressed look (the selection): the button's toggle and its sounds are skipped.
void ListBoxItem::OnMouseClicked(const Vector_2i&, const MouseButton&)
{
    // The signal fires before the selection changes, so handlers still see the old one. The row's
    // own fields are read afterwards, so a handler must not delete the row. In a multi-select list
    // the click itself selects nothing.
    m_clickSignal.Fire(static_cast<InterfaceElement*>(this));
    if (m_listBox != nullptr && !m_listBox->m_multiSelect && m_selectable)
        m_listBox->SelectItem(m_index);
}

TextListBoxItem::TextListBoxItem(const char* name, const wchar_t*) : ListBoxItem(name) {}

TextListBoxItem::TextListBoxItem(LuaConfig& config) : ListBoxItem("") { Load(config); }

void TextListBoxItem::RenderBase(const Vector_2i& offset, const Rect_i& clip, int flags)
{
    const float scale = m_layout.computedScale;
    // The text depends on the scale, so it is marked dirty before the base drawing whenever the
    // computed scale has changed since the last draw.
    if (m_text.scale != scale) {
        m_text.scale = scale;
        m_text.dirty = true;
    }
    ListBoxItem::RenderBase(offset, clip, flags);
}

// ---- list ----

NewListBox::NewListBox(InterfaceElement* parent, const char* name, ListBoxStyle*) : InterfaceElement(parent, name)
{
    Init();
    if (StyleSheet* sheet = StyleSheet::Existing())
        ApplyDefaultStyle(*this, sheet->DefaultListBoxStyle(), name);
    UpdateListBox();
}

NewListBox::NewListBox(LuaConfig& config) : InterfaceElement(nullptr, nullptr)
{
    Init();
    Load(config);
    UpdateListBox();
}

NewListBox::NewListBox(const NewListBox& other) : InterfaceElement(nullptr, nullptr)
{
    // The assignment writes into m_bar and m_contents, so Init has to create them first.
    Init();
    *this = other;
}

// Builds the fixed inner tree: list, then m_contentParent and m_bar side by side, then m_contents
// inside m_contentParent. It must run once per list, before anything that loads, copies or adds
// rows, since all of these use the inner frames.
void NewListBox::Init()
{
    m_blockMouseWheel = true;
    SetAutoArrangeType(AT_Horizontal);
    m_contentParent = new NewFrame(nullptr, "m_contentParent");
    m_contentParent->SetAutoArrangeWeight(1.0f);
    m_contentParent->Layout().size.y = 1.0f, m_contentParent->Layout().size.yUnit = REL_Par;
    m_contentParent->Layout().position.xUnit = REL_Px;
    m_contents = new NewFrame(m_contentParent, "m_contents");
    m_contents->Layout().size.x = 1.0f, m_contents->Layout().size.xUnit = REL_Par;
    m_contents->Layout().position.xUnit = REL_Px;
    m_bar = new NewScrollBar(nullptr, "m_sbarVert");
    m_bar->SetOrientation(SBO_Vertical);
    m_bar->Layout().position.xUnit = m_bar->Layout().position.yUnit = REL_Px;
    // The explicit base call is needed because the list's own AddChildR sends children to
    // m_contents; the frame and the bar must become children of the list itself.
    InterfaceElement::AddChildR(m_contentParent);
    InterfaceElement::AddChildR(m_bar);
    // The handler is static and finds its list through the bar's parent, so the bar has to stay a
    // direct child of the list.
    m_bar->m_scrollSignal.Connect(&NewListBox::OnScrollVert);
    // Takes the raw pointers of the inner frames, so it can only be set up after they exist, and
    // they must not be replaced later.
    m_scroll = VerticalScroller{this, m_contents, m_contentParent, m_bar};
    m_selectedIndex = -1;
    m_contents->SetAutoSize(true);
    m_contents->SetAutoArrangeType(AT_Vertical);
    m_contents->SetAutoArrange(true);
}

NewListBox& NewListBox::operator=(const NewListBox& o)
{
    if (&o == this)
        return *this;
    // The base assignment is not used here: it would clone the other list's inner frame and bar
    // and add them through AddChildR as content.
    CopyNoChildren(o);
    m_layoutDeferred = false;
    m_itemCount = o.m_itemCount;
    m_selectedIndex = o.m_selectedIndex;
    m_scroll.offset = o.m_scroll.offset;
    m_scroll.contentsHeight = o.m_scroll.contentsHeight;
    m_leftScroll = o.m_leftScroll;
    m_hugBottom = o.m_hugBottom;
    m_multiSelect = o.m_multiSelect;
    m_autoHide = o.m_autoHide;
    m_maxItems = o.m_maxItems;
    *m_bar = *o.m_bar;
    // Copies the settings of the contents frame and appends clones of its children, while the
    // frame object itself stays the one m_scroll points to.
    m_contents->InterfaceElement::operator=(*o.m_contents);
    m_scrollBarSpace = o.m_scrollBarSpace;
    // Set after the contents are copied, since that copy overwrites the frame's layout.
    m_contents->Layout().padRB.x = m_scrollBarSpace, m_contents->Layout().padRB.xUnit = REL_Scr;
    m_contents->AddLayoutStatus(3);
    return *this;
}

// Puts the child into m_contents only. It does not enter m_items, so a row added this way cannot
// be selected or found; rows go through InsertListBoxItem. Both levels are marked because the
// contents' size affects the list.
void NewListBox::AddChildR(InterfaceElement* child)
{
    m_contents->AddChildR(child);
    AddLayoutStatus(1);
    m_contents->AddLayoutStatus(1);
}

// Mirrors AddChildR and detaches from m_contents. m_items is not touched, so rows have to leave
// through RemoveListBoxItem.
InterfaceElement* NewListBox::RemoveChildR(InterfaceElement* child)
{
    InterfaceElement* removed = m_contents->RemoveChildR(child);
    AddLayoutStatus(1);
    m_contents->AddLayoutStatus(1);
    return removed;
}

namespace {

// Case is ignored, so "Vert" and "v" both mean vertical; an unknown word such as "grid" gives the
// fallback.
int ArrangeKindOf(const std::string& name, int fallback)
{
    const char* n = name.c_str();
    if (strcasecmp(n, "off") == 0)
        return InterfaceElement::AT_Off;
    if (strcasecmp(n, "on") == 0 || strcasecmp(n, "default") == 0)
        return InterfaceElement::AT_Flow;
    if (strcasecmp(n, "horizontal") == 0 || strcasecmp(n, "horiz") == 0 || strcasecmp(n, "h") == 0)
        return InterfaceElement::AT_Horizontal;
    if (strcasecmp(n, "vertical") == 0 || strcasecmp(n, "vert") == 0 || strcasecmp(n, "v") == 0)
        return InterfaceElement::AT_Vertical;
    return fallback;
}

}  // namespace

// Works in a fixed order: style, own keys, inner frames, rows, selection, then bar and scroll
// state. Each stage overrides or needs the ones before it.
void NewListBox::Load(LuaConfig& config)
{
    std::string styleName;
    NewListBox* style = nullptr;
    if (StyleSheet* sheet = StyleSheet::Existing()) {
        if (ReadString(config, "listBoxStyle", styleName, 255))
            style = sheet->FindListBoxStyle(config, styleName.c_str());
        // Covers both a missing "listBoxStyle" key and a name the style sheet does not know.
        if (style == nullptr)
            style = sheet->DefaultListBoxStyle();
    }
    // The style replaces nearly all settings, so it has to come before any key is read. The test
    // against this matters when the default style itself is being loaded.
    if (style != nullptr && style != this)
        *this = *style;
    ReadBool(config, "leftScroll", m_leftScroll);
    ReadBool(config, "hugBottom", m_hugBottom);
    ReadBool(config, "multiSelect", m_multiSelect);
    ReadBool(config, "autoHideScrollbar", m_autoHide);
    ReadString(config, "onItemSelect", m_onItemSelect, 4095);
    LoadNoChildren(config);
    if (IsTable(config, "ScrollBar")) {
        config.PushTable("ScrollBar");
        // The bar is loaded into a temporary and assigned, so m_bar keeps its address, which
        // m_scroll and the child list hold. The assignment brings another name along, hence the
        // SetName below.
        NewScrollBar temporary(config);
        config.PopTable();
        *m_bar = temporary;
        m_bar->SetName("m_sbarVert");
    }
    int space = 0;
    if (ReadInt(config, "scrollBarSpace", space)) {
        // The value is given in units of an 800 wide screen and stored as a fraction: 16 becomes
        // 0.02.
        m_scrollBarSpace = static_cast<float>(space) / 800.0f;
        m_contents->Layout().padRB.x = m_scrollBarSpace, m_contents->Layout().padRB.xUnit = REL_Scr;
        m_contents->AddLayoutStatus(3);
    }
    int value = 0;
    if (ReadInt(config, "scrollBarPageSize", value))
        m_bar->SetPageSize(static_cast<float>(value));
    if (ReadInt(config, "scrollBarStepSize", value))
        m_bar->SetStepSize(static_cast<float>(value));
    ReadInt(config, "maxItems", m_maxItems);
    ReadInt(config, "listitemsArrangeArray", m_contents->m_arrangeArray);
    std::string arrange;
    if (ReadString(config, "listitemsArrangeType", arrange, 255))
        m_contents->SetAutoArrangeType(static_cast<ArrangeType>(ArrangeKindOf(arrange, m_autoArrange)));
    if (IsTable(config, "ContentsBackgroundGraphic")) {
        config.PushTable("ContentsBackgroundGraphic");
        // The contents frame follows the list's own repeat setting, which LoadNoChildren has read
        // by now.
        m_contents->m_backgroundRepeat = m_backgroundRepeat;
        m_contents->m_backgroundGraphic = SharedGraphicFactory::Create(config);
        config.PopTable();
    }
    if (config.DoesExist("contentsBorderColor"))
        LoadColor(config, "contentsBorderColor", m_contents->m_borderColor);
    int width = 0;
    if (ReadInt(config, "contentsBorderWidth", width))
        m_contents->m_borderWidth = static_cast<float>(width);
    if (ReadInt(config, "contentsOuterBorderWidth", width))
        m_contents->m_outerBorderWidth = static_cast<float>(width);
    // Runs once per numbered entry, with that entry's table open. Rows resize to the list unless
    // the key says otherwise. A "Line" entry is stored on the element and makes no row; other
    // types are ignored.
    ForEachNumberedTable(config, [&](const std::string& itemType) {
        bool resize = true;
        ReadBool(config, "resizeToListBox", resize);
        ListBoxItem* item = nullptr;
        if (itemType == "ListBoxItem")
            item = new ListBoxItem(config);
        else if (itemType == "TextListBoxItem")
            item = new TextListBoxItem(config);
        else if (itemType == "Line")
            AddLine(Line(config));
        if (item != nullptr)
            InsertListBoxItem(item, resize);
    });
    // Fills at most one of the two templates; InsertListBoxItemClone looks at which one exists to
    // choose the row type.
    if (IsTable(config, "ItemToClone")) {
        config.PushTable("ItemToClone");
        std::string itemType;
        ReadString(config, "type", itemType, 254);
        if (itemType == "ListBoxItem")
            m_itemTemplate = std::make_unique<ListBoxItem>(config);
        else if (itemType == "TextListBoxItem")
            m_textItemTemplate = std::make_unique<TextListBoxItem>(config);
        config.PopTable();
    }
    // Only the presence of the key counts, not its value: the first row is selected. The rows must
    // already be inserted.
    if (config.DoesExist("selected"))
        SelectItem(0);
    // Done after the style and the "ScrollBar" table, since either may have changed the bar's
    // layout; here it is forced back to full height at the top.
    UILayout& bar = m_bar->Layout();
    bar.size.y = 1.0f, bar.size.yUnit = REL_Par;
    bar.position.y = 0.0f, bar.position.yUnit = REL_Par, bar.pivot[1] = 0.0f;
    bar.position.xUnit = REL_Px;
    m_bar->AddLayoutStatus(1);
    m_arrangeOrder = m_leftScroll ? -1 : 1;
    // With auto-hide the bar's visibility is left to UpdateScrollBar; otherwise the bar is shown
    // regardless of the number of rows and the list starts at the top.
    if (m_autoHide) {
        UpdateScrollBar();
    } else {
        m_bar->SetVisible(true);
        m_scroll.offset = 0;
        UpdateListBox();
    }
    // The two inner frames lie over the list, so they take its final mouse settings to behave like
    // the list itself under the pointer.
    for (InterfaceElement* e : {m_contents, m_contentParent}) {
        e->m_eventOpaque = m_eventOpaque;
        e->m_giveParentMouseInput = m_giveParentMouseInput;
    }
    m_navSelectable = true;
}

// The list takes over the row and may delete it later when m_maxItems is reached. Returns false
// for a null row.
bool NewListBox::InsertListBoxItem(ListBoxItem* item, bool resize)
{
    if (item == nullptr)
        return false;
    // A marker of 10 on the list numbers the rows from 100: with two rows present the next gets
    // 102, and its second child gets 102 * 1000 + 1 = 102001.
    if (m_debugMarker == 10)
        item->m_debugMarker = m_itemCount + 100;
    if (item->m_resizeToListBox || resize) {
        item->Layout().size.x = 1.0f, item->Layout().size.xUnit = REL_Par;
        item->AddLayoutStatus(1);
    }
    // A limit of -1 means none, and other negative values turn into huge unsigned ones with the
    // same effect. With limit 3 and rows A, B, C, inserting D drops A. A limit of 0 still keeps
    // one row, since an empty list skips this step.
    if (m_maxItems != -1 && m_items.size() >= static_cast<size_t>(static_cast<uint32_t>(m_maxItems)) && !m_items.empty()) {
        ListBoxItem* first = m_items.front();
        // Read before the removal; the selection then moves to the row that has become first, and
        // only after that is the old one deleted.
        const bool wasSelected = first->IsSelected();
        RemoveListBoxItem(first);
        if (wasSelected)
            SelectItem(0);
        delete first;
    }
    m_items.push_back(item);
    item->m_listBox = this;
    int n = 0;
    for (InterfaceElement* child : item->GetChildren()) {
        if (item->m_debugMarker > 0)
            child->m_debugMarker = n + item->m_debugMarker * 1000;
        // Lets the mouse input of labels and graphics inside the row reach the row, so a click on
        // them counts as a click on it.
        child->SetGiveParentMouseInputRecursive(true);
        ++n;
    }
    // Deferred insertion links the item without laying the contents out: the one layout comes
    // with RunListBoxLayout, so filling a long list costs no layout per item.
    if (m_layoutDeferred) {
        m_contents->AddChildNoLayout(item);
        AddLayoutStatus(1);
    } else {
        AddChildR(item);
    }
    // The count before the increment is the row's position at the end of m_items. It must be set
    // before SortList, which may renumber the rows.
    item->m_index = m_itemCount;
    const Rect_i inner = m_contents->Layout().innerRect;
    const float scale = m_contents->Layout().computedScale;
    item->DoLayout(&inner, &scale, 0);
    ++m_itemCount;
    // With a sort function set, each insert sorts and lays out the list, even while layout is
    // deferred.
    SortList();
    if (!m_layoutDeferred)
        return RunListBoxLayout();
    return true;
}

// Returns null when no template was loaded. Otherwise the list already holds the returned row, so
// the caller may fill it in but must not delete it.
ListBoxItem* NewListBox::InsertListBoxItemClone(const char* name, bool resize)
{
    ListBoxItem* item = nullptr;
    if (m_itemTemplate != nullptr)
        item = new ListBoxItem(name);
    else if (m_textItemTemplate != nullptr)
        item = new TextListBoxItem(name, nullptr);
    if (item != nullptr)
        InsertListBoxItem(item, resize);
    return item;
}

// In a single-select list the matching row is selected and the others are cleared. With
// m_multiSelect only the matching row changes, and choosing a selected row again unselects it.
void NewListBox::SelectItem(int index)
{
    ListBoxItem* matched = nullptr;
    for (ListBoxItem* item : m_items) {
        if (item->m_index == index) {
            matched = item;
            if (item->IsSelected() && m_multiSelect) {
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
    // An index that no row has still clears the marks in a single-select list, but fires no signal
    // and runs no script.
    if (matched == nullptr)
        return;
    // The row's custom data is read after this call, so a connected handler must not delete the
    // row.
    m_itemSelectedSignal.Fire(static_cast<InterfaceElement*>(this), index);
    if (!m_onItemSelect.empty()) {
        // Works on a copy so that m_onItemSelect keeps its placeholder for the next selection.
        // Only the first "%c1" is replaced: with custom data 42, "Pick(%c1)" runs as "Pick(42)".
        std::string handler = m_onItemSelect;
        const size_t at = handler.find("%c1");
        if (at != std::string::npos)
            handler.replace(at, 3, std::to_string(static_cast<unsigned long long>(matched->m_customData)));
        RunLuaString(handler);
    }
}

// With duplicate values the first row in list order wins; the same goes for the two lookups below.
ListBoxItem* NewListBox::GetListBoxItemWithCustomData(unsigned long long value) const
{
    for (ListBoxItem* item : m_items)
        if (item->m_customData == value)
            return item;
    return nullptr;
}

ListBoxItem* NewListBox::GetListBoxItemWithCustomData3(int value) const
{
    for (ListBoxItem* item : m_items)
        if (item->m_customData3 == value)
            return item;
    return nullptr;
}

ListBoxItem* NewListBox::GetListBoxItemWithCustomDataPointer(void* value) const
{
    for (ListBoxItem* item : m_items)
        if (item->m_userData == value)
            return item;
    return nullptr;
}

bool NewListBox::SelectItemWithCustomData(unsigned long long value)
{
    if (ListBoxItem* item = GetListBoxItemWithCustomData(value)) {
        SelectItem(item->m_index);
        return true;
    }
    return false;
}

bool NewListBox::SelectItemWithCustomData3(int value)
{
    if (ListBoxItem* item = GetListBoxItemWithCustomData3(value)) {
        SelectItem(item->m_index);
        return true;
    }
    return false;
}

// Detaches the row without deleting it, so the caller owns it afterwards. Returns false for null
// or a row of another list. The indexes and the bar are updated last, when both containers have
// already lost the row.
bool NewListBox::RemoveListBoxItem(ListBoxItem* item)
{
    auto it = std::find(m_items.begin(), m_items.end(), item);
    if (item == nullptr || it == m_items.end())
        return false;
    m_items.erase(it);
    RemoveChildR(item);
    --m_itemCount;
    UpdateItemsIndex();
    UpdateScrollBar();
    return true;
}

// Sorts m_items and the children of m_contents by the same function, so that both keep the same
// order. The function must be a strict ordering: it may not report a row as less than itself.
void NewListBox::SortList()
{
    if (m_sortFunction == nullptr)
        return;
    auto less = m_sortFunction;
    VRK::StdLib::Sort::sort(m_items.begin(), m_items.end(), [less](ListBoxItem* a, ListBoxItem* b) { return less(a, b); });
    // SortChildren takes a plain function pointer, which a capturing lambda cannot become, so the
    // comparison is passed through a static. All lists share it, so a comparison must not itself
    // sort another list.
    static bool (*s_less)(InterfaceElement*, InterfaceElement*) = nullptr;
    s_less = less;
    m_contents->SortChildren([](const InterfaceElement* a, const InterfaceElement* b) {
        return s_less(const_cast<InterfaceElement*>(a), const_cast<InterfaceElement*>(b));
    });
    // Rows have moved, so their stored indexes are stale until this call.
    UpdateItemsIndex();
    UpdateScrollBar();
    DoLayout(nullptr, nullptr, 3);
}

// Ends deferred insertion and does the layout it postponed. The bar's position and range are read
// before the flush, because afterwards the range already includes the new rows.
bool NewListBox::RunListBoxLayout()
{
    m_layoutDeferred = false;
    float minimum = 0.0f, maximum = 0.0f;
    m_bar->GetRange(minimum, maximum);
    const float position = m_bar->GetScrollPosition();
    m_contents->FlushLayout();
    ChildResizeNotify();
    // Follows the end only if the bar stood there before. With position 200 in a range up to 200
    // and new rows stretching it to 230, the offset becomes 230; from position 150 it stays put.
    if (position == maximum && m_hugBottom) {
        m_bar->GetRange(minimum, maximum);
        m_scroll.offset = static_cast<int32_t>(maximum);
        m_bar->SetScrollPosition(static_cast<float>(m_scroll.offset));
    }
    // Zeroing the height and changing the outer rectangle by one make the tests in
    // Layout_AbsRectAdjusted see a difference, so the scroll state is recomputed at the next
    // layout.
    m_scroll.lastViewHeight = 0;
    m_layout.outerRect.height += 1;
    AddLayoutStatus(1);
    UpdateScrollBar();
    return true;
}

void NewListBox::UpdateListBox() { m_scroll.Update(); }

void NewListBox::ChildResizeNotify() { m_scroll.SetUpBar(); }

void NewListBox::UpdateScrollBar() { m_scroll.UpdateBars(m_autoHide); }

// Showing or hiding the bar also sends the list back to the top.
void NewListBox::SetScrollBarVisible(bool visible)
{
    m_bar->SetVisible(visible);
    m_scroll.offset = 0;
    UpdateListBox();
}

// Being static, it gets the list from the bar's parent; a null bar or a parent of another type is
// ignored. The value is cut to whole pixels, so 37.9 scrolls to 37.
void NewListBox::OnScrollVert(InterfaceElement* bar, float value)
{
    if (auto* list = bar != nullptr ? dynamic_cast<NewListBox*>(bar->GetParent()) : nullptr) {
        list->m_scroll.offset = static_cast<int32_t>(value);
        list->UpdateListBox();
    }
}

void NewListBox::ScrollToSelectedItem()
{
    ListBoxItem* item = GetListBoxItem(m_selectedIndex);
    // Without a selected row the bar goes to 0, the top.
    m_bar->SetScrollPosition(item != nullptr ? static_cast<float>(item->CalcRectPixels().y) : 0.0f);
}

Vector_2i NewListBox::GetContentsSize() { return m_contents->CalcSizePixels(); }

Size NewListBox::GetItemSize(int index)
{
    Size size;
    size.width = CalcSizePixels().x - m_bar->GetScrollButtonWidth() - static_cast<int>(m_scrollBarSpace);
    ListBoxItem* item = GetListBoxItem(index);
    size.height = item != nullptr ? item->CalcSizePixels().y : 0;
    return size;
}

// Hands the focus to the selected row, or else to the first row that passes both selectable tests.
// If there is none, the focus is left alone.
void NewListBox::OnUINavSelect()
{
    NewUIScreenManager* manager = NewUIScreenManager::i();
    if (ListBoxItem* item = GetListBoxItem(m_selectedIndex)) {
        manager->SetUINavSelectedElement(item);
        return;
    }
    for (ListBoxItem* item : m_items)
        if (item->IsSelectable() && item->m_selectable) {
            manager->SetUINavSelectedElement(item);
            return;
        }
}

// Recomputes the scroll state only if the view height or the outer size changed, so a list that
// merely moves costs nothing here.
void NewListBox::Layout_AbsRectAdjusted(const Rect_i& previousOuter, float)
{
    if (m_scroll.lastViewHeight != m_layout.innerRect.height || m_layout.outerRect.width != previousOuter.width ||
        m_layout.outerRect.height != previousOuter.height)
        UpdateListBox();
}

bool NewListBox::OnMouseWheelUp() { return m_scroll.Wheel(true); }

bool NewListBox::OnMouseWheelDown() { return m_scroll.Wheel(false); }

}  // namespace UI
