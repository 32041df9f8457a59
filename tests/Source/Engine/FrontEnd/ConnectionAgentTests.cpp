// Joining a session: the connection agent over a scripted Steam client and sessions whose
// connection status the test sets (joining the lobby, the member data, the 20-second limit, the
// failures and their texts, a content mismatch, cancelling and leaving the lobby), the LAN join on
// this platform, and the host's port option.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/Menus/Multiplayer/ConnectionAgent.h"
#include "Source/Engine/Menus/Multiplayer/MultiplayerConnect.h"
#include "Source/Engine/Network/NetworkFuncs.h"
#include "Source/NetworkSession/source/NetException.h"
#include "Source/NetworkSession/source/Session.h"
#include "Source/Platform/CmdLine.h"
#include "tests/Support/Net/SteamLobbyWorld.h"
#include "tests/src/Shared/Cross/Localizer/LocalizerTestSupport.h"

namespace {

using SteamLobbyKit::LobbyId;
using SteamLobbyKit::LobbyWorld;

// A session whose connection status is the test's number, refused with the test's names.
class Connecting : public Net::Session {
public:
    // Both pointers are borrowed, not copied: they point at fields of the fixture, so the fixture
    // must outlive the session. The status is read afresh on each GetConnectResult call, which
    // lets a test move a session from pending to connected after it was made.
    Connecting(const int32_t* status, bool host, const std::vector<std::wstring>* rejected = nullptr)
        : m_status(status), m_rejected(rejected)
    {
        // The host flag is the base class's own; with a status of 0 it makes the agent treat the
        // join as failed, as the "connected as the host" case shows.
        m_isHost = host;
    }
    int32_t GetConnectResult() const override { return *m_status; }
    // The return value says whether reject data came at all, separately from the list: true with
    // an empty list and false are two different answers, and a test covers both.
    bool GetRejectedNames(std::vector<std::wstring>& names) const override
    {
        names = m_rejected != nullptr ? *m_rejected : std::vector<std::wstring>();
        return m_rejected != nullptr;
    }
    bool IsSteamSession() const override { return true; }
    Net::Address GetHostAddress() const override { return Net::Address(); }

private:
    const int32_t* m_status;
    const std::vector<std::wstring>* m_rejected;
};

// Replaces the agent's session maker and the Steam backend with scripted ones. A test sets status,
// asHost and the reject fields, creates an agent, answers its lobby join through Entered, then
// drives it with Update.
class Agent : public LocalizerTest::Fixture {
protected:
    void SetUp() override
    {
        LocalizerTest::Fixture::SetUp();
        // The expected texts in the tests are these entries, such as 1204 for a full game, so
        // changing one here means changing the expectations too.
        ASSERT_TRUE(Localizer::TxtLoad(Table("net.dat", "filerange 1000 1999\nrangestart 1200 1299\n1200 Host not found\n"
                                                        "1201 Bad address\n1202 Bad password\n1203 No network\n1204 Game full\n"
                                                        "1213 Game closed\nrangeend\n").c_str()));
        // The scripted client goes in before the network layer is restarted, so that Startup runs
        // with it in place.
        SteamStandIn::InstallBackend(&world);
        NetworkFuncs::Shutdown();
        NetworkFuncs::Startup();
        // The maker captures the fixture and reads asHost and rejectedBy when the agent calls it,
        // not now. They must therefore be set before the Update that makes the session.
        ConnectionAgent::Makers().steam = [this](const Net::Authentication&, CSteamID lobby, const wchar_t*,
                                                 const Net::SteamPlayerDescription& player, SteamPeer*) {
            // Each record is the lobby's number, a space and the player's name. The name is
            // narrowed character by character, which is enough for the plain ASCII names used
            // here.
            made.push_back(std::to_string(lobby.ConvertToUint64()) + " " + std::string(player.name.begin(), player.name.end()));
            return std::unique_ptr<Net::Session>(new Connecting(&status, asHost, rejectedBy ? &rejected : nullptr));
        };
        Net::Authentication local;
        MultiplayerConnect::FillAuthentication(local);
        // Room for 32 characters and the terminating null.
        char text[33];
        local.GetHashes().at(0).GetHashString(text, sizeof text);
        digest = text;
    }
    void TearDown() override
    {
        // The makers go back first because the replacement holds a pointer to this fixture. The
        // network layer is then shut down while the scripted backend is still installed, and
        // started again without it, which leaves it running for later tests.
        ConnectionAgent::RestoreMakers();
        NetworkFuncs::Shutdown();
        SteamStandIn::InstallBackend(nullptr);
        NetworkFuncs::Startup();
        CmdLine::Remove("port");
        LocalizerTest::Fixture::TearDown();
    }
    // Fills in a lobby the agent can look up. Whether hash0 equals the local digest decides if the
    // agent joins it or reports a content mismatch.
    uint64_t GameLobby(uint32_t n, const std::string& hash)
    {
        const uint64_t id = LobbyId(n);
        world.lobbies[id].data = {{"name", "Game"}, {"hash0", hash}, {"mod0", "Host data"}};
        return id;
    }
    // Answers the latest call the scripted client recorded, so an agent must have issued its join
    // beforehand. Running the callbacks here means the agent has handled the answer by the time
    // this returns.
    void Entered(uint64_t lobby, uint32_t response)
    {
        LobbyEnter_t entered;
        entered.m_ulSteamIDLobby = lobby;
        entered.m_EChatRoomEnterResponse = response;
        SteamStandIn::PostCallResult(world.lastCall, entered);
        SteamAPI_RunCallbacks();
    }

    LobbyWorld world;
    std::string digest;
    std::vector<std::string> made;
    // 1 means still connecting and 0 connected; the other values used in the tests end the join as
    // failures.
    int32_t status = 1;
    bool asHost = false;
    bool rejectedBy = false;
    std::vector<std::wstring> rejected;
};

TEST_F(Agent, ASteamJoinEntersTheLobbyConnectsAndHandsTheSessionOver)
{
    const uint64_t lobby = GameLobby(1, digest);
    {
        ConnectionAgent agent(CSteamID(lobby), L"", L"Ann", false);
        EXPECT_EQ(agent.GetState(), ConnectionAgent::State_JoiningLobby);
        EXPECT_EQ(world.Calls("join "), std::vector<std::string>{"join " + std::to_string(lobby)});
        EXPECT_FALSE(agent.Update(16)) << "the lobby is not entered yet";
        Entered(lobby, k_EChatRoomEnterResponseSuccess);
        EXPECT_EQ(agent.GetState(), ConnectionAgent::State_LobbyEntered);
        EXPECT_EQ(world.lobbies[lobby].memberData[world.self]["playername"], "Ann");
        // The first update after entering the lobby makes the session but does not finish, even if
        // the status is already settled; the result is read on a later update.
        EXPECT_FALSE(agent.Update(16));
        EXPECT_EQ(made, std::vector<std::string>{std::to_string(lobby) + " Ann"});
        EXPECT_FALSE(agent.InLobby()) << "the session owns the membership now";
        // Ten updates of 1000 ms add up to 10 seconds, half the limit, so the join must still be
        // pending.
        for (int i = 0; i < 10; ++i)
            EXPECT_FALSE(agent.Update(1000)) << "still connecting";
        status = 0;
        EXPECT_TRUE(agent.Update(16));
        EXPECT_TRUE(agent.GetFailure().empty());
        EXPECT_NE(agent.GetResult(), nullptr);
        EXPECT_EQ(agent.GetResult(), nullptr) << "handed over once";
    }
    // Checked after the agent's destruction, since its destructor is what would leave a lobby it
    // still owned.
    EXPECT_TRUE(world.Calls("leave ").empty());
}

TEST_F(Agent, FailuresEndWithoutASessionAndTheirTexts)
{
    struct Case {
        const char* what;
        uint32_t response;      // the lobby's answer to the join
        int32_t status;         // then the session's status
        bool host;
        uint32_t pendingMs;     // how long it stays at that status
        const wchar_t* text;
        bool sessionMade;
    };
    const Case cases[] = {
        {"lobby full", k_EChatRoomEnterResponseFull, 0, false, 0, L"Game full", false},
        {"lobby refused otherwise", static_cast<uint32_t>(2), 0, false, 0, L"Host not found", false},
        {"pending for 20 s", k_EChatRoomEnterResponseSuccess, 1, false, 20000, L"Host not found", true},
        {"full session", k_EChatRoomEnterResponseSuccess, ConnectionAgent::kSessionFull, false, 0, L"Game full", true},
        {"wrong password", k_EChatRoomEnterResponseSuccess, ConnectionAgent::kInvalidPassword, false, 0, L"Bad password", true},
        {"refused without digests", k_EChatRoomEnterResponseSuccess, ConnectionAgent::kRejected, false, 0, L"Game closed", true},
        {"connected as the host", k_EChatRoomEnterResponseSuccess, 0, true, 0, L"Host not found", true},
        {"any other code", k_EChatRoomEnterResponseSuccess, -5, false, 0, L"Host not found", true},
    };
    // Incremented before use, so the eight cases get lobbies 11 to 18 and none meets data left by
    // another.
    uint32_t n = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        made.clear();
        world.calls.clear();
        status = c.status;
        asHost = c.host;
        const uint64_t lobby = GameLobby(++n, digest);
        {
            ConnectionAgent agent(CSteamID(lobby), L"", L"Ann", false);
            Entered(lobby, c.response);
            // A refused lobby entry finishes the agent inside the callback, so those cases skip
            // the updates and no session is made.
            bool done = agent.GetState() == ConnectionAgent::State_Finished;
            if (!done) {
                // This update's 16 ms do not count towards the limit: 19999 ms more still leave
                // the agent pending, although the sum is 20015, and the next 1 ms reaches 20000
                // and ends it.
                agent.Update(16);  // the session is made
                if (c.pendingMs > 0) {
                    EXPECT_FALSE(agent.Update(c.pendingMs - 1)) << "19999 ms are still allowed";
                    done = agent.Update(1);
                } else {
                    done = agent.Update(16);
                }
            }
            EXPECT_TRUE(done);
            EXPECT_EQ(agent.GetFailure(), c.text);
            EXPECT_EQ(agent.GetResult(), nullptr);
            EXPECT_EQ(made.size(), c.sessionMade ? 1u : 0u);
        }
        EXPECT_TRUE(world.Calls("leave ").empty()) << "no lobby entered, or its session took it";
    }
}

// The host refuses the join (0x80158260): with the names of the data files it found different the
// content-mismatch dialog shows instead of a message; without names, or with an empty list, the
// "session closed" message.
TEST_F(Agent, ARefusalNamingTheHostsDifferentFilesShowsTheContentMismatch)
{
    struct Case {
        const char* what;
        bool names;
        std::vector<std::wstring> rejectedNames;
        bool mismatch;
        const wchar_t* text;
    };
    const Case cases[] = {
        {"two files named", true, {L"Maps.big", L"Ships.big"}, true, L""},
        {"an empty list", true, {}, false, L"Game closed"},
        {"no reject data", false, {}, false, L"Game closed"},
    };
    uint32_t n = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        status = ConnectionAgent::kRejected;
        // Chooses whether the session gets a pointer to the list or null. The second case
        // therefore reports reject data with no names, the third no reject data, and both end in
        // the plain message.
        rejectedBy = c.names;
        rejected = c.rejectedNames;
        const uint64_t lobby = GameLobby(++n, digest);
        ConnectionAgent agent(CSteamID(lobby), L"", L"Ann", false);
        Entered(lobby, k_EChatRoomEnterResponseSuccess);
        // One update makes the session, the next reads its refusal.
        agent.Update(16);
        EXPECT_TRUE(agent.Update(16));
        EXPECT_EQ(agent.ContentMismatch(), c.mismatch);
        EXPECT_EQ(agent.GetFailure(), c.text);
        EXPECT_EQ(agent.GetResult(), nullptr);
    }
}

TEST_F(Agent, ALobbyOfOtherContentIsNotJoined)
{
    const uint64_t lobby = GameLobby(30, "00000000000000000000000000000000");
    ConnectionAgent agent(CSteamID(lobby), L"", L"Ann", false);
    // The mismatch is settled in the constructor, before any update. No join is issued, so there
    // is no call for Entered to answer.
    EXPECT_TRUE(agent.ContentMismatch());
    EXPECT_TRUE(agent.Update(16));
    EXPECT_TRUE(world.Calls("join ").empty());
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(agent.GetResult(), nullptr);
}

TEST_F(Agent, CancelAndDestructionLeaveAJoinedLobby)
{
    const uint64_t lobby = GameLobby(40, digest);
    {
        // The last argument says the player is already in the lobby, so the agent starts at
        // State_LobbyEntered without waiting for an answer.
        ConnectionAgent agent(CSteamID(lobby), L"", L"Ann", true);
        EXPECT_EQ(agent.GetState(), ConnectionAgent::State_LobbyEntered) << "already in the lobby";
        EXPECT_EQ(ConnectionAgent::Instance(), &agent);
        // OnCancel is static and is given no agent, so it reaches this one through the current
        // instance.
        ConnectionAgent::OnCancel(nullptr);
        EXPECT_EQ(agent.GetState(), ConnectionAgent::State_Finished);
        EXPECT_TRUE(agent.Update(16));
        EXPECT_TRUE(made.empty());
    }
    // Exactly one leave is expected for the cancel and the destructor together; a second would
    // make the lists differ.
    EXPECT_EQ(world.Calls("leave "), std::vector<std::string>{"leave " + std::to_string(lobby)});
    EXPECT_EQ(ConnectionAgent::Instance(), nullptr);
}

TEST_F(Agent, LanJoinsEndInTheSessionLayersErrorOnThisPlatform)
{
    // Drops the maker installed by SetUp, so the agent and HostServer run with the regular ones.
    ConnectionAgent::RestoreMakers();
    for (unsigned short port : {static_cast<unsigned short>(2300), static_cast<unsigned short>(0)}) {
        SCOPED_TRACE(port);
        ConnectionAgent agent(L"10.0.0.1", port, L"", L"Ann");
        EXPECT_TRUE(agent.Update(16));
        EXPECT_EQ(agent.GetFailure(), L"No network");
        EXPECT_EQ(agent.GetResult(), nullptr);
    }
    EXPECT_EQ(MultiplayerConnect::HostServer(L"Game", L"", L"Ann", true), nullptr);
}

TEST_F(Agent, TheHostsPortOptionIsUsedOnlyWithinRange)
{
    struct Case {
        const char* option;
        uint16_t port;
    };
    // 65535 is the largest port accepted. 70000 must give 0, not the 4464 that cutting it to 16
    // bits would leave; negative and non-numeric text also give 0.
    const Case cases[] = {{nullptr, 0}, {"6112", 6112}, {"65535", 65535}, {"70000", 0}, {"-4", 0}, {"abc", 0}};
    for (const Case& c : cases) {
        // Clears the previous case's option, and for the first case makes sure that none is set.
        CmdLine::Remove("port");
        if (c.option != nullptr)
            CmdLine::Add("port", c.option);
        EXPECT_EQ(MultiplayerConnect::HostPort(), c.port) << (c.option != nullptr ? c.option : "none");
    }
}

// Runs without the fixture, so it loads no string table itself; it compares each code's text with
// the matching exception's own message instead of fixed words.
TEST(AgentTexts, EveryFailureCodeHasItsMessage)
{
    struct Case {
        int32_t code;
        std::wstring text;
    };
    // Timing out, connecting as the host and a code with no message of its own, here 0, share the
    // host-not-found text.
    const Case cases[] = {
        {ConnectionAgent::kRejected, Net::ESessionClosed().GetMessage()},
        {ConnectionAgent::kInvalidAddress, Net::EInvalidAddress().GetMessage()},
        {ConnectionAgent::kInvalidPassword, Net::EInvalidPassword().GetMessage()},
        {ConnectionAgent::kSessionFull, Net::ESessionFull().GetMessage()},
        {ConnectionAgent::kTimedOut, Net::EHostNotFound().GetMessage()},
        {ConnectionAgent::kConnectedAsHost, Net::EHostNotFound().GetMessage()},
        {0, Net::EHostNotFound().GetMessage()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConnectionAgent::FailureText(c.code), c.text) << std::hex << c.code;
}

}  // namespace
