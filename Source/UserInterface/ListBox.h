// The list box: a column of selectable items inside a contents frame that a vertical scroll bar
// moves. Items are selected singly or toggled with multi-select; a selection calls the native
// handlers and may run a Lua text with the item's custom data in it. A list can sort its items,
// drop its first item at a maximum count, stay at the bottom as items arrive, hide its bar while
// everything fits and put the bar on the left. Also the list items and the property-grid row.
//
// Ownership: the items are children of the contents (destroyed with the list); the item vector
// only orders them. The templates are owned.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/VerticalScroller.h"

class VarMulti;

namespace UI {

class NewListBox;
class NewScrollBar;
struct ListBoxStyle;

// A selectable text button of a list: it knows its list and its place in it, and asks the list to
// select it when clicked (a single-selection list) or released (a multiple-selection list, which
// toggles it). A row that may not be selected still sends its click.
class ListBoxItem : public TextButton {
public:
    explicit ListBoxItem(const char* name);
    explicit ListBoxItem(LuaConfig& config);
    ListBoxItem(const ListBoxItem& other);
    ListBoxItem& operator=(const ListBoxItem& other);
    InterfaceElement* clone() const override { return new ListBoxItem(*this); }
    const char* GetType() const override { return "ListBoxItem"; }
    void OnUINavAccept() override;
    void OnUINavCancel() override {}
    void OnUINavSelect() override;
    void OnMouseClicked(const Vector_2i& point, const MouseButton& button) override;
    void OnMouseReleased(const Vector_2i& point, const MouseButton& button) override;
    void Load(LuaConfig& config);
    // Selected only when selectable; the button shows pressed while selected.
    void SetSelected(bool selected);
    bool IsSelected() const { return m_itemSelected; }

    bool m_navClickOnSelect = false;
    bool m_navDoubleClickOnAccept = false;
    bool m_selectable = true;
    bool m_resizeToListBox = false;
    int32_t m_index = -1;
    // Bytes an owner keeps with the row; never copied.
    std::vector<uint8_t> m_ownedData;
    NewListBox* m_listBox = nullptr;

protected:
    void CopyItem(const ListBoxItem& other);

    bool m_itemSelected = false;
};

// The plain text row: its text follows the row's scale.
class TextListBoxItem : public ListBoxItem {
public:
    // The text is not kept: owners copy a template row over it or set the text afterwards.
    TextListBoxItem(const char* name, const wchar_t* text);
    explicit TextListBoxItem(LuaConfig& config);
    TextListBoxItem(const TextListBoxItem& other) : ListBoxItem(other) {}
    InterfaceElement* clone() const override { return new TextListBoxItem(*this); }
    const char* GetType() const override { return "TextListBoxItem"; }
    void RenderBase(const Vector_2i& offset, const Rect_i& clip, int flags) override;
    void Load(LuaConfig& config);
};

class NewListBox : public InterfaceElement {
public:
    NewListBox(InterfaceElement* parent, const char* name, ListBoxStyle* style = nullptr);
    explicit NewListBox(LuaConfig& config);
    NewListBox(const NewListBox& other);
    NewListBox& operator=(const NewListBox& other);
    InterfaceElement* clone() const override { return new NewListBox(*this); }
    const char* GetType() const override { return "NewListBox"; }
    void AddChildR(InterfaceElement* child) override;
    InterfaceElement* RemoveChildR(InterfaceElement* child) override;
    void OnUINavSelect() override;
    void Layout_AbsRectAdjusted(const Rect_i& previousOuter, float previousScale) override;
    bool OnMouseWheelUp() override;
    bool OnMouseWheelDown() override;
    void ChildMoveNotify() override {}
    void ChildResizeNotify() override;

    void Load(LuaConfig& config);
    bool InsertListBoxItem(ListBoxItem* item, bool resize);
    ListBoxItem* InsertListBoxItemClone(const char* name, bool resize);
    void SelectItem(int index);
    void DeselectAll();
    bool IsSelected(int index) const;
    ListBoxItem* GetListBoxItem(int index) const;
    ListBoxItem* GetListBoxItemWithCustomData(unsigned long long value) const;
    ListBoxItem* GetListBoxItemWithCustomData3(int value) const;
    ListBoxItem* GetListBoxItemWithCustomDataPointer(void* value) const;
    bool SelectItemWithCustomData(unsigned long long value);
    bool SelectItemWithCustomData2(unsigned int value);
    bool SelectItemWithCustomData3(int value);
    bool RemoveListBoxItem(ListBoxItem* item);
    bool RemoveListBoxItem(unsigned int index);
    void EmptyListBox();
    void ClearListBox();
    void SortList();
    void UpdateItemsIndex();
    bool RunListBoxLayout();
    void UpdateListBox();
    void UpdateScrollBar();
    void SetScrollBarVisible(bool visible);
    static void OnScrollVert(InterfaceElement* bar, float value);
    void ScrollToSelectedItem();
    Vector_2i GetContentsSize();
    Size GetItemSize(int index);

    int GetItemCount() const { return m_itemCount; }
    int GetSelectedIndex() const { return m_selectedIndex; }
    int GetVerticalOffset() const { return m_scroll.offset; }
    NewScrollBar* ScrollBar() const { return m_bar; }
    InterfaceElement* Contents() const { return m_contents; }
    InterfaceElement* ContentParent() const { return m_contentParent; }
    const std::vector<ListBoxItem*>& Items() const { return m_items; }

    bool m_hugBottom = false;
    bool m_multiSelect = false;
    bool m_autoHide = true;
    // Set by code that inserts many items: inserting then runs no list layout until
    // RunListBoxLayout.
    bool m_layoutDeferred = false;
    int32_t m_maxItems = -1;
    bool m_leftScroll = false;
    UIIntSignal m_itemSelectedSignal;
    std::string m_onItemSelect;
    bool (*m_sortFunction)(InterfaceElement*, InterfaceElement*) = nullptr;

private:
    void Init();

    int32_t m_itemCount = 0;
    int32_t m_selectedIndex = -1;
    VerticalScroller m_scroll;
    float m_scrollBarSpace = 0.0f;
    std::vector<ListBoxItem*> m_items;
    NewScrollBar* m_bar = nullptr;
    InterfaceElement* m_contents = nullptr;
    InterfaceElement* m_contentParent = nullptr;
    std::unique_ptr<ListBoxItem> m_itemTemplate;
    std::unique_ptr<TextListBoxItem> m_textItemTemplate;
};

// What a property row shows: the property grid supplies one per row.
class PropertyGridProperty {
public:
    virtual VarMulti GetValue() const = 0;
    virtual ~PropertyGridProperty() = default;
};

// A list row that shows a named property and keeps its editor up to date with the value.
class PropertyGridListBoxItem : public ListBoxItem {
public:
    explicit PropertyGridListBoxItem(LuaConfig& config);
    PropertyGridListBoxItem(const PropertyGridListBoxItem& other);
    PropertyGridListBoxItem& operator=(const PropertyGridListBoxItem& other);
    InterfaceElement* clone() const override { return new PropertyGridListBoxItem(*this); }
    const char* GetType() const override { return "PropertyGridListBoxItem"; }
    void OnUpdate(unsigned int) override;
    void Load(LuaConfig& config, bool);

    InterfaceElement* m_nameLabel = nullptr;
    NewTextInput* m_valueEditor = nullptr;
    const PropertyGridProperty* m_property = nullptr;
};

}  // namespace UI
