// The list box's members both editions share: its items by index, the selection flags, the
// second custom value's lookup, taking items out by index, emptying (items kept) and clearing
// (items destroyed), and the renumbering after a change.
#include "Source/UserInterface/ListBox.h"

#include "src/Shared/Cross/Debug/Debug.h"

namespace UI {

bool NewListBox::SelectItemWithCustomData2(unsigned int value)
{
    for (ListBoxItem* item : m_items)
        if (item->m_customData2 == value) {
            SelectItem(item->m_index);
            return true;
        }
    return false;
}

void NewListBox::DeselectAll()
{
    for (ListBoxItem* item : m_items)
        item->SetSelected(false);
    m_selectedIndex = -1;
}

bool NewListBox::IsSelected(int index) const
{
    const ListBoxItem* item = GetListBoxItem(index);
    return item != nullptr && item->IsSelected();
}

ListBoxItem* NewListBox::GetListBoxItem(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_items.size())
        return nullptr;
    return m_items[static_cast<size_t>(index)];
}

bool NewListBox::RemoveListBoxItem(unsigned int index)
{
    if (static_cast<int>(index) < 0 || index >= m_items.size())
        return false;
    return RemoveListBoxItem(m_items[index]);
}

void NewListBox::EmptyListBox()
{
    m_contents->RemoveAllChildren();
    m_items.clear();
    m_selectedIndex = -1;
    m_itemCount = 0;
}

void NewListBox::ClearListBox()
{
    m_items.clear();
    m_selectedIndex = -1;
    m_itemCount = 0;
    m_contents->DestroyAllChildren();
}

void NewListBox::UpdateItemsIndex()
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i] == nullptr) {
            dbTracefAux("null item found in list box");
            continue;
        }
        m_items[i]->m_index = static_cast<int32_t>(i);
    }
}

}  // namespace UI
