// The Steam session's link manager (automatic drop, host election, removal verdicts) over an
// in-memory pipe with a settable clock; concurrent sessions with their own receive threads; and
// the DirectPlay-style constructions, which cannot succeed here.
#include <gtest/gtest.h>
#include <dirent.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "Source/NetworkSession/source/DP8Session.h"
#include "Source/NetworkSession/source/NetException.h"
#include "Source/NetworkSession/source/SteamSession.h"
#include "Source/Util/LittleEndian.h"
#include "tests/Support/ScriptedSession.h"

namespace {

using SessionPeer = TestNet::ScriptedSession<Net::SteamSession>;

// Host 1 and client 2 of one session, both sending for real, the game started, the link managers
// still off.
void Pair(SessionPeer& host, SessionPeer& client)
{
    host.SetRoles(1, 1);
    client.SetRoles(2, 1);
    host.SetPlayers({{1, L""}, {2, L""}});
    client.SetPlayers({{1, L""}, {2, L""}});
    host.realSends = client.realSends = true;
    host.SetGameStarted(true);
    client.SetGameStarted(true);
}

// A match being loaded: every peer knows every other, the game has started and the link manager
// runs (as the staging area leaves it). The first id hosts.
class Match : public ::testing::Test {
protected:
    void Make(std::vector<uint64_t> ids)
    {
        for (uint64_t id : ids) {
            auto peer = std::make_unique<SessionPeer>();
            peer->SetRoles(id, ids[0]);
            for (uint64_t other : ids)
                peer->SetPlayers({{other, L""}});
            peer->realSends = true;
            peer->SetGameStarted(true);
            peer->SwitchSXManager(true);
            pipe.Add(peer.get());
            peers.push_back(std::move(peer));
        }
        // A few exchanges, so that every link has heard from every peer.
        for (int i = 0; i < 30; ++i)
            pipe.Step();
        for (auto& peer : peers)
            peer->TakeMessages();
    }
    SessionPeer& P(size_t i) { return *peers[i]; }
    // Nothing from `silent` reaches anyone.
    void Silence(uint64_t silent)
    {
        pipe.cut = [silent](uint64_t from, uint64_t, const std::vector<uint8_t>&) { return from == silent; };
    }
    static bool Has(const std::vector<Net::Message>& messages, int32_t kind, uint64_t id)
    {
        for (const Net::Message& m : messages)
            if (m.kind == kind && m.playerId == id)
                return true;
        return false;
    }
    // An SX message from `from` to `to`, delivered directly.
    void SendSX(SessionPeer& from, uint64_t to, char code, uint64_t id)
    {
        uint8_t content[12] = {'S', 'X', 0, static_cast<uint8_t>(code)};
        LittleEndian::put64(content + 4, id);
        from.SendTo(to, content, 12, Net::PacketType::SXMsg, Net::SendMode::Reliable, Net::SendPriority::Normal);
    }

    TestNet::ManualClock clock{100000};
    TestNet::Pipe<SessionPeer> pipe;
    std::vector<std::unique_ptr<SessionPeer>> peers;
};

}  // namespace

TEST_F(Match, TheHostDropsAPeerSilentFiveSeconds)
{
    Make({100, 200, 300});
    Silence(300);
    const uint32_t silentSince = P(0).LockPlayerLink(300)->GetNetStats().GetTimeLastIn();
    std::vector<Net::Message> host;
    std::vector<Net::Message> other;
    std::vector<Net::Message> dropped;
    ASSERT_TRUE(pipe.StepUntil(
        [&] {
            for (auto& m : P(0).TakeMessages())
                host.push_back(m);
            for (auto& m : P(1).TakeMessages())
                other.push_back(m);
            for (auto& m : P(2).TakeMessages())
                dropped.push_back(m);
            return Has(host, Net::Message::PlayerDestroyed, 300);
        },
        10000));
    const uint32_t removed = clock.Now() - silentSince;
    // 5000 ms of silence (from the last arrival), then the verdict and 1000 ms more.
    EXPECT_GT(removed, 6000u);
    EXPECT_LE(removed, 6030u);
    EXPECT_TRUE(Has(other, Net::Message::PlayerDestroyed, 300)) << "the verdict reached the others";
    EXPECT_TRUE(Has(dropped, Net::Message::PlayerDestroyed, 300)) << "the dropped peer learns it was removed";
    EXPECT_EQ(P(2).GetManagerState(), Net::SteamSession::ManagerTerminated);
    EXPECT_EQ(P(0).Players(), (std::vector<uint64_t>{100, 200}));
    EXPECT_TRUE(P(0).GetPendingDrops().empty());
}

TEST_F(Match, TheLargestIdWinsTheElection)
{
    Make({100, 400, 200, 300});
    Silence(100);
    const uint32_t silentSince = P(1).LockPlayerLink(100)->GetNetStats().GetTimeLastIn();
    uint32_t electionStarted = 0;
    ASSERT_TRUE(pipe.StepUntil(
        [&] {
            if (electionStarted == 0 && P(1).GetManagerState() == Net::SteamSession::ManagerHostElection)
                electionStarted = clock.Now();
            for (size_t i = 1; i < 4; ++i)
                if (P(i).GetHostID() != 400)
                    return false;
            return true;
        },
        12000));
    EXPECT_GT(electionStarted - silentSince, 6000u);
    EXPECT_LE(electionStarted - silentSince, 6020u);
    EXPECT_TRUE(P(1).IsHost());
    EXPECT_FALSE(P(2).IsHost());
    EXPECT_FALSE(P(3).IsHost());
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(P(i).GetManagerState(), Net::SteamSession::ManagerNormal) << i;
        EXPECT_TRUE(Has(P(i).TakeMessages(), Net::Message::HostMigrated, 400)) << i;
        EXPECT_EQ(P(i).Players(), (std::vector<uint64_t>{200, 300, 400})) << i;
    }
}

TEST_F(Match, AHostThatNeverSpokeStartsNoElection)
{
    SessionPeer host;
    SessionPeer client;
    host.SetRoles(1, 1);
    client.SetRoles(2, 1);
    host.SetPlayers({{1, L""}, {2, L""}});
    client.SetPlayers({{1, L""}, {2, L""}});
    client.realSends = true;
    client.SetGameStarted(true);
    client.SwitchSXManager(true);
    pipe.Add(&client);
    for (int i = 0; i < 1000; ++i)
        pipe.Step();
    EXPECT_EQ(client.GetManagerState(), Net::SteamSession::ManagerNormal);
    EXPECT_EQ(client.GetHostID(), 1u);
}

// A client stopped right after its manager was switched on, before the manager's first pass: on
// waking, the host's packets from meanwhile are not read yet, and the host's silence must be
// counted from the wake-up, not from before the stop.
TEST_F(Match, AClientStoppedBeforeItsManagersFirstPassWaitsForTheBacklog)
{
    SessionPeer host;
    SessionPeer client;
    Pair(host, client);
    pipe.Add(&host);
    pipe.Add(&client);
    for (int i = 0; i < 30; ++i)
        pipe.Step();
    ASSERT_NE(client.LockPlayerLink(1)->GetNetStats().GetTimeLastIn(), 0u);
    client.SwitchSXManager(true);
    clock.Advance(7000);  // stopped: no pass of its receive thread
    {
        CSLock messages(client.MessagesLock());
        client.UpdateSXManager();  // woken: the first pass, nothing read yet
    }
    EXPECT_EQ(client.GetManagerState(), Net::SteamSession::ManagerNormal);
    for (int i = 0; i < 100; ++i)
        pipe.Step();
    EXPECT_EQ(client.GetManagerState(), Net::SteamSession::ManagerNormal);
    EXPECT_EQ(client.GetHostID(), 1u);
    EXPECT_EQ(client.Players(), (std::vector<uint64_t>{1, 2}));
}

TEST_F(Match, OnlyTheNamedPeerMayAnnounceItselfAndOnlyTheHostMayRemove)
{
    Make({100, 200, 300});
    SendSX(P(1), 300, 'X', 300);  // 200 names someone else: ignored
    SendSX(P(1), 300, 'V', 300);  // 200 removes 300 or 100: not the host's verdicts
    SendSX(P(1), 300, 'V', 100);
    for (int i = 0; i < 20; ++i)
        pipe.Step();
    EXPECT_EQ(P(2).GetHostID(), 100u);
    EXPECT_EQ(P(2).Players(), (std::vector<uint64_t>{100, 200, 300}));
    EXPECT_NE(P(2).GetManagerState(), Net::SteamSession::ManagerTerminated);
    SendSX(P(1), 300, 'X', 200);  // 200 says it hosts now while 100 is heard from: ignored
    for (int i = 0; i < 20; ++i)
        pipe.Step();
    EXPECT_EQ(P(2).GetHostID(), 100u);
    EXPECT_TRUE(P(2).GetSXRefusals().WasTold(200, "a host announcement while the host is heard from"));
    // Once 100 has been silent for half the time after which an election starts, it is taken.
    Silence(100);
    for (int i = 0; i < 320; ++i)
        pipe.Step();
    SendSX(P(1), 300, 'X', 200);
    for (int i = 0; i < 20; ++i)
        pipe.Step();
    EXPECT_EQ(P(2).GetHostID(), 200u);
}

TEST_F(Match, AVoteForTheLocalPeerIsNotRecorded)
{
    Make({100, 200, 300});
    SendSX(P(1), 300, 'W', 300);
    SendSX(P(1), 300, 'W', 200);
    for (int i = 0; i < 5; ++i)
        pipe.Step();
    const auto votes = P(2).GetVotes();
    ASSERT_EQ(votes.size(), 1u);
    EXPECT_EQ(votes.at(200).candidate, 200u);
}

TEST_F(Match, DroppingIsTheHostsAndHappensOnce)
{
    Make({100, 200, 300});
    EXPECT_FALSE(P(1).DropPlayer(300)) << "a client drops no one";
    EXPECT_TRUE(P(1).wire.empty());
    ASSERT_TRUE(P(0).DropPlayer(300));
    const auto pending = P(0).GetPendingDrops();
    ASSERT_EQ(pending.size(), 1u);
    P(0).SX_DestroyPlayer(300);
    EXPECT_EQ(P(0).GetPendingDrops(), pending) << "already pending";
    // Removed at the deadline even though 300 keeps sending.
    ASSERT_TRUE(pipe.StepUntil([&] { return P(0).Players().size() == 2; }, 1500));
    EXPECT_GE(clock.Now(), pending.at(300));
}

TEST_F(Match, WithTheManagerOffADropIsImmediate)
{
    Make({100, 200});
    P(0).SwitchSXManager(false);
    ASSERT_TRUE(P(0).DropPlayer(200));
    EXPECT_EQ(P(0).Players(), std::vector<uint64_t>{100});
    EXPECT_TRUE(Has(P(0).TakeMessages(), Net::Message::PlayerDestroyed, 200));
}

// Two sessions, each with a receive thread as the Steam session runs it (the messages lock for the
// whole pass, the links lock inside), while the game threads send, read, add and remove players.
TEST(SessionThreadsTest, TwoSessionsExchangeDataWhilePlayersComeAndGo)
{
    SessionPeer a;
    SessionPeer b;
    Pair(a, b);
    a.SwitchSXManager(true);
    b.SwitchSXManager(true);
    a.SetAutoDropPlayerTime(0);
    std::atomic<bool> stop{false};
    auto receiver = [&stop](SessionPeer& self, SessionPeer& other) {
        while (!stop) {
            std::deque<SessionPeer::Datagram> out;
            {
                CSLock lock(other.WireLock());
                out.swap(other.wire);
            }
            CSLock messages(self.MessagesLock());
            for (auto& datagram : out)
                if (datagram.to == self.GetLocalPlayerID())
                    self.Deliver(other.GetLocalPlayerID(), datagram.bytes);
            self.UpdateExtender();
            self.UpdateSXManager();
        }
    };
    std::thread ta(receiver, std::ref(a), std::ref(b));
    std::thread tb(receiver, std::ref(b), std::ref(a));
    size_t received = 0;
    for (int round = 0; round < 300; ++round) {
        const uint8_t data[3] = {static_cast<uint8_t>(round), 1, 2};
        a.Broadcast(data, 3, Net::PacketType::Data, Net::SendMode::Reliable, Net::SendPriority::Normal);
        b.SendTo(1, data, 3, Net::PacketType::Data, Net::SendMode::Unreliable, Net::SendPriority::Normal);
        // A player joins and leaves on the game thread.
        const uint64_t guest = 1000 + round % 7;
        a.SetPlayers({{guest, L"guest"}});
        a.GetFreeBroadcastPktSlots(nullptr);
        {
            auto link = a.LockPlayerLink(2);
            if (link)
                link->IsLinkQuiet(3000);
        }
        a.RemovePlayerLink(guest);
        a.DroppedPlayer(guest);
        received += b.TakeMessages().size();
        a.TakeMessages();
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (received < 300 && std::chrono::steady_clock::now() < deadline) {
        received += b.TakeMessages().size();
        std::this_thread::yield();
    }
    stop = true;
    ta.join();
    tb.join();
    EXPECT_GE(received, 300u);
}

namespace {

size_t ThreadCount()
{
    size_t count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(tasks))
            count += entry->d_name[0] != '.';
        closedir(tasks);
    }
    return count;
}

}  // namespace

TEST(DirectPlaySessionTest, EveryConstructionFailsWithNoNetworkAndLeavesNoThread)
{
    const size_t threads = ThreadCount();
    Net::Authentication authentication;
    Net::DP8PlayerDescription player;
    player.name = L"Player";
    Net::DP8SessionDescription description;
    description.sessionName = L"LAN game";
    description.maxPlayers = 8;
    const GUID application{};
    const Net::Address host;
    EXPECT_THROW(Net::DP8Session(application, authentication, &host, L"", player), Net::ENoNetwork);
    EXPECT_THROW(Net::DP8Session(authentication, description, player, 6112), Net::ENoNetwork);
    EXPECT_THROW(Net::SessionEnumerator(application, nullptr), Net::ENoNetwork);
    try {
        Net::SessionEnumerator enumerator(application, &host);
    } catch (const Net::Exception& failure) {
        EXPECT_EQ(failure.GetMessage(), Net::ENoNetwork().GetMessage());
    }
    EXPECT_EQ(ThreadCount(), threads);
}
