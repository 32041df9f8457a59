#include "Source/Engine/FrontEnd/Lobby.h"

#include "Source/NetworkSession/source/NetDescriptions.h"
#include "Source/NetworkSession/source/Session.h"

namespace {

Lobby* gApplicationLobby = nullptr;

}  // namespace

Lobby* ApplicationLobby() { return gApplicationLobby; }

void SetApplicationLobby(Lobby* lobby) noexcept { gApplicationLobby = lobby; }

BufferMessage BufferMessage::WithId(int32_t type, uint32_t id)
{
    BufferMessage message;
    message.type = type;
    message.data.resize(4);
    for (int i = 0; i < 4; ++i)
        message.data[static_cast<size_t>(i)] = static_cast<uint8_t>(id >> (8 * i));
    return message;
}

bool BufferMessage::ReadId(uint32_t& id) const
{
    if (data.size() != 4)
        return false;
    id = 0;
    for (int i = 0; i < 4; ++i)
        id |= static_cast<uint32_t>(data[static_cast<size_t>(i)]) << (8 * i);
    return true;
}

Lobby::Lobby() = default;

Lobby::~Lobby() { m_task.lobby = nullptr; }

void Lobby::SetNetwork(LobbyNetwork* network) { m_network.reset(network); }

void Lobby::Update()
{
    BufferMessage message;
    // A receiver may remove the back-end while a message is delivered: the loop looks again each time.
    while (m_network != nullptr && m_network->GetMessage(message)) {
        uint32_t id = 0;
        if (!message.ReadId(id))
            continue;
        if (message.type == BufferMessage::SessionAdded) {
            LobbySessionDesc description;
            if (m_network->SessionGetDescription(id, description) && m_receiver != nullptr)
                m_receiver->OnLobbySessionAdded(description, id);
        } else if (message.type == BufferMessage::SessionUpdated) {
            if (m_receiver != nullptr)
                m_receiver->OnLobbySessionUpdated(id);
        }
    }
}

// The forwarding operations: each does nothing, or answers false, without a back-end.

void Lobby::SessionGetList() { if (m_network != nullptr) m_network->SessionList(); }

void Lobby::RefreshPlayers() { if (m_network != nullptr) m_network->PlayerUpdateList(); }

void Lobby::SessionHost(Net::Session* session, const LobbySessionDesc& description)
{
    if (session == nullptr)
        return;
    const Net::Address host = session->GetHostAddress();
    Net::SessionDescription sessionDesc;
    if (!session->GetDescription(sessionDesc))
        return;
    std::wstring url;
    uint16_t port = 0;
    if (!host.GetURL(url, port))
        return;
    m_hostDesc = description;
    m_hostDesc.SetParam("name", sessionDesc.sessionName.c_str());
    m_hostDesc.SetParam("url", url.c_str());
    m_hostDesc.SetParam("port", static_cast<int>(port));
    m_hostDesc.SetParam("password", sessionDesc.password.empty() ? 0 : 1);
    if (m_network != nullptr)
        m_network->SessionHost(m_hostDesc, session);
}

void Lobby::SessionChangeSettings(const LobbySessionDesc& description, Net::Session* session)
{
    m_hostDesc = description;
    if (m_network != nullptr)
        m_network->SessionChangeSettings(m_hostDesc, session);
}

void Lobby::SessionCancel()
{
    if (m_network != nullptr)
        m_network->SessionCancel();
}

void Lobby::SessionStart()
{
    if (m_network != nullptr)
        m_network->SessionStarted();
}

bool Lobby::RoomLeave() { return m_network != nullptr && m_network->RoomLeave(); }

void Lobby::PlayerSetViewingRoom(LobbyRoomType room)
{
    if (m_network != nullptr)
        m_network->PlayerSetViewingRoom(room);
}

bool Lobby::SessionUpdate(unsigned long long id) { return m_network != nullptr && m_network->SessionUpdate(id); }

void Lobby::SessionUpdated(unsigned long long id)
{
    if (m_network == nullptr)
        return;
    LobbySessionDesc description;
    if (m_network->SessionGetDescription(id, description) && m_receiver != nullptr)
        m_receiver->OnLobbySessionAddedDirect(description, id);
}

bool Lobby::SessionGetDescription(unsigned long long id, LobbySessionDesc& description)
{
    return m_network != nullptr && m_network->SessionGetDescription(id, description);
}

void Lobby::ChatConnect(const char* name) { if (m_network != nullptr) m_network->ChatConnect(name); }

void Lobby::ChatSendMessage(LobbyChatType type, const wchar_t* to, const wchar_t* text)
{
    if (m_network != nullptr)
        m_network->ChatSend(type, to, text);
}

void Lobby::ChatDisconnect() { if (m_network != nullptr) m_network->ChatDisconnect(); }

void Lobby::ChatReceiveMessage(LobbyChatType type, const wchar_t* from, const wchar_t* text)
{
    if (m_receiver != nullptr)
        m_receiver->OnLobbyChat(type, from != nullptr ? from : L"", text != nullptr ? text : L"");
}

bool Lobby::HasChat() const { return m_network != nullptr && m_network->ChatGetStatus() == 1; }

void Lobby::PlayerGetName(std::wstring& name)
{
    if (m_network != nullptr)
        m_network->PlayerGetName(name);
    else
        name.clear();
}
