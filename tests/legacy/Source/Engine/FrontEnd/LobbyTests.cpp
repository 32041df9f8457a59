// The legacy lobby and its back-ends: the lobby without a back-end, forwarding and delivery of
// every message kind over a scripted back-end; the
// LAN back-end's list, messages, descriptions and its 388-byte answer, also hosted and listed over
// the loopback transport, by a second lobby in this process and by one in another process; the Steam back-end's conversions, published keys, descriptions, the
// peer's events and the lobby chat over a scripted Steam client.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Compat/Steam/SteamBackend.h"
#include "Compat/Steam/steam_api.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/FrontEnd/LobbyLAN.h"
#include "Source/Engine/FrontEnd/LobbySteam.h"
#include "Source/Engine/Menus/Multiplayer/MultiplayerConnect.h"
#include "Source/NetworkSession/source/Session.h"
#include "Source/SteamLobby/SteamFuncs.h"
#include "tests/Support/Net/LobbyWireKit.h"
#include "tests/Support/Net/LoopbackDirectPlay.h"
#include "tests/Support/Net/SteamBrokerKit.h"
#include "tests/Support/Net/SteamLobbyWorld.h"
#include "tests/Support/Waiting.h"

namespace {

// Checks the legacy lobby, its LAN back-end and its Steam back-end by turning what they deliver
// into lines of text and comparing whole lists. A queueing back-end gathers messages in Think, and
// Lobby::Update takes them out and calls the receiver; the Steam back-end instead hands described
// sessions to the application's lobby when Steam callbacks run. Scripted parts feed this path from
// below: a list of sessions filled by the test, a network that notes its calls, and a Steam world
// whose answers the test posts. Two cases host a real session over the loopback transport, one of
// them listed from a child process.
std::string Narrow(const wchar_t* text)
{
    std::string out;
    for (const wchar_t* c = text; c != nullptr && *c != L'\0'; ++c)
        out.push_back(*c < 128 ? static_cast<char>(*c) : '?');
    return out;
}

std::string Param(const LobbySessionDesc& description, const char* name)
{
    const wchar_t* value = description.FindParam(name);
    return value != nullptr ? Narrow(value) : "<none>";
}

// Every event as a line of text.
class Receiver : public LobbyEvent {
public:
    void OnLobbyPlayerConnect(const wchar_t* name, bool) override { lines.push_back("connect " + Narrow(name)); }
    void OnLobbyPlayerDisconnect(const wchar_t* name) override { lines.push_back("disconnect " + Narrow(name)); }
    void OnLobbyPlayerChanged(const wchar_t* name) override { lines.push_back("changed " + Narrow(name)); }
    void OnLobbyChat(LobbyChatType type, const wchar_t* from, const wchar_t* text) override
    {
        lines.push_back("chat " + std::to_string(type) + " " + Narrow(from) + ": " + Narrow(text));
        wideText = text;
    }
    void OnLobbyChatConnectResult(bool ok, unsigned long code) override
    {
        lines.push_back(std::string(ok ? "chat ok " : "chat failed ") + std::to_string(code));
    }
    void OnLobbySessionAdded(const LobbySessionDesc& description, unsigned long long id) override
    {
        // The line holds only the id and the name, to keep expected lists short; the whole
        // description is copied to last for the tests that look at other keys.
        lines.push_back("added " + std::to_string(id) + " " + Param(description, "name"));
        last = description;
    }
    void OnLobbySessionAddedDirect(const LobbySessionDesc& description, unsigned long long id) override
    {
        // The word "direct" keeps this delivery apart from "added", so a test can tell whether a
        // session came through the message queue or was handed over by SessionUpdated.
        lines.push_back("direct " + std::to_string(id) + " " + Param(description, "name"));
        last = description;
    }
    void OnLobbySessionDeleted(unsigned long long id) override { lines.push_back("deleted " + std::to_string(id)); }
    void OnLobbySessionUpdated(unsigned long long id) override { lines.push_back("updated " + std::to_string(id)); }
    void OnLobbyRoomAdded(unsigned long long room) override { lines.push_back("room " + std::to_string(room)); }
    void OnLobbyRoomJoinedResult(LobbyRoomType room, bool ok) override
    {
        lines.push_back("joined " + std::to_string(room) + (ok ? " ok" : " failed"));
    }
    void OnLobbyDisconnected(const wchar_t* reason) override { lines.push_back("disconnected " + Narrow(reason)); }

    std::vector<std::string> lines;
    LobbySessionDesc last;
    std::wstring wideText;
};

// A LAN list the test fills.
class FakeLister : public LobbyLAN::Lister {
public:
    // Holds a pointer to the test's own vector, so a change to the vector is seen at the next
    // Think without a new lister. The vector must outlive the back-end that owns the lister.
    explicit FakeLister(std::vector<Net::SessionInfo>* found) : m_found(found) {}
    size_t Count() const override { return m_found->size(); }
    void GetSessionList(std::vector<Net::SessionInfo>& sessions) const override
    {
        sessions.insert(sessions.end(), m_found->begin(), m_found->end());
    }

private:
    std::vector<Net::SessionInfo>* m_found;
};

// The fixed counts 1 and 8 differ from the ones the tests put into an answer, which shows where a
// description took its numbers from.
Net::SessionInfo Found(const wchar_t* name, std::vector<uint8_t> response = {})
{
    Net::SessionInfo info;
    info.sessionName = name;
    info.roundTripMs = 35;
    info.maxPlayers = 8;
    info.currentPlayers = 1;
    info.hasPassword = true;
    info.responseData = std::move(response);
    return info;
}

// Reads the queue until the back-end reports it empty and writes each message as type and first
// number, so a found session 0 gives "1:0" and then "3:0". It suits only messages that begin with
// an id.
std::vector<std::string> Drain(LobbyNetwork& network)
{
    std::vector<std::string> out;
    BufferMessage message;
    while (network.GetMessage(message)) {
        uint32_t id = 0;
        EXPECT_TRUE(message.ReadId(id));
        out.push_back(std::to_string(message.type) + ":" + std::to_string(id));
    }
    EXPECT_EQ(message.type, 0);
    EXPECT_TRUE(message.data.empty());
    return out;
}

// ---- the lobby ----

TEST(LegacyLobby, WithoutABackEndEveryCallIsFalseOrNothing)
{
    Lobby lobby;
    Receiver receiver;
    lobby.SetEventCallback(&receiver);
    LobbySessionDesc description;
    description.SetParam("name", L"kept");
    lobby.SessionGetList();
    lobby.RefreshPlayers();
    lobby.Think();
    lobby.Update();
    lobby.SessionHost(nullptr, description);
    EXPECT_FALSE(lobby.SessionUpdate(1));
    lobby.SessionUpdated(1);
    EXPECT_FALSE(lobby.SessionGetDescription(0, description));
    // A refused description must leave the caller's values alone; clearing before the check would
    // lose "name".
    EXPECT_EQ(Param(description, "name"), "kept");
    lobby.ChatConnect("me");
    lobby.ChatSendMessage(LobbyChat_Channel, L"", L"hello");
    EXPECT_FALSE(lobby.HasChat());
    EXPECT_TRUE(receiver.lines.empty());
    LobbySessionDesc hosted;
    lobby.GetHostLobbySessionDesc(hosted);
    // Hosting without a back-end keeps nothing, unlike SessionChangeSettings, which stores its
    // description even then.
    EXPECT_EQ(hosted.GetParamCount(), 0u);
    // The chat line reaches the receiver whatever the back-end; a peer's text is handed on as it is.
    lobby.ChatReceiveMessage(LobbyChat_Whisper, L"Bob", L"50%s %n");
    EXPECT_EQ(receiver.lines, std::vector<std::string>{"chat 1 Bob: 50%s %n"});
    lobby.SetEventCallback(nullptr);
    lobby.ChatReceiveMessage(LobbyChat_Channel, L"Bob", L"nobody hears");
    EXPECT_EQ(receiver.lines.size(), 1u);
}

TEST(LegacyLobby, QueuedSessionsReachTheReceiverAsDescriptionsThenChanges)
{
    std::vector<Net::SessionInfo> found = {Found(L"First"), Found(L"Second")};
    // The lobby takes ownership in SetNetwork; the raw pointer is kept to drive the back-end
    // directly further down. The factory captures found by reference, and found is declared before
    // the lobby so that it outlives it.
    auto* lan = new LobbyLAN([&] { return std::make_unique<FakeLister>(&found); });
    Lobby lobby;
    Receiver receiver;
    lobby.SetNetwork(lan);
    lobby.SetEventCallback(&receiver);
    // Think compares the list and queues two messages for each new session; Update then takes them
    // out and asks the back-end for the description of each added id.
    lobby.Think();
    lobby.Update();
    EXPECT_EQ(receiver.lines, (std::vector<std::string>{"added 0 First", "updated 0", "added 1 Second", "updated 1"}));
    // A session the back-end can no longer describe is not announced; its change still is.
    found.push_back(Found(L"Third"));
    // Only the third session is new, so 1:2 and 3:2 are queued. Stopping the listing then empties
    // the back-end's sessions but not its queue, and Update finds index 2 without a description.
    lan->Think();
    lan->SessionListStop();
    receiver.lines.clear();
    lobby.Update();
    EXPECT_EQ(receiver.lines, std::vector<std::string>{"updated 2"});
    // The Steam form of delivery: the described session handed over directly.
    lobby.SessionGetList();
    lobby.Think();
    receiver.lines.clear();
    lobby.SessionUpdated(1);
    // The id is 4294967297. Cut to 32 bits it would be 1 and match "Second", so the single
    // expected line shows that the upper half is looked at.
    lobby.SessionUpdated(1ull << 32 | 1);
    EXPECT_EQ(receiver.lines, std::vector<std::string>{"direct 1 Second"});
}

// A back-end that notes every call with its arguments, answers as the test sets and delivers the
// messages the test queues.
class ScriptedNetwork : public LobbyNetwork {
public:
    void Think() override { Note("think"); }
    bool GetMessage(BufferMessage& message) override
    {
        // The comma expression clears the message and then returns false, so an old message is not
        // left in the caller's hands.
        if (queue.empty())
            return message = BufferMessage(), false;
        message = queue.front();
        queue.erase(queue.begin());
        return true;
    }
    void SessionList() override { Note("list"); }
    void SessionListStop() override { Note("list stop"); }
    void SessionJoin(const wchar_t* text) override { Note("join " + Narrow(text)); }
    void SessionHost(const LobbySessionDesc&, Net::Session*) override { Note("host"); }
    void SessionCancel() override { Note("cancel"); }
    void SessionEnableJoin(bool) override { Note("enable join"); }
    void SessionChangeSettings(const LobbySessionDesc& description, Net::Session* session) override
    {
        Note("settings " + Param(description, "map") + (session == nullptr ? " no session" : " session"));
    }
    // Id 4 alone is known. Its description replaces what the caller passed in, while another id
    // leaves it untouched; later checks rely on both.
    bool SessionGetDescription(unsigned long long id, LobbySessionDesc& description) override
    {
        Note("describe " + std::to_string(id));
        if (id != 4)
            return false;
        description.Clear();
        description.SetParam("name", L"Four");
        return true;
    }
    void SessionStarted() override { Note("started"); }
    // The comma notes the call first and then yields answer, so one table can check both that the
    // call arrived and what came back.
    bool SessionCreateVisible() override { return Note("create visible?"), answer; }
    bool SessionUpdate(unsigned long long) override { return false; }
    void RoomList() override { Note("rooms"); }
    bool RoomGetDescription(unsigned int room, LobbyRoomDesc& description) override
    {
        Note("room? " + std::to_string(room));
        if (room != 6)
            return false;
        description = {L"Six", 2, 3};
        return true;
    }
    bool RoomJoinTitle() override { return Note("join title"), answer; }
    bool RoomJoin(unsigned int room) override { return Note("join room " + std::to_string(room)), answer; }
    bool RoomLeave() override { return Note("leave room"), answer; }
    bool RoomLeaveTitle() override { return Note("leave title"), answer; }
    void PlayerUpdateList() override { Note("players"); }
    void PlayerGetList(std::vector<std::wstring>&) override {}
    bool PlayerGetDescription(const wchar_t* name, LobbyPlayerDesc&) override
    {
        return Note("player? " + Narrow(name)), answer;
    }
    void PlayerGetName(std::wstring& name) override { name = L"Ada"; }
    void PlayerChangeSettings() override {}
    void PlayerSetViewingRoom(LobbyRoomType room) override { Note("viewing " + std::to_string(room)); }
    void PlayerSetPlaying(bool playing) override { Note(playing ? "playing" : "not playing"); }
    // Status 1 makes HasChat true and 2 makes it false. The query is not noted, which is why the
    // chat rows expect an empty list of calls.
    int ChatGetStatus() override { return answer ? 1 : 2; }
    void ChatConnect(const char*) override {}
    void ChatDisconnect() override { Note("chat disconnect"); }
    void ChatSend(LobbyChatType, const wchar_t*, const wchar_t*) override {}
    unsigned long long GetLobbyID() override { return 0; }

    void Note(const std::string& call) { calls.push_back(call); }
    bool answer = false;
    std::vector<BufferMessage> queue;
    std::vector<std::string> calls;
};

using LobbyKit::Wire;

TEST(LegacyLobby, EveryOperationReachesTheBackEndWithItsArgumentsAndAnswer)
{
    Lobby lobby;
    auto* network = new ScriptedNetwork;
    lobby.SetNetwork(network);
    LobbySessionDesc described;
    LobbyRoomDesc room;
    LobbyPlayerDesc player;
    struct Case {
        const char* name;
        std::function<bool()> call;  // the answer (true for an operation without one)
        bool answered;               // what the back-end's answer is set to
        bool result;
        std::vector<std::string> calls;
    };
    // For sessions and rooms the answer is set against the expected result: id 4 gives true with
    // answer false, id 5 gives false with answer true. The result therefore has to come from the
    // description call itself.
    const Case cases[] = {
        {"stop listing", [&] { return lobby.SessionGetListStop(), true; }, false, true, {"list stop"}},
        {"rooms again", [&] { return lobby.RefreshRooms(), true; }, false, true, {"rooms"}},
        {"join", [&] { return lobby.SessionJoin(L"Friday"), true; }, false, true, {"join Friday"}},
        {"cancel", [&] { return lobby.SessionCancel(), true; }, false, true, {"cancel"}},
        {"start", [&] { return lobby.SessionStart(), true; }, false, true, {"started"}},
        {"create visible", [&] { return lobby.SessionIsCreateVisible(); }, true, true, {"create visible?"}},
        {"create not visible", [&] { return lobby.SessionIsCreateVisible(); }, false, false, {"create visible?"}},
        {"a known session", [&] { return lobby.SessionGetDescription(4, described); }, false, true, {"describe 4"}},
        {"an unknown session", [&] { return lobby.SessionGetDescription(5, described); }, true, false, {"describe 5"}},
        {"a known player", [&] { return lobby.PlayerGetDescription(L"Bob", player); }, true, true, {"player? Bob"}},
        {"an unknown player", [&] { return lobby.PlayerGetDescription(L"Bob", player); }, false, false, {"player? Bob"}},
        {"viewing the games", [&] { return lobby.PlayerSetViewingRoom(LobbyRoom_Games), true; }, false, true, {"viewing 1"}},
        {"playing", [&] { return lobby.PlayerSetPlaying(true), true; }, false, true, {"playing"}},
        {"a known room", [&] { return lobby.RoomGetDescription(6, room); }, false, true, {"room? 6"}},
        {"an unknown room", [&] { return lobby.RoomGetDescription(7, room); }, true, false, {"room? 7"}},
        {"join the title room", [&] { return lobby.RoomJoinTitle(); }, true, true, {"join title"}},
        {"the title room refused", [&] { return lobby.RoomJoinTitle(); }, false, false, {"join title"}},
        {"join a room", [&] { return lobby.RoomJoin(8); }, true, true, {"join room 8"}},
        {"a room refused", [&] { return lobby.RoomJoin(8); }, false, false, {"join room 8"}},
        {"leave the room", [&] { return lobby.RoomLeave(); }, true, true, {"leave room"}},
        {"leave the title room", [&] { return lobby.RoomLeaveTitle(); }, false, false, {"leave title"}},
        {"the chat connected", [&] { return lobby.HasChat(); }, true, true, {}},
        {"the chat not connected", [&] { return lobby.HasChat(); }, false, false, {}},
        {"leave the chat", [&] { return lobby.ChatDisconnect(), true; }, false, true, {"chat disconnect"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        network->calls.clear();
        network->answer = c.answered;
        EXPECT_EQ(c.call(), c.result);
        EXPECT_EQ(network->calls, c.calls);
    }
    // The table asks for id 4 and then for 5, and for room 6 and then 7, so these values also show
    // that a refusal leaves the last good description in place.
    EXPECT_EQ(Param(described, "name"), "Four");
    EXPECT_EQ(room.name, L"Six");
    EXPECT_EQ(room.players, 3u);
    std::wstring name;
    lobby.PlayerGetName(name);
    EXPECT_EQ(name, L"Ada");
    // The settings become the hosted description, then the back-end's.
    network->calls.clear();
    LobbySessionDesc settings;
    settings.SetParam("map", L"Ring");
    lobby.SessionChangeSettings(settings, nullptr);
    EXPECT_EQ(network->calls, std::vector<std::string>{"settings Ring no session"});
    LobbySessionDesc hosted;
    lobby.GetHostLobbySessionDesc(hosted);
    EXPECT_EQ(Param(hosted, "map"), "Ring");
    // Without a back-end the settings are still kept; everything else answers false or nothing.
    lobby.SetNetwork(nullptr);
    settings.SetParam("map", L"Dust");
    lobby.SessionChangeSettings(settings, nullptr);
    lobby.GetHostLobbySessionDesc(hosted);
    EXPECT_EQ(Param(hosted, "map"), "Dust");
    // These return nothing to compare; the point is that the lobby looks for a null back-end
    // before forwarding.
    lobby.SessionGetListStop();
    lobby.SessionJoin(L"x");
    lobby.SessionCancel();
    lobby.SessionStart();
    lobby.RefreshRooms();
    lobby.PlayerSetViewingRoom(LobbyRoom_Title);
    lobby.ChatDisconnect();
    EXPECT_FALSE(lobby.SessionIsCreateVisible());
    EXPECT_FALSE(lobby.PlayerGetDescription(L"Bob", player));
    EXPECT_FALSE(lobby.RoomGetDescription(6, room));
    EXPECT_FALSE(lobby.RoomJoinTitle());
    EXPECT_FALSE(lobby.RoomJoin(1));
    EXPECT_FALSE(lobby.RoomLeave());
    EXPECT_FALSE(lobby.RoomLeaveTitle());
    // name still holds "Ada" from the earlier call, so the empty result shows that the lobby
    // clears it rather than leaving it.
    lobby.PlayerGetName(name);
    EXPECT_EQ(name, L"");
}

TEST(LegacyLobby, EveryMessageKindReachesItsHandlerAndShortOrUnknownOnesNone)
{
    Lobby lobby;
    auto* network = new ScriptedNetwork;
    lobby.SetNetwork(network);
    Receiver receiver;
    lobby.SetEventCallback(&receiver);
    struct Case {
        const char* name;
        BufferMessage message;
        std::vector<std::string> lines;
    };
    // A text followed by further fields is written with its count, and one that ends the message
    // without. The row with 4000 puts a false count before "Bob", so the reader has to compare the
    // count with the data left before it takes the text.
    const Case cases[] = {
        {"added", Wire(1).U32(4).message, {"added 4 Four"}},
        {"added but not described", Wire(1).U32(5).message, {}},
        {"deleted", Wire(2).U32(9).message, {"deleted 9"}},
        {"deleted with a short id", Wire(2).U8(9).message, {}},
        {"updated", Wire(3).U32(7).message, {"updated 7"}},
        {"player connect", Wire(4).Text(L"Bob", true).U8(0).message, {"connect Bob"}},
        {"player connect without its flag", Wire(4).Text(L"Bob", true).message, {}},
        {"player connect with a count past its data", Wire(4).U32(4000).Text(L"Bob", false).U8(0).message, {}},
        {"player disconnect", Wire(5).Text(L"Bob", false).message, {"disconnect Bob"}},
        {"player changed", Wire(6).Text(L"Cy", false).message, {"changed Cy"}},
        {"chat connected", Wire(7).U8(1).U32(3).message, {"chat ok 3"}},
        {"chat refused", Wire(7).U8(0).U32(0).message, {"chat failed 0"}},
        {"chat connect result cut short", Wire(7).U8(1).message, {}},
        {"chat", Wire(8).U32(1).Text(L"Bob", true).Text(L"50%s %n", true).message, {"chat 1 Bob: 50%s %n"}},
        {"chat of an unknown kind is said", Wire(8).U32(9).Text(L"Bob", true).Text(L"hi", true).message, {"chat 0 Bob: hi"}},
        {"chat without its text", Wire(8).U32(0).Text(L"Bob", true).message, {}},
        {"room added", Wire(9).U32(6).message, {"room 6"}},
        {"room joined", Wire(10).U32(1).U32(12).U8(1).message, {"joined 1 ok"}},
        {"room refused", Wire(10).U32(0).U32(13).U8(0).message, {"joined 0 failed"}},
        {"room joined cut short", Wire(10).U32(1).U32(14).message, {}},
        {"kind 11", Wire(11).U32(1).message, {}},
        {"disconnected", Wire(12).Text(L"bye", false).message, {"disconnected bye"}},
        {"kind 13", Wire(13).Text(L"x", false).message, {}},
    };
    // Checked before the table runs, as its rows change the value: room 12 is accepted, 13 is
    // refused and the message for 14 lacks its result byte, so 12 is what must remain at the end.
    EXPECT_EQ(lobby.RoomGetLastJoined(), -1) << "no room joined yet";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        receiver.lines.clear();
        network->queue = {c.message};
        lobby.Update();
        EXPECT_EQ(receiver.lines, c.lines);
        // A message that is cut short or unknown still has to be taken out; left in place it would
        // be read again at the next Update.
        EXPECT_TRUE(network->queue.empty());
    }
    EXPECT_EQ(lobby.RoomGetLastJoined(), 12) << "the last room joined, not the refused one";
    // A receiver that removes the back-end ends the delivery; nothing is read from a deleted one.
    class Remover : public Receiver {
    public:
        explicit Remover(Lobby& lobby) : m_lobby(lobby) {}
        void OnLobbyRoomAdded(unsigned long long room) override
        {
            Receiver::OnLobbyRoomAdded(room);
            m_lobby.SetNetwork(nullptr);
        }
        Lobby& m_lobby;
    } remover(lobby);
    lobby.SetEventCallback(&remover);
    // Two messages are queued so that Update would have a second one to read. After the first the
    // back-end is gone, and the loop must look at the lobby's network again rather than at a
    // pointer it kept.
    network->queue = {Wire(9).U32(1).message, Wire(9).U32(2).message};
    lobby.Update();
    EXPECT_EQ(remover.lines, std::vector<std::string>{"room 1"});
    EXPECT_EQ(lobby.GetNetwork(), nullptr);
    // remover is declared after lobby and so is destroyed first; the lobby must not be left
    // pointing to it.
    lobby.SetEventCallback(nullptr);
}

// The receiver a network game installs: its disconnect removes the back-end; without a running
// game nothing else happens.
TEST(LegacyLobby, TheInGameReceiverRemovesTheBackEndOnADisconnect)
{
    Lobby lobby;
    LobbyEvent* inGame = lobby.GetInGameLobbyEvent();
    ASSERT_NE(inGame, nullptr);
    EXPECT_EQ(lobby.GetInGameLobbyEvent(), inGame) << "one receiver for the lobby's life";
    auto* network = new ScriptedNetwork;
    lobby.SetNetwork(network);
    lobby.SetEventCallback(inGame);
    // A chat line, a room and a player joining reach the in-game receiver while no game runs; the
    // back-end must survive all three, and message 12 then ends it.
    network->queue = {Wire(8).U32(0).Text(L"Bob", true).Text(L"gg", true).message, Wire(9).U32(6).message,
                      Wire(4).Text(L"Bob", true).U8(0).message};
    lobby.Update();
    EXPECT_EQ(lobby.GetNetwork(), network);
    network->queue = {Wire(12).Text(L"The host left", false).message};
    lobby.Update();
    EXPECT_EQ(lobby.GetNetwork(), nullptr);
}

// ---- the LAN back-end ----

TEST(LegacyLobbyLAN, TwoSessionsFoundAtOnceQueueOneThreeForEachInIndexOrder)
{
    std::vector<Net::SessionInfo> found;
    int made = 0;
    // Counting the calls shows when an enumerator is made: once in the constructor, which already
    // starts listing, and once more in SessionList.
    LobbyLAN lan([&] {
        ++made;
        return std::make_unique<FakeLister>(&found);
    });
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(lan.IsListing());
    lan.Think();
    EXPECT_TRUE(Drain(lan).empty());
    found = {Found(L"A"), Found(L"B")};
    lan.Think();
    // For each new index the added message (1) comes right before the updated one (3). Known
    // sessions are not announced again, which the third session shows next: only index 2 is
    // queued.
    EXPECT_EQ(Drain(lan), (std::vector<std::string>{"1:0", "3:0", "1:1", "3:1"}));
    found.push_back(Found(L"C"));
    lan.Think();
    EXPECT_EQ(Drain(lan), (std::vector<std::string>{"1:2", "3:2"}));
    // A shorter list replaces the local one without a message.
    found.resize(1);
    lan.Think();
    EXPECT_TRUE(Drain(lan).empty());
    EXPECT_EQ(lan.Sessions().size(), 1u);
    // Listing again starts over with an empty list and a new enumerator.
    lan.SessionList();
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(lan.Sessions().empty());
    // The session left in the list is announced again as index 0, because SessionList has
    // forgotten that it was known.
    lan.Think();
    EXPECT_EQ(Drain(lan), (std::vector<std::string>{"1:0", "3:0"}));
    // Joining ends the listing and empties the sessions, so the next Think has nothing to compare
    // and stays silent.
    lan.SessionJoin(L"A");
    EXPECT_FALSE(lan.IsListing());
    EXPECT_TRUE(lan.Sessions().empty());
    lan.Think();
    EXPECT_TRUE(Drain(lan).empty());
    // A session layer that refuses an enumerator leaves nothing to list.
    LobbyLAN refused([] { return std::unique_ptr<LobbyLAN::Lister>(); });
    // A null enumerator leaves the back-end in its not-listing state, and Think has to cope with
    // that without a lister.
    EXPECT_FALSE(refused.IsListing());
    refused.Think();
    EXPECT_TRUE(Drain(refused).empty());
}

TEST(LegacyLobbyLAN, DescriptionsReadTheAnswerOnlyWhenItHasItsSize)
{
    EnumInfo answer;
    answer.map = L"2P_Ring";
    answer.gameMode = L"Deathmatch";
    answer.currentPlayers = 3;
    answer.maxPlayers = 6;
    // The sizes tried are 388, 387 and 389 bytes, as well as none: an answer is read on an exact
    // match, and otherwise the session's own counts, 1 and 8, are used.
    std::vector<uint8_t> good = answer.Encode();
    std::vector<uint8_t> short_ = good;
    short_.pop_back();
    std::vector<uint8_t> long_ = good;
    long_.push_back(0);
    struct Case {
        const char* name;
        std::vector<uint8_t> response;
        const char* map;
        const char* mode;
        const char* version;
        const char* players;
        const char* maxPlayers;
    } cases[] = {
        {"this edition's answer", good, "2P_Ring", "Deathmatch", "2.1", "3", "6"},
        {"one byte short", short_, "<none>", "<none>", "<none>", "1", "8"},
        {"one byte long", long_, "<none>", "<none>", "<none>", "1", "8"},
        {"no answer", {}, "<none>", "<none>", "<none>", "1", "8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Net::SessionInfo> found = {Found(L"Game", c.response)};
        LobbyLAN lan([&] { return std::make_unique<FakeLister>(&found); });
        lan.Think();
        LobbySessionDesc description;
        description.SetParam("stale", L"x");
        ASSERT_TRUE(lan.SessionGetDescription(0, description));
        EXPECT_EQ(Param(description, "stale"), "<none>");
        // The session's address cannot be read: the fallback.
        EXPECT_EQ(Param(description, "url"), "Unknown");
        EXPECT_EQ(Param(description, "port"), "0");
        EXPECT_EQ(Param(description, "name"), "Game");
        EXPECT_EQ(Param(description, "password"), "1");
        EXPECT_EQ(Param(description, "ping"), "35");
        EXPECT_EQ(Param(description, "id"), "0");
        EXPECT_EQ(Param(description, "map"), c.map);
        EXPECT_EQ(Param(description, "gamemode"), c.mode);
        EXPECT_EQ(Param(description, "version"), c.version);
        EXPECT_EQ(Param(description, "numplayers"), c.players);
        EXPECT_EQ(Param(description, "maxplayers"), c.maxPlayers);
        // Ids beyond the list or with an upper half are not described.
        EXPECT_FALSE(lan.SessionGetDescription(1, description));
        // Cut to 32 bits this id would be 0, which is the one session in the list.
        EXPECT_FALSE(lan.SessionGetDescription(1ull << 32, description));
    }
}

TEST(LegacyLobbyLAN, TheAnswerHoldsUtf32TextsTheVersionAndTheCountsInItsBytes)
{
    // 64 characters of four bytes take all 256 bytes of the map field and leave no room for a
    // terminator, so the reader has to stop at the field's end and not search on into the mode.
    const std::wstring map64(64, L'M');
    struct Case {
        const char* name;
        std::wstring map, mode;
        std::wstring mapBack, modeBack;
    } cases[] = {
        {"short texts", L"Ring", L"DM", L"Ring", L"DM"},
        {"a 64-character map fills its field", map64, L"DM", map64, L"DM"},
        {"longer texts are cut to their fields", map64 + L"XYZ", std::wstring(40, L'g'), map64, std::wstring(32, L'g')},
        {"characters beyond the basic plane", L"\U0001F680 base", L"\u00e9", L"\U0001F680 base", L"\u00e9"},
        {"empty", L"", L"", L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnumInfo info;
        info.map = c.map;
        info.gameMode = c.mode;
        info.currentPlayers = 2;
        info.maxPlayers = 4;
        const std::vector<uint8_t> bytes = info.Encode();
        // The layout adds up as 64 x 4 = 256 bytes for the map, 32 x 4 = 128 for the mode and four
        // single bytes, 388 in all.
        ASSERT_EQ(bytes.size(), 388u);
        // From offset 384 come the major version, the minor version, the players and the most
        // players, one byte each.
        EXPECT_EQ(bytes[384], 2);
        EXPECT_EQ(bytes[385], 1);
        EXPECT_EQ(bytes[386], 2);
        EXPECT_EQ(bytes[387], 4);
        // The first character little-endian at the field's start.
        if (!c.map.empty()) {
            // wchar_t holds a whole code point here, so U+1F680 is one unit and its bytes are 80,
            // F6, 01, 00.
            const uint32_t first = static_cast<uint32_t>(c.map[0]);
            EXPECT_EQ(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24, first);
        }
        // The map field is zero past the text and does not run into the mode field.
        for (size_t i = std::min<size_t>(c.map.size(), 64) * 4; i < 256; ++i)
            ASSERT_EQ(bytes[i], 0) << i;
        EnumInfo back;
        ASSERT_TRUE(EnumInfo::Decode(bytes, back));
        EXPECT_EQ(back.map, c.mapBack);
        EXPECT_EQ(back.gameMode, c.modeBack);
        EXPECT_EQ(back.versionMajor, 2);
        EXPECT_EQ(back.versionMinor, 1);
    }
}

TEST(LegacyLobbyLAN, APeersAnswerIsReadWithinItsFieldsWithBadCharactersReplaced)
{
    std::vector<uint8_t> bytes(388, 0);
    auto put = [&](size_t at, uint32_t unit) {
        // Writes the unit with its lowest byte first, whatever the byte order of the machine;
        // 0xD800 at offset 4 becomes 00 D8 00 00.
        for (int b = 0; b < 4; ++b)
            bytes[at + static_cast<size_t>(b)] = static_cast<uint8_t>(unit >> (8 * b));
    };
    // The map: 'A', a surrogate, a value beyond Unicode, 'B', a zero, then 'C' that is not read.
    put(0, 'A');
    put(4, 0xD800);
    put(8, 0x110000);
    put(12, 'B');
    // Offset 20 is the sixth unit; the fifth, at 16, stays zero and ends the text, so 'C' must not
    // appear.
    put(20, 'C');
    // The mode fills its field without a terminator; the version bytes follow it.
    for (size_t i = 0; i < 32; ++i)
        put(256 + 4 * i, 'm');
    // A version other than 2.1 is still described, as "3.7"; it is no reason to refuse the answer.
    bytes[384] = 3;
    bytes[385] = 7;
    EnumInfo info;
    ASSERT_TRUE(EnumInfo::Decode(bytes, info));
    // Each bad unit becomes one U+FFFD, so the text keeps its length of four and 'B' stays in its
    // place.
    EXPECT_EQ(info.map, std::wstring(L"A\uFFFD\uFFFDB"));
    EXPECT_EQ(info.gameMode, std::wstring(32, L'm'));
    std::vector<Net::SessionInfo> found = {Found(L"Odd", bytes)};
    LobbyLAN lan([&] { return std::make_unique<FakeLister>(&found); });
    lan.Think();
    LobbySessionDesc description;
    ASSERT_TRUE(lan.SessionGetDescription(0, description));
    EXPECT_EQ(Param(description, "version"), "3.7");
    // The count is the zero byte at 386 and not the session's own 1: once an answer has its size,
    // its numbers win.
    EXPECT_EQ(Param(description, "numplayers"), "0");
    bytes.resize(10);
    EXPECT_FALSE(EnumInfo::Decode(bytes, info));
}

// Hosting and listing over the loopback transport: one lobby hosts a session and publishes its
// answer, another lobby's LAN back-end finds it through the session layer's enumerator.
TEST(LegacyLobbyLAN, AHostedSessionIsListedByAnotherLobbyWithItsMapAndPlayers)
{
    // Declared first and so destroyed last: the session and both lobbies use the loopback
    // transport for as long as they live.
    LoopbackDirectPlay::Registration registration;
    ASSERT_TRUE(registration.Registered());
    Net::SessionDescription sessionDesc;
    sessionDesc.sessionName = L"Loop game";
    sessionDesc.password = L"secret";
    sessionDesc.maxPlayers = 4;
    // The identifier a lobby's enumerator looks for while the lobby has no back-end yet.
    sessionDesc.application = MultiplayerConnect::ApplicationId();
    Net::PlayerDescription player;
    player.name = L"Host";
    Net::Session session(Net::Authentication(), sessionDesc, player, 0);

    Lobby host;
    host.SetNetwork(new LobbyLAN);
    LobbySessionDesc description;
    description.SetParam("map", L"2P_Ring");
    description.SetParam("gamemode", L"Deathmatch");
    description.SetParam("numplayers", 2);
    description.SetParam("maxplayers", 4);
    // Hosting takes the name and the password flag from the session and the map from this
    // description, so the value set here must not survive.
    description.SetParam("name", L"overwritten");
    host.SessionHost(&session, description);
    LobbySessionDesc stored;
    host.GetHostLobbySessionDesc(stored);
    EXPECT_EQ(Param(stored, "name"), "Loop game");
    EXPECT_EQ(Param(stored, "password"), "1");
    EXPECT_EQ(Param(stored, "map"), "2P_Ring");
    EXPECT_NE(Param(stored, "url"), "<none>");
    EXPECT_NE(Param(stored, "port"), "0");
    // A host does not go on looking for other games: hosting ends the enumeration that the
    // back-end started when it was made.
    EXPECT_FALSE(dynamic_cast<LobbyLAN*>(host.GetNetwork())->IsListing());

    Lobby joiner;
    auto* lan = new LobbyLAN;
    joiner.SetNetwork(lan);
    ASSERT_TRUE(lan->IsListing());
    Receiver receiver;
    joiner.SetEventCallback(&receiver);
    // The enumerator's answer may not come at once, so Think and Update are repeated, bounded by
    // ten seconds to let a lost answer fail the test instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (receiver.lines.empty() && std::chrono::steady_clock::now() < deadline) {
        joiner.Think();
        joiner.Update();
    }
    // Both messages are queued by one Think and taken by one Update, so the loop can stop at the
    // first line and still find two.
    ASSERT_EQ(receiver.lines, (std::vector<std::string>{"added 0 Loop game", "updated 0"}));
    EXPECT_EQ(Param(receiver.last, "map"), "2P_Ring");
    EXPECT_EQ(Param(receiver.last, "gamemode"), "Deathmatch");
    EXPECT_EQ(Param(receiver.last, "numplayers"), "2");
    EXPECT_EQ(Param(receiver.last, "maxplayers"), "4");
    EXPECT_EQ(Param(receiver.last, "version"), "2.1");
    EXPECT_EQ(Param(receiver.last, "password"), "1");
    // Matching the host's port shows that the address was read from the transport and is not the
    // "0" of the fallback.
    EXPECT_EQ(Param(receiver.last, "port"), Param(stored, "port"));
}

// The lister of the two-process case, in this program started again: a lobby whose LAN back-end
// finds the session its parent hosts (the kit's host on port QV_LEGACY_LAN_HOST, reached as a
// LAN's broadcast would reach it) and reads the host's answer: name, map, mode, players.
TEST(LegacyLobbyLANOtherProcess, ListsAndDescribesTheSessionItsParentHosts)
{
    const char* hostPort = std::getenv("QV_LEGACY_LAN_HOST");
    if (hostPort == nullptr)
        GTEST_SKIP() << "run by LegacyLobbyLAN.AHostedSessionIsListedByAnotherProcesssLobbyWithItsMapAndPlayers";
    LoopbackDirectPlay::Registration registration;
    ASSERT_TRUE(registration.Registered());
    // Gives the transport the parent's port before a LobbyLAN exists, because its constructor
    // starts the enumeration at once.
    LoopbackDirectPlay::AddHostOfAnotherProcess(static_cast<uint16_t>(std::atoi(hostPort)));
    Lobby lister;
    auto* lan = new LobbyLAN;
    lister.SetNetwork(lan);
    ASSERT_TRUE(lan->IsListing()) << "no enumeration started";
    Receiver receiver;
    lister.SetEventCallback(&receiver);
    // Waits for two lines, the added and the updated one; the result is not checked here, as the
    // comparison below shows what did arrive.
    QvTest::Eventually(
        [&] {
            lister.Think();
            lister.Update();
            return receiver.lines.size() >= 2;
        },
        std::chrono::seconds(30));
    // Undone before the assertions: a failed ASSERT leaves the test at once, and the remembered
    // port would stay behind for later tests in this process.
    LoopbackDirectPlay::ForgetHostsOfOtherProcesses();
    ASSERT_EQ(receiver.lines, (std::vector<std::string>{"added 0 Far game", "updated 0"}));
    const struct {
        const char* key;
        std::string value;
    } keys[] = {{"map", "4P_Skirmish"}, {"gamemode", "Deathmatch"}, {"numplayers", "3"}, {"maxplayers", "4"},
                {"version", "2.1"},     {"password", "0"},          {"port", hostPort}};
    for (const auto& k : keys)
        EXPECT_EQ(Param(receiver.last, k.key), k.value) << k.key;
    LobbySessionDesc described;
    ASSERT_TRUE(lister.SessionGetDescription(0, described));
    EXPECT_EQ(Param(described, "name"), "Far game");
    EXPECT_EQ(Param(described, "map"), "4P_Skirmish");
}

// A session hosted in this process is listed by a lobby in another: this program started again
// (the case above), given the port the host's transport took (any free one, so that runs side by
// side do not meet), exits with its verdict; the host answers from here.
TEST(LegacyLobbyLAN, AHostedSessionIsListedByAnotherProcesssLobbyWithItsMapAndPlayers)
{
    LoopbackDirectPlay::Registration registration;
    ASSERT_TRUE(registration.Registered());
    Net::SessionDescription sessionDesc;
    sessionDesc.sessionName = L"Far game";
    sessionDesc.maxPlayers = 4;
    sessionDesc.application = MultiplayerConnect::ApplicationId();
    Net::PlayerDescription player;
    player.name = L"Host";
    Net::Session session(Net::Authentication(), sessionDesc, player, 0);
    Lobby host;
    host.SetNetwork(new LobbyLAN);
    LobbySessionDesc description;
    description.SetParam("map", L"4P_Skirmish");
    description.SetParam("gamemode", L"Deathmatch");
    description.SetParam("numplayers", 3);
    description.SetParam("maxplayers", 4);
    host.SessionHost(&session, description);
    LobbySessionDesc stored;
    host.GetHostLobbySessionDesc(stored);
    const std::string port = Param(stored, "port");
    // The child needs the real port, so a missing value and the fallback "0" are ruled out before
    // it is started.
    ASSERT_NE(port, "<none>");
    ASSERT_NE(port, "0");
    const uint32_t answeredBefore = LoopbackDirectPlay::EnumResponsesSent();

    const pid_t child = SteamBrokerKit::StartThisProgram("LegacyLobbyLANOtherProcess.*", {"QV_LEGACY_LAN_HOST=" + port});
    ASSERT_GT(child, 0) << "the lister's program did not start";
    int status = -1;
    const bool ended = QvTest::Eventually(
        [&] {
            // The exit is looked for first; once the child has been reaped, the host's lobby need
            // not be driven any more. WNOHANG keeps the poll from blocking, which would stop Think
            // and Update.
            if (waitpid(child, &status, WNOHANG) == child)
                return true;
            host.Think();
            host.Update();
            return false;
        },
        std::chrono::seconds(90));
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the lister did not finish";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the lister's status " << status;
    EXPECT_GT(LoopbackDirectPlay::EnumResponsesSent(), answeredBefore) << "the answer did not come from this process";
}

// ---- the Steam back-end ----

TEST(LegacyLobbySteamText, ConversionsCutAtAWholeCharacterAndReplaceBadOnes)
{
    using LobbySteamText::StringQV2ToSteam;
    using LobbySteamText::StringSteamToQV2;
    // One letter each of one, two, three and four bytes in UTF-8, so each length of sequence is
    // written and, below, read back.
    EXPECT_EQ(StringQV2ToSteam(L"Ring \u00e9\u20ac\U0001F680"), "Ring \xC3\xA9\xE2\x82\xAC\xF0\x9F\x9A\x80");
    EXPECT_EQ(StringQV2ToSteam(nullptr), "");
    EXPECT_EQ(StringSteamToQV2("Ring \xC3\xA9\xE2\x82\xAC\xF0\x9F\x9A\x80"), std::wstring(L"Ring \u00e9\u20ac\U0001F680"));
    EXPECT_EQ(StringSteamToQV2(static_cast<const char*>(nullptr)), L"");
    // 1,023 bytes at most: 1,022 ASCII letters leave no room for a two-byte letter.
    struct Cut {
        const char* name;
        std::wstring text;
        // Cuts fall on whole letters: 600 two-byte letters stop at 511, which is 1,022 bytes;
        // 1,020 letters plus a four-byte one would need 1,024, so that one is dropped, while 1,019
        // plus four is exactly 1,023.
        size_t bytes;
    } cuts[] = {
        {"ASCII", std::wstring(2000, L'a'), 1023},
        {"two-byte letters", std::wstring(600, L'\u00e9'), 1022},
        {"a two-byte letter at the edge", std::wstring(1022, L'a') + L"\u00e9", 1022},
        {"a four-byte letter at the edge", std::wstring(1020, L'a') + L"\U0001F680", 1020},
        {"fits exactly", std::wstring(1019, L'a') + L"\U0001F680", 1023},
    };
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.name);
        const std::string out = StringQV2ToSteam(c.text.c_str());
        EXPECT_EQ(out.size(), c.bytes);
        // Decoding gives back a prefix of the text: no sequence was split.
        const std::wstring back = StringSteamToQV2(out);
        EXPECT_EQ(back, c.text.substr(0, back.size()));
        EXPECT_EQ(back.find(L'\uFFFD'), std::wstring::npos);
    }
    // The limit holds in the reading direction too: 3,000 letters come out as 1,023.
    EXPECT_EQ(StringSteamToQV2(std::string(3000, 'w')).size(), 1023u);
    struct Bad {
        const char* name;
        std::string bytes;
        // The number of replacements matters: a sequence cut short gives one U+FFFD for its bytes
        // together, the overlong C0 AF gives one for each byte, and a surrogate's three bytes give
        // one.
        std::wstring text;
    } bad[] = {
        {"a lone continuation", "a\x80" "b", L"a\uFFFDb"},
        {"a sequence cut by the end", "a\xE2\x82", L"a\uFFFD"},
        {"a sequence cut by a letter", "\xE2\x82z", L"\uFFFDz"},
        {"an overlong form", "\xC0\xAF", L"\uFFFD\uFFFD"},
        {"a surrogate", "\xED\xA0\x80", L"\uFFFD"},
        {"beyond Unicode", "\xF4\x90\x80\x80", L"\uFFFD"},
    };
    for (const Bad& c : bad) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StringSteamToQV2(c.bytes), c.text);
    }
    // A lone surrogate is no character, so it is written as EF BF BD, the UTF-8 form of U+FFFD.
    const wchar_t surrogate[] = {L'x', static_cast<wchar_t>(0xDC00), 0};
    EXPECT_EQ(StringQV2ToSteam(surrogate), "x\xEF\xBF\xBD");
}

TEST(LegacyLobbySteamText, OptionsPublishTheirNamesInOneKeyAndAreSplitAtTheBar)
{
    LobbySessionDesc description;
    description.SetParam("name", L"Caf\u00e9");
    description.SetParam("opt_resources", L"High");
    description.SetParam("map", L"2P_Ring");
    description.SetParam("opt_victory", L"Capital ships");
    SteamLobbySessionDesc steam;
    steam.SetParam("stale", "x");
    LobbySteamText::ConvertDescToSteamDesc(description, steam);
    // Four keys go in and three come out: both options share CK_GameTypeOption, and the one set
    // last, opt_victory, replaces opt_resources.
    ASSERT_EQ(steam.GetParamCount(), 3u);
    EXPECT_STREQ(steam.FindParam("name"), "Caf\xC3\xA9");
    EXPECT_STREQ(steam.FindParam("map"), "2P_Ring");
    // Peers read the option's name alone.
    EXPECT_STREQ(steam.FindParam("CK_GameTypeOption"), "opt_victory");
    // The conversion starts from an empty target, so keys of an earlier description do not stay in
    // it.
    EXPECT_EQ(steam.FindParam("stale"), nullptr);

    struct Split {
        const char* name;
        std::wstring combined;
        std::string optionName;
        std::wstring value;
    } splits[] = {
        {"name and value", L"opt_victory|Capital ships", "opt_victory", L"Capital ships"},
        {"the first bar splits", L"a|b|c", "a", L"b|c"},
        {"no bar: the name alone", L"opt_victory", "opt_victory", L""},
        {"an empty name", L"|v", "", L"v"},
        {"parts cut to 255", std::wstring(300, L'n') + L"|" + std::wstring(300, L'v'), std::string(255, 'n'), std::wstring(255, L'v')},
    };
    for (const Split& c : splits) {
        SCOPED_TRACE(c.name);
        std::string name;
        std::wstring value;
        // Only the first bar counts: "a|b|c" gives "a" and "b|c". Without a bar the whole text is
        // the name and the value is empty; each part is cut to 255 separately.
        LobbySteamText::SteamSplitCombinedOption(c.combined, name, value);
        EXPECT_EQ(name, c.optionName);
        EXPECT_EQ(value, c.value);
    }
}

class World : public SteamLobbyKit::LobbyWorld {
public:
    bool SendLobbyChatMsg(CSteamID lobby, const void* data, int size) override
    {
        // The byte count decides the length, not the first zero, so a terminator sent along is
        // kept in the record and can be checked.
        sent.emplace_back(lobby.ConvertToUint64(), std::string(static_cast<const char*>(data), static_cast<size_t>(size)));
        return true;
    }
    std::vector<std::pair<uint64_t, std::string>> sent;
};

class LegacyLobbySteam : public testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: Startup needs the scripted world in place, and LobbySteam needs a
        // started client.
        SteamStandIn::InstallBackend(&world);
        ASSERT_TRUE(SteamFuncs::Startup());
        SetApplicationLobby(&lobby);
        steam = new LobbySteam;
        lobby.SetNetwork(steam);
        lobby.SetEventCallback(&receiver);
        // Calls made while setting up are dropped, so the tests count only their own requests.
        world.calls.clear();
    }
    void TearDown() override
    {
        // Undone in the reverse order: the back-end goes while the Steam client and the world it
        // calls still exist.
        lobby.SetNetwork(nullptr);
        SetApplicationLobby(nullptr);
        SteamFuncs::Shutdown();
        SteamStandIn::InstallBackend(nullptr);
    }
    // Plays Steam's answer to the creation request. It answers the last call made, so it must
    // follow SessionHost directly, before another request takes that place.
    void Created(uint64_t id)
    {
        LobbyCreated_t created;
        created.m_eResult = k_EResultOK;
        created.m_ulSteamIDLobby = id;
        SteamStandIn::PostCallResult(world.lastCall, created);
        SteamAPI_RunCallbacks();
    }

    World world;
    Lobby lobby;
    Receiver receiver;
    LobbySteam* steam = nullptr;
};

TEST_F(LegacyLobbySteam, HostingPublishesTheConvertedKeys)
{
    LobbySessionDesc description;
    description.SetParam("name", L"Caf\u00e9");
    description.SetParam("map", L"2P_Ring");
    description.SetParam("gamemode", L"Deathmatch");
    description.SetParam("numplayers", 2);
    description.SetParam("maxplayers", 4);
    description.SetParam("opt_victory", L"Capital ships");
    steam->SessionHost(description, nullptr);
    // Hosting first sends a create request; the keys are checked after Created because a lobby has
    // to exist before data can be set on it.
    EXPECT_EQ(world.Calls("create "), std::vector<std::string>{"create 2 4"});
    Created(SteamLobbyKit::LobbyId(9));
    const SteamLobbySessionDesc& hosted = steam->Peer()->GetHostedDesc();
    EXPECT_STREQ(hosted.FindParam("map"), "2P_Ring");
    EXPECT_STREQ(hosted.FindParam("CK_GameTypeOption"), "opt_victory");
    EXPECT_EQ(hosted.FindParam("opt_victory"), nullptr);
    const auto& data = world.lobbies[SteamLobbyKit::LobbyId(9)].data;
    // at throws for a missing key, so count is asked first and a missing key shows up as a failed
    // comparison.
    EXPECT_EQ(data.count("name") ? data.at("name") : "", "Caf\xC3\xA9");
    EXPECT_EQ(data.count("map") ? data.at("map") : "", "2P_Ring");
    EXPECT_EQ(data.count("numplayers") ? data.at("numplayers") : "", "2");
    EXPECT_EQ(steam->GetLobbyID(), SteamLobbyKit::LobbyId(9));
}

TEST_F(LegacyLobbySteam, ListedLobbiesReachTheReceiverDescribedThroughBothServerEvents)
{
    const uint64_t id = SteamLobbyKit::LobbyId(3);
    world.lobbies[id].data = {{"name", "Caf\xC3\xA9"}, {"url", "10.0.0.2"}, {"port", "6112"}, {"map", "2P_Ring"},
                              {"gamemode", "DM"}, {"numplayers", "1"}, {"maxplayers", "4"}};
    lobby.SessionGetList();
    EXPECT_EQ(world.Calls("list").size(), 1u);
    // Delivering the list is enough: the receiver is told without Think or Update, because this
    // back-end does not pass sessions through the message queue.
    world.DeliverList({id});
    ASSERT_EQ(receiver.lines, std::vector<std::string>{"direct " + std::to_string(id) + " Caf?"});
    EXPECT_EQ(receiver.last.FindParam("name"), std::wstring(L"Caf\u00e9"));
    EXPECT_EQ(Param(receiver.last, "url"), "10.0.0.2");
    EXPECT_EQ(Param(receiver.last, "port"), "6112");
    EXPECT_EQ(Param(receiver.last, "maxplayers"), "4");
    EXPECT_TRUE(lobby.SessionUpdate(id));
    EXPECT_FALSE(lobby.SessionUpdate(SteamLobbyKit::LobbyId(4)));
    receiver.lines.clear();
    // The events are raised by hand through the dispatcher. Lobby 4 was not listed and yields no
    // line, so three events give two.
    LobbySteam::Dispatch dispatch(*steam);
    dispatch.OnServerUpdated(id);
    dispatch.OnServerAdded(id);
    dispatch.OnServerUpdated(SteamLobbyKit::LobbyId(4));
    EXPECT_EQ(receiver.lines, (std::vector<std::string>{"direct " + std::to_string(id) + " Caf?", "direct " + std::to_string(id) + " Caf?"}));
    // Without the application's lobby the events go nowhere.
    SetApplicationLobby(nullptr);
    receiver.lines.clear();
    dispatch.OnServerAdded(id);
    dispatch.OnChat(SteamLobbyChatType_Normal, "x", "y");
    EXPECT_TRUE(receiver.lines.empty());
}

TEST_F(LegacyLobbySteam, ChatConnectsSendsTheTextWithItsTerminatorAndDeliversTheKind)
{
    EXPECT_FALSE(lobby.HasChat());
    lobby.ChatConnect("Alice");
    EXPECT_TRUE(lobby.HasChat());
    std::wstring name;
    steam->PlayerGetName(name);
    EXPECT_EQ(name, L"Alice");
    lobby.ChatSendMessage(LobbyChat_Whisper, L"Bob", L"gl \u00e9");
    ASSERT_EQ(world.sent.size(), 1u);
    // The length is given because the string would otherwise end at the zero: three bytes for "gl
    // ", two for the letter and one for the terminator make 6.
    EXPECT_EQ(world.sent[0].second, std::string("gl \xC3\xA9\0", 6));
    LobbySteam::Dispatch dispatch(*steam);
    struct Case {
        // Steam's kind 1 becomes a whisper and the others tried, 0 and 2, become 0. Null names and
        // texts arrive as empty strings.
        int steamType;
        const char* from;
        const char* text;
        std::string line;
    } cases[] = {
        {1, "Bob", "psst", "chat 1 Bob: psst"},
        {0, "Bob", "all", "chat 0 Bob: all"},
        {2, "Bob", "%s%n", "chat 0 Bob: %s%n"},
        {1, nullptr, nullptr, "chat 1 : "},
    };
    for (const Case& c : cases) {
        receiver.lines.clear();
        dispatch.OnChat(static_cast<SteamLobbyChatType>(c.steamType), c.from, c.text);
        EXPECT_EQ(receiver.lines, std::vector<std::string>{c.line});
    }
    // This edition's peer keeps no members: the list only empties.
    std::vector<std::wstring> names;
    // A name is put in first, so the empty result shows that the list was cleared and not just
    // left alone.
    names.push_back(L"stale");
    steam->PlayerGetList(names);
    EXPECT_TRUE(names.empty());
}

}  // namespace
