// A legacy match across processes over the loopback DirectPlay kit: this program hosts and starts
// itself again as each joiner. Every peer meets in staging, fetches what it lacks, plays the lock
// step with orders of its own slot and writes what it ran as lines (LEVEL, BADGE, FRAME with the
// word, EXEC with the orders, DROP, SEES 1206, DUMP, END); the lines of every process are
// compared. One case forces a joiner out of step: the others drop it fifteen bundles after its
// word went wrong and play on, while it sees message 1206, holds and writes its dump; in another
// the host leaves mid-game, one joiner takes its place (HOST) and the joiners play on; with four,
// one joiner is hostile in every phase and the others refuse what it sends and play on; and a
// joiner, then the host (itself started as another process), is killed mid-game: the others
// notice it gone by the transport's time-out, drop it and play on, a joiner taking the host's
// place. Every process loses some datagrams, as a loaded machine does. Every wait polls with a
// deadline.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iomanip>
#include <memory>
#include <set>
#include <sstream>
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
#include "tests/legacy/Source/Engine/Network/MatchLogLines.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

extern char** environ;

namespace legacy_process_match {
namespace {

using Clock = std::chrono::steady_clock;
using QvTest::Bytes;
using QvTest::HostPort;
using QvTest::Named;
using QvTest::PollUntil;

const GUID kApplication = {0x6D0E52B1, 0x77A3, 0x4A18, {0x90, 0x2C, 0x11, 0x5B, 0x3F, 0x08, 0xE4, 0x6A}};
// Frames whose lines are compared, and how far every peer runs past them so that no peer leaves
// while another still needs its bundles.
constexpr uint32_t kFrames = 60;
constexpr uint32_t kRunOn = 40;

std::string Hex(const MD5Hash& hash)
{
    uint8_t digest[16];
    hash.GetValue(digest);
    std::ostringstream out;
    for (uint8_t byte : digest)
        out << std::hex << std::setw(2) << std::setfill('0') << static_cast<int>(byte);
    return out.str();
}

// One peer of the match in this process.
class MatchPeer {
public:
    MatchPeer(size_t players, int32_t outOfSyncFrame, std::ostream& log) : m_players(players), m_log(log)
    {
        if (outOfSyncFrame >= 0)
            m_world.word = [outOfSyncFrame](uint32_t frame) {
                return frame >= static_cast<uint32_t>(outOfSyncFrame) ? 0x7000u + frame : 0x1000u + frame;
            };
    }
    ~MatchPeer()
    {
        m_network.reset();
        m_download.reset();
        // Until the start the staging area owns the session.
        const bool staged = m_staging == nullptr || m_staging->started();
        m_staging.reset();
        if (staged)
            delete m_session;
    }

    bool Host()
    {
        Net::SessionDescription description;
        description.sessionName = L"Process match";
        description.maxPlayers = 6;
        description.application = kApplication;
        m_session = new Net::Session(Net::Authentication(), description, Named(L"Host"), 0);
        m_staging = std::make_unique<StagingArea>(m_session, &m_screen);
        return true;
    }
    uint16_t Port() const { return HostPort(m_session->GetHostAddress()); }
    bool Join(uint16_t port)
    {
        m_session = QvTest::JoinLoopbackHost(kApplication, port);
        if (m_session == nullptr)
            return false;
        m_staging = std::make_unique<StagingArea>(m_session, &m_screen);
        return true;
    }

    // A joiner says it is ready once it holds its slot (a hostile one sends what the others must
    // refuse first); the host starts once every joiner is ready, and a joiner waits for the start.
    bool Stage()
    {
        const auto junk = [&] {
            if (m_hostile)
                Junk(QvTest::HostileStagingJunk(*m_staging));
        };
        if (!QvTest::StageUntilStarted(*m_staging, *m_session, static_cast<uint32_t>(m_players), junk))
            return false;
        if (GameSettings::Instance()->takeSession() != m_session)
            return false;
        for (uint32_t i = 0; i < m_players; ++i) {
            m_ids.push_back(m_staging->slot(i).playerId);
            if (m_ids.back() == m_session->GetLocalPlayerID())
                m_slot = i;
        }
        m_log << "SLOT " << m_slot << "\n";
        return true;
    }

    bool Download()
    {
        for (uint32_t i = 0; i < m_players; ++i) {
            m_disk.players.push_back(m_ids[i]);
            m_disk.badges.push_back("profiles:badges\\crest" + std::to_string(i) + ".tga");
        }
        m_disk.files[m_disk.badges[m_slot]] = QvTest::Noise(600 + 40 * m_slot, m_slot);
        if (m_session->IsHost()) {
            m_disk.levelName = "2P_Duel";
            m_disk.files["data:levels\\2P_Duel.level"] = QvTest::Noise(6000, 77);
        }
        m_download = std::make_unique<ContentDownloadFSM>(m_session, m_disk);
        if (m_hostile)
            Junk(QvTest::HostileContentJunk());
        m_download->IssueFileRequests();
        for (const Net::Message& early : m_staging->TakeLeftovers())
            m_download->OnMessage(early);
        bool done = false;
        if (!PollUntil([&] { return done; },
                       [&] {
                           m_disk.now += 5;
                           done = m_download->Step();
                       }))
            return false;
        for (const auto& [name, bytes] : m_disk.savedLevels)
            m_log << "LEVEL " << name << " " << Hex(QvTest::DigestOf(bytes)) << "\n";
        if (m_session->IsHost())
            m_log << "LEVEL 2P_Duel " << Hex(QvTest::DigestOf(m_disk.files["data:levels\\2P_Duel.level"])) << "\n";
        for (uint32_t i = 0; i < m_players; ++i)
            m_log << "BADGE " << i << " " << Hex(QvTest::DigestOf(m_disk.files[m_disk.badges[i]])) << "\n";
        return true;
    }

    // Until kFrames + kRunOn frames ran (or `leaveAt`, when this peer leaves the game early), or
    // this peer was dropped; the lines of the first kFrames.
    bool Play(uint32_t leaveAt = kFrames + kRunOn)
    {
        for (uint32_t i = 0; i < m_players; ++i)
            m_world.slots[m_ids[i]] = static_cast<int32_t>(i);
        m_network = std::make_unique<P2PNetwork>(m_session, m_world, false);
        for (const Net::Message& early : m_download->TakeLeftovers())
            m_network->OnGameMessage(early);
        uint32_t tick = 0;
        if (m_hostile)
            Junk(QvTest::HostileLockStepJunk(m_slot, m_ids[0]));
        // A peer that expects another to be killed plays on until the transport has noticed and the
        // hand-over, if the host was killed, is told: the transport reports the host's going and
        // then the new host as two messages, and on a loaded machine the frames left can all run
        // between them.
        const bool hostedFirst = m_session->IsHost();
        const auto settled = [&] {
            if (!m_expectDrop)
                return true;
            if (m_world.killed.empty())
                return false;
            const uint32_t host = m_session->GetHostID();
            if (std::find(m_world.killed.begin(), m_world.killed.end(), host) != m_world.killed.end())
                return false;
            return host != m_session->GetLocalPlayerID() || hostedFirst || m_world.migrations > 0;
        };
        const bool ended = PollUntil([&] { return (m_frame >= leaveAt && settled()) || m_network->droppedLocal(); },
                                     [&] { Tick(++tick); });
        for (uint32_t id : m_world.killed)
            m_log << "DROP " << (id == m_session->GetLocalPlayerID() ? std::string("self") : std::to_string(SlotOf(id))) << "\n";
        if (m_world.errors > 0)
            m_log << "SEES 1206\n";
        if (m_world.dumps > 0)
            m_log << "DUMP\n";
        if (m_world.migrations > 0)
            m_log << "HOST\n";
        m_log << "REFUSED " << m_staging->refusals().Told() << " " << m_download->refusals().Told() << " "
              << m_network->refusals().Told() << "\n";
        if (leaveAt < kFrames + kRunOn) {
            m_log << "END\n";
            return ended;
        }
        // Linger a little, ticking, so that the bundles this peer sent reach the others before it
        // leaves; nothing is asserted on the way.
        const auto linger = Clock::now() + std::chrono::milliseconds(1500);
        PollUntil([&] { return Clock::now() > linger; }, [&] { Tick(++tick); }, std::chrono::seconds(5));
        m_log << "END\n";
        return ended;
    }

    uint32_t Slot() const { return m_slot; }
    // A hostile peer also sends, once in each phase, what the others must refuse.
    void SetHostile() { m_hostile = true; }
    // Plays on past the end until a player has been dropped (and a new host named, if it was
    // the host).
    void ExpectDrop() { m_expectDrop = true; }
    // Called with the count of frames run after each frame.
    void OnFrame(std::function<void(uint32_t)> call) { m_onFrame = std::move(call); }

private:
    void Junk(const std::vector<Bytes>& messages)
    {
        for (const Bytes& bytes : messages)
            m_session->Broadcast(bytes.data(), static_cast<uint32_t>(bytes.size()), Net::SendMode::Reliable,
                                 Net::SendPriority::Normal);
    }

    int32_t SlotOf(uint32_t id) const
    {
        for (uint32_t i = 0; i < m_ids.size(); ++i) {
            if (m_ids[i] == id)
                return static_cast<int32_t>(i);
        }
        return -1;
    }

    void Tick(uint32_t tick)
    {
        // A few orders a frame, as a player gives them, however long a frame waits for bundles.
        if (m_frame < kFrames && tick % 3 == m_slot % 3 && m_ordersThisFrame < kOrdersAFrame) {
            m_network->SendOrder(std::make_unique<SetTacticsOrder>(m_slot, SquadronList(), 1000 * m_slot + tick % 997));
            ++m_ordersThisFrame;
        }
        m_network->taskFunction(0.0f);
        while (m_network->GetSimLoopCount() > 0) {
            s_running = this;
            m_exec.clear();
            const uint32_t word = m_world.ComputeSyncWord();
            const bool ran = m_network->Execute();
            s_running = nullptr;
            if (!ran)
                break;
            if (m_frame < kFrames) {
                m_log << "FRAME " << m_frame << " " << std::hex << word << std::dec << "\n";
                m_log << "EXEC " << m_frame;
                for (uint32_t tag : m_exec)
                    m_log << " " << tag;
                m_log << "\n";
            }
            ++m_frame;
            m_ordersThisFrame = 0;
            if (m_onFrame)
                m_onFrame(m_frame);
        }
    }

public:
    static void Watch(const Order& order)
    {
        if (s_running == nullptr)
            return;
        const auto* tactics = dynamic_cast<const SetTacticsOrder*>(&order);
        s_running->m_exec.push_back(tactics != nullptr ? tactics->tacticsWord : 0xFFFFFFFFu);
    }

private:
    static inline MatchPeer* s_running = nullptr;
    size_t m_players;
    std::ostream& m_log;
    Net::Session* m_session = nullptr;
    QvTest::StagingScreen m_screen;
    std::unique_ptr<StagingArea> m_staging;
    QvTest::ContentDisk m_disk;
    std::unique_ptr<ContentDownloadFSM> m_download;
    QvTest::LockStepWorld m_world;
    std::unique_ptr<P2PNetwork> m_network;
    std::vector<uint32_t> m_ids;
    uint32_t m_slot = 0;
    uint32_t m_frame = 0;
    std::vector<uint32_t> m_exec;
    bool m_hostile = false;
    bool m_expectDrop = false;
    std::function<void(uint32_t)> m_onFrame;
    static constexpr uint32_t kOrdersAFrame = 4;
    uint32_t m_ordersThisFrame = 0;
};

class LegacyProcessMatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_world = std::make_unique<SimKit::World>(6);
        GameSettings::Replace(MD5Hash());
        Recorder::i()->setMode(Recorder::Mode_Off);
        SimHooks::session().orderExecuted = &MatchPeer::Watch;
    }
    void TearDown() override
    {
        SimHooks::session().orderExecuted = nullptr;
        GameSettings::Shutdown();
        m_world.reset();
    }
    std::unique_ptr<SimKit::World> m_world;
};

using QvTest::Lines;
using QvTest::Starting;

}  // namespace

// A peer run by the match cases in a process of its own: a joiner, or the host when the case
// kills its host (it then writes the port it hosts on to a file).
TEST_F(LegacyProcessMatch, Joiner)
{
    const char* port = std::getenv("QV_PREVEL_MATCH_PORT");
    const char* portFile = std::getenv("QV_PREVEL_MATCH_PORT_FILE");
    const char* log = std::getenv("QV_PREVEL_MATCH_LOG");
    const char* players = std::getenv("QV_PREVEL_MATCH_PLAYERS");
    const char* outOfSync = std::getenv("QV_PREVEL_MATCH_OUT_OF_SYNC");
    const char* hostile = std::getenv("QV_PREVEL_MATCH_HOSTILE");
    const char* lose = std::getenv("QV_PREVEL_MATCH_LOSE");
    const char* expectDrop = std::getenv("QV_PREVEL_MATCH_EXPECT_DROP");
    if ((port == nullptr && portFile == nullptr) || log == nullptr || players == nullptr)
        GTEST_SKIP() << "run by the match cases";
    LoopbackDirectPlay::Registration registration;
    if (lose != nullptr)
        LoopbackDirectPlay::LoseOneIn(static_cast<uint32_t>(std::strtoul(lose, nullptr, 10)));
    std::ofstream out(log);
    MatchPeer peer(std::strtoul(players, nullptr, 10), outOfSync != nullptr ? std::atoi(outOfSync) : -1, out);
    if (hostile != nullptr)
        peer.SetHostile();
    if (expectDrop != nullptr)
        peer.ExpectDrop();
    if (port != nullptr) {
        ASSERT_TRUE(peer.Join(static_cast<uint16_t>(std::atoi(port))));
    } else {
        ASSERT_TRUE(peer.Host());
        const std::string written = std::string(portFile) + ".part";
        std::ofstream(written) << peer.Port() << "\n";
        ASSERT_EQ(std::rename(written.c_str(), portFile), 0);
    }
    ASSERT_TRUE(peer.Stage());
    ASSERT_TRUE(peer.Download());
    // A peer that never reached its end fails its exit status, which the case checks.
    EXPECT_TRUE(peer.Play());
}

TEST_F(LegacyProcessMatch, HostAndJoinersInProcessesOfTheirOwnRunEqualFrames)
{
    enum class Kill { None, Joiner, Host };
    struct Case {
        size_t players;
        // The joiner forced out of step from this frame, or -1.
        int32_t outOfSync;
        // The frame at which the host leaves the game (its session closed), else past the end.
        uint32_t hostLeavesAt;
        // A process killed once its killer has run kLeaveAt frames: the last joiner (by the
        // host) or the host (by a joiner).
        Kill kill;
    };
    // A peer that leaves or is killed after running kLeaveAt frames: every other peer has run
    // at least kLeaveAt - 15 (bundles go 15 ahead), past the frames compared, before its queue
    // and the bundles in it go; and the bundles a process killed mid-send leaves at some peers
    // and not at others carry no orders.
    constexpr uint32_t kLeaveAt = kFrames + 20;
    // Every process loses one datagram in this many, as a loaded machine does.
    constexpr uint32_t kLoseOneIn = 40;
    const Case cases[] = {
        {2, -1, kFrames + kRunOn, Kill::None},
        {3, 20, kFrames + kRunOn, Kill::None},
        {4, -1, kFrames + kRunOn, Kill::None},
        {3, -1, kLeaveAt, Kill::None},
        {3, -1, kFrames + kRunOn, Kill::Joiner},
        {3, -1, kFrames + kRunOn, Kill::Host},
    };
    struct LossGuard {
        ~LossGuard() { LoopbackDirectPlay::LoseOneIn(0); }
    } guard;
    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    for (const Case& c : cases) {
        const bool hostLeaves = c.hostLeavesAt < kFrames + kRunOn;
        const std::string name = std::to_string(c.players) + (c.outOfSync >= 0 ? "_sync" : "") + (hostLeaves ? "_leave" : "") +
                                 (c.kill == Kill::Joiner ? "_killjoiner" : c.kill == Kill::Host ? "_killhost" : "");
        SCOPED_TRACE(name);
        LoopbackDirectPlay::Registration registration;
        LoopbackDirectPlay::LoseOneIn(kLoseOneIn);
        const std::string folder = ::testing::TempDir();
        // The log of every peer by slot of arrival: [0] the host's, then the joiners'.
        std::vector<std::string> logs;
        for (size_t j = 0; j < c.players; ++j)
            logs.push_back(folder + "prevel_match_" + name + "_" + std::to_string(j) + ".log");
        // The peer of this process: the host, or the first joiner when the host is killed.
        const size_t local = c.kill == Kill::Host ? 1 : 0;
        std::ofstream out(logs[local]);
        auto peer = std::make_unique<MatchPeer>(c.players, -1, out);
        std::vector<pid_t> children(c.players, 0);
        const auto spawn = [&](size_t j, const std::vector<std::string>& extra) {
            std::vector<std::string> environment;
            for (char** entry = environ; *entry != nullptr; ++entry)
                environment.emplace_back(*entry);
            environment.push_back("QV_PREVEL_MATCH_LOG=" + logs[j]);
            environment.push_back("QV_PREVEL_MATCH_PLAYERS=" + std::to_string(c.players));
            environment.push_back("QV_PREVEL_MATCH_LOSE=" + std::to_string(kLoseOneIn));
            // The last joiner goes out of step when the case says so.
            if (c.outOfSync >= 0 && j + 1 == c.players)
                environment.push_back("QV_PREVEL_MATCH_OUT_OF_SYNC=" + std::to_string(c.outOfSync));
            // With four players the first joiner is hostile as well.
            if (c.players == 4 && j == 1)
                environment.push_back("QV_PREVEL_MATCH_HOSTILE=1");
            // A joiner waits for the drop, and for the hand-over when the host goes, before it
            // ends: on a loaded machine its last frames can all run before the transport tells.
            if (c.kill != Kill::None || hostLeaves)
                environment.push_back("QV_PREVEL_MATCH_EXPECT_DROP=1");
            environment.insert(environment.end(), extra.begin(), extra.end());
            std::vector<char*> envp;
            for (std::string& entry : environment)
                envp.push_back(entry.data());
            envp.push_back(nullptr);
            std::string filter = "--gtest_filter=LegacyProcessMatch.Joiner";
            char* argv[] = {self, filter.data(), nullptr};
            pid_t child = 0;
            const bool spawned = posix_spawn(&child, self, nullptr, nullptr, argv, envp.data()) == 0;
            children[j] = spawned ? child : 0;
            return spawned;
        };
        std::string port;
        if (c.kill == Kill::Host) {
            const std::string portFile = folder + "prevel_match_" + name + ".port";
            std::remove(portFile.c_str());
            ASSERT_TRUE(spawn(0, {"QV_PREVEL_MATCH_PORT_FILE=" + portFile}));
            ASSERT_TRUE(PollUntil([&] { return !Lines(portFile).empty(); }, [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); },
                                  std::chrono::seconds(60)));
            port = Lines(portFile)[0];
            ASSERT_TRUE(peer->Join(static_cast<uint16_t>(std::stoi(port))));
        } else {
            ASSERT_TRUE(peer->Host());
            port = std::to_string(peer->Port());
        }
        for (size_t j = 1; j < c.players; ++j) {
            if (j != local) {
                ASSERT_TRUE(spawn(j, {"QV_PREVEL_MATCH_PORT=" + port}));
            }
        }
        // The killer kills once, with the frames it ran as the mark.
        const size_t victim = c.kill == Kill::Host ? 0 : c.players - 1;
        if (c.kill != Kill::None) {
            peer->ExpectDrop();
            peer->OnFrame([&, victim](uint32_t frame) {
                if (frame == kLeaveAt && children[victim] != 0)
                    kill(children[victim], SIGKILL);
            });
        }
        ASSERT_TRUE(peer->Stage());
        ASSERT_TRUE(peer->Download());
        EXPECT_TRUE(peer->Play(local == 0 ? c.hostLeavesAt : kFrames + kRunOn));
        out.flush();
        // A host that leaves closes its session at once; the joiners play on without it.
        if (hostLeaves)
            peer.reset();
        for (size_t j = 0; j < c.players; ++j) {
            if (children[j] == 0)
                continue;
            int status = -1;
            ASSERT_TRUE(PollUntil([&] { return waitpid(children[j], &status, WNOHANG) == children[j]; },
                                  [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }, std::chrono::seconds(120)));
            if (c.kill != Kill::None && j == victim) {
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "killed peer status " << status;
            } else {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "peer " << j << " status " << status;
            }
        }
        peer.reset();
        // The survivors: every peer but a killed one.
        std::vector<size_t> survivors;
        for (size_t j = 0; j < c.players; ++j) {
            if (c.kill == Kill::None || j != victim)
                survivors.push_back(j);
        }
        const std::vector<std::string> reference = Lines(logs[local]);
        ASSERT_EQ(Starting(reference, "FRAME").size(), kFrames);
        // Slots go by order of arrival: the joiner forced out of step, or each survivor, says
        // which it got; a killed joiner's is the one left over.
        std::set<std::string> slotsLeft;
        for (size_t j = 0; j < c.players; ++j)
            slotsLeft.insert(std::to_string(j));
        for (size_t j : survivors) {
            const std::vector<std::string> slot = Starting(Lines(logs[j]), "SLOT ");
            ASSERT_EQ(slot.size(), 1u) << logs[j];
            slotsLeft.erase(slot[0].substr(5));
        }
        std::string wrongSlot;
        if (c.outOfSync >= 0) {
            const std::vector<std::string> slot = Starting(Lines(logs.back()), "SLOT ");
            ASSERT_EQ(slot.size(), 1u);
            wrongSlot = slot[0].substr(5);
        }
        const std::string killedSlot = c.kill == Kill::None ? std::string() : *slotsLeft.begin();
        size_t hosts = 0;
        for (size_t j : survivors) {
            SCOPED_TRACE(logs[j]);
            const std::vector<std::string> lines = Lines(logs[j]);
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.back(), "END");
            EXPECT_EQ(Starting(lines, "LEVEL"), Starting(reference, "LEVEL")) << "the level fetched whole";
            EXPECT_EQ(Starting(lines, "BADGE"), Starting(reference, "BADGE"));
            hosts += Starting(lines, "HOST").size();
            const bool wrong = c.outOfSync >= 0 && j + 1 == logs.size();
            std::vector<std::string> frames = Starting(lines, "FRAME");
            std::vector<std::string> execs = Starting(lines, "EXEC");
            std::vector<std::string> expectedFrames = Starting(reference, "FRAME");
            std::vector<std::string> expectedExecs = Starting(reference, "EXEC");
            if (wrong) {
                // Its first different word went out in bundle 20 + 14, whose frame the vote
                // stopped; its words from frame 20 on are its own.
                const size_t held = static_cast<size_t>(c.outOfSync) + 14;
                ASSERT_EQ(frames.size(), held);
                expectedExecs.resize(held);
                frames.resize(static_cast<size_t>(c.outOfSync));
                expectedFrames.resize(static_cast<size_t>(c.outOfSync));
                EXPECT_EQ(Starting(lines, "SEES"), std::vector<std::string>{"SEES 1206"});
                EXPECT_EQ(Starting(lines, "DUMP"), std::vector<std::string>{"DUMP"});
                EXPECT_EQ(Starting(lines, "DROP"), std::vector<std::string>{"DROP self"});
            } else if (c.outOfSync >= 0) {
                EXPECT_EQ(Starting(lines, "DROP"), std::vector<std::string>{"DROP " + wrongSlot});
                EXPECT_EQ(Starting(lines, "DUMP"), std::vector<std::string>{"DUMP"});
            } else if (c.kill != Kill::None) {
                // A killed peer is dropped by the transport's time-out; the others play on.
                EXPECT_EQ(Starting(lines, "DROP"), std::vector<std::string>{"DROP " + killedSlot});
            } else if (hostLeaves) {
                if (j != 0) {
                    EXPECT_EQ(Starting(lines, "DROP"), std::vector<std::string>{"DROP 0"});
                }
            } else {
                EXPECT_EQ(Starting(lines, "DROP"), std::vector<std::string>{});
            }
            EXPECT_EQ(frames, expectedFrames);
            EXPECT_EQ(execs, expectedExecs);
        }
        if (c.kill == Kill::Host) {
            EXPECT_EQ(killedSlot, "0");
        }
        // One joiner takes the place of a host that left or was killed.
        EXPECT_EQ(hosts, hostLeaves || c.kill == Kill::Host ? 1u : 0u);
        // Every peer but the hostile one refused, in each phase, what it sent, and played on.
        if (c.players == 4) {
            for (size_t j : {size_t{0}, size_t{2}, size_t{3}}) {
                const std::vector<std::string> refused = Starting(Lines(logs[j]), "REFUSED ");
                ASSERT_EQ(refused.size(), 1u) << logs[j];
                std::istringstream counts(refused[0].substr(8));
                size_t staging = 0;
                size_t download = 0;
                size_t lockStep = 0;
                counts >> staging >> download >> lockStep;
                // The host is still staging when the hostile staging messages come; a joiner
                // may have started by then, and the download passes them over.
                if (j == 0) {
                    EXPECT_GE(staging, 3u) << logs[j];
                }
                EXPECT_GE(download, 2u) << logs[j];
                EXPECT_GE(lockStep, 2u) << logs[j];
            }
            EXPECT_EQ(Starting(Lines(logs[1]), "REFUSED "), std::vector<std::string>{"REFUSED 0 0 0"});
        } else {
            for (size_t j : survivors)
                EXPECT_EQ(Starting(Lines(logs[j]), "REFUSED "), std::vector<std::string>{"REFUSED 0 0 0"}) << logs[j];
        }
    }
}

}  // namespace legacy_process_match
