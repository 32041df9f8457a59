// How this edition's front end wires the direct connection screen's handlers (the buttons' and the
// text input's signals) and hands the session to the game setup screen.
#include "Source/Engine/Menus/Multiplayer/DirectConnectionScreen.h"

#include "Source/Engine/FrontEnd/GameSetup.h"
#include "Source/NetworkSession/source/Session.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/TextInput.h"

namespace UI {

void DirectConnectionScreen::ConnectClick(NewButton* button, void (*handler)(InterfaceElement*))
{
    if (button != nullptr && !button->m_clickSignal.Contains(handler))
        button->m_clickSignal.Connect(handler);
}

void DirectConnectionScreen::ConnectAccept(NewTextInput& input, void (*handler)(InterfaceElement*))
{
    input.DisconnectOnAccept();
    input.ConnectOnAccept(handler);
}

void DirectConnectionScreen::GiveSession(GameSetup& setup, std::unique_ptr<Net::Session> session)
{
    setup.InitializeMultiplayer(std::move(session), 0);
}

}  // namespace UI
