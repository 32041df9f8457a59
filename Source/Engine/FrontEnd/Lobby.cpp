#include "Source/Engine/FrontEnd/Lobby.h"

#include <cstring>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/FrontEnd/InGameDisconnect.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/NetworkSession/source/NetDescriptions.h"
#include "Source/NetworkSession/source/Session.h"

// ---- messages ----

BufferMessage BufferMessage::WithId(int32_t type, uint64_t id)
{
    BufferMessage message;
    message.type = type;
    message.data.resize(8);
    for (int i = 0; i < 8; ++i)
        message.data[static_cast<size_t>(i)] = static_cast<uint8_t>(id >> (8 * i));
    return message;
}

BufferMessage BufferMessage::WithText(int32_t type, const wchar_t* text)
{
    BufferMessage message;
    message.type = type;
    const std::wstring value = text != nullptr ? text : L"";
    const size_t bytes = (value.size() + 1) * sizeof(wchar_t);
    message.data.resize(bytes);
    std::memcpy(message.data.data(), value.c_str(), bytes);
    return message;
}

namespace {

// Reads a message's data front to back; every read past its end fails instead of reading on.
class MessageReader {
public:
    explicit MessageReader(const std::vector<uint8_t>& data) : m_data(data) {}

    bool U8(uint8_t& value)
    {
        if (m_pos + 1 > m_data.size())
            return false;
        value = m_data[m_pos++];
        return true;
    }
    bool U32(uint32_t& value)
    {
        if (m_pos + 4 > m_data.size())
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(m_data[m_pos + static_cast<size_t>(i)]) << (8 * i);
        m_pos += 4;
        return true;
    }
    bool U64(uint64_t& value)
    {
        uint32_t low = 0, high = 0;
        if (!U32(low) || !U32(high))
            return false;
        value = static_cast<uint64_t>(high) << 32 | low;
        return true;
    }
    // A wide text of `bytes` bytes (its terminator included), cut at its first zero character.
    bool Text(size_t bytes, std::wstring& text)
    {
        if (bytes > m_data.size() - m_pos)
            return false;
        text = Wide(m_pos, bytes);
        m_pos += bytes;
        return true;
    }
    // The wide text that fills the rest of the data, cut at its first zero character.
    std::wstring Rest()
    {
        std::wstring text = Wide(m_pos, m_data.size() - m_pos);
        m_pos = m_data.size();
        return text;
    }

private:
    std::wstring Wide(size_t from, size_t bytes) const
    {
        std::wstring text;
        for (size_t i = 0; i + sizeof(wchar_t) <= bytes; i += sizeof(wchar_t)) {
            wchar_t c;
            std::memcpy(&c, m_data.data() + from + i, sizeof(wchar_t));
            if (c == L'\0')
                break;
            text.push_back(c);
        }
        return text;
    }

    const std::vector<uint8_t>& m_data;
    size_t m_pos = 0;
};

}  // namespace

// ---- the lobby ----

Lobby::Lobby() : m_inGame(std::make_unique<InGameDisconnect>(*this)) {}

Lobby::~Lobby()
{
    if (m_network != nullptr)
        m_network->ChatDisconnect();
    m_network.reset();
    m_task.lobby = nullptr;
}

void Lobby::SetNetwork(LobbyNetwork* network)
{
    if (network == m_network.get())
        return;
    m_network.reset(network);
}

void Lobby::Update()
{
    BufferMessage message;
    // The back-end is looked up again before every message: a receiver may remove it.
    while (m_network != nullptr && m_network->NextMessage(message))
        Deliver(message);
}

void Lobby::Deliver(const BufferMessage& message)
{
    MessageReader in(message.data);
    switch (message.type) {
    case BufferMessage::SessionAdded: {
        uint64_t id = 0;
        LobbySessionDesc description;
        if (m_receiver != nullptr && m_network != nullptr && in.U64(id) && m_network->SessionGetDescription(id, description))
            m_receiver->OnLobbySessionAdded(description, id);
        break;
    }
    case BufferMessage::SessionDeleted:
    case BufferMessage::SessionUpdated: {
        uint64_t id = 0;
        if (m_receiver == nullptr || !in.U64(id))
            break;
        if (message.type == BufferMessage::SessionDeleted)
            m_receiver->OnLobbySessionDeleted(id);
        else
            m_receiver->OnLobbySessionUpdated(id);
        break;
    }
    case BufferMessage::PlayerConnect: {
        uint32_t bytes = 0;
        std::wstring name;
        uint8_t flag = 0;
        if (m_receiver != nullptr && in.U32(bytes) && in.Text(bytes, name) && in.U8(flag))
            m_receiver->OnLobbyPlayerConnect(name.c_str(), flag != 0);
        break;
    }
    case BufferMessage::PlayerDisconnect:
    case BufferMessage::PlayerChanged: {
        if (m_receiver == nullptr)
            break;
        const std::wstring name = in.Rest();
        if (message.type == BufferMessage::PlayerDisconnect)
            m_receiver->OnLobbyPlayerDisconnect(name.c_str());
        else
            m_receiver->OnLobbyPlayerChanged(name.c_str());
        break;
    }
    case BufferMessage::ChatConnectResult: {
        uint8_t result = 0;
        uint32_t flags = 0;
        if (m_receiver != nullptr && in.U8(result) && in.U32(flags))
            m_receiver->OnLobbyChatConnectResult(result != 0, flags);
        break;
    }
    case BufferMessage::Chat: {
        uint32_t type = 0, nameBytes = 0, textBytes = 0;
        std::wstring name, text;
        if (m_receiver != nullptr && in.U32(type) && in.U32(nameBytes) && in.Text(nameBytes, name) && in.U32(textBytes) &&
            in.Text(textBytes, text))
            m_receiver->OnLobbyChat(static_cast<LobbyChatType>(type), 0, 0, name.c_str(), text.c_str());
        break;
    }
    case BufferMessage::RoomAdded: {
        uint32_t room = 0;
        if (m_receiver != nullptr && in.U32(room))
            m_receiver->OnLobbyRoomAdded(room);
        break;
    }
    case BufferMessage::RoomJoined: {
        uint32_t type = 0, room = 0;
        uint8_t success = 0;
        if (!in.U32(type) || !in.U32(room) || !in.U8(success))
            break;
        if (success != 0)
            m_lastRoom = static_cast<int32_t>(room);
        if (m_receiver != nullptr)
            m_receiver->OnLobbyRoomJoinedResult(static_cast<LobbyRoomType>(type), success != 0);
        break;
    }
    case BufferMessage::Disconnected:
        if (m_receiver != nullptr)
            m_receiver->OnLobbyDisconnected(in.Rest().c_str());
        break;
    default:
        break;
    }
}

void Lobby::SessionGetList(bool refresh, int distance)
{
    if (m_network != nullptr)
        m_network->SessionList(refresh, distance);
}

void Lobby::SessionGetListStop()
{
    if (m_network != nullptr)
        m_network->SessionListStop();
}

void Lobby::RefreshPlayers(unsigned long long lobby)
{
    if (m_network != nullptr && lobby != 0)
        m_network->PlayerUpdateList(lobby);
}

void Lobby::RefreshRooms()
{
    if (m_network != nullptr)
        m_network->RoomList();
}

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
    m_hostDesc.SetParam("passwordtxt", sessionDesc.password.c_str());
    if (m_network != nullptr)
        m_network->SessionHost(m_hostDesc, session);
}

void Lobby::SessionJoin(const wchar_t* name)
{
    if (m_network != nullptr)
        m_network->SessionJoin(name);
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

bool Lobby::SessionGetDescription(unsigned long long id, LobbySessionDesc& description) const
{
    return m_network != nullptr && m_network->SessionGetDescription(id, description);
}

void Lobby::SessionChangeSettings(const LobbySessionDesc& description, Net::Session* session)
{
    m_hostDesc = description;
    if (m_network != nullptr)
        m_network->SessionChangeSettings(description, session);
}

bool Lobby::SessionIsCreateVisible() const { return m_network != nullptr && m_network->SessionCreateVisible(); }

void Lobby::ClearSessions()
{
    if (m_receiver != nullptr)
        m_receiver->OnLobbySessionListCleared();
}

void Lobby::SessionAdded(unsigned long long id)
{
    LobbySessionDesc description;
    if (m_receiver != nullptr && m_network != nullptr && m_network->SessionGetDescription(id, description))
        m_receiver->OnLobbySessionAddedDirect(description, id);
}

void Lobby::PlayerGetName(std::wstring& name) const
{
    if (m_network != nullptr)
        m_network->PlayerGetName(name);
    else
        name.clear();
}

bool Lobby::PlayerGetDescription(const wchar_t* name, LobbyPlayerDesc& description) const
{
    return m_network != nullptr && m_network->PlayerGetDescription(name, description);
}

void Lobby::PlayerSetViewingRoom(LobbyRoomType room)
{
    if (m_network != nullptr)
        m_network->PlayerSetViewingRoom(room);
}

unsigned int Lobby::PlayerGetStatus() { return m_network != nullptr ? m_network->PlayerGetStatus() : 0; }

void Lobby::PlayerSetStatus(unsigned int status, bool alsoGameLobby)
{
    if (m_network != nullptr)
        m_network->PlayerSetStatus(status, alsoGameLobby);
}

bool Lobby::RoomGetDescription(unsigned int room, LobbyRoomDesc& description) const
{
    return m_network != nullptr && m_network->RoomGetDescription(room, description);
}

bool Lobby::RoomJoinTitle() { return m_network != nullptr && m_network->RoomJoinTitle(); }

bool Lobby::RoomJoin(unsigned int room) { return m_network != nullptr && m_network->RoomJoin(room); }

bool Lobby::RoomLeave() { return m_network != nullptr && m_network->RoomLeave(); }

bool Lobby::RoomLeaveTitle() { return m_network != nullptr && m_network->RoomLeaveTitle(); }

void Lobby::ChatConnect(unsigned long long lobby, const char* name)
{
    if (m_network != nullptr)
        m_network->ChatConnect(lobby, name);
}

void Lobby::ChatSendMessage(unsigned long long lobby, const wchar_t* text)
{
    if (m_network != nullptr)
        m_network->ChatSend(lobby, text);
}

void Lobby::ChatDisconnect()
{
    if (m_network != nullptr)
        m_network->ChatDisconnect();
}

void Lobby::ChatReceiveMessage(LobbyChatType type, unsigned long long lobby, unsigned long long sender, const wchar_t* from,
                               const wchar_t* text)
{
    if (m_receiver != nullptr)
        m_receiver->OnLobbyChat(type, lobby, sender, from, text);
}

bool Lobby::HasChat() const { return m_network != nullptr && m_network->ChatGetStatus() == 1; }

void Lobby::LobbyEntryReturned(unsigned long long lobby)
{
    // 0 is no lobby: nothing was asked for.
    if (lobby == 0 || lobby != m_lobbyToJoin)
        return;
    m_lobbyToJoin = 0;
    if (m_receiver != nullptr)
        m_receiver->OnLobbyToJoinReturned(lobby);
}

void Lobby::RejoinLobby()
{
    if (m_receiver != nullptr)
        m_receiver->OnLobbyRejoined(m_network != nullptr ? m_network->GetLobbyID() : 0);
}

LobbyEvent* Lobby::GetInGameLobbyEvent() { return m_inGame.get(); }

Lobby* ApplicationLobby()
{
    AppObj* app = AppObj::Instance();
    return app != nullptr ? app->GetLobby() : nullptr;
}

bool LobbyChatScreenShown()
{
    UI::NewUIScreenManager* manager = UI::NewUIScreenManager::i();
    return manager != nullptr && manager->FindScreen("FEChatScreen", false) != nullptr;
}

