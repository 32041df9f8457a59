// The lobby's Steam back-end over a scripted Steam client: the hosted lobby's data from a wide
// description ("opt_" parameters left out, the digests of this installation published), settings
// changes, the two-step refresh and its filters, listed games read back into wide descriptions
// with their compatibility text, chat and member events reaching the lobby, and the neutral
// operations.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/FrontEnd/LobbySteam.h"
#include "Source/Engine/Menus/Multiplayer/MultiplayerConnect.h"
#include "Source/Engine/Network/NetworkFuncs.h"
#include "Source/NetworkSession/source/NetDescriptions.h"
#include "Source/Platform/CmdLine.h"
#include "tests/Support/Net/LobbyTestKit.h"
#include "tests/Support/Net/SteamLobbyWorld.h"
#include "tests/src/Shared/Cross/Localizer/LocalizerTestSupport.h"

namespace {

using SteamLobbyKit::LobbyId;
using SteamLobbyKit::LobbyWorld;
using SteamLobbyKit::UserId;

// Runs a LobbySteam inside a real Lobby, with the Steam client replaced by a scripted world that
// records calls and answers on demand. The lobby owns the back-end; the fixture keeps a plain
// pointer to it, which is valid until TearDown or another SetNetwork.
class SteamBackEnd : public LocalizerTest::Fixture {
protected:
    void SetUp() override
    {
        LocalizerTest::Fixture::SetUp();
        ASSERT_TRUE(Localizer::TxtLoad(Table("steam.dat", "filerange 3000 3999\nrangestart 3600 3699\n3636 Same data\n3637 Other data\nrangeend\n").c_str()));
        // The scripted client has to be in place before the network functions are restarted, so
        // that their startup meets it, and both must be ready before the back-end is constructed.
        SteamStandIn::InstallBackend(&world);
        NetworkFuncs::Shutdown();
        NetworkFuncs::Startup();
        steam = new LobbySteam(&lobby);
        lobby.SetNetwork(steam);
        lobby.SetEventCallback(&log);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the back-end is deleted while the scripted client can still
        // answer it, then the network is shut down, the client removed and the network started
        // again without it for the tests that follow.
        lobby.SetNetwork(nullptr);
        NetworkFuncs::Shutdown();
        SteamStandIn::InstallBackend(nullptr);
        NetworkFuncs::Startup();
        // Command-line options are process-wide, so they are removed here as well, in case a test
        // ended early with one still set.
        for (const char* option : {"nodevfilter", "maxservers"})
            CmdLine::Remove(option);
        LocalizerTest::Fixture::TearDown();
    }
    // Answers the pending lobby creation. Posting the result only stores it; RunCallbacks hands it
    // to the back-end. It must follow SessionHost, because the result is addressed to the latest
    // call the world has recorded.
    void Created(uint64_t id)
    {
        LobbyCreated_t created;
        created.m_eResult = k_EResultOK;
        created.m_ulSteamIDLobby = id;
        SteamStandIn::PostCallResult(world.lastCall, created);
        SteamAPI_RunCallbacks();
    }
    static std::string BuildDigest() { return LobbyKit::LocalArchiveDigest(); }

    LobbyWorld world;
    Lobby lobby;
    LobbySteam* steam = nullptr;
    LobbyKit::EventLog log;
};

TEST_F(SteamBackEnd, AHostedGameIsPublishedInOrderWithoutItsOptions)
{
    LobbySessionDesc d;
    d.SetParam("name", L"Caf\u00e9 night");
    d.SetParam("url", L"1.2.3.4");
    d.SetParam("port", 0);
    d.SetParam("opt_resources", L"high");
    d.SetParam("map", L"Rift");
    d.SetParam("gamemode", L"Deathmatch");
    d.SetParam("numplayers", 1);
    d.SetParam("maxplayers", 4);
    d.SetParam("password", 0);
    d.SetParam("passwordtxt", L"");
    steam->SessionHost(d, nullptr);
    // Cleared between the request and its answer, so the writes checked below are those made when
    // the creation result arrives: the lobby needs its id before data can be attached to it.
    world.calls.clear();
    const uint64_t id = LobbyId(70);
    Created(id);
    const std::string guid = GetMultiplayerMatchGUID();
    ASSERT_EQ(guid.size(), 32u);
    EXPECT_EQ(guid.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    const std::vector<std::string> sets = world.Calls("set ");
    // The description's own order is kept, with the match GUID inserted after the url and the
    // installation's entries at the end. Wide text goes out as UTF-8, so the accented letter
    // becomes C3 A9. The mod0 text is the built-in version, because the table loaded in SetUp has
    // no entry 3388.
    const std::vector<std::string> expected = {
        "set name=Caf\xC3\xA9 night", "set url=1.2.3.4", "set guid=" + guid, "set port=0", "set map=Rift", "set gamemode=Deathmatch",
        "set numplayers=1", "set maxplayers=4", "set password=0", "set passwordtxt=", "set hash0=" + BuildDigest(),
        "set mod0=QuorvaneNX v2.1", "set build_type=OKV_RELEASE"};
    EXPECT_EQ(sets, expected);
    EXPECT_EQ(steam->GetLobbyID(), id);

    world.calls.clear();
    d.SetParam("map", L"Dunes");
    d.SetParam("numplayers", 2);
    // A settings change writes just name, map, gamemode and the two player counts. The address
    // stays as first published, so this new url must not show up among the calls.
    d.SetParam("url", L"changed but not republished");
    lobby.SessionChangeSettings(d, nullptr);
    EXPECT_EQ(world.Calls("set "), (std::vector<std::string>{"set name=Caf\xC3\xA9 night", "set map=Dunes", "set gamemode=Deathmatch",
                                                              "set numplayers=2", "set maxplayers=4"}));
    world.calls.clear();
    // The name is written first, and an empty one ends the update: the map given here is not
    // published.
    LobbySessionDesc unnamed;
    unnamed.SetParam("map", L"Dunes");
    lobby.SessionChangeSettings(unnamed, nullptr);
    EXPECT_EQ(world.Calls("set "), std::vector<std::string>{"set name="}) << "an empty name publishes nothing after it";
}

TEST_F(SteamBackEnd, ARefreshListsGamesThenChatRoomsWorldwide)
{
    struct Case {
        const char* option;
        int distance;
        std::vector<std::string> filters;
    };
    // A negative distance adds no distance filter at all, while 0 is passed on as a real value.
    // The "nodevfilter" option does not drop the build filter but turns it to the debug build
    // type.
    const Case cases[] = {
        {nullptr, 1, {"filter build_type=OKV_RELEASE 0", "distance 1", "count 200", "list"}},
        {"nodevfilter", 0, {"filter build_type=OKV_DEBUG 0", "distance 0", "count 200", "list"}},
        {nullptr, -1, {"filter build_type=OKV_RELEASE 0", "count 200", "list"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        if (c.option != nullptr)
            CmdLine::Add(c.option, "");
        world.calls.clear();
        lobby.SessionGetList(true, c.distance);
        // Compares the whole call log, so the order of the filters before the request counts too,
        // as does the absence of a distance line in the third case.
        EXPECT_EQ(world.calls, c.filters);
        EXPECT_EQ(steam->GetListState(), LobbySteam::List_Games);
        world.calls.clear();
        // An empty answer is enough to start the second step. The state turns to complete as soon
        // as the chat-room request is sent, before its answer is delivered.
        world.DeliverList({});
        EXPECT_EQ(world.Calls("distance "), std::vector<std::string>{"distance 3"}) << "the chat rooms follow, worldwide";
        EXPECT_EQ(world.Calls("list"), std::vector<std::string>{"list"});
        EXPECT_EQ(steam->GetListState(), LobbySteam::List_Complete);
        world.calls.clear();
        world.DeliverList({});
        EXPECT_TRUE(world.Calls("list").empty()) << "a complete refresh requests nothing more";
        // Removed before the next case; otherwise the third one would ask for debug builds as
        // well.
        if (c.option != nullptr)
            CmdLine::Remove(c.option);
    }
}

TEST_F(SteamBackEnd, ListedGamesAreDescribedInWideTextWithTheirCompatibility)
{
    const std::string digest = BuildDigest();
    struct Case {
        const char* what;
        std::vector<std::string> hashes;
        const wchar_t* version;
    };
    // The published digests must match the local list in both content and number. One digest is
    // expected here, so a matching hash0 followed by an extra hash1 already counts as other data,
    // and so does an empty list.
    const Case cases[] = {
        {"same digests", {digest}, L"Same data"},
        {"none published", {}, L"Other data"},
        {"one more than here", {digest, "00000000000000000000000000000000"}, L"Other data"},
        {"another build", {"FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"}, L"Other data"},
    };
    uint32_t n = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh id for each case, 11 to 14, keeps digests stored by an earlier case out of the
        // next one.
        const uint64_t id = LobbyId(++n);
        auto& data = world.lobbies[id].data;
        data = {{"name", "\xE2\x98\x85 Stars"}, {"map", "Rift"}, {"maxplayers", "6"}, {"opt_x", "never read"}};
        for (size_t i = 0; i < c.hashes.size(); ++i)
            data["hash" + std::to_string(i)] = c.hashes[i];
        log.lines.clear();
        lobby.SessionGetList(true, 1);
        world.DeliverList({id});
        ASSERT_FALSE(log.lines.empty());
        // The log is narrow text and shows the star as a question mark; the wide description
        // checked below keeps the real character U+2605.
        EXPECT_EQ(log.lines[0], "direct " + std::to_string(id) + " ? Stars");
        LobbySessionDesc d;
        ASSERT_TRUE(lobby.SessionGetDescription(id, d));
        EXPECT_STREQ(d.FindParam("name"), L"\u2605 Stars");
        EXPECT_STREQ(d.FindParam("maxplayers"), L"6");
        EXPECT_STREQ(d.FindParam("version"), c.version);
        EXPECT_STREQ(d.FindParam("id"), std::to_wstring(id).c_str());
        EXPECT_TRUE(steam->SessionUpdate(id));
    }
    // An id that was not listed fails and leaves the caller's description untouched.
    LobbySessionDesc none;
    none.SetParam("kept", L"1");
    EXPECT_FALSE(lobby.SessionGetDescription(LobbyId(99), none));
    EXPECT_STREQ(none.FindParam("kept"), L"1");
}

TEST_F(SteamBackEnd, ChatAndTheLobbyToJoinReachTheLobby)
{
    SteamEvent* events = steam->GetSteamPeer()->GetEvents();
    ASSERT_NE(events, nullptr);
    events->OnChat(static_cast<SteamLobbyChatType>(1), 5, 6, "Ann", "psst", false);
    // Type 3 arrives at the receiver as 0, and the null name and text arrive as empty strings, so
    // a receiver does not have to check for null.
    events->OnChat(static_cast<SteamLobbyChatType>(3), 5, 7, nullptr, nullptr, true);
    lobby.SetLobbyToJoin(LobbyId(3));
    // Three returns, one announcement: LobbyId(4) is not the remembered lobby, the first
    // LobbyId(3) matches and clears it, and the second finds nothing remembered.
    events->OnLobbyEntryReturned(LobbyId(4));
    events->OnLobbyEntryReturned(LobbyId(3));
    events->OnLobbyEntryReturned(LobbyId(3));
    events->OnClearServerList();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"chat 1 5 6 Ann: psst", "chat 0 5 7 : ", "tojoin " + std::to_string(LobbyId(3)),
                                                   "cleared"}));
    // Without the front-end chat screen the chat-room and member events change nothing here.
    events->OnChatRoomConnected(LobbyId(8), "$4995", true);
    events->OnLobbyMemberJoined(LobbyId(8), UserId(2));
    events->OnLobbyMemberLeft(LobbyId(8), UserId(2));
    EXPECT_EQ(log.lines.size(), 4u);
}

TEST_F(SteamBackEnd, TheRemainingOperationsForwardOrAnswerNeutrally)
{
    BufferMessage m;
    // Starts with a non-zero type to show that the message is reset although there is none to
    // deliver. Steam events reach the lobby through direct calls instead of this queue.
    m.type = 5;
    EXPECT_FALSE(steam->NextMessage(m));
    EXPECT_EQ(m.type, 0);
    EXPECT_TRUE(steam->IsSteamLobby());
    EXPECT_TRUE(steam->RoomLeave()) << "although there are no rooms";
    EXPECT_FALSE(steam->RoomJoin(1));
    EXPECT_FALSE(steam->RoomJoinTitle());
    EXPECT_FALSE(steam->SessionCreateVisible());
    EXPECT_EQ(steam->ChatGetStatus(), 2);
    EXPECT_FALSE(lobby.HasChat());
    // The name given on connecting is what PlayerGetName later returns, even though HasChat is
    // false.
    lobby.ChatConnect(0, "Me");
    std::wstring name;
    lobby.PlayerGetName(name);
    EXPECT_EQ(name, L"Me");
    // Goes through to the Steam peer, which is why cancelling the session afterwards leaves
    // exactly this lobby and sets the id back to 0.
    steam->SetLobbyID(LobbyId(5));
    EXPECT_EQ(steam->GetSteamPeer()->GetLobbyID(), LobbyId(5));
    world.calls.clear();
    lobby.SessionCancel();
    EXPECT_EQ(world.calls, std::vector<std::string>{"leave " + std::to_string(LobbyId(5))});
    EXPECT_EQ(steam->GetLobbyID(), 0u);
    lobby.ChatSendMessage(LobbyId(5), nullptr);  // an empty line, no crash
    // The list is emptied even when there are no members to report, so old names do not survive
    // the call.
    std::vector<std::wstring> members{L"stale"};
    steam->PlayerGetList(members);
    EXPECT_TRUE(members.empty());
}

// ---- what describes this installation ----

TEST(InstallationDigests, ArchivesAreListedByTheirTables)
{
    using T = MultiplayerConnect::ArchiveTable;
    // Three kinds of archive content to combine: nothing but cursor files, with the second path in
    // other letter case; a table without files; and a cursor file mixed with something else.
    const T cursors{"Cursors", "data", {"ui\\cursors\\arrow.ani", "UI\\Cursors\\wait.ani"}};
    const T other{"Other", "misc", {}};
    const T art{"Art", "data", {"ui\\cursors\\arrow.ani", "art\\ship.tga"}};
    struct Case {
        const char* what;
        const char* file;
        std::vector<T> tables;
        bool listed;
    };
    // Tables of certain kinds, such as pure cursors or base data, do not get an archive listed on
    // their own, but the same table beside a second one does. An archive named for game rules is
    // left out whatever it holds, even with two plain tables that would otherwise list it. Names
    // are compared without regard to case.
    const Case cases[] = {
        {"one table of cursors only", "Cursors.big", {cursors}, false},
        {"the same cursors beside a second table", "Cursors.big", {cursors, other}, true},
        {"a data table that is not all cursors ends the walk uncounted", "Art.big", {art}, true},
        {"one plain table", "Plain.big", {other}, true},
        {"base data in one table", "Base.big", {{"qv2hddata", "x", {}}}, false},
        {"base data beside another table", "Base.big", {{"QV2HDData", "x", {}}, other}, true},
        {"a locale table beside another", "Fr.big", {{"French", "locale", {}}, other}, true},
        {"badges alone", "Badges.big", {{"Badges", "badges", {}}}, false},
        {"speech beside music", "Voice.big", {{"UpdateQV2HDSpeech", "s", {}}, {"QV1HDMusic", "m", {}}}, true},
        {"rules archives never", "MyGameRulesPack.big", {other, other}, false},
        {"rules archives never, any case", "gamerules.big", {other}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MultiplayerConnect::ArchiveListed(c.file, c.tables), c.listed) << c.what;
}

class VersionTexts : public LocalizerTest::Fixture {};

TEST(VersionTextFormats, TheLocalisedVersionIsFormattedSafelyOrReplaced)
{
    struct Case {
        std::wstring text;
        std::wstring expected;
    };
    // The localised text is data and is not handed to a formatter as it stands. The first two %d
    // become 2 and 1 and %% becomes one percent sign, while %s and a third %d stay as plain text.
    // An empty text, or one of 203 characters, gives way to the built-in version; 200 characters
    // still pass.
    const Case cases[] = {
        {L"", L"QuorvaneNX v2.1"},
        {L"Quorvane %d.%d", L"Quorvane 2.1"},
        {L"Build %d.%d %s 100%% %d", L"Build 2.1 %s 100% %d"},
        {std::wstring(200, L'x'), std::wstring(200, L'x')},
        {std::wstring(201, L'x') + L"%d", L"QuorvaneNX v2.1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MultiplayerConnect::VersionTextFrom(c.text), c.expected) << c.text.size();
}

TEST_F(VersionTexts, TheFirstEntryCarriesTheLocalisedVersion)
{
    // Asked before and after loading the table: the second answer changes, so the text is looked
    // up on each call and not remembered from the first.
    EXPECT_EQ(MultiplayerConnect::VersionText(), L"QuorvaneNX v2.1") << "without the localised text";
    ASSERT_TRUE(Localizer::TxtLoad(Table("version.dat", "filerange 3000 3999\nrangestart 3300 3399\n3388 Quorvane %d.%d\nrangeend\n").c_str()));
    EXPECT_EQ(MultiplayerConnect::VersionText(), L"Quorvane 2.1");
    Net::Authentication list;
    MultiplayerConnect::FillAuthentication(list);
    // With no archives loaded, the version is the sole entry. It goes in first, so the first name
    // in the list is the version text.
    ASSERT_EQ(list.GetNames().size(), 1u) << "no archives are loaded here";
    EXPECT_EQ(list.GetNames()[0], L"Quorvane 2.1");
}

}  // namespace
