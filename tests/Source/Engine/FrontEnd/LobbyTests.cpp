// The lobby and its session description: the message pump over a scripted back-end (order,
// unknown and damaged messages, the last joined room, a receiver that removes the back-end), the
// neutral answers without a back-end, the lobby to join, publishing a hosted session, the task
// "Lobby", and the in-game receiver.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/FrontEnd/GameResult.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/FrontEnd/LobbySessionDesc.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/Task.h"
#include "Source/NetworkSession/source/NetAddress.h"
#include "Source/NetworkSession/source/NetDescriptions.h"
#include "Source/NetworkSession/source/Session.h"
#include "tests/Support/Net/LobbyTestKit.h"

namespace {

using LobbyKit::Chat;
using LobbyKit::EventLog;
using LobbyKit::Narrow;
using LobbyKit::PlayerConnect;
using LobbyKit::PutText;
using LobbyKit::PutU32;
using LobbyKit::Raw;
using LobbyKit::ScriptedNetwork;

// ---- the session description ----

TEST(LobbySessionDescription, NamesKeepTheirFirstPlaceAndCaseCounts)
{
    LobbySessionDesc d;
    d.SetParam("map", L"Arena");
    d.SetParam("name", L"Game");
    // Setting a name again changes its value but not its place: "map" stays at index 0 with
    // "Rift". The empty and null names below add nothing, and "Map" is a separate entry, which
    // leaves four.
    d.SetParam("map", L"Rift");
    d.SetParam("", L"x");
    d.SetParam(nullptr, L"x");
    d.SetParam("Map", 4);
    d.SetParam("players", -12);
    ASSERT_EQ(d.GetParamCount(), 4u);
    EXPECT_STREQ(d.GetName(0), "map");
    EXPECT_STREQ(d.GetValue(0), L"Rift");
    EXPECT_STREQ(d.GetName(2), "Map");
    EXPECT_STREQ(d.GetValue(2), L"4");
    EXPECT_STREQ(d.GetValue(3), L"-12");
    // The first index past the end already yields null, so a caller can walk the list until
    // GetName returns null.
    EXPECT_EQ(d.GetName(d.GetParamCount()), nullptr);
    EXPECT_EQ(d.GetValue(99), nullptr);
    EXPECT_EQ(d.FindParamIndex("name"), 1);
    EXPECT_EQ(d.FindParamIndex("absent"), -1);
    EXPECT_EQ(d.FindParam("absent"), nullptr);
    LobbySessionDesc copy = d;
    d.Clear();
    EXPECT_EQ(d.GetParamCount(), 0u);
    EXPECT_EQ(copy.GetParamCount(), 4u) << "a description is copied by value";
}

TEST(LobbySessionDescription, IntegersReadTheLeadingDecimalNumber)
{
    struct Case {
        const wchar_t* value;
        int expected;
    };
    // Leading blanks and a sign are accepted and reading stops at the first other character.
    // Numbers too large for an int are clamped to its limits instead of wrapping. The lowest int
    // is written as a subtraction because 2147483648 itself does not fit an int.
    const Case cases[] = {
        {L"12ab", 12}, {L"ab", 0}, {L"", 0}, {L"  -7", -7}, {L"+3x", 3}, {L"0042", 42},
        {L"99999999999999999999", 2147483647}, {L"-99999999999999999999", -2147483647 - 1},
    };
    for (const Case& c : cases) {
        LobbySessionDesc d;
        d.SetParam("n", c.value);
        // A value no case expects, so an untouched output would be noticed. Success means that the
        // parameter exists, not that it holds a number: "ab" returns true and gives 0.
        int value = 555;
        EXPECT_TRUE(d.FindIntParam("n", value)) << Narrow(c.value);
        EXPECT_EQ(value, c.expected) << Narrow(c.value);
    }
    LobbySessionDesc d;
    int untouched = 555;
    EXPECT_FALSE(d.FindIntParam("missing", untouched));
    EXPECT_EQ(untouched, 555);
}

// ---- the message pump ----

BufferMessage RoomJoined(uint32_t type, uint32_t room, bool ok)
{
    // Nine bytes: the room type, the room number and one byte for success, in the order in which
    // the pump reads them.
    std::vector<uint8_t> d;
    PutU32(d, type);
    PutU32(d, room);
    d.push_back(ok ? 1 : 0);
    return Raw(BufferMessage::RoomJoined, d);
}

// Drives a Lobby by filling the scripted back-end's queue and comparing what the receiver logs.
// The lobby owns the back-end, so the fixture's pointer to it dangles once a test sets another
// network.
class LobbyPump : public ::testing::Test {
protected:
    void SetUp() override
    {
        network = new ScriptedNetwork(&calls);
        lobby.SetNetwork(network);
        lobby.SetEventCallback(&log);
    }

    // Must stay declared before the lobby. Members are destroyed in reverse order, and the lobby's
    // destructor still makes the back-end record a ChatDisconnect in this list.
    std::vector<std::string> calls;
    ScriptedNetwork* network = nullptr;
    EventLog log;
    Lobby lobby;
};

TEST_F(LobbyPump, OneUpdateDeliversEveryQueuedMessageInOrder)
{
    LobbySessionDesc game;
    game.SetParam("name", L"Dunes");
    network->sessions[0x1122334455667788ull] = game;
    std::vector<uint8_t> chatResult{1};
    PutU32(chatResult, 0x30);
    std::vector<uint8_t> room;
    PutU32(room, 9);
    // An added session is reported with its description, so id 5, which has none, produces no
    // line; deleted and updated sessions need just their id. Types 11 and 99 are skipped without
    // stopping the pump, as the final "lost cable" shows.
    network->queue = {
        BufferMessage::WithId(BufferMessage::SessionAdded, 0x1122334455667788ull),
        BufferMessage::WithId(BufferMessage::SessionAdded, 5),  // not described: nothing
        BufferMessage::WithId(BufferMessage::SessionDeleted, 6),
        BufferMessage::WithId(BufferMessage::SessionUpdated, 7),
        PlayerConnect(L"Ann", false),
        PlayerConnect(L"Bo", true),
        BufferMessage::WithText(BufferMessage::PlayerDisconnect, L"Ann"),
        BufferMessage::WithText(BufferMessage::PlayerChanged, L"Bo"),
        Raw(BufferMessage::ChatConnectResult, chatResult),
        Chat(1, L"Bo", L"hi"),
        Raw(BufferMessage::RoomAdded, room),
        Raw(11, {1, 2, 3}),
        Raw(99, {}),
        BufferMessage::WithText(BufferMessage::Disconnected, L"cable"),
    };
    lobby.Update();
    // The id is the decimal form of 0x1122334455667788, which proves that all eight bytes survive.
    // The 48 is the 0x30 that follows the success byte of the chat result.
    const std::vector<std::string> expected = {
        "added 1234605616436508552 Dunes", "deleted 6", "updated 7", "connect Ann", "connect Bo present",
        "disconnect Ann", "changed Bo", "chatresult 1 48", "chat 1 0 0 Bo: hi", "room 9", "lost cable",
    };
    EXPECT_EQ(log.lines, expected);
    EXPECT_TRUE(network->queue.empty());
}

TEST_F(LobbyPump, TheLastJoinedRoomFollowsSuccessfulJoinsOnly)
{
    EXPECT_EQ(lobby.RoomGetLastJoined(), -1) << "before any room";
    network->queue = {RoomJoined(1, 4, false)};
    lobby.Update();
    EXPECT_EQ(lobby.RoomGetLastJoined(), -1);
    // The failed join of room 3 comes after the successful one and must not overwrite 17.
    network->queue = {RoomJoined(2, 17, true), RoomJoined(1, 3, false)};
    lobby.Update();
    EXPECT_EQ(lobby.RoomGetLastJoined(), 17);
    // As a signed number this is -16. Callers can therefore test for -1 alone to learn that there
    // is no room.
    network->queue = {RoomJoined(1, 0xFFFFFFF0u, true)};
    lobby.Update();
    EXPECT_EQ(lobby.RoomGetLastJoined(), -1) << "a value below -1 reads as -1";
    // The receiver hears of failed joins too; it gets the type and the outcome, while the room
    // number is kept by the lobby.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"joined 1 0", "joined 2 1", "joined 1 0", "joined 1 1"}));
}

TEST_F(LobbyPump, DamagedMessagesAreDroppedWithoutReadingPastTheirData)
{
    std::vector<uint8_t> hugeName;
    // The leading number promises far more than the single byte that follows. A reader that
    // trusted it would run past the buffer, so the whole message is dropped.
    PutU32(hugeName, 0x7FFFFFFF);
    hugeName.push_back('A');
    // Characters take four bytes. The first is complete and gives "B"; the three bytes left over
    // cannot form another and are ignored, so this message is still delivered.
    std::vector<uint8_t> unterminated = {'B', 0, 0, 0, 'o', 0, 0};  // one and three quarter characters
    std::vector<uint8_t> shortChat;
    PutU32(shortChat, 0);
    PutU32(shortChat, 400);
    // A message too short for its fixed fields produces no line: three bytes are no session id,
    // and a joined room without number and flag leaves the last joined room alone. Text may be
    // absent, though, so the empty disconnect is reported with an empty reason.
    network->queue = {
        Raw(BufferMessage::SessionDeleted, {1, 2, 3}),
        Raw(BufferMessage::PlayerConnect, hugeName),
        Raw(BufferMessage::PlayerDisconnect, unterminated),
        Raw(BufferMessage::Chat, shortChat),
        Raw(BufferMessage::ChatConnectResult, {1}),
        Raw(BufferMessage::RoomJoined, {1, 0, 0, 0}),
        Raw(BufferMessage::RoomAdded, {}),
        Raw(BufferMessage::Disconnected, {}),
    };
    lobby.Update();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"disconnect B", "lost "}));
    EXPECT_EQ(lobby.RoomGetLastJoined(), -1);
}

TEST_F(LobbyPump, WithoutAReceiverMessagesAreDroppedAndAReceiverMayEndThePump)
{
    lobby.SetEventCallback(nullptr);
    network->queue = {BufferMessage::WithId(BufferMessage::SessionUpdated, 1), RoomJoined(1, 3, true)};
    lobby.Update();
    EXPECT_TRUE(network->queue.empty());
    EXPECT_EQ(lobby.RoomGetLastJoined(), 3) << "the room is remembered without a receiver";

    // The hook's lambda captures nothing, so it reaches the fixture's lobby through a static
    // pointer.
    static Lobby* s_lobby;
    s_lobby = &lobby;
    lobby.SetEventCallback(&log);
    // Runs while the pump is delivering and deletes the back-end whose queue is being read. After
    // each event the pump therefore has to look at its network again before touching it; otherwise
    // it would read freed memory.
    log.after = [](EventLog&) { s_lobby->SetNetwork(nullptr); };
    auto* second = new ScriptedNetwork;
    second->queue = {BufferMessage::WithId(BufferMessage::SessionUpdated, 1), BufferMessage::WithId(BufferMessage::SessionUpdated, 2)};
    lobby.SetNetwork(second);
    lobby.Update();
    EXPECT_EQ(log.lines, std::vector<std::string>{"updated 1"}) << "the removed back-end's queue is not read on";
    EXPECT_EQ(lobby.GetNetwork(), nullptr);
}

TEST_F(LobbyPump, TheLobbyToJoinIsAnnouncedOnceForItsOwnIdOnly)
{
    // No lobby remembered is stored as 0, so a plain comparison would take the returned id 0 for a
    // match.
    lobby.LobbyEntryReturned(0);
    EXPECT_TRUE(log.lines.empty()) << "nothing remembered: id 0 is not a lobby";
    lobby.SetLobbyToJoin(77);
    // Another lobby's id neither announces nor forgets the remembered one. The first 77 does both,
    // which is why the second stays silent.
    lobby.LobbyEntryReturned(78);
    lobby.LobbyEntryReturned(77);
    lobby.LobbyEntryReturned(77);
    EXPECT_EQ(log.lines, std::vector<std::string>{"tojoin 77"});
    EXPECT_EQ(lobby.GetLobbyToJoin(), 0u);
    network->lobbyId = 12;
    // Reports the back-end's current lobby id, 12, and not the remembered lobby to join, which is
    // 0 by now.
    lobby.RejoinLobby();
    EXPECT_EQ(log.lines.back(), "rejoin 12");
}

TEST_F(LobbyPump, RequestsAreForwardedAndTheSteamNotificationsReachTheReceiver)
{
    LobbySessionDesc game;
    game.SetParam("name", L"Ice");
    network->sessions[3] = game;
    lobby.SessionGetList(true, 2);
    lobby.SessionGetListStop();
    // Room 0 is not passed on: the recorded calls hold a single PlayerUpdateList, the one for 9.
    lobby.RefreshPlayers(0);
    lobby.RefreshPlayers(9);
    lobby.RefreshRooms();
    lobby.SessionJoin(L"G");
    lobby.SessionCancel();
    lobby.SessionStart();
    lobby.PlayerSetViewingRoom(LobbyRoom_Game);
    lobby.PlayerSetPlaying(true);
    lobby.PlayerSetStatus(4, true);
    lobby.ChatConnect(5, "me");
    lobby.ChatSendMessage(5, L"yo");
    lobby.ChatDisconnect();
    lobby.Think();
    EXPECT_EQ(calls, (std::vector<std::string>{"SessionList 2", "SessionListStop", "PlayerUpdateList 9", "RoomList", "SessionJoin G",
                                               "SessionCancel", "SessionStarted", "PlayerSetViewingRoom 2", "PlayerSetPlaying 1",
                                               "PlayerSetStatus 4 game", "ChatConnect 5 me", "ChatSend 5 yo", "ChatDisconnect",
                                               "Think"}));
    EXPECT_EQ(lobby.PlayerGetStatus(), 7u);
    EXPECT_FALSE(lobby.HasChat());
    network->chatStatus = 1;
    EXPECT_TRUE(lobby.HasChat());

    // These calls bypass the message queue and reach the receiver at once, without an Update.
    // Session 3 is looked up and logged as "direct"; session 4 has no description and gives no
    // line.
    lobby.ClearSessions();
    lobby.SessionAdded(3);
    lobby.SessionAdded(4);
    lobby.ChatReceiveMessage(LobbyChat_Whisper, 5, 6, L"Zed", L"psst");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"cleared", "direct 3 Ice", "chat 1 5 6 Zed: psst"}));

    LobbySessionDesc changed;
    changed.SetParam("map", L"Rift");
    // The change is both forwarded and kept as the host description, although no session was
    // hosted before and the session pointer is null.
    lobby.SessionChangeSettings(changed, nullptr);
    LobbySessionDesc host;
    lobby.GetHostLobbySessionDesc(host);
    EXPECT_STREQ(host.FindParam("map"), L"Rift") << "the host description follows the change";
    EXPECT_STREQ(network->hosted.FindParam("map"), L"Rift");
}

TEST(LobbyWithoutNetwork, EveryRequestIsNeutral)
{
    Lobby lobby;
    EventLog log;
    lobby.SetEventCallback(&log);
    lobby.Update();
    lobby.Think();
    lobby.SessionGetList(true, 1);
    lobby.SessionAdded(1);
    LobbySessionDesc d;
    EXPECT_FALSE(lobby.SessionGetDescription(1, d));
    EXPECT_FALSE(lobby.SessionIsCreateVisible());
    EXPECT_FALSE(lobby.HasChat());
    EXPECT_FALSE(lobby.RoomJoin(1));
    EXPECT_FALSE(lobby.RoomLeave());
    EXPECT_EQ(lobby.PlayerGetStatus(), 0u);
    // Preset so that a name merely left alone would fail the check: without a back-end the output
    // is cleared.
    std::wstring name = L"x";
    lobby.PlayerGetName(name);
    EXPECT_TRUE(name.empty());
    LobbyPlayerDesc p;
    EXPECT_FALSE(lobby.PlayerGetDescription(L"a", p));
    // The one request here that still reaches the receiver; with no back-end to ask, the id is 0.
    lobby.RejoinLobby();
    EXPECT_EQ(log.lines, std::vector<std::string>{"rejoin 0"});
    EXPECT_NE(lobby.GetInGameLobbyEvent(), nullptr);
}

TEST(LobbyNetworkOwnership, SetNetworkDeletesTheOneBeforeAndDestructionLeavesTheChat)
{
    bool firstDeleted = false, secondDeleted = false;
    // Declared outside the block because it is written during the lobby's destruction and read
    // afterwards. The first back-end records nowhere, so the single ChatDisconnect comes from the
    // second, at the end of the block.
    std::vector<std::string> calls;
    {
        Lobby lobby;
        lobby.SetNetwork(new ScriptedNetwork(nullptr, &firstDeleted));
        lobby.SetNetwork(new ScriptedNetwork(&calls, &secondDeleted));
        EXPECT_TRUE(firstDeleted);
        EXPECT_FALSE(secondDeleted);
    }
    EXPECT_TRUE(secondDeleted);
    EXPECT_EQ(calls, std::vector<std::string>{"ChatDisconnect"});
    Lobby lobby;
    lobby.SetNetwork(new ScriptedNetwork(nullptr, &firstDeleted));
    lobby.SetNetwork(nullptr);
    EXPECT_EQ(lobby.GetNetwork(), nullptr);
}

// ---- publishing a hosted session ----

class HostedSession : public Net::Session {
public:
    // Two switches for the ways in which publishing can fail: no usable description, or a host
    // address that yields no URL.
    bool described = true;
    bool platformAddress = true;
    std::wstring password;
    Net::Address GetHostAddress() const override
    {
        if (!platformAddress)
            return Net::Address();
        // The lowest byte comes first in the dotted form: C0 A8 00 01 is 192.168.0.1.
        return *Net::Address::Create(CSteamID(), 0x0100A8C0u, 6112);
    }
    bool GetDescription(Net::SessionDescription& d) const override
    {
        // The fields are filled even when the result is false, so the lobby has to go by the
        // return value and not by whether a name is present.
        d.sessionName = L"Evening";
        d.password = password;
        return described;
    }
};

TEST(LobbySessionHost, TheSessionAddsItsNameAddressAndPassword)
{
    struct Case {
        const char* what;
        bool described, platformAddress;
        const wchar_t* password;
        bool published;
    };
    const Case cases[] = {
        {"open game", true, true, L"", true},
        {"password", true, true, L"s3cret", true},
        {"no description", false, true, L"", false},
        {"no URL", true, false, L"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> calls;
        Lobby lobby;
        auto* network = new ScriptedNetwork(&calls);
        lobby.SetNetwork(network);
        HostedSession session;
        session.described = c.described;
        session.platformAddress = c.platformAddress;
        session.password = c.password;
        LobbySessionDesc d;
        d.SetParam("map", L"Rift");
        // Present on purpose: the session's own name must replace this value while the entry keeps
        // index 1.
        d.SetParam("name", L"replaced");
        lobby.SessionHost(nullptr, d);
        // A null session publishes nothing, so the call recorded below belongs to the second
        // attempt alone.
        EXPECT_TRUE(calls.empty());
        lobby.SessionHost(&session, d);
        if (!c.published) {
            EXPECT_TRUE(calls.empty());
            continue;
        }
        ASSERT_EQ(calls, std::vector<std::string>{"SessionHost"});
        const LobbySessionDesc& h = network->hosted;
        // The two given parameters plus url, port, password and passwordtxt. The first password
        // entry is a 0 or 1 flag, the second the text itself, empty for an open game.
        ASSERT_EQ(h.GetParamCount(), 6u);
        EXPECT_STREQ(h.GetName(0), "map");
        EXPECT_STREQ(h.FindParam("name"), L"Evening");
        EXPECT_EQ(h.FindParamIndex("name"), 1) << "the description's own place";
        EXPECT_STREQ(h.FindParam("url"), L"192.168.0.1");
        EXPECT_STREQ(h.FindParam("port"), L"6112");
        EXPECT_STREQ(h.FindParam("password"), std::wstring(c.password).empty() ? L"0" : L"1");
        EXPECT_STREQ(h.FindParam("passwordtxt"), c.password);
        LobbySessionDesc kept;
        // The lobby keeps the completed description, not the two parameters it was given.
        lobby.GetHostLobbySessionDesc(kept);
        EXPECT_EQ(kept.GetParamCount(), 6u);
    }
}

// ---- the task ----

TEST(LobbyTaskRun, TheTaskThinksAndPumpsEveryTwentiethOfASecond)
{
    // The task system has to run before the lobby registers its task and must outlast the lobby,
    // hence the inner block that ends before taskShutdown.
    taskStartup();
    std::vector<std::string> calls;
    {
        Lobby lobby;
        auto* network = new ScriptedNetwork(&calls);
        lobby.SetNetwork(network);
        EventLog log;
        lobby.SetEventCallback(&log);
        lobby.Initialize();
        EXPECT_TRUE(lobby.IsRunning());
        network->queue = {BufferMessage::WithId(BufferMessage::SessionUpdated, 3)};
        // Fixes the time of each pass at the task's own period, so ten dispatches give ten runs
        // whatever the real clock does. It is set back to zero afterwards because the setting is
        // global.
        taskSetFixedTimeElapsed(0.05f);
        for (int i = 0; i < 10; ++i)
            taskDispatch();
        taskSetFixedTimeElapsed(0.0f);
        size_t thinks = 0;
        // Counts just the Think entries, so other calls recorded on the way do not disturb the
        // result.
        for (const std::string& c : calls)
            thinks += c == "Think";
        EXPECT_EQ(thinks, 10u) << "one run in each pass of 0.05 s";
        EXPECT_EQ(log.lines, std::vector<std::string>{"updated 3"});
        lobby.Shutdown();
        EXPECT_FALSE(lobby.IsRunning());
        calls.clear();
        // Five periods in a single pass: a task still registered would surely run, so an empty log
        // shows that Shutdown removed it.
        taskSetFixedTimeElapsed(0.25f);
        taskDispatch();
        taskSetFixedTimeElapsed(0.0f);
        EXPECT_TRUE(calls.empty());
    }
    taskShutdown();
}

// ---- the in-game receiver ----

TEST(InGameDisconnectWithoutGame, OnlyTheBackEndGoes)
{
    // The rest of the test relies on this: the receiver's behaviour is checked for the case that
    // no game is running.
    ASSERT_EQ(GameObj::Instance(), nullptr);
    Lobby lobby;
    lobby.SetNetwork(new ScriptedNetwork);
    LobbyEvent* inGame = lobby.GetInGameLobbyEvent();
    inGame->OnLobbySessionDeleted(3);
    inGame->OnLocalPlayerDropped();
    EXPECT_NE(lobby.GetNetwork(), nullptr) << "every other event is ignored";
    // The application object may or may not exist in this test program, so its result is compared
    // just when there is one.
    GameResult before;
    if (AppObj::Instance() != nullptr)
        before = AppObj::Instance()->GetGameResult();
    inGame->OnLobbyDisconnected(L"gone");
    EXPECT_EQ(lobby.GetNetwork(), nullptr);
    if (AppObj::Instance() != nullptr) {
        // Without a game the disconnect does not become a game result: the code stays as it was
        // and the text "gone" is not stored.
        EXPECT_EQ(AppObj::Instance()->GetGameResult().resultCode, before.resultCode);
        EXPECT_TRUE(AppObj::Instance()->GetGameResult().message.empty());
    }
    inGame->OnLobbyDisconnected(nullptr);  // again, without a back-end and without a text
}

}  // namespace
