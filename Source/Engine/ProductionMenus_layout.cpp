// The production menus' pieces that follow this edition's interface: the facility label's key
// text, the queues' frame placed in the screen's sector, the scroll track's handlers and the
// pointer line through the installed setter.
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

void ShowFacilityName(NewTextLabel* label, const InterfaceElement* button)
{
    if (label == nullptr || button == nullptr)
        return;
    label->SetHelpTip(button->GetHelpTip().c_str());
    label->m_hotKeyIds[0] = button->m_hotKeyIds[0];
    wchar_t text[256] = {};
    if (InterfaceElement::ms_keybinder != nullptr)
        InterfaceElement::ms_keybinder(static_cast<uint32_t>(button->m_hotKeyIds[0]), button->GetHelpTip().c_str(), text, 255);
    else
        std::swprintf(text, 256, L"%ls", button->GetHelpTip().c_str());
    label->SetText(text, false);
}

void PlaceQueuesAboveList(NewUIScreen& screen, InterfaceElement* frameQueues, NewListBox* list, float fraction)
{
    if (frameQueues == nullptr || list == nullptr || screen.Root() == nullptr)
        return;
    const Rect_i sector = NewUIScreenManager::GetSectorRect(screen.Root()->Layout().sector);
    const Rect_i queues = frameQueues->CalcRectPixels();
    frameQueues->SetPosPixels(Vector_2i{queues.x, static_cast<int>(float(sector.height) * fraction - float(queues.height))});
    frameQueues->FlushLayout();
    const Rect_i shown = list->CalcRectPixels();
    const int top = frameQueues->CalcRectPixels().y;
    const int height = std::max(0, top - static_cast<int>(frameQueues->m_customData) - shown.y);
    if (height != shown.height && list->Layout().SetSizeFromPixels(nullptr, &height))
        list->AddLayoutStatus(1);
    list->FlushLayout();
}

void KeepCameraStillWhileScrolling(NewListBox* list)
{
    NewScrollBar* bar = list != nullptr ? list->ScrollBar() : nullptr;
    InterfaceElement* track = bar != nullptr ? bar->TrackButton() : nullptr;
    if (track == nullptr)
        return;
    if (FinalBuildMenu::s_scrollTrackPressed != nullptr)
        track->MouseSignalOf(MS_Pressed).Connect(FinalBuildMenu::s_scrollTrackPressed);
    if (FinalBuildMenu::s_scrollTrackReleased != nullptr)
        track->MouseSignalOf(MS_Released).Connect(FinalBuildMenu::s_scrollTrackReleased);
}

void PointLineAt(int32_t run, const float (&colour)[4], const std::string& anchor, const EntID& target)
{
    if (anchor.empty() || FinalBuildMenu::s_setPointerInfo == nullptr)
        return;
    FinalBuildMenu::s_setPointerInfo(static_cast<uint32_t>(std::max(0, run)), vector4(colour[0], colour[1], colour[2], colour[3]),
                                     anchor, target);
}

}  // namespace UI
