/*
 * Builds and decodes the lobby's byte messages and relays calls between the network back-end and
 * the receiver. Update empties the back-end's queue, and Deliver turns each message into a
 * receiver call or hands it to DeliverShared. Notifications such as SessionAdded and
 * ChatReceiveMessage reach the receiver without the queue. Either side may be absent, so a request
 * without a back-end is dropped and PlayerGetStatus answers 0.
 */
#include "Source/Engine/FrontEnd/Lobby.h"

#include <cstring>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/FrontEnd/InGameDisconnect.h"
#include "Source/Engine/FrontEnd/LobbyMessageReader.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/NetworkSession/source/NetDescriptions.h"
#include "Source/NetworkSession/source/Session.h"

// ---- messages ----

BufferMessage BufferMessage::WithId(int32_t type, uint64_t id)
{
    BufferMessage message;
    message.type = type;
    message.data.resize(8);
    // The lowest byte goes first whatever the machine's own order: id 0x0102 is stored as 02 01
    // and six zeros.
    for (int i = 0; i < 8; ++i)
        message.data[static_cast<size_t>(i)] = static_cast<uint8_t>(id >> (8 * i));
    return message;
}

BufferMessage BufferMessage::WithText(int32_t type, const wchar_t* text)
{
    BufferMessage message;
    message.type = type;
    const std::wstring value = text != nullptr ? text : L"";
    // The terminator is part of the data, so a null or empty text still takes one wchar_t; with
    // two-byte characters "ab" takes 6 bytes.
    const size_t bytes = (value.size() + 1) * sizeof(wchar_t);
    message.data.resize(bytes);
    std::memcpy(message.data.data(), value.c_str(), bytes);
    return message;
}

// ---- the lobby ----

Lobby::Lobby() : m_inGame(std::make_unique<InGameDisconnect>(*this)) {}

Lobby::~Lobby()
{
    // The chat is left while the back-end still exists; the reset below destroys it.
    if (m_network != nullptr)
        m_network->ChatDisconnect();
    m_network.reset();
    m_task.lobby = nullptr;
}

void Lobby::SetNetwork(LobbyNetwork* network)
{
    // The lobby owns the back-end, and installing another deletes the old one. Without this test,
    // passing the installed pointer again would delete the object and keep a dangling pointer to
    // it. Null just removes the back-end.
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
    LobbyWire::MessageReader in(message.data);
    switch (message.type) {
    case BufferMessage::SessionAdded: {
        uint64_t id = 0;
        LobbySessionDesc description;
        // The message carries only the id, and the description is fetched at delivery. A session
        // that the back-end no longer knows by then is not reported.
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
    case BufferMessage::Chat: {
        uint32_t type = 0, nameBytes = 0, textBytes = 0;
        std::wstring name, text;
        // The fields are read in the order they lie in the message, each text after its length in
        // bytes. The chain stops at the first read that fails, so a truncated message reaches no
        // receiver. The message holds no lobby or sender id, hence the two zeros.
        if (m_receiver != nullptr && in.U32(type) && in.U32(nameBytes) && in.Text(nameBytes, name) && in.U32(textBytes) &&
            in.Text(textBytes, text))
            m_receiver->OnLobbyChat(static_cast<LobbyChatType>(type), 0, 0, name.c_str(), text.c_str());
        break;
    }
    default:
        DeliverShared(message);
        break;
    }
}

void Lobby::SessionGetList(bool refresh, int distance)
{
    if (m_network != nullptr)
        m_network->SessionList(refresh, distance);
}

void Lobby::RefreshPlayers(unsigned long long lobby)
{
    if (m_network != nullptr && lobby != 0)
        m_network->PlayerUpdateList(lobby);
}

void Lobby::SetHostOwnKeys(const Net::SessionDescription& session)
{
    m_hostDesc.SetParam("passwordtxt", session.password.c_str());
}

void Lobby::ClearSessions()
{
    if (m_receiver != nullptr)
        m_receiver->OnLobbySessionListCleared();
}

void Lobby::SessionAdded(unsigned long long id)
{
    LobbySessionDesc description;
    // Same lookup as for a queued SessionAdded message, but the receiver is told through its
    // separate "Direct" method.
    if (m_receiver != nullptr && m_network != nullptr && m_network->SessionGetDescription(id, description))
        m_receiver->OnLobbySessionAddedDirect(description, id);
}

unsigned int Lobby::PlayerGetStatus() { return m_network != nullptr ? m_network->PlayerGetStatus() : 0; }

void Lobby::PlayerSetStatus(unsigned int status, bool alsoGameLobby)
{
    if (m_network != nullptr)
        m_network->PlayerSetStatus(status, alsoGameLobby);
}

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

void Lobby::ChatReceiveMessage(LobbyChatType type, unsigned long long lobby, unsigned long long sender, const wchar_t* from,
                               const wchar_t* text)
{
    if (m_receiver != nullptr)
        m_receiver->OnLobbyChat(type, lobby, sender, from, text);
}

void Lobby::LobbyEntryReturned(unsigned long long lobby)
{
    // 0 is no lobby: nothing was asked for.
    if (lobby == 0 || lobby != m_lobbyToJoin)
        return;
    // Cleared before the receiver is called, so a new lobby to join that it sets during the call
    // is kept, and a second return of the same lobby is ignored.
    m_lobbyToJoin = 0;
    if (m_receiver != nullptr)
        m_receiver->OnLobbyToJoinReturned(lobby);
}

void Lobby::RejoinLobby()
{
    // The receiver is told even without a back-end, with lobby 0.
    if (m_receiver != nullptr)
        m_receiver->OnLobbyRejoined(m_network != nullptr ? m_network->GetLobbyID() : 0);
}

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

