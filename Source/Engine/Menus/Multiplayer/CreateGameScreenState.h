// The create-game dialog's private record: its elements, titles, accept actions and the screen to
// return to. Each edition's dialog has its own elements; the members both share
// (CreateGameScreen_shared.cpp) use the fields both records have.
#pragma once

#include <string>
#include <vector>

#include "Source/Engine/Menus/Multiplayer/CreateGameScreen.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/DropDownListBox.h"
#include "Source/UserInterface/TemplateControls.h"
#include "Source/UserInterface/TextInput.h"

namespace UI {

struct CreateGameScreen::State {
    NXWindow* window = nullptr;
    NewTextInput* gameName = nullptr;
    NewButton* usePass = nullptr;
    NewTextInput* password = nullptr;
    NewTextInput* confirmPassword = nullptr;
    InterfaceElement* labelGameInfo = nullptr;
    InterfaceElement* labelPassword = nullptr;
    InterfaceElement* labelConfirmPassword = nullptr;
    NewDropDownListBox* rules = nullptr;
    InterfaceElement* rulesTemplate = nullptr;
    InterfaceElement* gameInfo = nullptr;
    NewButton* accept = nullptr;
    NewButton* cancel = nullptr;

    std::string previousScreen;
    std::wstring titleCreate;
    std::wstring titleJoin;
    std::vector<AcceptHandler> onAccept;
    bool create = true;
    // The rules list holds a joined game's one entry instead of the rule sets.
    bool joinRules = false;
};

}  // namespace UI
