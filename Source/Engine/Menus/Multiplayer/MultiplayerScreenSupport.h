// What the multiplayer screens share: the application's lobby (ApplicationLobby, through the
// lobby's header), and the typed text of an input (the real text, not the stars of a password input).
#pragma once

#include <string>

#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/UserInterface/TextInput.h"

namespace UI {

inline std::wstring InputText(const NewTextInput* input) { return input != nullptr ? input->GetRealText() : std::wstring(); }

inline void SetInput(NewTextInput* input, const wchar_t* text)
{
    if (input != nullptr)
        input->SetText(text != nullptr ? text : L"", false);
}

}  // namespace UI
