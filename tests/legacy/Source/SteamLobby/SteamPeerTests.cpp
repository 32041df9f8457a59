// The legacy lobby peer over a scripted Steam client: the hosted lobby and what it publishes, the
// settings republished, the lobby list and its data updates, the hosted lobby's chat, leaving; and
// the peer and the Steam glue with Steam off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <map>
#include <string>
#include <vector>

#include "Compat/Steam/SteamBackend.h"
#include "Compat/Steam/steam_api.h"
#include "Source/SteamLobby/SteamFuncs.h"
#include "Source/SteamLobby/SteamPeer.h"
#include "tests/Support/Net/SteamLobbyWorld.h"

namespace {

using SteamLobbyKit::LobbyId;
using SteamLobbyKit::UserId;

// The scripted client, with chat entries and the notification position.
class World : public SteamLobbyKit::LobbyWorld {
public:
    // One scripted chat message, found by its lobby and chat id.
    struct Entry {
        uint64_t user = 0;
        std::string text;
    };
    // Copies at most size bytes, adds no terminating zero and returns the count, so the reader has
    // to end the text itself. An unknown id creates an empty entry: user 0, length 0.
    int GetLobbyChatEntry(CSteamID lobby, int chatId, CSteamID* user, void* data, int size, EChatEntryType* type) override
    {
        const Entry& entry = chat[{lobby.ConvertToUint64(), chatId}];
        *user = CSteamID(entry.user);
        *type = k_EChatEntryTypeChatMsg;
        const int length = std::min(size, static_cast<int>(entry.text.size()));
        std::memcpy(data, entry.text.data(), static_cast<size_t>(length));
        return length;
    }
    void SetOverlayNotificationPosition(ENotificationPosition position) override { Record("position " + std::to_string(position)); }
    // The comma records the call and then yields true, the answer the glue waits for.
    bool RequestCurrentStats() override { return Record("stats?"), true; }
    void HookScreenshots(bool hook) override { Record(std::string("hook ") + (hook ? "on" : "off")); }
    bool SetStat(const char* name, int32_t value) override { return stats[name] = value, true; }
    // A statistic never set reads as 0 and still succeeds, because the map creates it on access.
    // Neither statistics call is recorded, so they do not disturb comparisons of the call list.
    bool GetStat(const char* name, int32_t* value) override { return *value = stats[name], true; }

    std::map<std::pair<uint64_t, int>, Entry> chat;
    // Read directly by the glue case to see whether a write reached the client after shutdown.
    std::map<std::string, int32_t> stats;
};

// Writes each event as one line in order of arrival, so a case can compare the whole sequence and
// notice extra events too.
class Events : public SteamEvent {
public:
    void OnServerAdded(unsigned long long lobby) override { lines.push_back("added " + std::to_string(lobby)); }
    void OnServerUpdated(unsigned long long lobby) override { lines.push_back("updated " + std::to_string(lobby)); }
    void OnChat(SteamLobbyChatType type, const char* name, const char* text) override
    {
        lines.push_back("chat " + std::to_string(type) + " " + name + ": " + text);
    }
    std::vector<std::string> lines;
};

class LegacyLobbyPeer : public testing::Test {
protected:
    void SetUp() override
    {
        // The backend goes in before Startup, which already calls it. Startup's own calls are then
        // cleared, leaving only what the peer does in the record.
        SteamStandIn::InstallBackend(&world);
        ASSERT_TRUE(SteamFuncs::Startup());
        world.calls.clear();
        peer = std::make_unique<SteamPeer>();
        ASSERT_TRUE(peer->Initialize("Quorvane", "1", &events));
    }
    void TearDown() override
    {
        // Taken down in reverse: the peer goes while Steam still runs, and the backend pointer is
        // withdrawn before the world it points to is destroyed.
        peer.reset();
        SteamFuncs::Shutdown();
        SteamStandIn::InstallBackend(nullptr);
    }
    // Answers the call held in world.lastCall, so it belongs right after the SessionHost it is
    // meant for. Posting only queues the answer; the peer sees it when the callbacks run.
    void Created(int32_t result, uint64_t lobby)
    {
        LobbyCreated_t created;
        created.m_eResult = result;
        created.m_ulSteamIDLobby = lobby;
        SteamStandIn::PostCallResult(world.lastCall, created);
        SteamAPI_RunCallbacks();
    }
    // Member equal to lobby is Steam's way of saying that the lobby's own data changed, not a
    // member's. The update carries no values, so a case edits world.lobbies first and calls this
    // after.
    void DataUpdate(uint64_t lobby)
    {
        LobbyDataUpdate_t update;
        update.m_ulSteamIDLobby = lobby;
        update.m_ulSteamIDMember = lobby;
        update.m_bSuccess = 1;
        SteamStandIn::PostCallback(update);
        SteamAPI_RunCallbacks();
    }
    void Chat(uint64_t lobby, int id, uint64_t user, const std::string& text)
    {
        // Stored before the message is posted: the message carries only ids, and the peer fetches
        // the text while handling it.
        world.chat[{lobby, id}] = {user, text};
        LobbyChatMsg_t message;
        message.m_ulSteamIDLobby = lobby;
        message.m_ulSteamIDUser = user;
        message.m_iChatID = static_cast<uint32_t>(id);
        SteamStandIn::PostCallback(message);
        SteamAPI_RunCallbacks();
    }
    // Uses the number overload of SetParam for the player counts; the publishing cases then expect
    // plain decimal text, such as "numplayers=1".
    static SteamLobbySessionDesc Settings(const char* name)
    {
        SteamLobbySessionDesc desc;
        desc.SetParam("name", name);
        desc.SetParam("url", "192.168.0.7");
        desc.SetParam("port", "6112");
        desc.SetParam("map", "2P_Ring");
        desc.SetParam("gamemode", "Deathmatch");
        desc.SetParam("numplayers", 1ull);
        desc.SetParam("maxplayers", 4ull);
        return desc;
    }
    // Puts the server lines in front of the set lines, whatever their real order, so a comparison
    // checks the order among the set calls but not where the server call fell between them.
    std::vector<std::string> Written() const
    {
        std::vector<std::string> lines = world.Calls("set ");
        for (const std::string& line : world.Calls("server "))
            lines.insert(lines.begin(), line);
        return lines;
    }

    // Declared first and so destroyed last, after the peer that calls into it and the events the
    // peer reports to.
    World world;
    Events events;
    std::unique_ptr<SteamPeer> peer;
};

// Keeps a missing parameter apart from an empty one, and avoids building a string from a null
// pointer.
std::string Param(const SteamLobbySessionDesc& desc, const char* name)
{
    const char* value = desc.FindParam(name);
    return value != nullptr ? value : "<none>";
}

// In the first case numplayers goes from 3 to 4 but keeps index 0, ahead of maxplayers. The second
// is the top of the unsigned 64-bit range, which a signed or narrower conversion would spoil.
// Empty and null keys add nothing.
TEST(LegacyLobbyDescription, ANumberReplacesItsParameterInPlace)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, unsigned long long>> sets;
        std::vector<std::string> params;
    } cases[] = {
        {"replaced in first place", {{"numplayers", 3}, {"maxplayers", 8}, {"numplayers", 4}}, {"numplayers=4", "maxplayers=8"}},
        {"the largest number", {{"id", 18446744073709551615ull}}, {"id=18446744073709551615"}},
        {"no key", {{"", 3}, {nullptr, 4}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SteamLobbySessionDesc desc;
        for (const auto& [key, value] : c.sets)
            desc.SetParam(key, value);
        std::vector<std::string> params;
        for (unsigned long i = 0; i < desc.GetParamCount(); ++i)
            params.push_back(std::string(desc.GetName(i)) + "=" + desc.GetValue(i));
        EXPECT_EQ(params, c.params);
    }
}

TEST_F(LegacyLobbyPeer, HostingTwiceBeforeTheAnswerAsksForOneLobbyOfFour)
{
    peer->SessionHost(Settings("First"));
    peer->SessionHost(Settings("Second"));
    // The 4 is the lobby's member limit; a single entry shows that the second request was held
    // back.
    EXPECT_EQ(world.Calls("create"), std::vector<std::string>{"create 2 4"});
    // The presence is still written twice, although only one lobby was asked for.
    EXPECT_EQ(world.Calls("presence").size(), 2u);
    EXPECT_EQ(world.Calls("presence")[0], "presence status=Creating a lobby");
    Created(k_EResultOK, LobbyId(9));
    EXPECT_EQ(peer->GetLobbyID(), LobbyId(9));
    // The pending creation takes on the latest settings: "Second" replaced "First" before the
    // answer came.
    EXPECT_EQ(Param(peer->GetHostedDesc(), "name"), "Second");
    // Answered: the next host asks again.
    peer->SessionHost(Settings("Third"));
    // The count includes the first request, so 2 means exactly one more.
    EXPECT_EQ(world.Calls("create").size(), 2u);
}

TEST_F(LegacyLobbyPeer, ACreatedLobbyPublishesTheSettingsOnlyUnderAName)
{
    // Address and port are given as 0 and only the server's id is set; joining players get the
    // address from the url and port data instead.
    const std::string server = "server 0 0 " + std::to_string(UserId(5));
    struct Case {
        const char* name;
        std::vector<std::string> written;
    } cases[] = {
        {"Ring", {server, "set name=Ring", "set url=192.168.0.7", "set port=6112", "set map=2P_Ring", "set gamemode=Deathmatch",
                  "set numplayers=1", "set maxplayers=4"}},
        {"", {server, "set name="}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.calls.clear();
        // Each case needs a peer that has not hosted yet. The new one is built before the old one
        // is destroyed, so the old peer's last calls fall after the clear above, but Written()
        // picks out only server and set lines.
        peer = std::make_unique<SteamPeer>();
        peer->Initialize("Quorvane", "1", &events);
        peer->SessionHost(Settings(c.name));
        Created(k_EResultOK, LobbyId(9));
        EXPECT_EQ(Written(), c.written);
    }
}

TEST_F(LegacyLobbyPeer, AFailedCreationLeavesNoLobby)
{
    peer->SessionHost(Settings("Ring"));
    // The failed answer still carries a lobby id, so this passes only if the peer goes by the
    // result and not by a non-zero id.
    Created(k_EResultFail, LobbyId(9));
    EXPECT_EQ(peer->GetLobbyID(), 0u);
    EXPECT_TRUE(Written().empty());
}

TEST_F(LegacyLobbyPeer, ChangedSettingsRepublishAllButWhereToJoinAndOpenTheSession)
{
    // Opens the session even before there is a lobby, but has nowhere to publish yet.
    peer->SessionChangeSettings(Settings("Ring"));
    EXPECT_TRUE(Written().empty()) << "no lobby yet";
    EXPECT_TRUE(peer->IsOpen());
    peer->SessionHost(Settings("Ring"));
    Created(k_EResultOK, LobbyId(9));
    // Drops what the creation wrote, so the next comparison shows the republishing alone: no
    // server line, url or port.
    world.calls.clear();
    SteamLobbySessionDesc changed = Settings("Ring 2");
    changed.SetParam("numplayers", 3ull);
    peer->SessionChangeSettings(changed);
    EXPECT_EQ(Written(), (std::vector<std::string>{"set name=Ring 2", "set map=2P_Ring", "set gamemode=Deathmatch", "set numplayers=3",
                                                   "set maxplayers=4"}));
    world.calls.clear();
    peer->SessionChangeSettings(Settings(""));
    // An empty name cuts publishing short after the name, here as well as at creation.
    EXPECT_EQ(Written(), std::vector<std::string>{"set name="});
    peer->SessionStart();
    EXPECT_FALSE(peer->IsOpen());
}

TEST_F(LegacyLobbyPeer, CancelAndReleaseLeaveTheLobbyAndKeepItsId)
{
    peer->SessionHost(Settings("Ring"));
    Created(k_EResultOK, LobbyId(9));
    peer->SessionChangeSettings(Settings("Ring"));
    peer->SessionCancel();
    EXPECT_FALSE(peer->IsOpen());
    EXPECT_EQ(peer->GetLobbyID(), LobbyId(9));
    // The cancelled lobby's id was kept, so Release leaves the same lobby again; that is why two
    // equal leave lines are expected.
    peer->Release();
    EXPECT_FALSE(peer->IsActive());
    EXPECT_EQ(world.Calls("leave"), std::vector<std::string>(2, "leave " + std::to_string(LobbyId(9))));
}

TEST_F(LegacyLobbyPeer, TheListAsksWithoutFiltersAndShowsNamedLobbiesWithNumbers)
{
    const uint64_t named = LobbyId(1);
    const uint64_t unnamed = LobbyId(2);
    // "x" is no number and reads back as 0 below, while "3" stays 3.
    world.lobbies[named].data = {{"name", "Ring"}, {"url", "10.0.0.2"}, {"port", "6112"}, {"map", "2P_Ring"},
                                 {"gamemode", "DM"}, {"numplayers", "3"}, {"maxplayers", "x"}};
    world.lobbies[unnamed].data = {{"map", "4P_Wall"}};
    peer->SessionGetList();
    // Compares the entire call record, so a filter set before the request would show up as an
    // extra entry.
    EXPECT_EQ(world.calls, std::vector<std::string>{"list"});
    // The two lobbies part here: the named one is reported at once, the unnamed one only has its
    // data requested.
    world.DeliverList({named, unnamed});
    EXPECT_EQ(events.lines, std::vector<std::string>{"added " + std::to_string(named)});
    EXPECT_EQ(world.Calls("data?"), std::vector<std::string>{"data? " + std::to_string(unnamed)});

    SteamLobbySessionDesc desc;
    ASSERT_TRUE(peer->SessionGetDesc(named, desc));
    std::vector<std::string> params;
    for (unsigned long i = 0; i < desc.GetParamCount(); ++i)
        params.push_back(std::string(desc.GetName(i)) + "=" + desc.GetValue(i));
    // The description follows the fixed parameter order, not the alphabetical order of the data
    // map, and ends with the id.
    EXPECT_EQ(params, (std::vector<std::string>{"name=Ring", "url=10.0.0.2", "port=6112", "map=2P_Ring", "gamemode=DM", "numplayers=3",
                                                "maxplayers=0", "id=" + std::to_string(named)}));
    EXPECT_FALSE(peer->SessionUpdate(unnamed));
    // Starts filled, so an empty result proves that the call clears the list and does not merely
    // leave it alone.
    std::vector<std::string> members = {"stale"};
    peer->PlayerGetList(members);
    EXPECT_TRUE(members.empty());
}

TEST_F(LegacyLobbyPeer, ALobbyWithoutANameAppearsAfterItsDataUpdate)
{
    const uint64_t lobby = LobbyId(2);
    world.lobbies[lobby].data = {{"map", "4P_Wall"}};
    world.DeliverList({lobby});
    // Still nameless, so this update must report nothing.
    DataUpdate(lobby);
    EXPECT_TRUE(events.lines.empty()) << "still no name";
    world.lobbies[lobby].data["name"] = "Wall";
    world.lobbies[lobby].data["numplayers"] = "2";
    // The first update with a name adds the lobby; the next one finds it already shown and reports
    // "updated".
    DataUpdate(lobby);
    world.lobbies[lobby].data["numplayers"] = "3";
    DataUpdate(lobby);
    EXPECT_EQ(events.lines, (std::vector<std::string>{"added " + std::to_string(lobby), "updated " + std::to_string(lobby)}));
    SteamLobbySessionDesc desc;
    ASSERT_TRUE(peer->SessionGetDesc(lobby, desc));
    EXPECT_EQ(Param(desc, "numplayers"), "3");
    EXPECT_EQ(desc.FindParamIndex("numplayers"), 5);
    // Seven settings and the id, although the lobby's data holds only map, name and numplayers:
    // missing values still get a parameter, which keeps numplayers at index 5.
    EXPECT_EQ(desc.GetParamCount(), 8u);
}

TEST_F(LegacyLobbyPeer, OnlyTheHostedLobbysChatIsPassedOnCutAtItsBuffer)
{
    peer->SessionHost(Settings("Ring"));
    Created(k_EResultOK, LobbyId(9));
    world.names[UserId(7)] = "Vega";
    // Comes from a lobby this peer does not host and must vanish, leaving two events from three
    // messages.
    Chat(LobbyId(3), 1, UserId(7), "elsewhere");
    Chat(LobbyId(9), 2, UserId(7), "hello");
    Chat(LobbyId(9), 3, UserId(7), std::string(2000, 'z'));
    ASSERT_EQ(events.lines.size(), 2u);
    EXPECT_EQ(events.lines[0], "chat 0 Vega: hello");
    // Of 2000 characters 1023 arrive, which leaves one byte of a 1024-byte buffer for the
    // terminating zero.
    EXPECT_EQ(events.lines[1], "chat 0 Vega: " + std::string(1023, 'z'));
}

// Stands outside the fixture because it checks the calls Startup makes, which the fixture clears.
TEST(LegacySteamGlue, StartsOverTheClientAndFollowsTheOverlay)
{
    World world;
    SteamStandIn::InstallBackend(&world);
    ASSERT_TRUE(SteamFuncs::Startup());
    EXPECT_TRUE(SteamFuncs::IsSteamworksInitialized());
    EXPECT_TRUE(SteamFuncs::AreSteamworksStatsRecieved());
    // Startup asks for the statistics first and then places the overlay notifications, with
    // nothing else in between.
    EXPECT_EQ(world.calls, (std::vector<std::string>{"stats?", "position 0"}));
    GameOverlayActivated_t overlay;
    overlay.m_bActive = 1;
    SteamStandIn::PostCallback(overlay);
    SteamAPI_RunCallbacks();
    EXPECT_TRUE(SteamFuncs::IsOverlayActive());
    EXPECT_TRUE(SteamFuncs::SetStat("Frigate_Built", 4));
    int value = 0;
    EXPECT_TRUE(SteamFuncs::GetStat("Frigate_Built", &value));
    EXPECT_EQ(value, 4);
    SteamFuncs::HookScreenshots(true);
    EXPECT_EQ(world.calls.back(), "hook on");
    EXPECT_TRUE(SteamFuncs::Shutdown());
    EXPECT_FALSE(SteamFuncs::IsSteamworksInitialized());
    // The overlay was active until now; shutting down resets the flag without a closing callback.
    EXPECT_FALSE(SteamFuncs::IsOverlayActive());
    EXPECT_FALSE(SteamFuncs::SetStat("Frigate_Built", 5)) << "nothing reaches the ended library";
    // Read from the world itself: the 4 written before shutdown was not replaced by 5.
    EXPECT_EQ(world.stats["Frigate_Built"], 4);
    // The world is a local, so its pointer is withdrawn before it goes out of scope.
    SteamStandIn::InstallBackend(nullptr);
}

TEST(LegacySteamGlue, WithoutABrokerSteamIsOffAndEveryCallDoesNothing)
{
    // A broker named in the environment would let Startup succeed, so the variable is removed
    // along with the backend.
    unsetenv("QV_STEAM_BROKER");
    SteamStandIn::InstallBackend(nullptr);
    EXPECT_FALSE(SteamFuncs::Startup());
    EXPECT_FALSE(SteamFuncs::IsSteamworksInitialized());
    EXPECT_FALSE(SteamFuncs::AreSteamworksStatsRecieved());
    EXPECT_FALSE(SteamFuncs::SetAchievement("WonCampaign"));
    int value = 7;
    EXPECT_FALSE(SteamFuncs::GetStat("Frigate_Built", &value));
    // A failed read leaves the caller's variable as it was.
    EXPECT_EQ(value, 7);
    EXPECT_FALSE(SteamFuncs::SetStat("Frigate_Built", 1));
    unsigned char rgb[12] = {};
    // The size fits the image, 2 x 2 x 3 = 12, so the 0 comes from Steam being off and not from
    // the size check.
    EXPECT_EQ(SteamFuncs::WriteScreenshot(rgb, sizeof rgb, 2, 2), 0u);
    SteamFuncs::SetLocation(1, "TestMapName");
    SteamFuncs::HookScreenshots(true);

    SteamLobbySessionDesc settings;
    settings.SetParam("name", "Ring");
    Events events;
    SteamPeer peer;
    // The peer initializes even without Steam; the calls after it must then neither create a lobby
    // nor raise an event.
    EXPECT_TRUE(peer.Initialize("Quorvane", "1", &events));
    peer.SessionHost(settings);
    peer.SessionChangeSettings(settings);
    peer.SessionGetList();
    peer.SessionCancel();
    SteamAPI_RunCallbacks();
    EXPECT_EQ(peer.GetLobbyID(), 0u);
    EXPECT_TRUE(events.lines.empty());
    // Shutting down reports success even though Startup failed.
    EXPECT_TRUE(SteamFuncs::Shutdown());
}

}  // namespace
