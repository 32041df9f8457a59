/*
 * Stands between the screens and the exchangeable back-end. Update empties the back-end's queue,
 * and Deliver decodes each message and calls the receiver; for an added session it first asks the
 * same back-end for the description. Requests go the other way as plain forwarding. Either end may
 * be absent: without a back-end nothing is read, and a session or chat message without a receiver
 * is taken off the queue and dropped.
 */
#include "Source/Engine/FrontEnd/Lobby.h"

#include <algorithm>

#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/FrontEnd/InGameDisconnect.h"
#include "Source/Engine/FrontEnd/LobbyMessageReader.h"
#include "Source/NetworkSession/source/NetDescriptions.h"
#include "Source/NetworkSession/source/Session.h"

namespace {

Lobby* gApplicationLobby = nullptr;

}  // namespace

Lobby* ApplicationLobby() { return gApplicationLobby; }

// Keeps the pointer without owning it, and the lobby's destructor does not clear it: the owner
// must hand over null before destroying the lobby.
void SetApplicationLobby(Lobby* lobby) noexcept { gApplicationLobby = lobby; }

// The id is stored lowest byte first by shifting, whatever the machine's byte order: 258 becomes
// 2, 1, 0, 0.
BufferMessage BufferMessage::WithId(int32_t type, uint32_t id)
{
    BufferMessage message;
    message.type = type;
    message.data.resize(4);
    for (int i = 0; i < 4; ++i)
        message.data[static_cast<size_t>(i)] = static_cast<uint8_t>(id >> (8 * i));
    return message;
}

// Accepts a payload of exactly four bytes; for any other size it answers false and leaves id as it
// was.
bool BufferMessage::ReadId(uint32_t& id) const
{
    if (data.size() != 4)
        return false;
    id = 0;
    for (int i = 0; i < 4; ++i)
        id |= static_cast<uint32_t>(data[static_cast<size_t>(i)]) << (8 * i);
    return true;
}

Lobby::Lobby() : m_inGame(std::make_unique<InGameDisconnect>(*this)) {}

Lobby::~Lobby() { m_task.lobby = nullptr; }

// Takes ownership and destroys the former back-end; null removes it.
void Lobby::SetNetwork(LobbyNetwork* network) { m_network.reset(network); }

void Lobby::Update()
{
    // The message is held here, not in the back-end, so it stays valid if a receiver destroys the
    // back-end during delivery.
    BufferMessage message;
    // A receiver may remove the back-end while a message is delivered: the loop looks again each time.
    while (m_network != nullptr && m_network->GetMessage(message))
        Deliver(message);
}

// The whole name must match, case included; without a current profile nobody is ignored.
bool Lobby::IsIgnoring(const wchar_t* name)
{
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    PlayerProfile* profile = profiles != nullptr ? profiles->GetCurrentProfile() : nullptr;
    if (profile == nullptr || name == nullptr)
        return false;
    const std::vector<std::wstring>& ignored = profile->GetIgnoreList();
    return std::find(ignored.begin(), ignored.end(), name) != ignored.end();
}

void Lobby::Deliver(const BufferMessage& message)
{
    LobbyWire::MessageReader in(message.data);
    uint32_t id = 0;
    switch (message.type) {
    case BufferMessage::SessionAdded: {
        LobbySessionDesc description;
        // A session the back-end can no longer describe is not announced. m_network is used here
        // without a test because Update has just made it.
        if (message.ReadId(id) && m_network->SessionGetDescription(id, description) && m_receiver != nullptr)
            m_receiver->OnLobbySessionAdded(description, id);
        break;
    }
    case BufferMessage::SessionDeleted:
        if (message.ReadId(id) && m_receiver != nullptr)
            m_receiver->OnLobbySessionDeleted(id);
        break;
    case BufferMessage::SessionUpdated:
        if (message.ReadId(id) && m_receiver != nullptr)
            m_receiver->OnLobbySessionUpdated(id);
        break;
    case BufferMessage::Chat: {
        uint32_t type = 0, nameBytes = 0, textBytes = 0;
        std::wstring name, text;
        // The fields are read in wire order, each text after its byte length, and the first failed
        // read drops the whole line. A type other than whisper counts as channel.
        if (m_receiver != nullptr && in.U32(type) && in.U32(nameBytes) && in.Text(nameBytes, name) && in.U32(textBytes) &&
            in.Text(textBytes, text) && !IsIgnoring(name.c_str()))
            m_receiver->OnLobbyChat(type == LobbyChat_Whisper ? LobbyChat_Whisper : LobbyChat_Channel, name.c_str(),
                                    text.c_str());
        break;
    }
    default:
        DeliverShared(message);
        break;
    }
}

// The forwarding operations: each does nothing, or answers false, without a back-end.

void Lobby::SessionGetList() { if (m_network != nullptr) m_network->SessionList(); }

void Lobby::RefreshPlayers() { if (m_network != nullptr) m_network->PlayerUpdateList(); }

// This edition's hosted description has no keys beyond the shared ones.
void Lobby::SetHostOwnKeys(const Net::SessionDescription&) {}

bool Lobby::SessionUpdate(unsigned long long id) { return m_network != nullptr && m_network->SessionUpdate(id); }

// Calls the receiver at once, ahead of messages still waiting for Update.
void Lobby::SessionUpdated(unsigned long long id)
{
    if (m_network == nullptr)
        return;
    LobbySessionDesc description;
    if (m_network->SessionGetDescription(id, description) && m_receiver != nullptr)
        m_receiver->OnLobbySessionAddedDirect(description, id);
}

void Lobby::ChatConnect(const char* name) { if (m_network != nullptr) m_network->ChatConnect(name); }

void Lobby::ChatSendMessage(LobbyChatType type, const wchar_t* to, const wchar_t* text)
{
    if (m_network != nullptr)
        m_network->ChatSend(type, to, text);
}

void Lobby::ChatReceiveMessage(LobbyChatType type, const wchar_t* from, const wchar_t* text)
{
    if (m_receiver != nullptr)
        m_receiver->OnLobbyChat(type, from != nullptr ? from : L"", text != nullptr ? text : L"");
}
