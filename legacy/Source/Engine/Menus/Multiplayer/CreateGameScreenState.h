// This edition's create-game dialog's record: a title label, no password switch, the game types'
// item template; the fields the shared members use carry the names both records give them.
#pragma once

#include <string>
#include <vector>

#include "Source/Engine/Menus/Multiplayer/CreateGameScreen.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/DropDownListBox.h"
#include "Source/UserInterface/TextInput.h"

namespace UI {

struct CreateGameScreen::State {
    NewButton* accept = nullptr;
    NewTextInput* gameName = nullptr;
    NewTextInput* password = nullptr;
    NewTextInput* confirmPassword = nullptr;
    NewDropDownListBox* rules = nullptr;
    InterfaceElement* title = nullptr;
    InterfaceElement* labelGameInfo = nullptr;
    InterfaceElement* labelConfirmPassword = nullptr;
    InterfaceElement* gameInfo = nullptr;
    InterfaceElement* rulesTemplate = nullptr;
    std::vector<AcceptHandler> onAccept;
    std::wstring titleCreate;
    std::wstring titleJoin;
    bool create = true;
    std::string previousScreen;
};

}  // namespace UI
