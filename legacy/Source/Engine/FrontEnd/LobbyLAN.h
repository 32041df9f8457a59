// The legacy lobby's back-end for games on the local network: it lists what the session layer's
// LAN enumerator finds (a session's id is its index in the list, in the order found), queues a
// "session added" and a "session changed" message for every new one, and publishes the hosted
// game as the 388-byte answer (EnumInfo) other players' enumerators receive. A LAN lobby has no
// rooms, no players list and no chat: those operations are neutral.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/FrontEnd/LobbyNetwork.h"
#include "Source/NetworkSession/source/NetDescriptions.h"

// What a LAN host answers to enumeration: texts in UTF-32 little-endian, padded with zeros (a
// text that fills its field has no terminator); version 2.1; player counts in one byte each.
struct EnumInfo {
    static constexpr size_t kSize = 388;
    static constexpr size_t kMapLength = 64;
    static constexpr size_t kModeLength = 32;

    std::wstring map;
    std::wstring gameMode;
    uint8_t versionMajor = 2;
    uint8_t versionMinor = 1;
    uint8_t currentPlayers = 0;
    uint8_t maxPlayers = 0;

    // The answer's bytes: each text cut to its field.
    std::vector<uint8_t> Encode() const;
    // False for data of another size than 388 bytes. Each text ends at its first zero character
    // or its field's end; a code unit that is no Unicode scalar value reads as U+FFFD.
    static bool Decode(const std::vector<uint8_t>& bytes, EnumInfo& info);
};

class LobbyLAN : public LobbyNetwork {
public:
    // What the back-end reads of an enumerator: the number of sessions found and a copy of them,
    // each read under the enumerator's lock. The program's reads the session layer's enumerator.
    class Lister {
    public:
        virtual ~Lister() = default;
        virtual size_t Count() const = 0;
        virtual void GetSessionList(std::vector<Net::SessionInfo>& sessions) const = 0;
    };
    // A new enumerator, or null when the session layer refuses to make one.
    using ListerSource = std::function<std::unique_ptr<Lister>()>;

    // Lists through the session layer's enumerator for the application's id.
    LobbyLAN();
    // Starts listing at once.
    explicit LobbyLAN(ListerSource source);
    ~LobbyLAN() override;

    void Think() override;
    bool GetMessage(BufferMessage& message) override;
    void SessionList() override;
    void SessionListStop() override;
    void SessionJoin(const wchar_t*) override { SessionListStop(); }
    void SessionHost(const LobbySessionDesc& description, Net::Session* session) override;
    void SessionCancel() override {}
    void SessionEnableJoin(bool) override {}
    void SessionChangeSettings(const LobbySessionDesc& description, Net::Session* session) override;
    bool SessionGetDescription(unsigned long long id, LobbySessionDesc& description) override;
    void SessionStarted() override {}
    bool SessionCreateVisible() override { return false; }
    bool SessionUpdate(unsigned long long) override { return false; }
    void RoomList() override {}
    bool RoomGetDescription(unsigned int, LobbyRoomDesc&) override { return false; }
    bool RoomJoinTitle() override { return false; }
    bool RoomJoin(unsigned int) override { return false; }
    bool RoomLeave() override { return false; }
    bool RoomLeaveTitle() override { return false; }
    void PlayerUpdateList() override {}
    void PlayerGetList(std::vector<std::wstring>&) override {}
    bool PlayerGetDescription(const wchar_t*, LobbyPlayerDesc&) override { return false; }
    // The current profile's chat name.
    void PlayerGetName(std::wstring& name) override;
    void PlayerChangeSettings() override {}
    void PlayerSetViewingRoom(LobbyRoomType) override {}
    void PlayerSetPlaying(bool) override {}
    int ChatGetStatus() override { return 2; }
    void ChatConnect(const char*) override {}
    void ChatDisconnect() override {}
    void ChatSend(LobbyChatType, const wchar_t*, const wchar_t*) override {}
    unsigned long long GetLobbyID() override { return 0; }

    const std::vector<Net::SessionInfo>& Sessions() const { return m_sessions; }
    bool IsListing() const { return m_lister != nullptr; }

    // The enumerator's list replaces the local one; every new index queues 1 then 3.
    void UpdateSessionList();

private:
    ListerSource m_source;
    std::deque<BufferMessage> m_queue;
    std::unique_ptr<Lister> m_lister;
    std::vector<Net::SessionInfo> m_sessions;
};
