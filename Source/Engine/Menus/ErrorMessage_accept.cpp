/*
 * Runs SetProfile, Accept and ShowNextMessage, in that order, on the ErrorMessage screen that owns
 * the clicked button.
 */
#include "Source/Engine/Menus/ErrorMessage.h"

#include "Source/UserInterface/InterfaceElement.h"

namespace UI {

void ErrorMessage::OnAcceptClicked(InterfaceElement* button)
{
    auto* box = button != nullptr ? dynamic_cast<ErrorMessage*>(button->GetScreen()) : nullptr;
    if (box == nullptr)
        return;
    box->SetProfile();
    box->Accept();
    box->ShowNextMessage();
}

}  // namespace UI
