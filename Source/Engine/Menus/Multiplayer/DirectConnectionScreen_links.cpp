// The direct connection screen's links to the rest of the front end: the handlers wired once both
// screen files are loaded, and the session handed to the game setup screen.
#include "Source/Engine/Menus/Multiplayer/DirectConnectionScreen.h"

#include "Source/Engine/FrontEnd/GameSetup.h"
#include "Source/NetworkSession/source/Session.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/TextInput.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace UI {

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
    if (auto* host = dynamic_cast<NewButton*>(FindNamedElement("m_btnHost")))
        if (!host->m_clickSignal.Contains(&DirectConnectionScreen::OnHost))
            host->m_clickSignal.Connect(&DirectConnectionScreen::OnHost);
    input->DisconnectOnAccept();
    input->ConnectOnAccept(&DirectConnectionScreen::OnIPAccept);
    if (auto* connect = dynamic_cast<NewButton*>(address->FindNamedElement("m_btnConnect")))
        if (!connect->m_clickSignal.Contains(&DirectConnectionScreen::OnIPAccept))
            connect->m_clickSignal.Connect(&DirectConnectionScreen::OnIPAccept);
}

// The game setup screen takes the session and comes up in place of the top screen; its Back leads
// to the connection type screen. A session nobody takes is closed here.
void DirectConnectionScreen::HandOver(std::unique_ptr<Net::Session> session)
{
    GameSetup* setup = GameSetup::Find();
    NewUIScreenManager* screens = NewUIScreenManager::i();
    if (session == nullptr || setup == nullptr || screens == nullptr)
        return;
    setup->InitializeMultiplayer(std::move(session), 0);
    screens->DeactivateScreen(DirectConnectionScreen::NAME);
    setup->SetPreviousScreen("ConnectionType");
    screens->ActivateScreen(setup, ST_Replace);
}

}  // namespace UI
