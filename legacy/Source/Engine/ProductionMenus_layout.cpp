// The production menus' pieces that follow this edition's interface: the facility label's key text
// and the list's scroll track, whose handlers are the queues' (the camera keeps still while it is
// held). The queues' frame is placed by each menu, the pointer line set through its own setter.
#include "Source/Engine/ProductionMenus.h"

#include <cwchar>

#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/CollapsableQueue.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/ScrollBar.h"

namespace UI {

void ShowFacilityName(NewTextLabel* label, const InterfaceElement* button)
{
    if (label == nullptr || button == nullptr)
        return;
    label->SetHelpTip(button->GetHelpTip().c_str());
    label->m_hotKeyID = button->m_hotKeyID;
    wchar_t text[256] = {};
    if (InterfaceElement::ms_keybinder != nullptr)
        InterfaceElement::ms_keybinder(button->m_hotKeyID, button->GetHelpTip().c_str(), text, 255);
    else
        std::swprintf(text, 256, L"%ls", button->GetHelpTip().c_str());
    label->SetText(text, false);
}

void KeepCameraStillWhileScrolling(NewListBox* list)
{
    NewScrollBar* bar = list != nullptr ? list->ScrollBar() : nullptr;
    InterfaceElement* track = bar != nullptr ? bar->TrackButton() : nullptr;
    if (track == nullptr)
        return;
    if (CollapsableQueue::s_scrollTrackPressed != nullptr)
        track->m_mousePressedCallbacks.push_back(CollapsableQueue::s_scrollTrackPressed);
    if (CollapsableQueue::s_scrollTrackReleased != nullptr)
        track->m_mouseReleasedCallbacks.push_back(CollapsableQueue::s_scrollTrackReleased);
}

}  // namespace UI
