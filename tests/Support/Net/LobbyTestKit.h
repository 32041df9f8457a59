// What the lobby suites share: a back-end whose queue and answers the test sets and whose calls
// it records, a receiver that writes every event it hears as a line of text, and this
// installation's archive digest as a Steam host publishes it.
#pragma once

#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "Source/Engine/FrontEnd/Lobby.h"
#include "tests/Support/Net/LobbyWireKit.h"
#include "Source/Engine/Menus/Multiplayer/MultiplayerConnect.h"
#include "Source/NetworkSession/source/NetDescriptions.h"

namespace LobbyKit {

// A null pointer gives an empty string. Each wchar_t from 128 up becomes one '?', so L"Zoë" turns
// into "Zo?" and expected lines can be plain ASCII literals.
inline std::string Narrow(const wchar_t* text)
{
    std::string out;
    for (const wchar_t* c = text; c != nullptr && *c != L'\0'; ++c)
        out.push_back(*c < 128 ? static_cast<char>(*c) : '?');
    return out;
}

// The lobby pulls input from here through NextMessage and the session lookups, and what it asks
// for in return goes through Call as one line of text. Methods that don't use Call leave no trace,
// among them RoomLeave, ChatCreate, SetLobbyID and the lookups, so a test can't wait for them in
// the list.
class ScriptedNetwork : public LobbyNetwork {
public:
    // Both pointers are borrowed and may be null, which turns that report off. What they point at
    // must outlive this object, since the destructor still writes through m_deleted.
    explicit ScriptedNetwork(std::vector<std::string>* calls = nullptr, bool* deleted = nullptr) : m_calls(calls), m_deleted(deleted) {}
    ~ScriptedNetwork() override
    {
        // Lets a test see that whoever held the back-end has destroyed it. The flag is only ever
        // set, so the test has to start it at false.
        if (m_deleted != nullptr)
            *m_deleted = true;
    }

    // Handed out from the front, one per NextMessage call, so the order of pushing is the order
    // the lobby reads.
    std::deque<BufferMessage> queue;
    // Keyed by session id. SessionGetDescription and SessionUpdate both answer from this map, so
    // erasing an id makes both report the session as missing.
    std::map<unsigned long long, LobbySessionDesc> sessions;
    // The last description passed to SessionHost or SessionChangeSettings; the recorded line
    // doesn't carry it, so tests inspect it here.
    LobbySessionDesc hosted;
    int chatStatus = 2;
    unsigned long long lobbyId = 0;

    void Think() override { Call("Think"); }
    bool NextMessage(BufferMessage& message) override
    {
        if (queue.empty()) {
            // Resets the caller's message, so a reader that ignores the false result doesn't see
            // the previous one again.
            message = BufferMessage();
            return false;
        }
        message = queue.front();
        queue.pop_front();
        return true;
    }
    // The bool isn't recorded: a call with distance 3 gives "SessionList 3" whichever way it was
    // set.
    void SessionList(bool, int distance) override { Call("SessionList " + std::to_string(distance)); }
    void SessionListStop() override { Call("SessionListStop"); }
    void SessionJoin(const wchar_t* name) override { Call("SessionJoin " + Narrow(name)); }
    void SessionHost(const LobbySessionDesc& description, Net::Session*) override
    {
        hosted = description;
        Call("SessionHost");
    }
    void SessionCancel() override { Call("SessionCancel"); }
    void SessionEnableJoin(bool) override { Call("SessionEnableJoin"); }
    void SessionChangeSettings(const LobbySessionDesc& description, Net::Session*) override
    {
        hosted = description;
        Call("SessionChangeSettings");
    }
    bool SessionGetDescription(unsigned long long id, LobbySessionDesc& description) const override
    {
        auto it = sessions.find(id);
        // For an unknown id the caller's description stays untouched.
        if (it == sessions.end())
            return false;
        description = it->second;
        return true;
    }
    void SessionStarted() override { Call("SessionStarted"); }
    bool SessionCreateVisible() const override { return true; }
    bool SessionUpdate(unsigned long long id) const override { return sessions.count(id) != 0; }
    void RoomList() override { Call("RoomList"); }
    // Reports success without filling the description, so the caller keeps whatever it passed in.
    bool RoomGetDescription(unsigned int, LobbyRoomDesc&) const override { return true; }
    // The comma operator records the call first and then yields true as the result.
    bool RoomJoinTitle() override { return Call("RoomJoinTitle"), true; }
    bool RoomJoin(unsigned int room) override { return Call("RoomJoin " + std::to_string(room)), true; }
    bool RoomLeave() override { return true; }
    bool RoomLeaveTitle() override { return true; }
    void PlayerUpdateList(unsigned long long lobby) override { Call("PlayerUpdateList " + std::to_string(lobby)); }
    void PlayerGetList(std::vector<std::wstring>& names) override { names = {L"a"}; }
    bool PlayerGetDescription(const wchar_t*, LobbyPlayerDesc&) override { return true; }
    void PlayerGetName(std::wstring& name) override { name = L"me"; }
    void PlayerChangeSettings() override {}
    void PlayerSetViewingRoom(LobbyRoomType room) override { Call("PlayerSetViewingRoom " + std::to_string(room)); }
    void PlayerSetPlaying(bool playing) override { Call(std::string("PlayerSetPlaying ") + (playing ? "1" : "0")); }
    unsigned int PlayerGetStatus() override { return 7; }
    void PlayerSetStatus(unsigned int status, bool also) override
    {
        // The suffix appears only when the second argument is true: status 4 gives
        // "PlayerSetStatus 4 game" or plain "PlayerSetStatus 4".
        Call("PlayerSetStatus " + std::to_string(status) + (also ? " game" : ""));
    }
    int ChatGetStatus() override { return chatStatus; }
    void ChatCreate(const char*) override {}
    void ChatConnect(unsigned long long lobby, const char* name) override { Call("ChatConnect " + std::to_string(lobby) + " " + name); }
    void ChatDisconnect() override { Call("ChatDisconnect"); }
    void ChatSend(unsigned long long lobby, const wchar_t* text) override { Call("ChatSend " + std::to_string(lobby) + " " + Narrow(text)); }
    unsigned long long GetLobbyID() override { return lobbyId; }
    void SetLobbyID(unsigned long long lobby) override { lobbyId = lobby; }
    bool IsSteamLobby() override { return false; }

private:
    void Call(const std::string& line) const
    {
        // Const because it writes through the pointer and changes no member; without a list the
        // line is dropped.
        if (m_calls != nullptr)
            m_calls->push_back(line);
    }
    std::vector<std::string>* m_calls;
    bool* m_deleted;
};

// Each callback turns its arguments into one line and hands it to Add, so a test compares whole
// strings in order of arrival. Enum values and ids are written as decimal numbers.
class EventLog : public LobbyEvent {
public:
    std::vector<std::string> lines;
    // Called after each event (a receiver that acts on what it hears).
    void (*after)(EventLog&) = nullptr;

    // A player who isn't present gets no suffix: "connect Bob" against "connect Bob present".
    void OnLobbyPlayerConnect(const wchar_t* name, bool present) override { Add("connect " + Narrow(name) + (present ? " present" : "")); }
    void OnLobbyPlayerDisconnect(const wchar_t* name) override { Add("disconnect " + Narrow(name)); }
    void OnLobbyPlayerChanged(const wchar_t* name) override { Add("changed " + Narrow(name)); }
    void OnLobbyChat(LobbyChatType type, unsigned long long lobby, unsigned long long sender, const wchar_t* from,
                     const wchar_t* text) override
    {
        // Type 1 in lobby 5 from sender 9, named Al, saying hi, reads "chat 1 5 9 Al: hi".
        Add("chat " + std::to_string(type) + " " + std::to_string(lobby) + " " + std::to_string(sender) + " " + Narrow(from) + ": " +
            Narrow(text));
    }
    void OnLobbyChatConnectResult(bool ok, unsigned long flags) override
    {
        Add(std::string("chatresult ") + (ok ? "1 " : "0 ") + std::to_string(flags));
    }
    void OnLobbySessionAdded(const LobbySessionDesc& d, unsigned long long id) override
    {
        // Should the lookup of "name" yield null, Narrow makes it empty and the line keeps its
        // trailing space, as in "added 7 ".
        Add("added " + std::to_string(id) + " " + Narrow(d.FindParam("name")));
    }
    void OnLobbySessionListCleared() override { Add("cleared"); }
    void OnLobbySessionAddedDirect(const LobbySessionDesc& d, unsigned long long id) override
    {
        // Same fields as an added session, but its own first word keeps the two events apart.
        Add("direct " + std::to_string(id) + " " + Narrow(d.FindParam("name")));
    }
    void OnLobbySessionDeleted(unsigned long long id) override { Add("deleted " + std::to_string(id)); }
    void OnLobbySessionUpdated(unsigned long long id) override { Add("updated " + std::to_string(id)); }
    void OnLobbyRoomAdded(unsigned long long room) override { Add("room " + std::to_string(room)); }
    void OnLobbyRoomJoinedResult(LobbyRoomType type, bool ok) override
    {
        Add("joined " + std::to_string(type) + (ok ? " 1" : " 0"));
    }
    void OnLobbyDisconnected(const wchar_t* reason) override { Add("lost " + Narrow(reason)); }
    void OnLocalPlayerDropped() override { Add("dropped"); }
    void OnLobbyToJoinReturned(unsigned long long lobby) override { Add("tojoin " + std::to_string(lobby)); }
    void OnLobbyRejoined(unsigned long long lobby) override { Add("rejoin " + std::to_string(lobby)); }

private:
    void Add(const std::string& line)
    {
        // Stored before the hook runs, so the hook finds the event in lines.back(). If the hook
        // sets off further events, Add is entered again and their lines follow this one.
        lines.push_back(line);
        if (after != nullptr)
            after(*this);
    }
};

// This installation's first archive digest as 32 hexadecimal digits, as a Steam host publishes
// it in "hash0" and a listing player compares it.
inline std::string LocalArchiveDigest()
{
    // Filled by the same routine the multiplayer code has for its authentication data, so the
    // digest follows the installed archives and no fixed value is needed in a test.
    Net::Authentication local;
    MultiplayerConnect::FillAuthentication(local);
    // Room for 32 digits and the terminating zero.
    char text[33];
    local.GetHashes().at(0).GetHashString(text, sizeof text);
    return text;
}

}  // namespace LobbyKit
