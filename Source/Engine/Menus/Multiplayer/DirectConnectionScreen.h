// The screen "DirectConnection": hosting a game, or joining a host by its address, without any
// lobby back-end. The address is typed on a second screen, "IPConnect" (its input "m_txtInput");
// the create-game dialog asks for the game (to host) or its password (to join). The session that
// results goes to the game setup screen, whose Back then leads to the connection type screen.
#pragma once

#include <memory>
#include <string>

#include "Source/UserInterface/NewUIScreen.h"

class ConnectionAgent;
namespace Net {
class Session;
}

namespace UI {

class GameSetup;
class InterfaceElement;
class NewButton;
class NewTextInput;

class DirectConnectionScreen : public NewUIScreen {
public:
    static constexpr const char* NAME = "DirectConnection";
    static constexpr const char* ADDRESS_SCREEN = "IPConnect";
    // The number of the screen file's "LocalizedMessages" entry: the joined game's name.
    enum Message { LM_GameName = 1 };

    explicit DirectConnectionScreen(const char* name);
    ~DirectConnectionScreen() override;

    void Update(unsigned int ms) override;
    void OnActivate(bool activate) override;
    void OnPreLoadFile(LuaConfig& config) override;
    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override;

    static DirectConnectionScreen* Find();
    // The host button: the create-game dialog asks for the game.
    static void OnHost(InterfaceElement* button);
    // The address screen's accept: the create-game dialog asks for the password.
    static void OnIPAccept(InterfaceElement* element);
    static void OnCreateGameClicked_Host(InterfaceElement* root);
    static void OnCreateGameClicked_Join(InterfaceElement* root);

    // A connection agent to the typed address with that password (needs a chat name).
    void DoJoinGame(const wchar_t* password);
    // The held session to the game setup screen.
    void DoConnect();

    // False when the address screen was missing at load: host and join then do nothing.
    bool IsUsable() const { return m_usable; }
    const std::wstring& Address() const { return m_address; }
    ConnectionAgent* Agent() const { return m_agent.get(); }

    // The ways each edition's front end wires a handler and hands over a session.
    // A click handler connected once, however often the screens are loaded (null: nothing).
    static void ConnectClick(NewButton* button, void (*handler)(InterfaceElement*));
    // The address input's accept handler: this one alone.
    static void ConnectAccept(NewTextInput& input, void (*handler)(InterfaceElement*));
    // The game setup screen takes the session over (multiplayer, no lobby).
    static void GiveSession(GameSetup& setup, std::unique_ptr<Net::Session> session);

private:
    std::wstring m_chatName;
    std::wstring m_address;
    std::wstring m_messages[1];
    std::unique_ptr<Net::Session> m_session;
    std::unique_ptr<ConnectionAgent> m_agent;
    bool m_usable = false;
};

}  // namespace UI
