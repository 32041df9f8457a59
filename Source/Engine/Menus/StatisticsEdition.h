// What the statistics screen takes from the edition: the ship types that count as mobile
// refineries, the key of the research share, and the interface toolkit's ways to name an
// element's screen file, to connect a click and to give an element a graphic of its own.
#pragma once

#include <memory>

#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/SharedGraphicFactory.h"

namespace UI {
namespace StatisticsEdition {

inline constexpr const char* kRefineryTypes[] = {"Ald_ResourceController", "Mth_ResourceController",
                                                 "Tvr_ResourceController", "Vlm_ResourceController"};
inline constexpr const char* kResearchPercentKey = "ResearchPercent";

inline void SetElementText(InterfaceElement* element, const wchar_t* text) { MenuSupport::SetElementText(element, text); }

inline const char* ScreenFileOf(const InterfaceElement* element)
{
    return element != nullptr ? element->GetScreenFile() : "(no screen)";
}

// Once: a handler already connected stays connected once.
inline void ConnectClick(NewButton* button, void (*handler)(InterfaceElement*))
{
    if (!button->m_clickSignal.Contains(handler))
        button->m_clickSignal.Connect(handler);
}

inline std::shared_ptr<Graphic> OwnGraphic(const std::shared_ptr<Graphic>& source)
{
    return source ? SharedGraphicFactory::Create(source) : std::make_shared<Graphic>();
}

}  // namespace StatisticsEdition
}  // namespace UI
