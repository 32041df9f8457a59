// What the multiplayer screens share: the application's lobby, and the typed text of an input
// (the real text, not the stars of a password input).
#pragma once

#include <string>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/UserInterface/TextInput.h"

namespace UI {

// The application's lobby; null before the application object exists.
inline Lobby* TheLobby()
{
    AppObj* app = AppObj::Instance();
    return app != nullptr ? app->GetLobby() : nullptr;
}

inline std::wstring InputText(const NewTextInput* input) { return input != nullptr ? input->GetRealText() : std::wstring(); }

inline void SetInput(NewTextInput* input, const wchar_t* text)
{
    if (input != nullptr)
        input->SetText(text != nullptr ? text : L"", false);
}

}  // namespace UI
