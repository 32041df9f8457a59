// A legacy match over real sessions on the loopback DirectPlay kit (UDP on 127.0.0.1, the
// session's ciphers and padding), its peers in one process, each with a world of its own: a host
// and joiners meet in staging, start, fetch the level and badges they lack, then play the lock
// step with orders of every peer and run equal frames. Every wait polls with a deadline.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Source/Engine/MD5Hash.h"
#include "Source/Engine/Network/ContentDownloadFSM.h"
#include "Source/Engine/Network/P2PNetwork.h"
#include "Source/Engine/Network/StagingArea.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/recorder.h"
#include "Source/NetworkSession/source/NetAddress.h"
#include "Source/NetworkSession/source/Session.h"
#include "tests/Support/Net/LoopbackDirectPlay.h"
#include "tests/legacy/Source/Engine/Network/LegacyNetWorlds.h"
#include "tests/legacy/Source/Engine/Network/LoopbackMatchKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_loopback_match {
namespace {

using QvTest::Bytes;
using QvTest::HostPort;
using QvTest::Named;
using QvTest::PollUntil;

const GUID kApplication = {0x2B7C11A0, 0x5E21, 0x4F0D, {0x8C, 0x31, 0x6A, 0x02, 0x19, 0x77, 0x4D, 0x90}};

// One player's objects. The staging area, download and lock step are built on the session and on
// the screen, disk and world beside them. Those three are declared before their users, so they are
// destroyed after them. The session is a plain pointer that the fixture deletes.
struct Peer {
    Net::Session* session = nullptr;
    QvTest::StagingScreen screen;
    std::unique_ptr<StagingArea> staging;
    QvTest::ContentDisk disk;
    std::unique_ptr<ContentDownloadFSM> download;
    // Holds the last result of the download's Step(), which is not called again once it is true.
    bool downloaded = false;
    QvTest::LockStepWorld world;
    std::unique_ptr<P2PNetwork> network;
    // One entry for each frame that ran: the world's frame number read before the run, then a word
    // for each order in execution order.
    std::vector<std::pair<uint32_t, std::vector<uint32_t>>> ran;
};

// The order hook is a plain function with no peer argument, so this names the peer whose Execute()
// is running. It is null outside that call.
Peer* g_running = nullptr;

// Appends to the newest entry of the running peer's list, so that entry must be pushed before
// Execute() is called.
void Watch(const Order& order)
{
    if (g_running == nullptr)
        return;
    const auto* tactics = dynamic_cast<const SetTacticsOrder*>(&order);
    // An order of another kind leaves a marker instead of being skipped, so one that ran on a
    // single peer would still make the frames differ.
    g_running->ran.back().second.push_back(tactics != nullptr ? tactics->tacticsWord : 0xFFFFFFFFu);
}

class LegacyLoopbackMatch : public ::testing::TestWithParam<size_t> {
protected:
    void SetUp() override
    {
        m_world = std::make_unique<SimKit::World>(6);
        GameSettings::Replace(MD5Hash());
        Recorder::i()->setMode(Recorder::Mode_Off);
        SimHooks::session().orderExecuted = &Watch;
    }
    // Everything built on the sessions goes first, for all peers, and only then are the sessions
    // deleted. A test that stopped early leaves null pointers here, which reset and delete accept.
    void TearDown() override
    {
        SimHooks::session().orderExecuted = nullptr;
        for (auto& peer : m_peers) {
            peer->network.reset();
            peer->download.reset();
            peer->staging.reset();
        }
        for (auto& peer : m_peers)
            delete peer->session;
        m_peers.clear();
        GameSettings::Shutdown();
        m_world.reset();
    }
    std::unique_ptr<SimKit::World> m_world;
    // Index 0 is the host. The index also serves as the staging slot, the lock step slot and the
    // player number in orders.
    std::vector<std::unique_ptr<Peer>> m_peers;
};

}  // namespace

TEST_P(LegacyLoopbackMatch, PeersMeetFetchWhatTheyLackAndRunEqualFrames)
{
    const size_t players = GetParam();
    LoopbackDirectPlay::Registration registration;
    ASSERT_TRUE(registration.Registered());
    Net::SessionDescription description;
    description.sessionName = L"Loopback match";
    description.maxPlayers = 6;
    description.application = kApplication;
    for (size_t i = 0; i < players; ++i)
        m_peers.push_back(std::make_unique<Peer>());
    m_peers[0]->session = new Net::Session(Net::Authentication(), description, Named(L"Host"), 0);
    m_peers[0]->staging = std::make_unique<StagingArea>(m_peers[0]->session, &m_peers[0]->screen);
    // The port is read back from the running host, so the joiners connect to whichever one it got.
    const uint16_t port = HostPort(m_peers[0]->session->GetHostAddress());
    ASSERT_NE(port, 0);
    std::unique_ptr<Net::Address> host = Net::Address::Create(L"127.0.0.1", port);
    // Joiners connect one at a time, each wait ending before the next session is made. This keeps
    // arrival order equal to index order, which the slot checks below rely on.
    for (size_t i = 1; i < players; ++i) {
        m_peers[i]->session = new Net::Session(kApplication, Net::Authentication(), host.get(), nullptr,
                                               Named(L"Joiner " + std::to_wstring(i)));
        // A result of 1 counts as still connecting and 0 as connected; other values end the wait
        // and fail the next check.
        ASSERT_TRUE(PollUntil([&] { return m_peers[i]->session->GetConnectResult() != 1; }, [] {}));
        ASSERT_EQ(m_peers[i]->session->GetConnectResult(), 0);
        m_peers[i]->staging = std::make_unique<StagingArea>(m_peers[i]->session, &m_peers[i]->screen);
    }
    const auto updateStaging = [&] {
        for (auto& peer : m_peers) {
            if (!peer->staging->started())
                peer->staging->Update(0.01f);
        }
    };
    // Staging: the host gives each arrival a slot in order of arrival; each announces it.
    ASSERT_TRUE(PollUntil(
        [&] {
            // Each peer is asked only about its own slot here; the joiners need it before they can
            // announce their settings.
            for (size_t i = 0; i < players; ++i) {
                if (m_peers[i]->staging->slot(static_cast<uint32_t>(i)).playerId != m_peers[i]->session->GetLocalPlayerID())
                    return false;
            }
            return true;
        },
        updateStaging));
    for (size_t i = 1; i < players; ++i)
        m_peers[i]->staging->UpdatePlayerSettings(m_peers[i]->staging->slot(static_cast<uint32_t>(i)));
    ASSERT_TRUE(PollUntil(
        [&] {
            // Now every peer's view of every slot must agree, which for four players is sixteen
            // comparisons.
            for (auto& peer : m_peers) {
                for (size_t i = 0; i < players; ++i) {
                    if (peer->staging->slot(static_cast<uint32_t>(i)).playerId != m_peers[i]->session->GetLocalPlayerID())
                        return false;
                }
            }
            return true;
        },
        updateStaging));
    m_peers[0]->staging->StartGame();
    EXPECT_EQ(GameSettings::Instance()->takeSession(), m_peers[0]->session);
    // The peers share one GameSettings instance. Only joiner i is updated until it starts, and its
    // session is taken before the next joiner's turn, so the two handovers cannot mix.
    for (size_t i = 1; i < players; ++i) {
        ASSERT_TRUE(PollUntil([&] { return m_peers[i]->staging->started(); }, [&] { m_peers[i]->staging->Update(0.01f); }));
        EXPECT_EQ(GameSettings::Instance()->takeSession(), m_peers[i]->session) << "handed to the settings";
        EXPECT_EQ(m_peers[i]->staging->hostSettings().randomSeed, m_peers[0]->staging->hostSettings().randomSeed);
    }
    for (auto& peer : m_peers)
        EXPECT_EQ(peer->staging->refusals().Told(), 0u);

    // Content: the host has the level, every peer its own badge.
    const Bytes level = QvTest::Noise(5000, 7);
    for (size_t i = 0; i < players; ++i) {
        QvTest::ContentDisk& disk = m_peers[i]->disk;
        // Every disk lists the players and badges in the same order, so entry k of both lists
        // belongs to peer k.
        for (size_t k = 0; k < players; ++k) {
            disk.players.push_back(m_peers[k]->session->GetLocalPlayerID());
            disk.badges.push_back("profiles:badges\\crest" + std::to_string(k) + ".tga");
        }
        // Lengths and seeds differ by peer, so swapped badges would show: peer 0 has 700 bytes,
        // peer 2 has 800.
        disk.files[disk.badges[i]] = QvTest::Noise(700 + 50 * i, static_cast<uint32_t>(i));
    }
    m_peers[0]->disk.levelName = "2P_Duel";
    m_peers[0]->disk.files["data:levels\\2P_Duel.level"] = level;
    for (auto& peer : m_peers) {
        peer->download = std::make_unique<ContentDownloadFSM>(peer->session, peer->disk);
        peer->download->IssueFileRequests();
    }
    // What a peer already downloading asked of one still in staging waits for the download.
    for (auto& peer : m_peers) {
        for (const Net::Message& early : peer->staging->TakeLeftovers())
            peer->download->OnMessage(early);
    }
    ASSERT_TRUE(PollUntil(
        [&] {
            for (auto& peer : m_peers) {
                if (!peer->downloaded)
                    return false;
            }
            return true;
        },
        [&] {
            for (auto& peer : m_peers) {
                // The download's clock is moved by hand on each pass, for finished peers too, and
                // does not follow real time.
                peer->disk.now += 5;
                if (!peer->downloaded)
                    peer->downloaded = peer->download->Step();
            }
        }));
    for (size_t i = 1; i < players; ++i) {
        EXPECT_EQ(m_peers[i]->disk.savedLevels["2P_Duel"], level) << "the level, with its digest";
        for (size_t k = 0; k < players; ++k)
            EXPECT_EQ(m_peers[i]->disk.files[m_peers[k]->disk.badges[k]], m_peers[k]->disk.files[m_peers[k]->disk.badges[k]]);
    }
    for (auto& peer : m_peers)
        EXPECT_EQ(peer->download->refusals().Told(), 0u);

    // The lock step: every peer's orders for its own slot, equal frames everywhere.
    for (auto& peer : m_peers) {
        // Every peer maps the same player ids to the same slots, and the map is filled before the
        // lock step is built on this world.
        for (size_t k = 0; k < players; ++k)
            peer->world.slots[m_peers[k]->session->GetLocalPlayerID()] = static_cast<int32_t>(k);
        peer->network = std::make_unique<P2PNetwork>(peer->session, peer->world, false);
        // Messages the download took in but did not use are passed on, otherwise the lock step
        // would never see them.
        for (const Net::Message& early : peer->download->TakeLeftovers())
            peer->network->OnGameMessage(early);
    }
    uint32_t tick = 0;
    const uint32_t frames = 60;
    ASSERT_TRUE(PollUntil(
        [&] {
            for (auto& peer : m_peers) {
                if (peer->ran.size() < frames)
                    return false;
            }
            return true;
        },
        [&] {
            ++tick;
            for (size_t i = 0; i < players; ++i) {
                Peer& peer = *m_peers[i];
                // Each peer sends on every fourth pass, staggered by index: peer 1 on tick 3, peer
                // 0 on tick 4. The word carries sender and tick, so peer 2 on tick 6 sends 2006.
                if (peer.ran.size() < frames && (tick + i) % 4 == 0)
                    peer.network->SendOrder(
                        std::make_unique<SetTacticsOrder>(static_cast<uint32_t>(i), SquadronList(), 1000 * i + tick));
                // This runs even for a peer that has its 60 frames, so slower peers can still get
                // what they need from it. Its list may therefore grow past 60.
                peer.network->taskFunction(0.0f);
                while (peer.network->GetSimLoopCount() > 0) {
                    g_running = &peer;
                    peer.ran.push_back({peer.world.frame, {}});
                    const bool ran = peer.network->Execute();
                    g_running = nullptr;
                    // A frame that did not run gives back its entry, and the peer tries again on a
                    // later pass, after the others have had their turn.
                    if (!ran) {
                        peer.ran.pop_back();
                        break;
                    }
                }
            }
        }));
    size_t orders = 0;
    // Only the first 60 frames are compared, since some peers may have run more. Frame number,
    // words and their order must all match.
    for (size_t f = 0; f < frames; ++f) {
        orders += m_peers[0]->ran[f].second.size();
        for (size_t i = 1; i < players; ++i)
            EXPECT_EQ(m_peers[i]->ran[f], m_peers[0]->ran[f]) << "peer " << i << " frame " << f;
    }
    // Without this check, frames that ran no orders at all would compare equal and pass.
    EXPECT_GT(orders, 0u);
    for (auto& peer : m_peers) {
        EXPECT_EQ(peer->world.dumps, 0);
        EXPECT_EQ(peer->network->refusals().Told(), 0u);
    }
}

// Each player count runs as a test of its own with fresh peers, and all stay below the session's
// limit of 6.
INSTANTIATE_TEST_SUITE_P(Players, LegacyLoopbackMatch, ::testing::Values(2u, 3u, 4u));

}  // namespace legacy_loopback_match
