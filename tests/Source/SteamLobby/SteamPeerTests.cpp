// The Steam lobby peer and its lobby list over a scripted Steam client: the hosted lobby's data,
// the list requests and their filters, the chat-room search, the lobby descriptions with their
// compatibility and the host GUID, member bookkeeping and the digests' texts.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Compat/Steam/SteamBackend.h"
#include "Compat/Steam/steam_api.h"
#include "Source/Engine/Network/NetworkFuncs.h"
#include "Source/NetworkSession/source/NetDescriptions.h"
#include "Source/NetworkSession/source/SteamSession.h"
#include "Source/Platform/CmdLine.h"
#include "Source/SteamLobby/SteamPeer.h"
#include "tests/Support/Net/SteamLobbyWorld.h"
#include "tests/src/Shared/Cross/Localizer/LocalizerTestSupport.h"

namespace {

using SteamLobbyKit::LobbyId;
using SteamLobbyKit::LobbyWorld;
using SteamLobbyKit::UserId;

// The lobby screens' side: every event as a line.
class EventLog : public SteamEvent {
public:
    void OnClearServerList() override { lines.push_back("clear"); }
    void OnServerAdded(unsigned long long lobby) override { lines.push_back("added " + std::to_string(lobby)); }
    void OnServerListFinished() override { lines.push_back("finished"); }
    void OnServerUpdated(unsigned long long lobby) override { lines.push_back("updated " + std::to_string(lobby)); }
    void OnChatRoomAdded(unsigned long long lobby) override { lines.push_back("room " + std::to_string(lobby)); }
    // The suffix appears only for a room this player hosts, so a hosted game lobby logs "connected
    // <id> $4996 hosted" while an entered chat room logs "connected <id> $4995" with nothing after
    // it.
    void OnChatRoomConnected(unsigned long long lobby, const char* name, bool hosted) override
    {
        lines.push_back("connected " + std::to_string(lobby) + " " + name + (hosted ? " hosted" : ""));
    }
    void OnChatRoomUserChanged(unsigned long long, unsigned long long user, unsigned int change) override
    {
        lines.push_back("roomuser " + std::to_string(user) + " " + std::to_string(change));
    }
    // The arguments are dropped, so a case can check only that the event came and where it stands
    // among the others.
    void OnLobbyDataUpdated(unsigned long long, unsigned long long, const wchar_t*) override { lines.push_back("data"); }
    void OnChat(SteamLobbyChatType, unsigned long long, unsigned long long, const char*, const char* text, bool) override
    {
        lines.push_back(std::string("chat ") + text);
    }
    void OnLobbyEntryReturned(unsigned long long lobby) override { lines.push_back("entry " + std::to_string(lobby)); }
    void OnLobbyMemberJoined(unsigned long long, unsigned long long user) override { lines.push_back("joined " + std::to_string(user)); }
    void OnLobbyMemberLeft(unsigned long long, unsigned long long user) override { lines.push_back("left " + std::to_string(user)); }
    // Grows until a case clears it. Cases that don't clear it first compare everything since
    // Initialize, or look at the last line alone.
    std::vector<std::string> lines;
};

// A scripted Steam client and a lobby peer over it, with the localised "version" texts loaded.
class LobbyPeer : public LocalizerTest::Fixture {
protected:
    // The scripted client is in place before the peer is built over it. A failed assertion here
    // skips the case's body but TearDown still runs, which is why the peer may be null there.
    void SetUp() override
    {
        LocalizerTest::Fixture::SetUp();
        // These two texts are what the descriptions carry under "version": 3636 for a lobby with
        // the same digests, 3637 for one that differs. Cases compare the texts, so changing them
        // here changes the expected values below.
        ASSERT_TRUE(Localizer::TxtLoad(Table("steam.dat", "filerange 3000 3999\nrangestart 3600 3699\n3636 Same data\n3637 Other data\nrangeend\n").c_str()));
        SteamStandIn::InstallBackend(&world);
        peer = std::make_unique<SteamPeer>();
        peer->Initialize("Quorvane", "1", &events);
    }
    // Undoes SetUp in reverse. The peer goes while its scripted client is still installed, and the
    // network layer is shut down before the client is taken away, so nothing is left using `world`
    // when the fixture dies.
    void TearDown() override
    {
        peer.reset();
        NetworkFuncs::Shutdown();
        SteamStandIn::InstallBackend(nullptr);
        NetworkFuncs::Startup();  // without Steam, as the next case expects
        // The options are static state shared by the whole test program. A case that stops at a
        // failed assertion never reaches its own Remove, so they are dropped here as well.
        for (const char* option : {"maxservers", "nodevfilter", "noverfilter", "testcompat"})
            CmdLine::Remove(option);
        LocalizerTest::Fixture::TearDown();
    }
    // A game lobby with a name, its data, `members` users.
    uint64_t GameLobby(uint32_t n, const std::string& name, std::map<std::string, std::string> data = {})
    {
        const uint64_t id = LobbyId(n);
        // An empty name leaves the key out altogether instead of storing an empty text. That is
        // how a case makes a lobby whose data has not arrived yet.
        if (!name.empty())
            data["name"] = name;
        // Replaces whatever data the lobby had, so a second call with the same number starts over
        // instead of merging.
        world.lobbies[id].data = std::move(data);
        return id;
    }
    // `version` is decimal text as the lobby stores it, for example "131073". The member list is
    // the same user repeated, since only its length matters to the cases: 255 entries stand for a
    // full room.
    uint64_t ChatRoom(uint32_t n, const std::string& name, const std::string& version, int members, const char* type = "Chat")
    {
        const uint64_t id = LobbyId(n);
        auto& lobby = world.lobbies[id];
        lobby.data = {{"lobby_type", type}, {"lobby_ver", version}, {"name", name}};
        lobby.members.assign(static_cast<size_t>(members), UserId(900));
        return id;
    }
    // Plays Steam's answer to the latest asynchronous call, so it must follow the SessionHost or
    // ChatCreate it answers with no other such call between. Posting only queues the result;
    // SteamAPI_RunCallbacks hands it to the peer before this returns.
    void Created(int32_t result, uint64_t lobby)
    {
        LobbyCreated_t created;
        created.m_eResult = result;
        created.m_ulSteamIDLobby = lobby;
        SteamStandIn::PostCallResult(world.lastCall, created);
        SteamAPI_RunCallbacks();
    }
    // Answers the latest call in the same way as Created, so the peer must just have asked to
    // join. The default is a granted entry; other responses play a refusal.
    void Entered(uint64_t lobby, uint32_t response = k_EChatRoomEnterResponseSuccess)
    {
        LobbyEnter_t entered;
        entered.m_ulSteamIDLobby = lobby;
        entered.m_EChatRoomEnterResponse = response;
        SteamStandIn::PostCallResult(world.lastCall, entered);
        SteamAPI_RunCallbacks();
    }

    // Declared ahead of the peer, which holds a pointer to `events` and talks to `world` through
    // the backend. Members are destroyed in reverse order, so both outlive it.
    LobbyWorld world;
    EventLog events;
    std::unique_ptr<SteamPeer> peer;
};

// Turns a missing parameter into a text of its own, so that a case can tell "not there" from
// "there but empty" and a null is never made into a string.
std::string Param(const SteamLobbySessionDesc& desc, const char* name)
{
    const char* value = desc.FindParam(name);
    return value != nullptr ? value : "<none>";
}

}  // namespace

TEST_F(LobbyPeer, AHostedLobbyOfEightPublishesItsSettingsInOrder)
{
    peer->AddArchiveHash("aa");
    peer->AddArchiveHash("bb");
    peer->AddArchiveName("Quorvane.big");
    peer->SetArchiveMods({"fleet.big"});
    SteamLobbySessionDesc settings;
    // The keys are given in a scrambled order on purpose. The expected calls below start with
    // name, url and guid, which shows that the publishing order is the peer's own and not that of
    // SetParam.
    for (const auto& [key, value] : std::vector<std::pair<const char*, const char*>>{
             {"passwordtxt", "pw"}, {"name", "Game"}, {"maxplayers", "6"}, {"map", "m01"}, {"url", "u"}, {"port", "7"},
             {"gamemode", "dm"}, {"numplayers", "1"}, {"password", "1"}})
        settings.SetParam(key, value);
    peer->SessionHost(settings);
    // Hosting only asks for a lobby and sets the presence. Nothing is published until the creation
    // is answered, and the calls are cleared next so that the later comparison holds only what the
    // answer causes.
    EXPECT_EQ(world.calls, (std::vector<std::string>{"create 2 8", "presence status=Creating a lobby"}));
    world.calls.clear();
    const uint64_t lobby = LobbyId(40);
    Created(k_EResultOK, lobby);
    ASSERT_EQ(peer->GetLobbyID(), lobby);
    // The GUID is made during creation and can't be known beforehand, so the case reads it back,
    // checks its form (32 uppercase hex digits) and then puts it into the expected calls.
    const std::string guid = g_hostGUIDString;
    ASSERT_EQ(guid.size(), 32u);
    EXPECT_EQ(guid.find_first_not_of("0123456789ABCDEF"), std::string::npos) << guid;
    // The lobby is created with 8 places and narrowed afterwards: publishing maxplayers=6 is
    // followed at once by "limit 6". Digests are numbered in the order they were added, the
    // archive name goes to mod0 and the entry of SetArchiveMods to modfile0.
    EXPECT_EQ(world.calls, (std::vector<std::string>{
                               "server 0 0 " + std::to_string(world.self), "set name=Game", "set url=u", "set guid=" + guid, "set port=7",
                               "set map=m01", "set gamemode=dm", "set numplayers=1", "set maxplayers=6", "limit 6", "set password=1",
                               "set passwordtxt=pw", "set hash0=aa", "set hash1=bb", "set mod0=Quorvane.big", "set modfile0=fleet.big",
                               "set build_type=OKV_RELEASE"}));
    EXPECT_EQ(events.lines, std::vector<std::string>{"connected " + std::to_string(lobby) + " $4996 hosted"});

    // A creation that fails raises nothing; a lobby without a name gets only its name.
    SteamPeer second;
    EventLog quiet;
    second.Initialize("Quorvane", "1", &quiet);
    second.SessionHost(SteamLobbySessionDesc());
    world.calls.clear();
    // The failed result still carries a lobby id. That GetLobbyID stays 0 shows the id is not
    // taken over unless the result is k_EResultOK.
    Created(k_EResultFail, LobbyId(41));
    EXPECT_EQ(second.GetLobbyID(), 0u);
    EXPECT_TRUE(world.calls.empty());
    second.SessionHost(SteamLobbySessionDesc());
    Created(k_EResultOK, LobbyId(42));
    // Only the calls starting with "set " are compared, because the second SessionHost has also
    // recorded its creation request since the last clear. The empty name is written even though no
    // name was given, and the other settings are not.
    EXPECT_EQ(world.Calls("set "), std::vector<std::string>{"set name="});
    EXPECT_TRUE(quiet.lines.empty());
}

TEST_F(LobbyPeer, ListRequestsFilterByBuildTypeAndCount)
{
    // `calls` is the whole expected sequence in order. Steam applies filters to the next list
    // request, so "list" has to come last; a filter after it would miss this request.
    struct Case {
        std::vector<std::pair<const char*, const char*>> options;
        int distance;
        std::vector<std::string> calls;
    };
    // A distance of -1 sends no distance filter, while 0 is a real value and is sent. "maxservers"
    // replaces the count of 200, and "nodevfilter" swaps the build type asked for instead of
    // dropping the filter.
    const Case cases[] = {
        {{}, 3, {"filter build_type=OKV_RELEASE 0", "distance 3", "count 200", "list"}},
        {{}, -1, {"filter build_type=OKV_RELEASE 0", "count 200", "list"}},
        {{{"maxservers", "5"}}, 0, {"filter build_type=OKV_RELEASE 0", "distance 0", "count 5", "list"}},
        {{{"nodevfilter", ""}}, -1, {"filter build_type=OKV_DEBUG 0", "count 200", "list"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calls.front() + " " + std::to_string(c.distance));
        for (const auto& [name, value] : c.options)
            CmdLine::Add(name, value);
        world.calls.clear();
        peer->SessionGetList(c.distance, 2);
        EXPECT_EQ(world.calls, c.calls);
        EXPECT_EQ(peer->GetListMode(), 2);
        // Without this the next row would inherit the option: after maxservers=5 the "nodevfilter"
        // row would see "count 5" where it expects 200.
        for (const auto& option : c.options)
            CmdLine::Remove(option.first);
    }
}

TEST_F(LobbyPeer, ChatRoomsAreOfferedByTypeAndVersion)
{
    struct Case {
        const char* type;
        const char* version;
        std::vector<const char*> options;
        bool offered;
    };
    // The lowest accepted version is 131073, so the first two rows stand on either side of the
    // limit. "nodevfilter" exchanges the accepted type: DevChat rooms are then offered and Chat
    // rooms no longer are.
    const Case cases[] = {
        {"Chat", "131072", {}, false},         // 0x20000: too old
        {"Chat", "131073", {}, true},          // 0x20001
        {"Chat", "-1", {}, false},             // not a large number
        {"Chat", "", {}, false},
        {"Chat", "5", {"noverfilter"}, true},  // any version
        {"DevChat", "131073", {}, false},      // another build's rooms
        {"DevChat", "131073", {"nodevfilter"}, true},
        {"Chat", "131073", {"nodevfilter"}, false},
        {"Game", "131073", {}, false},
    };
    uint32_t n = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.version);
        for (const char* option : c.options)
            CmdLine::Add(option, "");
        // Only the peer made below is left, so the recorded calls are its own. From the second row
        // on this does nothing.
        peer.reset();
        // A new peer for each row, so that a room known or joined in an earlier row can't
        // influence this one.
        SteamPeer fresh;
        EventLog log;
        fresh.Initialize("Quorvane", "1", &log);
        // Counting up gives each row a lobby id of its own, and a leftover "room" or "join" line
        // of another row could not match.
        const uint64_t room = ChatRoom(++n, "$49952", c.version, 3, c.type);
        fresh.SessionGetList(-1, 0);
        // Drops the calls of the request itself; what follows comes from handling the result.
        world.calls.clear();
        world.DeliverList({room});
        if (c.offered) {
            // The whole log is compared, so this also shows that a list in mode 0 adds no "added"
            // or "finished" line for a chat room.
            EXPECT_EQ(log.lines, std::vector<std::string>{"room " + std::to_string(room)});
            EXPECT_EQ(world.calls, std::vector<std::string>{"join " + std::to_string(room)});
        } else {
            EXPECT_TRUE(log.lines.empty());
            EXPECT_EQ(world.calls, std::vector<std::string>{"create 3 255"}) << "no room found: one is made";
        }
        for (const char* option : c.options)
            CmdLine::Remove(option);
    }
}

TEST_F(LobbyPeer, TheChatRoomSearchJoinsCreatesOrStays)
{
    // The five rooms are known from the start.
    std::vector<std::string> names;
    for (const auto& room : peer->GetChatRooms())
        names.push_back(room.first);
    EXPECT_EQ(names, (std::vector<std::string>{"$49951", "$49952", "$49953", "$49954", "$49955"}));

    // Two rooms of one name: the first id stays, the count is the last one's. Full rooms (255)
    // are never joined by the fallback search.
    const uint64_t first = ChatRoom(1, "$49953", "131073", 255);
    // The two rooms share one entry, which ends up mixed: the id of the first with the 7 members
    // of the second. The entry therefore counts as having places, and the join goes to the first
    // id although that lobby itself holds 255.
    const uint64_t second = ChatRoom(2, "$49953", "131073", 7);
    const uint64_t full = ChatRoom(3, "$49951", "131073", 255);
    peer->SessionGetList(-1, 0);
    world.calls.clear();
    world.DeliverList({first, second, full});
    EXPECT_EQ(peer->GetChatRooms().at("$49953"), std::make_pair(first, 7));
    EXPECT_EQ(peer->GetChatRooms().at("$49951"), std::make_pair(full, 255));
    // "$49951" comes earlier in name order but is passed over because its count is 255, which
    // leaves "$49953" with 7.
    EXPECT_EQ(world.calls, std::vector<std::string>{"join " + std::to_string(first)}) << "the first room in name order with room";

    // With a chat name the candidate (the last room of 1 to 254 members) is joined.
    peer.reset();
    SteamPeer named;
    named.Initialize("Quorvane", "1", &events);
    // Gives the peer a chat name without naming a room (lobby 0), so the next list result has to
    // pick the room.
    named.ChatConnect(0, "Me");
    const uint64_t small = ChatRoom(4, "$49955", "131073", 2);
    named.SessionGetList(-1, 2);
    world.calls.clear();
    // `full` has 255 members and falls outside 1 to 254, so `small` with 2 is the only candidate.
    world.DeliverList({small, full});
    EXPECT_EQ(world.Calls("join "), std::vector<std::string>{"join " + std::to_string(small)});

    // A refused entry is no entry; a granted one connects the room.
    events.lines.clear();
    // A refusal must leave the peer free to search again. The next list result asks to join the
    // same room once more, and it is that second request the granted entry below answers.
    Entered(small, k_EChatRoomEnterResponseFull);
    EXPECT_EQ(named.GetChatLobbyID(), 0u);
    EXPECT_TRUE(events.lines.empty());
    named.SessionGetList(-1, 0);
    world.DeliverList({small});
    Entered(small);
    EXPECT_EQ(named.GetChatLobbyID(), small);
    EXPECT_EQ(events.lines.back(), "connected " + std::to_string(small) + " $4995");
    // Already in a room: a later list only reports it.
    world.calls.clear();
    named.SessionGetList(-1, 0);
    world.DeliverList({small});
    EXPECT_EQ(world.Calls("join "), std::vector<std::string>{});
    EXPECT_EQ(events.lines.back(), "connected " + std::to_string(small) + " $4995");

    // Chat restrictions suppress the search.
    SteamPeer restricted;
    restricted.Initialize("Quorvane", "1", &events);
    for (uint32_t restriction : {k_nUserRestrictionAnyChat, k_nUserRestrictionGroupChat}) {
        world.restrictions = restriction;
        restricted.SessionGetList(-1, 0);
        world.calls.clear();
        // An empty result would normally make the peer create a room, as the offering case above
        // shows. That makes the absence of any call here proof that the search was stopped.
        world.DeliverList({});
        EXPECT_TRUE(world.calls.empty()) << restriction;
    }
}

TEST_F(LobbyPeer, ACreatedChatRoomIsNamedTypedAndVersioned)
{
    peer->ChatCreate("$49951");
    const uint64_t small = LobbyId(60);
    // The limit is set before the answer is delivered, because the peer looks at the new lobby's
    // limit while handling it. This is what separates a chat room (255) from a game lobby (8).
    world.lobbies[small].limit = 8;
    world.calls.clear();
    Created(k_EResultOK, small);
    EXPECT_TRUE(world.calls.empty()) << "a lobby of 8 is not a chat room";
    EXPECT_EQ(peer->GetChatLobbyID(), 0u);

    peer->ChatCreate("$49951");
    const uint64_t room = LobbyId(61);
    world.lobbies[room].limit = 255;
    world.calls.clear();
    Created(k_EResultOK, room);
    // The version published, 131073, is the lowest one the search accepts, so a room made here is
    // found by other peers of the same build type.
    EXPECT_EQ(world.calls, (std::vector<std::string>{"set name=$49951", "set build_type=OKV_RELEASE", "set lobby_type=Chat", "set lobby_ver=131073"}));
    // The room is entered into the list at once with a count of 1, without waiting for a list
    // request to find it.
    EXPECT_EQ(peer->GetChatRooms().at("$49951"), std::make_pair(room, 1));
    EXPECT_EQ(events.lines.back(), "connected " + std::to_string(room) + " $4995");
}

TEST_F(LobbyPeer, ListedLobbiesAreDescribedAndMarkedByTheirDigests)
{
    // Added as B, A while the lobby "Same" publishes A, B: the match must not depend on the order.
    peer->AddArchiveHash("B");
    peer->AddArchiveHash("A");
    // The odd numbers test the reading: "02" becomes "2" and "8x" becomes "8" in the description.
    // The GUID of 40 characters is there for the cut to 32 further down.
    const uint64_t same = GameLobby(1, "Same", {{"hash0", "A"}, {"hash1", "B"}, {"numplayers", "02"}, {"maxplayers", "8x"},
                                                {"guid", std::string(40, 'F')}, {"map", "m"}});
    // One digest against the two local ones, so this lobby differs by count alone.
    const uint64_t other = GameLobby(2, "Other", {{"hash0", "A"}, {"guid", "1234"}});
    const uint64_t unnamed = GameLobby(3, "");
    const uint64_t room = ChatRoom(4, "$49951", "131073", 1);
    peer->SessionGetList(-1, 1);
    world.calls.clear();
    world.DeliverList({same, room, unnamed, other});
    EXPECT_EQ(world.calls, std::vector<std::string>{"data? " + std::to_string(unnamed)}) << "a lobby without its data is asked for it";
    // The events follow the order of the result. The chat room and the unnamed lobby in the middle
    // add no line in this mode, and "finished" comes once at the end.
    EXPECT_EQ(events.lines, (std::vector<std::string>{"entry " + std::to_string(same), "added " + std::to_string(same),
                                                      "entry " + std::to_string(other), "added " + std::to_string(other), "finished"}));
    SteamLobbySessionDesc desc;
    ASSERT_TRUE(peer->SessionGetDesc(same, desc));
    std::vector<std::string> order;
    for (unsigned long i = 0; i < desc.GetParamCount(); ++i)
        order.push_back(desc.GetName(i));
    // All twelve parameters are present even when the lobby has no data for them, as here for url
    // and port. The two the peer works out itself, version and id, stand last.
    EXPECT_EQ(order, (std::vector<std::string>{"name", "url", "guid", "port", "map", "gamemode", "numplayers", "maxplayers", "password",
                                               "passwordtxt", "version", "id"}));
    EXPECT_EQ(Param(desc, "numplayers"), "2");
    EXPECT_EQ(Param(desc, "maxplayers"), "8");
    EXPECT_EQ(Param(desc, "version"), "Same data");
    EXPECT_EQ(Param(desc, "id"), std::to_string(same));
    ASSERT_TRUE(peer->SessionGetDesc(other, desc));
    EXPECT_EQ(Param(desc, "version"), "Other data");
    EXPECT_STREQ(GetMultiplayerMatchGUID(), "1234") << "the last listed lobby's guid";
    EXPECT_FALSE(peer->SessionUpdate(room));
    EXPECT_FALSE(peer->SessionUpdate(unnamed));

    // The GUID buffer takes at most 32 characters.
    world.DeliverList({same});
    EXPECT_EQ(std::string(GetMultiplayerMatchGUID()), std::string(32, 'F'));

    // The unnamed lobby's data arrives: the list found it, so it is described as the others are,
    // its compatibility told (no digests against two here); a later update refreshes it.
    world.DeliverList({same, unnamed});
    world.lobbies[unnamed].data["name"] = "Late";
    events.lines.clear();
    LobbyDataUpdate_t update;
    // Steam marks an update of the lobby's own data by giving the lobby's id as the member too; a
    // different member id would mean that member's data.
    update.m_ulSteamIDLobby = update.m_ulSteamIDMember = unnamed;
    update.m_bSuccess = 1;
    SteamStandIn::PostCallback(update);
    SteamAPI_RunCallbacks();
    ASSERT_TRUE(peer->SessionGetDesc(unnamed, desc));
    order.clear();
    for (unsigned long i = 0; i < desc.GetParamCount(); ++i)
        order.push_back(desc.GetName(i));
    EXPECT_EQ(order, (std::vector<std::string>{"name", "url", "guid", "port", "map", "gamemode", "numplayers", "maxplayers", "password",
                                               "passwordtxt", "version", "id"}));
    EXPECT_EQ(Param(desc, "version"), "Other data");
    world.lobbies[unnamed].data["map"] = "m2";
    SteamStandIn::PostCallback(update);
    SteamAPI_RunCallbacks();
    ASSERT_TRUE(peer->SessionGetDesc(unnamed, desc));
    EXPECT_EQ(Param(desc, "map"), "m2");
    // The lobby's data has no "version" key, so the text would be lost if an update rebuilt the
    // description from that data alone.
    EXPECT_EQ(Param(desc, "version"), "Other data") << "kept through the update";
    // The peer's own data callback was registered before its dispatch's.
    EXPECT_EQ(events.lines, (std::vector<std::string>{"data", "entry " + std::to_string(unnamed), "added " + std::to_string(unnamed), "data",
                                                      "entry " + std::to_string(unnamed), "updated " + std::to_string(unnamed)}));

    // A result of chat rooms only clears the list.
    events.lines.clear();
    world.DeliverList({room});
    EXPECT_EQ(events.lines, (std::vector<std::string>{"clear", "finished"}));
    // The lobby's data is still in the scripted client, so the refusal comes from the peer having
    // dropped it with the cleared list.
    EXPECT_FALSE(peer->SessionUpdate(same));
}

// Which lobbies a data update describes with their compatibility text: those the last list found
// before their data was there, not a lobby no list found (the one this player hosts or joined) nor
// one whose list a later list replaced.
TEST_F(LobbyPeer, ADataUpdateTellsTheCompatibilityOfTheLobbiesTheLastListFoundWithoutData)
{
    peer->AddArchiveHash("A");
    struct Case {
        const char* what;
        bool listedUnnamed;        // the first list finds it before its data is there
        bool listedAgainWithout;   // a second list, without it, follows before the data
        const char* hash;          // its host's digest
        const char* version;
    };
    const Case cases[] = {
        {"listed before its data, same archives", true, false, "A", "Same data"},
        {"listed before its data, other archives", true, false, "B", "Other data"},
        {"found by no list", false, false, "A", "<none>"},
        {"its list replaced by one without it", true, true, "A", "<none>"},
    };
    uint32_t n = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t lobby = GameLobby(++n, "");
        // The digest is there from the start but the name isn't. The missing name is what makes
        // the peer treat the lobby as one without data and ask for it.
        world.lobbies[lobby].data["hash0"] = c.hash;
        if (c.listedUnnamed) {
            peer->SessionGetList(-1, 1);
            world.calls.clear();
            world.DeliverList({lobby});
            EXPECT_EQ(world.calls, std::vector<std::string>{"data? " + std::to_string(lobby)});
        }
        if (c.listedAgainWithout) {
            peer->SessionGetList(-1, 1);
            // Even an empty result replaces the previous one, so the peer forgets that it was
            // waiting for this lobby's data.
            world.DeliverList({});
        }
        world.lobbies[lobby].data["name"] = "Late";
        world.lobbies[lobby].data["numplayers"] = "1";
        world.lobbies[lobby].data["maxplayers"] = "4";
        LobbyDataUpdate_t update;
        update.m_ulSteamIDLobby = update.m_ulSteamIDMember = lobby;
        update.m_bSuccess = 1;
        SteamStandIn::PostCallback(update);
        SteamAPI_RunCallbacks();
        SteamLobbySessionDesc desc;
        ASSERT_TRUE(peer->SessionGetDesc(lobby, desc)) << "every game lobby with a name is described";
        EXPECT_EQ(Param(desc, "name"), "Late");
        EXPECT_EQ(Param(desc, "version"), c.version);
        // A second update of the same lobby keeps what the first told.
        SteamStandIn::PostCallback(update);
        SteamAPI_RunCallbacks();
        ASSERT_TRUE(peer->SessionGetDesc(lobby, desc));
        EXPECT_EQ(Param(desc, "version"), c.version);
    }
}

TEST_F(LobbyPeer, DigestsCompareInAnyOrderAndSayWhatIsMissing)
{
    struct Case {
        std::vector<std::string> host;
        std::vector<std::string> local;
        bool same;
        // Tells apart the two ways to differ: a digest that was searched for and missed prints a
        // line, a different count ends before the search.
        bool notFoundLine;
    };
    // In the fourth row the counts agree (2 and 2), A is found and C is not, so the line is
    // printed. In the second row 2 stands against 1 and the search is never made.
    const Case cases[] = {
        {{"A", "B"}, {"B", "A"}, true, false},
        {{"A", "B"}, {"A"}, false, false},  // another count: no search
        {{}, {}, true, false},
        {{"A", "C"}, {"A", "B"}, false, true},
        {{" 5ab"}, {"05ab"}, false, true},  // the texts must be alike, a space for a leading zero
    };
    uint32_t n = 200;
    for (const Case& c : cases) {
        // Each row gets a dispatch of its own with no digests in it yet, so `c.local` is the
        // complete local side.
        SteamPeer::Dispatch dispatch(peer.get());
        for (const std::string& hash : c.local)
            dispatch.AddArchiveHash(hash.c_str());
        std::map<std::string, std::string> data;
        for (size_t i = 0; i < c.host.size(); ++i)
            data["hash" + std::to_string(i)] = c.host[i];
        const uint64_t lobby = GameLobby(++n, "G", data);
        // The result is only true or false; the reason for a mismatch is visible in the printed
        // text alone, so stdout is captured around the call.
        testing::internal::CaptureStdout();
        const bool same = dispatch.CompareLobbyHashs(CSteamID(lobby));
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(same, c.same) << printed;
        EXPECT_EQ(printed.find("Hash not found.") != std::string::npos, c.notFoundLine) << printed;
        if (!c.host.empty()) {
            // The host's digests are printed before the counts are compared, so this line is
            // expected in the rows with unequal counts too.
            EXPECT_NE(printed.find("CompareLobbyHashs: hosthash hash0 = " + c.host[0] + "\n"), std::string::npos) << printed;
        }
    }
}

TEST_F(LobbyPeer, TheHostsDigestTextsAreTheOnesJoinersCompare)
{
    // Digests with bytes below 16: their texts have spaces where a zero would lead.
    Net::Authentication authentication;
    uint8_t first[16];
    uint8_t second[16];
    for (uint8_t i = 0; i < 16; ++i) {
        // Gives 00, 11, 22 up to ff (15 * 17 = 255), so only the first byte needs a leading space.
        // The other digest runs from 0f down to 00, where each byte does.
        first[i] = static_cast<uint8_t>(i * 17);
        second[i] = static_cast<uint8_t>(15 - i);
    }
    authentication.AddEntry(first, L"Quorvane.big");
    authentication.AddEntry(second, L"English.big");
    for (const Net::Authentication::Hash& hash : authentication.GetHashes()) {
        // 16 bytes at two characters each make 32, plus the terminating zero.
        char text[33];
        ASSERT_TRUE(hash.GetHashString(text, sizeof text));
        peer->AddArchiveHash(text);
    }
    SteamLobbySessionDesc settings;
    settings.SetParam("name", "Game");
    peer->SessionHost(settings);
    const uint64_t lobby = LobbyId(300);
    Created(k_EResultOK, lobby);
    EXPECT_EQ(world.lobbies[lobby].data["hash0"], " 0112233445566778899aabbccddeeff");
    EXPECT_EQ(world.lobbies[lobby].data["hash1"], " f e d c b a 9 8 7 6 5 4 3 2 1 0");

    // A joiner with the same archives finds the host compatible, both ways of asking.
    CSteamID id(lobby);
    EXPECT_TRUE(Net::SteamSession::ValidateLobbyHashs(id, authentication));
    SteamPeer::Dispatch joiner(peer.get());
    for (const Net::Authentication::Hash& hash : authentication.GetHashes()) {
        char text[33];
        hash.GetHashString(text, sizeof text);
        joiner.AddArchiveHash(text);
    }
    testing::internal::CaptureStdout();
    EXPECT_TRUE(joiner.CompareLobbyHashs(id));
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("Hash not found."), std::string::npos);
    Net::Authentication fewer;
    fewer.AddEntry(first, L"Quorvane.big");
    // One local archive against the host's two: a subset is not enough, even though the one digest
    // matches.
    EXPECT_FALSE(Net::SteamSession::ValidateLobbyHashs(id, fewer));
}

TEST_F(LobbyPeer, MembersAreKeptByNameAndStatusReadsLeadingDigits)
{
    const uint64_t lobby = GameLobby(70, "G");
    const uint64_t room = ChatRoom(71, "$49951", "131073", 0);
    world.names = {{UserId(1), "Twin"}, {UserId(2), "Twin"}, {UserId(3), ""}};
    // Sends one membership change as Steam would, with the user as the one who made it, and
    // delivers it before returning so that the next line can already check the peer's list.
    const auto change = [&](uint64_t where, uint64_t user, uint32_t bits) {
        LobbyChatUpdate_t update;
        update.m_ulSteamIDLobby = where;
        update.m_ulSteamIDUserChanged = update.m_ulSteamIDMakingChange = user;
        update.m_rgfChatMemberStateChange = bits;
        SteamStandIn::PostCallback(update);
        SteamAPI_RunCallbacks();
    };
    change(lobby, UserId(1), k_EChatMemberStateChangeEntered);
    change(lobby, UserId(2), k_EChatMemberStateChangeEntered);
    change(lobby, UserId(3), k_EChatMemberStateChangeEntered);  // no display name: not kept
    change(room, UserId(1), k_EChatMemberStateChangeEntered);   // chat rooms' members are not kept
    std::vector<std::string> names;
    peer->PlayerGetList(names);
    EXPECT_EQ(names, std::vector<std::string>{"Twin"});
    change(lobby, UserId(2), k_EChatMemberStateChangeLeft);
    // The vector still holds "Twin" from the call before, so an empty result also shows that
    // PlayerGetList replaces the contents instead of appending.
    peer->PlayerGetList(names);
    EXPECT_TRUE(names.empty()) << "either twin leaving removes the name";

    struct Case {
        const char* stored;
        int status;
    };
    const Case cases[] = {{nullptr, 0}, {"", 0}, {"12abc", 12}, {"7", 7}, {"x9", 0}};
    // The status is kept in this player's member data of the joined chat room, so the peer has to
    // be in a room before it can be read or set.
    peer->SessionGetList(-1, 0);
    world.DeliverList({room});
    Entered(room);
    ASSERT_EQ(peer->GetChatLobbyID(), room);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored != nullptr ? c.stored : "(none)");
        auto& values = world.lobbies[room].memberData[world.self];
        // The entry is shared by all rows. Without clearing it the first row, which stores
        // nothing, would depend on what was there before.
        values.clear();
        if (c.stored != nullptr)
            values["status"] = c.stored;
        EXPECT_EQ(peer->PlayerGetStatus(), c.status);
    }
    // The largest 32-bit value: it must be written as unsigned decimal, where a signed conversion
    // would give "-1".
    peer->PlayerSetStatus(4294967295u, false);
    EXPECT_EQ(world.lobbies[room].memberData[world.self]["status"], "4294967295");
}
