/*
 * Turns a host or join request into a network session and hands it to the game setup screen.
 * Hosting runs from OnHost through the create-game dialog to its callback, which starts the server
 * and hands the session over at once. Joining stores the typed address, asks for the password in
 * the same dialog and then creates a connection agent, which Update polls until it has finished.
 * Both ways end in HandOver. The handlers are static and find the screen by name each time, and
 * m_usable, set at load, blocks both ways when the address input is missing.
 */
#include "Source/Engine/Menus/Multiplayer/DirectConnectionScreen.h"

#include "Source/Engine/FrontEnd/GameSetup.h"
#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/Menus/MessageUtil.h"
#include "Source/Engine/Menus/Multiplayer/ConnectionAgent.h"
#include "Source/Engine/Menus/Multiplayer/ConnectionTypeScreen.h"
#include "Source/Engine/Menus/Multiplayer/CreateGameScreen.h"
#include "Source/Engine/Menus/Multiplayer/MultiplayerConnect.h"
#include "Source/NetworkSession/source/Session.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/TextInput.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

NewTextInput* AddressInput()
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    NewUIScreen* screen = screens != nullptr ? screens->FindScreen(DirectConnectionScreen::ADDRESS_SCREEN, false) : nullptr;
    return screen != nullptr ? dynamic_cast<NewTextInput*>(screen->FindNamedElement("m_txtInput")) : nullptr;
}

// The game setup screen takes the session and comes up in place of the top screen; its Back leads
// to the connection type screen. A session nobody takes is closed here.
void HandOver(std::unique_ptr<Net::Session> session)
{
    GameSetup* setup = GameSetup::Find();
    NewUIScreenManager* screens = NewUIScreenManager::i();
    // A null session, as after a failed hosting attempt, leaves the screens as they are. The
    // session is held by value, so returning here destroys one that can't be passed on.
    if (session == nullptr || setup == nullptr || screens == nullptr)
        return;
    DirectConnectionScreen::GiveSession(*setup, std::move(session));
    screens->DeactivateScreen(DirectConnectionScreen::NAME);
    setup->SetPreviousScreen("ConnectionType");
    screens->ActivateScreen(setup, ST_Replace);
}

}  // namespace

DirectConnectionScreen::DirectConnectionScreen(const char* name) : NewUIScreen(name) {}

// Defaulted here because the header only declares Session and ConnectionAgent, and the unique_ptr
// members need the complete types to delete them.
DirectConnectionScreen::~DirectConnectionScreen() = default;

DirectConnectionScreen* DirectConnectionScreen::Find()
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    return screens != nullptr ? dynamic_cast<DirectConnectionScreen*>(screens->FindScreen(NAME, false)) : nullptr;
}

// Gives the screen file the number under its name before the file loads, so its message table can
// use LM_GameName and stay in step with the enum.
void DirectConnectionScreen::OnPreLoadFile(LuaConfig& config) { config.SetNumber("LM_GameName", LM_GameName); }

// The final 1 is the size of m_messages. Message numbers start at 1 and the array at 0, so
// LM_GameName is read back from index 0.
void DirectConnectionScreen::OnLoad(LuaConfig& config) { MessageUtil::LoadMessages(config, "LocalizedMessages", m_messages, 1); }

// The address screen must be loaded before this runs: its input is looked up here to set m_usable,
// which nothing later changes.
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
    ConnectClick(dynamic_cast<NewButton*>(FindNamedElement("m_btnHost")), &DirectConnectionScreen::OnHost);
    ConnectAccept(*input, &DirectConnectionScreen::OnIPAccept);
    // The button and the input's own accept share one handler, so either of them continues the
    // join.
    ConnectClick(dynamic_cast<NewButton*>(address->FindNamedElement("m_btnConnect")), &DirectConnectionScreen::OnIPAccept);
}

void DirectConnectionScreen::OnActivate(bool activate)
{
    if (activate)
        return;
    // Leaving gives up a connection under way and a session nobody took.
    m_agent.reset();
    m_session.reset();
}

void DirectConnectionScreen::Update(unsigned int ms)
{
    NewUIScreen::Update(ms);
    // The agent advances only through this call and returns true once it has finished, whether or
    // not it got a session.
    if (m_agent == nullptr || !m_agent->Update(ms))
        return;
    m_session = m_agent->GetResult();
    // The result is taken out before the agent is destroyed, and the agent is gone before the
    // handover, so the next Update doesn't handle it again. A null result leaves the player on
    // this screen.
    m_agent.reset();
    if (m_session != nullptr)
        DoConnect();
}

// Moving the session out leaves m_session null, so the reset done when this screen is left can't
// close the session that game setup now holds.
void DirectConnectionScreen::DoConnect() { HandOver(std::move(m_session)); }

void DirectConnectionScreen::OnHost(InterfaceElement*)
{
    DirectConnectionScreen* screen = Find();
    // ChatName writes straight into m_chatName, which serves both as the proposed game name and
    // later as the player's name when the server starts.
    if (screen == nullptr || !screen->m_usable || !ConnectionTypeScreen::ChatName(screen->m_chatName))
        return;
    CreateGameScreen::ShowCreate(screen->m_chatName.c_str(), &DirectConnectionScreen::OnCreateGameClicked_Host, NAME);
}

void DirectConnectionScreen::OnCreateGameClicked_Host(InterfaceElement*)
{
    CreateGameScreen* dialog = CreateGameScreen::Find();
    DirectConnectionScreen* screen = Find();
    if (dialog == nullptr)
        return;
    // Done before the other checks so that the callback is forgotten on every later return;
    // otherwise it would run again on the accept of whoever opens the dialog next.
    dialog->DisconnectSlots();
    if (screen == nullptr || !screen->m_usable)
        return;
    const std::wstring name = dialog->GetGameName();
    GameRulesLibrary* library = GameRulesLibrary::Instance();
    const MD5Hash* rules = library != nullptr ? library->GetGuid(dialog->GetGameRules().c_str()) : nullptr;
    // An empty game name or rules the library can't resolve start no server. The dialog closes all
    // the same, since Accept deactivates it after its callbacks.
    if (name.empty() || rules == nullptr)
        return;
    // The chosen rules are put into the settings before the server is started below.
    MultiplayerCommon::HostSetSettings(*rules);
    // On failure the session layer's text is already in the message box.
    HandOver(MultiplayerConnect::HostServer(name.c_str(), dialog->GetPassword().c_str(), screen->m_chatName.c_str(), true));
}

void DirectConnectionScreen::OnIPAccept(InterfaceElement*)
{
    DirectConnectionScreen* screen = Find();
    NewTextInput* input = AddressInput();
    if (screen == nullptr || !screen->m_usable || input == nullptr)
        return;
    // Kept in a member because the connection starts only later, when the password dialog is
    // accepted.
    screen->m_address = input->GetRealText();
    CreateGameScreen::ShowJoin(screen->m_messages[LM_GameName - 1].c_str(), L"", &DirectConnectionScreen::OnCreateGameClicked_Join,
                               NAME);
}

void DirectConnectionScreen::OnCreateGameClicked_Join(InterfaceElement*)
{
    CreateGameScreen* dialog = CreateGameScreen::Find();
    if (dialog == nullptr)
        return;
    dialog->DisconnectSlots();
    // The password is read while the dialog is still open, as Accept closes it only after this
    // callback returns.
    if (DirectConnectionScreen* screen = Find())
        screen->DoJoinGame(dialog->GetPassword().c_str());
}

// Only starts the attempt; Update carries it on. Assigning a new agent destroys one still at work,
// so a second join replaces the first. The chat name is read again here, and without one no
// attempt is made.
void DirectConnectionScreen::DoJoinGame(const wchar_t* password)
{
    if (!m_usable || !ConnectionTypeScreen::ChatName(m_chatName))
        return;
    // Port 0: the agent finds the host's port first.
    m_agent = std::make_unique<ConnectionAgent>(m_address.c_str(), 0, password != nullptr ? password : L"", m_chatName.c_str());
}

}  // namespace UI
