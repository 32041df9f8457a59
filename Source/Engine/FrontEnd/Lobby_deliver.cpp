// The message kinds both editions' lobbies deliver alike: the players, the chat connection's
// result, the rooms and the disconnect. A message whose data is short reaches nobody.
#include "Source/Engine/FrontEnd/Lobby.h"

#include "Source/Engine/FrontEnd/LobbyMessageReader.h"

// True means the kind belongs to this switch, not that anyone was told: a short message or a
// missing receiver still gives true. Only an unlisted kind gives false, which leaves it to the
// caller.
bool Lobby::DeliverShared(const BufferMessage& message)
{
    LobbyWire::MessageReader in(message.data);
    switch (message.type) {
    case BufferMessage::PlayerConnect: {
        uint32_t bytes = 0;
        std::wstring name;
        uint8_t flag = 0;
        // The reads must stay in this order, because each takes the next bytes and the count sizes
        // the text after it. The && chain stops at the first one that fails.
        if (m_receiver != nullptr && in.U32(bytes) && in.Text(bytes, name) && in.U8(flag))
            m_receiver->OnLobbyPlayerConnect(name.c_str(), flag != 0);
        break;
    }
    case BufferMessage::PlayerDisconnect:
    case BufferMessage::PlayerChanged: {
        if (m_receiver == nullptr)
            break;
        // The name has no length before it; it is whatever remains of the data.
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
    case BufferMessage::RoomAdded: {
        uint32_t room = 0;
        if (m_receiver != nullptr && in.U32(room))
            m_receiver->OnLobbyRoomAdded(room);
        break;
    }
    case BufferMessage::RoomJoined: {
        uint32_t type = 0, room = 0;
        uint8_t success = 0;
        // Read before the receiver is tested, since m_lastRoom must follow a join even when nobody
        // listens.
        if (!in.U32(type) || !in.U32(room) || !in.U8(success))
            break;
        // A failed join keeps the previous room, yet is still reported below.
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
        return false;
    }
    return true;
}
