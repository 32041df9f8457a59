// What the production menus' shared pieces reach of this edition's interface: an element's hot-key
// id and its copy, and the list's scroll track joined to the queues' press and release handlers
// (the camera keeps still while it is held). Game thread only.
#pragma once

#include <cstdint>

#include "Source/UserInterface/CollapsableQueue.h"
#include "Source/UserInterface/InterfaceElement.h"

namespace UI::production_seams {

inline uint32_t HotKeyOf(const InterfaceElement* element) { return element->m_hotKeyID; }

inline void CopyHotKey(InterfaceElement* to, const InterfaceElement* from) { to->m_hotKeyID = from->m_hotKeyID; }

inline void ConnectScrollTrack(InterfaceElement* track)
{
    if (CollapsableQueue::s_scrollTrackPressed != nullptr)
        track->m_mousePressedCallbacks.push_back(CollapsableQueue::s_scrollTrackPressed);
    if (CollapsableQueue::s_scrollTrackReleased != nullptr)
        track->m_mouseReleasedCallbacks.push_back(CollapsableQueue::s_scrollTrackReleased);
}

}  // namespace UI::production_seams
