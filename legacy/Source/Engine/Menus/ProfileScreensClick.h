// The profile screens' buttons connected to their click handlers, once each, and the list's items
// to their double-click handler (this edition's
// buttons keep a list of click callbacks).
#pragma once

#include <algorithm>
#include <vector>

#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewUIScreen.h"

namespace UI {
namespace ProfileScreensParts {

inline void Connect(NewUIScreen& screen, const char* name, void (*handler)(InterfaceElement*))
{
    auto* button = dynamic_cast<NewButton*>(screen.FindNamedElement(name));
    if (button == nullptr)
        return;
    std::vector<NewButton::ClickedCallback>& callbacks = button->m_buttonClickedCallbacks;
    if (std::find(callbacks.begin(), callbacks.end(), handler) == callbacks.end())
        callbacks.push_back(handler);
}

inline void ConnectDoubleClick(ListBoxItem& item, void (*handler)(InterfaceElement*, int, int, unsigned int))
{
    item.m_allowDoubleClicks = true;
    item.m_mouseDoubleClickedCallbacks.push_back(handler);
}

}  // namespace ProfileScreensParts
}  // namespace UI
