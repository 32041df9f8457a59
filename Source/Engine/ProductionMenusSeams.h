// What the production menus' shared pieces reach of this edition's interface: an element's first
// hot-key id and its copy, and the list's scroll track joined to the installed press and release
// handlers. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/FinalBuildMenu.h"
#include "Source/UserInterface/InterfaceElement.h"

namespace UI::production_seams {

inline uint32_t HotKeyOf(const InterfaceElement* element) { return static_cast<uint32_t>(element->m_hotKeyIds[0]); }

inline void CopyHotKey(InterfaceElement* to, const InterfaceElement* from) { to->m_hotKeyIds[0] = from->m_hotKeyIds[0]; }

inline void ConnectScrollTrack(InterfaceElement* track)
{
    if (FinalBuildMenu::s_scrollTrackPressed != nullptr)
        track->MouseSignalOf(MS_Pressed).Connect(FinalBuildMenu::s_scrollTrackPressed);
    if (FinalBuildMenu::s_scrollTrackReleased != nullptr)
        track->MouseSignalOf(MS_Released).Connect(FinalBuildMenu::s_scrollTrackReleased);
}

}  // namespace UI::production_seams
