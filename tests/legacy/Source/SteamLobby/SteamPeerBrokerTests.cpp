// The legacy lobby peer against the broker (tools/steambroker): a hosted lobby listed with its
// numbers, a lobby without a name shown once a settings change names it, the hosted lobby's chat
// passed on, and the glue's start over the broker.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Compat/Steam/steam_api.h"
#include "Source/SteamLobby/SteamFuncs.h"
#include "Source/SteamLobby/SteamPeer.h"
#include "tests/Support/Net/SteamBrokerKit.h"
#include "tests/Support/Waiting.h"

#ifndef QV_STEAM_BROKER
#error "QV_STEAM_BROKER names the broker program"
#endif

namespace {

// Runs the lobby peer and the Steam glue against a real broker process, with this process as its
// one user. Answers arrive asynchronously: a case makes a request, then Until pumps the Steam
// callbacks until the expected state shows. The peer reports through the event object, which turns
// each call into a text line that the cases search or compare. The fixture starts the broker
// before the peer and drops the peer before stopping the broker.
class BrokerEvents : public SteamEvent {
public:
    void OnServerAdded(unsigned long long lobby) override { lines.push_back("added " + std::to_string(lobby)); }
    void OnServerUpdated(unsigned long long lobby) override { lines.push_back("updated " + std::to_string(lobby)); }
    void OnChat(SteamLobbyChatType type, const char* name, const char* text) override
    {
        // The chat type is written as its number, hence "chat 0 ..." in the expected line.
        lines.push_back("chat " + std::to_string(type) + " " + name + ": " + text);
    }
    // Matches a whole line at any position, for cases where other events may come before or after
    // it.
    bool Has(const std::string& line) const
    {
        for (const std::string& l : lines)
            if (l == line)
                return true;
        return false;
    }
    std::vector<std::string> lines;
};

// A broker for one case, this process its one user, and a lobby peer over it.
class LegacyLobbyPeerBroker : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here leaves SetUp, so no peer is made without a broker and the case body
        // is skipped.
        ASSERT_TRUE(m_broker.Start(QV_STEAM_BROKER, testing::TempDir(), "Tester")) << "the broker did not start";
        peer = std::make_unique<SteamPeer>();
        peer->Initialize("Quorvane", "1", &events);
    }
    void TearDown() override
    {
        peer.reset();
        m_broker.Stop();
    }
    // Callbacks are pumped before each check, because the peer learns of answers only inside them;
    // waiting without the pump would never see a change.
    template <class Condition>
    bool Until(Condition&& condition)
    {
        return QvTest::Eventually([&] {
            SteamAPI_RunCallbacks();
            return condition();
        });
    }
    // The order of the parameters fixes their indexes, name at 0 up to maxplayers at 6, which the
    // listing case checks. Numbers go in as text here.
    static SteamLobbySessionDesc Settings(const char* name)
    {
        SteamLobbySessionDesc desc;
        desc.SetParam("name", name);
        desc.SetParam("url", "127.0.0.1");
        desc.SetParam("port", "6112");
        desc.SetParam("map", "2P_Ring");
        desc.SetParam("gamemode", "DM");
        desc.SetParam("numplayers", "3");
        desc.SetParam("maxplayers", "4");
        return desc;
    }
    // Hosts twice on purpose: the second request comes before the first is answered and must not
    // create another lobby. On a timeout it returns 0 after a non-fatal failure, so callers assert
    // the id themselves.
    uint64_t Host(const char* name)
    {
        peer->SessionHost(Settings(name));
        peer->SessionHost(Settings(name));
        EXPECT_TRUE(Until([&] { return peer->GetLobbyID() != 0; })) << "no lobby created";
        return peer->GetLobbyID();
    }

    // Declared before the peer, which holds its address, so it is destroyed after it.
    BrokerEvents events;
    std::unique_ptr<SteamPeer> peer;

private:
    SteamBrokerKit::Broker m_broker;
};

TEST_F(LegacyLobbyPeerBroker, AHostedLobbyIsListedOnceWithItsNumbers)
{
    const uint64_t lobby = Host("Ring");
    ASSERT_NE(lobby, 0u);
    peer->SessionGetList();
    // The lobby's own data updates show it before the list does; the list shows it again.
    const std::string added = "added " + std::to_string(lobby);
    // Both conditions are needed: an "added" line alone may come from the lobby's own data update,
    // before the list has arrived. The empty check guards back().
    ASSERT_TRUE(Until([&] {
        return SteamMatchmaking()->GetLobbyByIndex(0) == CSteamID(lobby) && !events.lines.empty() && events.lines.back() == added;
    }));
    SteamLobbySessionDesc desc;
    ASSERT_TRUE(peer->SessionGetDesc(lobby, desc));
    EXPECT_STREQ(desc.FindParam("url"), "127.0.0.1");
    EXPECT_STREQ(desc.FindParam("port"), "6112");
    EXPECT_STREQ(desc.FindParam("numplayers"), "3");
    // Counted from 0: name, url, port, map, gamemode, numplayers.
    EXPECT_EQ(desc.FindParamIndex("numplayers"), 5);
    // Not among the hosted settings; the peer adds the lobby's id to the description itself.
    EXPECT_STREQ(desc.FindParam("id"), std::to_string(lobby).c_str());
    EXPECT_FALSE(SteamMatchmaking()->GetLobbyByIndex(1).IsValid()) << "hosting twice asked for one lobby";
}

TEST_F(LegacyLobbyPeerBroker, AnUnnamedLobbyPublishesOnlyItsNameAndAppearsWhenNamed)
{
    const uint64_t lobby = Host("");
    ASSERT_NE(lobby, 0u);
    ISteamMatchmaking* matchmaking = SteamMatchmaking();
    ASSERT_NE(matchmaking, nullptr);
    peer->SessionGetList();
    // The list asks for the unnamed lobby's data; its answer names nothing yet.
    ASSERT_TRUE(Until([&] { return matchmaking->GetLobbyByIndex(0) == CSteamID(lobby); }));
    // Without a name the lobby was never shown, so there is no entry to update.
    EXPECT_FALSE(peer->SessionUpdate(lobby));
    // Steam answers an unset key with an empty string, so "" means the key was not published.
    for (const char* key : {"url", "port", "map", "gamemode", "numplayers", "maxplayers"})
        EXPECT_STREQ(matchmaking->GetLobbyData(CSteamID(lobby), key), "") << key;
    EXPECT_TRUE(events.lines.empty());
    peer->SessionChangeSettings(Settings("Named"));
    // The peer hears of its own change through the lobby's data update, and the first one with a
    // name adds the lobby instead of updating it.
    ASSERT_TRUE(Until([&] { return events.Has("added " + std::to_string(lobby)); }));
    SteamLobbySessionDesc desc;
    ASSERT_TRUE(peer->SessionGetDesc(lobby, desc));
    EXPECT_STREQ(desc.FindParam("name"), "Named");
    EXPECT_STREQ(desc.FindParam("url"), "") << "a settings change does not publish where to join";
}

TEST_F(LegacyLobbyPeerBroker, TheHostedLobbysChatIsPassedOn)
{
    const uint64_t lobby = Host("Ring");
    ASSERT_NE(lobby, 0u);
    const char text[] = "glhf";
    // Sent through the matchmaking interface and not the peer, so the event proves the peer's own
    // callback read it. The size includes the terminating zero, which must not show up in the
    // text.
    ASSERT_TRUE(SteamMatchmaking()->SendLobbyChatMsg(CSteamID(lobby), text, sizeof text));
    ASSERT_TRUE(Until([&] { return events.Has("chat 0 Tester: glhf"); }));
}

TEST_F(LegacyLobbyPeerBroker, TheGlueReachesStatisticsAndScreenshots)
{
    EXPECT_TRUE(SteamFuncs::IsSteamworksInitialized());
    EXPECT_TRUE(SteamFuncs::AreSteamworksStatsRecieved());
    EXPECT_TRUE(SteamFuncs::SetStat("Frigate_Built", 12));
    int value = 0;
    EXPECT_TRUE(SteamFuncs::GetStat("Frigate_Built", &value));
    EXPECT_EQ(value, 12);
    EXPECT_TRUE(SteamFuncs::SetAchievement("WonCampaign"));
    // Two by two pixels of three bytes make 12; the last call passes 11 and gets 0, the value for
    // no screenshot.
    unsigned char rgb[2 * 2 * 3] = {};
    const unsigned shot = SteamFuncs::WriteScreenshot(rgb, sizeof rgb, 2, 2);
    EXPECT_NE(shot, 0u);
    SteamFuncs::SetLocation(shot, "TestMapName");
    EXPECT_EQ(SteamFuncs::WriteScreenshot(rgb, sizeof rgb - 1, 2, 2), 0u) << "a size that is not the image's";
}

}  // namespace
