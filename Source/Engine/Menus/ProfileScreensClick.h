// The profile screens' buttons connected to their click handlers, once each, and the list's items
// to their double-click handler.
#pragma once

#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewUIScreen.h"

namespace UI {
namespace ProfileScreensParts {

inline void Connect(NewUIScreen& screen, const char* name, void (*handler)(InterfaceElement*))
{
    if (auto* button = dynamic_cast<NewButton*>(screen.FindNamedElement(name)))
        if (!button->m_clickSignal.Contains(handler))
            button->m_clickSignal.Connect(handler);
}

inline void ConnectDoubleClick(ListBoxItem& item, void (*handler)(InterfaceElement*, int, int, unsigned int))
{
    item.m_allowDoubleClicks = true;
    item.MouseSignalOf(MS_DoubleClicked).Connect(handler);
}

}  // namespace ProfileScreensParts
}  // namespace UI
