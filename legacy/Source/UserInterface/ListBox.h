// The legacy list box: a vertical list of selectable items stacked in a contents frame that a
// vertical scroll bar moves, with single or multiple selection, an optional limit that drops the
// oldest item, and an optional hold on the bottom as items arrive. Its items are toggling text
// buttons that know their list and their place in it.
//
// Members by file: the list's layout, insertion, selection, custom-data lookups and loading
// (ListBox.cpp); both editions share the lookups by index, emptying, clearing and renumbering
// (Source/UserInterface/ListBox_lookup.cpp) and the items' selection, release and text colour
// (ListBox_items.cpp).
//
// Ownership: the items are children of the contents frame and are destroyed with it; the item
// vector only orders them. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/UISignal.h"

namespace UI {

class NewListBox;
struct ListBoxStyle;

class ListBoxItem : public TextButton {
public:
    explicit ListBoxItem(const char* name);
    explicit ListBoxItem(LuaConfig& config);
    ListBoxItem(const ListBoxItem& other);
    ListBoxItem& operator=(const ListBoxItem& other);
    ~ListBoxItem() override = default;

    InterfaceElement* clone() const override { return new ListBoxItem(*this); }
    // A multiple-selection list toggles the item on the release, a single-selection one selects
    // it on the click, after the item's click handlers.
    void OnMouseReleased(const Vector_2i& point, const MouseButton& button) override;
    void OnMouseClicked(const Vector_2i& point, const MouseButton& button) override;
    // A selected item shows no hover change; any other item reacts as a button.
    void OnMouseEnter(const Vector_2i& point, const MouseButton& button) override;
    void OnMouseExit(const Vector_2i& point, const MouseButton& button) override;

    // "selectable" and "selected" (shown pressed and selected only when both), then the text
    // button's keys; the item belongs to no list until it is inserted.
    void Load(LuaConfig& config);
    // Selected only when selectable; the button shows pressed while selected.
    void SetSelected(bool selected);
    bool IsSelected() const { return m_itemSelected; }

    bool m_selectable = true;
    int32_t m_index = -1;
    NewListBox* m_listBox = nullptr;

protected:
    void CopyItem(const ListBoxItem& other);

    bool m_itemSelected = false;
};

class TextListBoxItem : public ListBoxItem {
public:
    // The text is shown by the button's text.
    TextListBoxItem(const char* name, const wchar_t* text);
    explicit TextListBoxItem(LuaConfig& config);
    TextListBoxItem(const TextListBoxItem& other) : ListBoxItem(other) {}
    ~TextListBoxItem() override = default;

    InterfaceElement* clone() const override { return new TextListBoxItem(*this); }
    void Load(LuaConfig& config);
};

class NewListBox : public InterfaceElement {
public:
    // The style argument is not used.
    NewListBox(InterfaceElement* parent, const char* name, ListBoxStyle* style = nullptr);
    explicit NewListBox(LuaConfig& config);
    NewListBox(const NewListBox& other);
    NewListBox& operator=(const NewListBox& other);
    ~NewListBox() override = default;

    InterfaceElement* clone() const override { return new NewListBox(*this); }
    void AddChildR(InterfaceElement* child) override;
    InterfaceElement* RemoveChildR(InterfaceElement* child) override;
    void OnResize(int, int) override { UpdateListBox(); }
    void ChildMoveNotify() override {}
    void ChildResizeNotify() override;
    void CalcAutoSize() override {}

    void Load(LuaConfig& config);
    // Appends an item (sized to the list first when asked) and numbers it; at the limit the first
    // item is taken out and destroyed (the new first one selected when it was selected). With hug
    // bottom on, a bar at its maximum before the insertion follows the new maximum.
    void InsertListBoxItem(ListBoxItem* item, bool resizeToListBox);
    // Takes the item out without destroying it; false when it is not in the list.
    bool RemoveListBoxItem(ListBoxItem* item);
    bool RemoveListBoxItem(unsigned int index);
    ListBoxItem* GetListBoxItem(int index) const;
    // The first item, in index order, whose 64-bit custom data is the value.
    ListBoxItem* GetListBoxItemWithCustomData(unsigned int value) const;
    // Selects the item of that index and calls the handlers with it; a selected item of a
    // multiple-selection list is deselected instead (the selected index becomes 0). A single-
    // selection list deselects every other item. No item of that index: no handler runs and the
    // selected index stays.
    void SelectItem(int index);
    bool SelectItemWithCustomData(unsigned int value);
    bool SelectItemWithCustomData2(unsigned int value);
    bool IsSelected(int index) const;
    void DeselectAll();
    void EmptyListBox();
    void ClearListBox();
    void UpdateItemsIndex();
    // The bar to the selected item's y in the contents frame, or to 0.
    void ScrollToSelectedItem();
    // The contents frame's arrangement width and place and the bar's place and length.
    void UpdateListBox();
    Size GetItemSize() const;
    Size GetContentsSize() const;
    static void OnScrollVert(InterfaceElement* bar, int position);

    int GetItemCount() const { return m_itemCount; }
    int GetSelectedIndex() const { return m_selectedIndex; }
    int GetScrollOffset() const { return m_scrollOffset; }
    int GetContentsHeight() const { return m_contentsHeight; }
    int GetScrollBarSpace() const { return m_scrollBarSpace; }
    NewScrollBar* ScrollBar() const { return m_bar; }
    NewFrame* Contents() const { return m_contents; }
    const std::vector<ListBoxItem*>& Items() const { return m_items; }

    bool m_hugBottom = false;
    bool m_multiSelect = false;
    int32_t m_maxItems = -1;
    bool m_leftScroll = false;
    UIIntSignal m_itemSelectedSignal;

private:
    void Init();

    int32_t m_itemCount = 0;
    int32_t m_selectedIndex = -1;
    int32_t m_scrollOffset = 0;
    int32_t m_contentsHeight = 0;
    int32_t m_scrollBarSpace = 0;
    std::vector<ListBoxItem*> m_items;
    NewScrollBar* m_bar = nullptr;
    NewFrame* m_contents = nullptr;
    int32_t m_scrollButtonWidth = 0;
};

}  // namespace UI
