// The direct connection screen's links to this edition's front end: the handlers wired once both
// screen files are loaded (on the buttons' click lists), and the session handed to the game setup
// screen, which takes it as a plain pointer.
#include "Source/Engine/Menus/Multiplayer/DirectConnectionScreen.h"

#include "Source/Engine/FrontEnd/GameSetup.h"
#include "Source/NetworkSession/source/Session.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/TextInput.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace UI {

namespace {

// A button's click list holds each handler once, however often the screens are loaded.
void ConnectDirectHandler(NewButton* button, NewButton::ClickedCallback handler)
{
    if (button == nullptr)
        return;
    for (NewButton::ClickedCallback connected : button->m_buttonClickedCallbacks)
        if (connected == handler)
            return;
    button->m_buttonClickedCallbacks.push_back(handler);
}

}  // namespace

void DirectConnectionScreen::OnPostLoad()
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    NewUIScreen* address = screens != nullptr ? screens->FindScreen(ADDRESS_SCREEN, false) : nullptr;
    auto* input = address != nullptr ? dynamic_cast<NewTextInput*>(address->FindNamedElement("m_txtInput")) : nullptr;
    m_usable = input != nullptr;
    if (!m_usable) {
        // Only these two screens are lost: host and join do nothing, the rest of the program runs.
        dbFatalfAux("DirectConnection and IPConnect screens not found");
        return;
    }
    ConnectDirectHandler(dynamic_cast<NewButton*>(FindNamedElement("m_btnHost")), &DirectConnectionScreen::OnHost);
    // The address screen is loaded from the same file with this one: its input is fresh and has no
    // accept handler of ours yet.
    input->ConnectOnAccept(&DirectConnectionScreen::OnIPAccept);
    ConnectDirectHandler(dynamic_cast<NewButton*>(address->FindNamedElement("m_btnConnect")), &DirectConnectionScreen::OnIPAccept);
}

// The game setup screen takes the session and comes up in place of the top screen; its Back leads
// to the connection type screen. A session nobody takes is closed here.
void DirectConnectionScreen::HandOver(std::unique_ptr<Net::Session> session)
{
    GameSetup* setup = GameSetup::Find();
    NewUIScreenManager* screens = NewUIScreenManager::i();
    if (session == nullptr || setup == nullptr || screens == nullptr)
        return;
    // The setup screen owns the session from here.
    setup->InitializeMultiplayer(session.release(), 0);
    screens->DeactivateScreen(DirectConnectionScreen::NAME);
    setup->SetPreviousScreen("ConnectionType");
    screens->ActivateScreen(setup, ST_Replace);
}

}  // namespace UI
