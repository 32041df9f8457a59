// A radio item's membership of its group owner, which both editions share: made selected, it
// unselects the group's others; it leaves the group when destroyed; a radio button joins the
// group of the element it is added to and leaves it when taken out.
#include "Source/UserInterface/RadioItem.h"

#include <algorithm>

#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/InterfaceElement.h"

namespace UI {

RadioItem::RadioItem(InterfaceElement* group, bool selected) : m_group(group)
{
    if (group != nullptr && selected)
        group->UnselectAllRadioItems();
    m_radioSelected = selected;
}

RadioItem::~RadioItem()
{
    if (m_group != nullptr)
        m_group->RemoveRadioItem(this);
}

void RadioItem::SetSelected(bool selected)
{
    if (m_group != nullptr && selected)
        m_group->UnselectAllRadioItems();
    m_radioSelected = selected;
}

void JoinRadioGroup(InterfaceElement* group, InterfaceElement* child)
{
    auto* radio = dynamic_cast<RadioButton*>(child);
    if (radio == nullptr || group == nullptr)
        return;
    if (radio->m_group != nullptr && radio->m_group != group)
        radio->m_group->RemoveRadioItem(radio);
    radio->m_group = group;
    std::vector<RadioItem*>& items = group->m_radioItems;
    if (std::find(items.begin(), items.end(), static_cast<RadioItem*>(radio)) == items.end())
        items.push_back(radio);
}

void LeaveRadioGroup(InterfaceElement* group, InterfaceElement* child)
{
    // A radio button taken out leaves the group: it may outlive the group's element.
    if (auto* radio = dynamic_cast<RadioButton*>(child))
        if (radio->m_group == group)
            group->RemoveRadioItem(radio);
}

}  // namespace UI
