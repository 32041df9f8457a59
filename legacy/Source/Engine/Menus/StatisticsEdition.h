// What the statistics screen takes from this edition: its two races' mobile refineries, the
// research share under the key "Research%", and this toolkit's ways to name an element's screen
// file, to connect a click and to give an element a graphic of its own.
#pragma once

#include <algorithm>
#include <memory>

#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/SharedGraphicFactory.h"

namespace UI {
namespace StatisticsEdition {

inline constexpr const char* kRefineryTypes[] = {"Ald_ResourceController", "Mth_ResourceController"};
inline constexpr const char* kResearchPercentKey = "Research%";

// A label's or a text button's text (other elements have none).
inline void SetElementText(InterfaceElement* element, const wchar_t* text)
{
    if (auto* label = dynamic_cast<NewTextLabel*>(element))
        label->SetText(text != nullptr ? text : L"", false);
    else if (auto* button = dynamic_cast<TextButton*>(element))
        button->SetText(text != nullptr ? text : L"", false);
}

inline const char* ScreenFileOf(const InterfaceElement* element)
{
    const NewUIScreen* screen = element != nullptr ? element->GetScreen() : nullptr;
    return screen != nullptr ? screen->GetFileName().c_str() : "(no screen)";
}

// Once: a handler already connected stays connected once.
inline void ConnectClick(NewButton* button, void (*handler)(InterfaceElement*))
{
    std::vector<NewButton::ClickedCallback>& handlers = button->m_buttonClickedCallbacks;
    if (std::find(handlers.begin(), handlers.end(), handler) == handlers.end())
        handlers.push_back(handler);
}

inline std::shared_ptr<Graphic> OwnGraphic(const std::shared_ptr<Graphic>& source)
{
    if (source)
        if (SharedGraphicFactory* factory = SharedGraphicFactory::Instance())
            return factory->Create(source);
    return std::make_shared<Graphic>(nullptr, "badge");
}

}  // namespace StatisticsEdition
}  // namespace UI
