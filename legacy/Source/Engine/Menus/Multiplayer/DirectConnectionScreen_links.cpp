// How this edition's front end wires the direct connection screen's handlers (the buttons' click
// lists and the text input's accept) and hands the session to the game setup screen, which takes
// it as a plain pointer.
#include "Source/Engine/Menus/Multiplayer/DirectConnectionScreen.h"

#include "Source/Engine/FrontEnd/GameSetup.h"
#include "Source/NetworkSession/source/Session.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/TextInput.h"

namespace UI {

void DirectConnectionScreen::ConnectClick(NewButton* button, void (*handler)(InterfaceElement*))
{
    if (button == nullptr)
        return;
    for (NewButton::ClickedCallback connected : button->m_buttonClickedCallbacks)
        if (connected == handler)
            return;
    button->m_buttonClickedCallbacks.push_back(handler);
}

void DirectConnectionScreen::ConnectAccept(NewTextInput& input, void (*handler)(InterfaceElement*))
{
    // The address screen is loaded from the same file with the direct connection screen: its input
    // is fresh and has no accept handler of ours yet.
    input.ConnectOnAccept(handler);
}

void DirectConnectionScreen::GiveSession(GameSetup& setup, std::unique_ptr<Net::Session> session)
{
    // The setup screen owns the session from here.
    setup.InitializeMultiplayer(session.release(), 0);
}

}  // namespace UI
