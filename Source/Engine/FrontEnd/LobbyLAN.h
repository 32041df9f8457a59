// The lobby's back-end for games on the local network. It merges what the LAN session enumerator
// finds into a list of sessions (one per 64-bit id, the last 8 bytes of the instance id), forgets
// sessions that stop answering for 4 s, re-announces the live ones to the screens every 2 s
// (messages 1 then 3), restarts the enumeration every 8 s, and publishes the hosted game's
// description as the 1412-byte answer (EnumInfo) that other players' enumerators receive. Rooms,
// members and chat do not exist on a LAN: those operations are neutral.
//
// On a platform without a LAN transport no enumerator can be made: the list stays empty.
#pragma once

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
    uint32_t map[64];
    uint32_t gameMode[32];
    uint8_t versionMajor;
    uint8_t versionMinor;
    uint8_t currentPlayers;
    uint8_t maxPlayers;
    uint32_t password[256];

    static constexpr size_t kSize = 1412;
    static void PutText(uint32_t* field, size_t length, const wchar_t* text);
    static std::wstring GetText(const uint32_t* field, size_t length);
};
static_assert(sizeof(EnumInfo) == EnumInfo::kSize, "the answer's layout is fixed at 1412 bytes");

class LobbyLAN : public LobbyNetwork {
public:
    // Where the found sessions come from: the session layer's LAN enumerator in the program.
    class Finder {
    public:
        virtual ~Finder() = default;
        // Appends a copy of every session found so far.
        virtual void GetSessionList(std::vector<Net::DP8SessionInfo>& sessions) const = 0;
    };
    // A new finder, or null when none can be made.
    using FinderSource = std::function<std::unique_ptr<Finder>()>;
    // Milliseconds.
    using Clock = std::function<uint64_t()>;

    struct Entry {
        uint64_t lastSeen = 0;
        // 0: never announced.
        uint64_t lastAnnounced = 0;
        Net::DP8SessionInfo info;
    };

    // The session layer's enumerator and the system's millisecond clock.
    LobbyLAN();
    LobbyLAN(FinderSource source, Clock clock);
    ~LobbyLAN() override;

    // The last 8 bytes of the instance id, little-endian.
    static uint64_t SessionId(const Net::DP8SessionInfo& info);

    void Think() override { UpdateSessionList(); }
    bool NextMessage(BufferMessage& message) override;
    void SessionList(bool refresh, int distance) override;
    void SessionListStop() override {}
    void SessionJoin(const wchar_t* name) override;
    void SessionHost(const LobbySessionDesc& description, Net::Session* session) override;
    void SessionCancel() override {}
    void SessionEnableJoin(bool) override {}
    void SessionChangeSettings(const LobbySessionDesc& description, Net::Session* session) override;
    bool SessionGetDescription(unsigned long long id, LobbySessionDesc& description) const override;
    void SessionStarted() override {}
    bool SessionCreateVisible() const override { return false; }
    bool SessionUpdate(unsigned long long) const override { return false; }
    void RoomList() override {}
    bool RoomGetDescription(unsigned int, LobbyRoomDesc&) const override { return false; }
    bool RoomJoinTitle() override { return false; }
    bool RoomJoin(unsigned int) override { return false; }
    bool RoomLeave() override { return false; }
    bool RoomLeaveTitle() override { return false; }
    void PlayerUpdateList(unsigned long long) override {}
    void PlayerGetList(std::vector<std::wstring>&) override {}
    bool PlayerGetDescription(const wchar_t*, LobbyPlayerDesc&) override { return false; }
    // The current profile's chat name.
    void PlayerGetName(std::wstring& name) override;
    void PlayerChangeSettings() override {}
    void PlayerSetViewingRoom(LobbyRoomType) override {}
    void PlayerSetPlaying(bool) override {}
    unsigned int PlayerGetStatus() override { return 0; }
    void PlayerSetStatus(unsigned int, bool) override {}
    int ChatGetStatus() override { return 2; }
    void ChatCreate(const char*) override {}
    void ChatConnect(unsigned long long, const char*) override {}
    void ChatDisconnect() override {}
    void ChatSend(unsigned long long, const wchar_t*) override {}
    unsigned long long GetLobbyID() override { return 0; }
    void SetLobbyID(unsigned long long) override {}
    bool IsSteamLobby() override { return false; }

    const std::vector<Entry>& Entries() const { return m_entries; }
    bool HasFinder() const { return m_finder != nullptr; }

private:
    void UpdateSessionList();
    // Forgets the list and the enumerator (joining or hosting).
    void StopListing();

    FinderSource m_source;
    Clock m_clock;
    std::deque<BufferMessage> m_queue;
    std::unique_ptr<Finder> m_finder;
    std::vector<Entry> m_entries;
    uint64_t m_lastRestart = 0;
};
