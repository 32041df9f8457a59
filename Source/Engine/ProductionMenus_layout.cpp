// The production menus' pieces that follow this edition's interface: the queues' frame placed in
// the screen's sector and the pointer line through the installed setter.
#include "Source/Engine/ProductionMenus.h"

#include <algorithm>
#include <cwchar>

#include "Source/Engine/FinalBuildMenu.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ScrollBar.h"

namespace UI {

// With a sector 1000 high, a fraction of 0.8 and queues 150 high, the frame goes to y 650. If the
// list starts at 200 and customData is 10, the list becomes 440 high.
void PlaceQueuesAboveList(NewUIScreen& screen, InterfaceElement* frameQueues, NewListBox* list, float fraction)
{
    if (frameQueues == nullptr || list == nullptr || screen.Root() == nullptr)
        return;
    const Rect_i sector = NewUIScreenManager::GetSectorRect(screen.Root()->Layout().sector);
    const Rect_i queues = frameQueues->CalcRectPixels();
    frameQueues->SetPosPixels(Vector_2i{queues.x, static_cast<int>(float(sector.height) * fraction - float(queues.height))});
    // The frame's new place has to be settled before its top is read to size the list.
    frameQueues->FlushLayout();
    const Rect_i shown = list->CalcRectPixels();
    const int top = frameQueues->CalcRectPixels().y;
    // Held at 0 when the list starts below the space left for it.
    const int height = std::max(0, top - static_cast<int>(frameQueues->m_customData) - shown.y);
    // An unchanged height is not set again, so the layout is not marked for nothing.
    if (height != shown.height && list->Layout().SetSizeFromPixels(nullptr, &height))
        list->AddLayoutStatus(1);
    list->FlushLayout();
}

// A negative `run` is raised to 0, as the cast to unsigned would make it huge.
void PointLineAt(int32_t run, const float (&colour)[4], const std::string& anchor, const EntID& target)
{
    if (anchor.empty() || FinalBuildMenu::s_setPointerInfo == nullptr)
        return;
    FinalBuildMenu::s_setPointerInfo(static_cast<uint32_t>(std::max(0, run)), vector4(colour[0], colour[1], colour[2], colour[3]),
                                     anchor, target);
}

}  // namespace UI
