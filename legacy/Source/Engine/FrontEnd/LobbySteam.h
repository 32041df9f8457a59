// The legacy lobby's Steam back-end: lists and describes the game's Steam lobbies through the
// lobby peer, publishes the hosted game's description as lobby data, and carries the hosted
// lobby's chat. Texts travel as UTF-8 on Steam and are wide here; the peer's events reach the
// application's lobby directly, so nothing is queued. Game thread only (the peer's events come
// from the callbacks the main loop runs).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/FrontEnd/LobbyNetwork.h"
#include "Source/SteamLobby/SteamPeer.h"

// The conversions between the lobby's texts and Steam's, into fixed buffers: at most 1023 bytes
// of UTF-8 or 1023 wide characters (a terminator fills the 1,024th). A longer text is cut at a
// whole character; an ill-formed sequence or a value that is no Unicode scalar value becomes
// U+FFFD.
namespace LobbySteamText {
constexpr size_t kBufferSize = 1024;
std::string StringQV2ToSteam(const wchar_t* text);
std::wstring StringSteamToQV2(const char* text);
std::wstring StringSteamToQV2(const std::string& text);
// The description as Steam lobby data: every named parameter with its value in UTF-8, except the
// "opt_" ones, each of which sets "CK_GameTypeOption" to its own name (the last one stays).
void ConvertDescToSteamDesc(const LobbySessionDesc& description, SteamLobbySessionDesc& steamDescription);
// A "CK_GameTypeOption" value: the name before the first bar and the value after it, each at most
// 255 characters; without a bar the whole value is the name and the value is empty.
void SteamSplitCombinedOption(const std::wstring& combined, std::string& name, std::wstring& value);
}  // namespace LobbySteamText

class LobbySteam : public LobbyNetwork {
public:
    // Receives the peer's events and hands them to the application's lobby.
    class Dispatch : public SteamEvent {
    public:
        explicit Dispatch(LobbySteam& owner) : m_owner(owner) {}
        void OnServerAdded(unsigned long long lobby) override;
        void OnServerUpdated(unsigned long long lobby) override;
        void OnChat(SteamLobbyChatType type, const char* from, const char* text) override;

    private:
        LobbySteam& m_owner;
    };

    LobbySteam();
    ~LobbySteam() override;
    LobbySteam(const LobbySteam&) = delete;
    LobbySteam& operator=(const LobbySteam&) = delete;

    void Think() override {}
    bool GetMessage(BufferMessage& message) override;
    void SessionList() override;
    void SessionListStop() override;
    void SessionJoin(const wchar_t* text) override;
    void SessionHost(const LobbySessionDesc& description, Net::Session* session) override;
    void SessionCancel() override;
    void SessionEnableJoin(bool) override {}
    void SessionChangeSettings(const LobbySessionDesc& description, Net::Session* session) override;
    bool SessionGetDescription(unsigned long long id, LobbySessionDesc& description) override;
    void SessionStarted() override;
    bool SessionCreateVisible() override { return false; }
    bool SessionUpdate(unsigned long long id) override;
    void RoomList() override {}
    bool RoomGetDescription(unsigned int, LobbyRoomDesc&) override { return false; }
    bool RoomJoinTitle() override { return false; }
    bool RoomJoin(unsigned int) override { return false; }
    bool RoomLeave() override { return true; }
    bool RoomLeaveTitle() override { return false; }
    void PlayerUpdateList() override;
    void PlayerGetList(std::vector<std::wstring>& names) override;
    bool PlayerGetDescription(const wchar_t* name, LobbyPlayerDesc& description) override;
    void PlayerGetName(std::wstring& name) override;
    void PlayerChangeSettings() override {}
    void PlayerSetViewingRoom(LobbyRoomType) override {}
    void PlayerSetPlaying(bool playing) override;
    int ChatGetStatus() override;
    void ChatConnect(const char* name) override;
    void ChatDisconnect() override;
    void ChatSend(LobbyChatType type, const wchar_t* to, const wchar_t* text) override;
    unsigned long long GetLobbyID() override;

    const SteamPeer* Peer() const;

private:
    struct Data;

    Dispatch m_dispatch;
    std::unique_ptr<Data> m_data;
};
