// The profile screens' helpers both editions' members use (ProfileScreens.cpp and each edition's
// ProfileScreens_accept.cpp).
#pragma once

#include <string>

#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/ProfileScreensClick.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/ListBox.h"

namespace UI {
namespace ProfileScreensParts {

// Message flags: an accept button and the text.
inline constexpr unsigned int kMessageFlags = ErrorMessage::BTN_Accept | ErrorMessage::BTN_Text;

inline std::wstring CurrentProfileName()
{
    const PlayerProfile* current = PlayerProfileMan::Instance()->GetCurrentProfile();
    return current != nullptr ? current->GetPlayerName() : std::wstring();
}

inline std::wstring ItemText(const ListBoxItem* item)
{
    auto* text = dynamic_cast<const TextListBoxItem*>(item);
    return text != nullptr ? const_cast<TextListBoxItem*>(text)->Text().GetText() : std::wstring();
}

}  // namespace ProfileScreensParts
}  // namespace UI
