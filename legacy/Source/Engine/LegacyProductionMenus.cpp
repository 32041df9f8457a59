// This edition's production menus' common layout (LegacyProductionMenus.h).
#include "Source/Engine/LegacyProductionMenus.h"

#include <algorithm>

#include "Source/Engine/ProductionMenus.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/ScrollBar.h"

namespace UI {

std::vector<ListBoxItem*> MakeFillerPool(const InterfaceElement& emptyTemplate, const NewListBox& list)
{
    std::vector<ListBoxItem*> pool;
    // A list 100 high with a template 30 high gives 100 / 30 + 1 = 4 items. The lower bound of 1
    // keeps a template without height from dividing by zero.
    const int count = list.m_size.height / std::max(1, emptyTemplate.m_size.height) + 1;
    for (int i = 0; i < count; ++i) {
        auto* item = dynamic_cast<ListBoxItem*>(emptyTemplate.clone());
        if (item == nullptr)
            break;
        item->SetName("emptyListBoxItem");
        item->SetVisible(true);
        item->SetEnabled(true);
        pool.push_back(item);
    }
    return pool;
}

void FillUpWithFillers(NewListBox& list, const std::vector<ListBoxItem*>& pool, float position)
{
    // The list must already hold its real items. With a height of 100, contents of 40 and fillers
    // of 30, two go in: 40, 70, 100.
    size_t used = 0;
    while (used < pool.size() && list.GetContentsSize().height < list.m_size.height)
        list.InsertListBoxItem(pool[used++], false);
    NewScrollBar* bar = list.ScrollBar();
    if (bar == nullptr)
        return;
    // An inserted filler means the real items did not fill the list, so there is nothing to scroll
    // to.
    if (used > 0) {
        bar->SetScrollPosition(0.0f);
        bar->SetEnabled(false);
    } else {
        bar->SetScrollPosition(position);
    }
}

void ArrangeFacilityButtons(std::vector<NewButton*>& buttons, InterfaceElement& group)
{
    SortKeepingOrder(buttons, [](const NewButton* b) { return b->m_customData2; });
    // The children to delete are gathered before the group is emptied, while it can still be
    // walked; the buttons are only detached.
    std::vector<InterfaceElement*> dropped;
    for (InterfaceElement* child : group.GetChildren())
        if (std::find(buttons.begin(), buttons.end(), child) == buttons.end())
            dropped.push_back(child);
    group.RemoveAllChildren();
    for (InterfaceElement* child : dropped)
        delete child;
    for (NewButton* button : buttons) {
        // A button still held by another parent leaves it before it joins the group.
        if (button->GetParent() != nullptr)
            button->GetParent()->RemoveChildR(button);
        group.AddChildR(button);
    }
}

void PlaceQueuesFrame(InterfaceElement& frame, NewListBox& list, int32_t bottom)
{
    // The frame moves first, because the list's height is worked out from its new top. With bottom
    // 500, frame height 120, gap 10 and list top 100, the frame's top is 380 and the list becomes
    // 270 high.
    frame.Move(frame.GetPosition().x, bottom - frame.m_size.height);
    const int height = frame.GetPosition().y - static_cast<int>(static_cast<int64_t>(frame.m_customData)) - list.GetPosition().y;
    list.Resize(list.m_size.width, std::max(0, height));
}

}  // namespace UI
