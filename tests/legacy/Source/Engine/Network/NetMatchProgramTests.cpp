// The legacy network match as separate processes: prevel_netmatch started once as the host and
// once for each joiner, each with an orders file of its own slot's orders of several kinds, every
// process playing the legacy duel or skirmish through the real game and its lock step. Every
// player's frames (the level-1 word and the universe's digest), executed orders and received chat
// lines (one to everyone, one whispered) must be equal;
// a joiner that leaves mid-game or is killed is dropped at the others on one frame, and they play
// on alike; a killed host is dropped too and its part handed to one of the others; a joiner
// forced out of step is dropped by the vote 15 frames on, sees message 1206 and holds, and
// every side writes its dump. Every badge reaches every player, joiners without the level fetch
// the host's, and what a hostile joiner sends in each phase is refused by every other player's
// staging, download and lock step while all play on alike.
// Bad arguments, unreadable orders files and missing levels are refused with a line naming the
// file. Every wait polls with a deadline.
#include <fcntl.h>
#include <algorithm>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/legacy/Source/Engine/Network/MatchLogLines.h"

extern char** environ;

namespace legacy_netmatch_program {
namespace {

using Clock = std::chrono::steady_clock;
using QvTest::Lines;
using QvTest::Starting;

constexpr uint32_t kFrames = 60;
// The frame after which a leaving joiner leaves: the others play half the compared frames on.
constexpr uint32_t kLeaveAt = kFrames / 2;
// The frame from which a joiner forces itself out of step.
constexpr uint32_t kOutOfStepAt = 20;
// The frame after which a joiner is killed (once its orders have all been sent).
constexpr uint32_t kKillAt = 45;

std::string Folder(const std::string& name)
{
    const std::string folder = ::testing::TempDir() + "prevel_netmatch_" + std::to_string(getpid()) + "_" + name;
    mkdir(folder.c_str(), 0755);
    return folder;
}

std::string Read(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A process of the program, its output into a file; killed if a case leaves it running.
class Player {
public:
    Player(const std::vector<std::string>& arguments, const std::string& output)
    {
        std::vector<std::string> all = {PREVEL_NETMATCH};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& argument : all)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&m_pid, PREVEL_NETMATCH, &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Player()
    {
        if (m_pid > 0 && !m_done) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    bool started() const { return m_pid > 0; }
    // The exit status, or -1 when the process did not end by the deadline.
    int Wait(Clock::time_point deadline)
    {
        while (!m_done) {
            int status = 0;
            const pid_t ended = waitpid(m_pid, &status, WNOHANG);
            if (ended == m_pid) {
                m_done = true;
                m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                break;
            }
            if (Clock::now() > deadline)
                return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return m_status;
    }

private:
    pid_t m_pid = -1;
    bool m_done = false;
    int m_status = -1;
};

std::string LevelOf(uint32_t players)
{
    return std::string(LEGACY_DATA_FOLDER) + (players <= 2 ? "/LevelData/Multiplayer/Deathmatch/2P_Duel.level"
                                                          : "/LevelData/Multiplayer/Deathmatch/4P_Skirmish.level");
}

// The chat lines the host's and the first joiner's processes type.
constexpr const char* kSaid = "gl hf %1% %s";
constexpr const char* kWhispered = "psst <c=ff0000> %n";

// A CHAT line of a log: "CHAT <f> <sender> <kind> <recipient> <text>".
struct Chat {
    int sender = -1, kind = 0, recipient = -1;
    std::string text;
};

std::vector<Chat> ChatsOf(const std::vector<std::string>& log)
{
    std::vector<Chat> chats;
    for (const std::string& line : log) {
        if (line.rfind("CHAT ", 0) != 0)
            continue;
        std::istringstream words(line.substr(5));
        Chat chat;
        int frame = 0;
        words >> frame >> chat.sender >> chat.kind >> chat.recipient;
        std::getline(words >> std::ws, chat.text);
        chats.push_back(chat);
    }
    return chats;
}

// Orders of every kind the file knows for a player's first squadrons, on frames a little apart
// for each slot so that frames run orders of one, several or no players.
std::string OrdersOf(uint32_t slot)
{
    std::ostringstream out;
    out << "# orders of slot " << slot << "\n";
    out << 2 + slot << " move " << 100 * (slot + 1) << " 0 " << -200.0f * static_cast<float>(slot) << " 0 1\n";
    out << 5 << " tactics " << slot % 3 << " 0\n";
    out << 8 + slot << " halt 1\n";
    out << 10 << " ping 0\n";
    out << 12 + 2 * slot << " hyperspace 500 " << 50 * slot << " 0 2\n";
    out << 14 << " cloak on 0\n";
    out << 16 << " field off 1\n";
    out << 18 + slot << " rally 10 20 30 0 1\n";
    out << 20 << " research " << 1 + slot << "\n";
    out << 24 << " move 0 0 0 0 1 2 3\n";
    out << 40 + slot << " retire 3\n";
    // A line to everyone from the host's process and a whisper to slot 0 from the first joiner's,
    // with texts that would be formats or tags if a peer's text were read as one.
    if (slot == 0)
        out << "6 say " << kSaid << "\n";
    if (slot == 1)
        out << "9 whisper 0 " << kWhispered << "\n";
    return out.str();
}

// No process of a case.
constexpr uint32_t kNobody = UINT32_MAX;

// What a slot's player did.
enum class Part { PlaysOn, Leaves, OutOfStep, Killed };

struct Outcome {
    std::vector<int> statuses;
    std::vector<std::vector<std::string>> logs;
    // Each slot's folder of out-of-sync dumps.
    std::vector<std::string> dumps;
    // Each slot's part, and the slot of the hostile process (0: none).
    std::vector<Part> parts;
    uint32_t hostileSlot = 0;
};

// The level-1 word of a FRAME line ("FRAME <f> L1 <word> <digest>").
std::string Word(const std::string& frame)
{
    std::istringstream words(frame);
    std::string word;
    for (int i = 0; i < 4; ++i)
        words >> word;
    return word;
}

// A frame number as the dump files write it.
std::string Eight(uint32_t frame)
{
    std::ostringstream out;
    out << std::setw(8) << std::setfill('0') << frame;
    return out.str();
}

// A match of `players` processes and what its joiners do, each a joiner process (0: none): one
// leaves after frame kLeaveAt, one forces itself out of step at kOutOfStepAt, the fetchers come
// without the level, one sends in every phase what the others must refuse, one is killed after
// frame kKillAt.
struct MatchCase {
    const char* name;
    uint32_t players;
    uint32_t leaver;
    uint32_t outOfStep;
    std::vector<uint32_t> fetchers;
    uint32_t hostile;
    // The process killed after kKillAt, the host (0) as well as a joiner; kNobody for none.
    uint32_t killed;
};


Outcome PlayMatch(const MatchCase& c)
{
    const std::string& name = c.name;
    const uint32_t players = c.players;
    const std::string folder = Folder(name);
    const std::string data = LEGACY_DATA_FOLDER;
    const std::string level = LevelOf(players);
    const std::string portFile = folder + "/port";
    const auto common = [&](uint32_t i) {
        const std::string orders = folder + "/orders" + std::to_string(i);
        std::ofstream(orders) << OrdersOf(i);
        const bool fetches = std::find(c.fetchers.begin(), c.fetchers.end(), i) != c.fetchers.end();
        std::vector<std::string> arguments{fetches ? "-fetch" : "-level=" + level, "-data=" + data,
                                           "-frames=" + std::to_string(kFrames),
                                           "-log=" + folder + "/log" + std::to_string(i), "-orders=" + orders,
                                           "-lose=40", "-dump=" + folder + "/dump" + std::to_string(i)};
        if (i != 0 && i == c.hostile)
            arguments.push_back("-hostile");
        if (i == c.killed)
            arguments.push_back("-killAt=" + std::to_string(kKillAt));
        return arguments;
    };
    const auto deadline = Clock::now() + std::chrono::seconds(180);
    std::vector<std::unique_ptr<Player>> processes;
    std::vector<std::string> host = common(0);
    host.insert(host.end(), {"-host", "-players=" + std::to_string(players), "-portfile=" + portFile});
    processes.push_back(std::make_unique<Player>(host, folder + "/out0"));
    while (Read(portFile).empty() && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::string port = std::to_string(std::atoi(Read(portFile).c_str()));
    for (uint32_t i = 1; i < players; ++i) {
        std::vector<std::string> joiner = common(i);
        joiner.push_back("-port=" + port);
        if (i == c.leaver)
            joiner.push_back("-leaveAt=" + std::to_string(kLeaveAt));
        if (i == c.outOfStep)
            joiner.push_back("-outOfSync=" + std::to_string(kOutOfStepAt));
        processes.push_back(std::make_unique<Player>(joiner, folder + "/out" + std::to_string(i)));
    }
    Outcome outcome;
    for (uint32_t i = 0; i < players; ++i) {
        outcome.statuses.push_back(processes[i]->Wait(deadline));
        const int expected = i == c.killed ? 128 + SIGKILL : 0;
        if (outcome.statuses.back() != expected)
            ADD_FAILURE() << name << ": player " << i << " ended " << outcome.statuses.back() << ":\n"
                          << Read(folder + "/out" + std::to_string(i));
    }
    // The logs by slot (the order in which the host handed the slots out).
    outcome.logs.resize(players);
    outcome.dumps.resize(players);
    outcome.parts.assign(players, Part::PlaysOn);
    for (uint32_t i = 0; i < players; ++i) {
        const std::vector<std::string> lines = Lines(folder + "/log" + std::to_string(i));
        const std::vector<std::string> slot = Starting(lines, "SLOT ");
        const uint32_t s = slot.empty() ? i : static_cast<uint32_t>(std::atoi(slot[0].c_str() + 5));
        if (s < players && outcome.logs[s].empty()) {
            outcome.logs[s] = lines;
            outcome.dumps[s] = folder + "/dump" + std::to_string(i);
            if (c.leaver != 0 && i == c.leaver)
                outcome.parts[s] = Part::Leaves;
            if (c.outOfStep != 0 && i == c.outOfStep)
                outcome.parts[s] = Part::OutOfStep;
            if (i == c.killed)
                outcome.parts[s] = Part::Killed;
            if (c.hostile != 0 && i == c.hostile)
                outcome.hostileSlot = s;
        }
        else
            ADD_FAILURE() << name << ": player " << i << " has no slot of its own";
    }
    return outcome;
}

}  // namespace

TEST(LegacyNetMatchProgram, HostAndJoinersInProcessesOfTheirOwnPlayEqualFrames)
{
    // The player out of step draws from its sync stream alone, which its voted word reads.
    const MatchCase cases[] = {
        {"two_the_joiner_fetches_the_host_killed", 2, 0, 0, {1}, 0, 0},
        {"three_one_leaves_one_hostile", 3, 2, 0, {}, 1, kNobody},
        {"four_one_out_of_step_two_fetch_one_killed", 4, 0, 3, {1, 2}, 0, 1},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = PlayMatch(c);
        ASSERT_EQ(outcome.logs.size(), c.players);
        // The frames every player that plays on must have: the first such slot's (the host's but
        // when the host is killed).
        const auto playsOn = std::find(outcome.parts.begin(), outcome.parts.end(), Part::PlaysOn);
        ASSERT_NE(playsOn, outcome.parts.end());
        const std::vector<std::string>& reference = outcome.logs[static_cast<size_t>(playsOn - outcome.parts.begin())];
        const std::vector<std::string> frames = Starting(reference, "FRAME ");
        const std::vector<std::string> executed = Starting(reference, "EXEC ");
        ASSERT_EQ(frames.size(), kFrames);
        ASSERT_EQ(executed.size(), kFrames);
        ASSERT_EQ(Starting(reference, "LEVEL ").size(), 1u);
        // Every player's badge reached every player.
        const std::vector<std::string> badges = Starting(reference, "BADGE ");
        ASSERT_EQ(badges.size(), c.players);
        for (const std::string& badge : badges)
            EXPECT_EQ(badge.find("missing"), std::string::npos) << badge;
        // Orders of every player ran, on the frames they were sent for or later.
        for (uint32_t p = 0; p < c.players; ++p) {
            bool ran = false;
            for (const std::string& line : executed)
                ran = ran || line.find(" " + std::to_string(p) + ":") != std::string::npos;
            EXPECT_TRUE(ran) << "no order of player " << p << " ran";
        }
        // The universe changes under the orders: its digest is not one value throughout.
        EXPECT_NE(frames.front().substr(frames.front().rfind(' ')), frames.back().substr(frames.back().rfind(' ')));
        // The players that play on drop each one that parted once, on one frame: a leaver after it
        // left, the player out of step when its first other word came in (15 frames after its
        // draw), a killed one once the transport gave it up.
        const auto parted = static_cast<size_t>(
            std::count_if(outcome.parts.begin(), outcome.parts.end(), [](Part part) { return part != Part::PlaysOn; }));
        const std::vector<std::string> drops = Starting(reference, "DROP ");
        ASSERT_EQ(drops.size(), parted) << ::testing::PrintToString(drops);
        for (const std::string& drop : drops) {
            const uint32_t dropped = static_cast<uint32_t>(std::atoi(drop.c_str() + drop.rfind(' ') + 1));
            ASSERT_LT(dropped, c.players) << drop;
            const int at = std::atoi(drop.c_str() + 5);
            switch (outcome.parts[dropped]) {
            case Part::Leaves: EXPECT_GT(at, static_cast<int>(kLeaveAt)) << drop; break;
            case Part::OutOfStep: EXPECT_EQ(at, static_cast<int>(kOutOfStepAt + 15)) << drop; break;
            case Part::Killed: EXPECT_GT(at, static_cast<int>(kKillAt)) << drop; break;
            case Part::PlaysOn: ADD_FAILURE() << "a player that played on was dropped: " << drop; break;
            }
        }
        // A killed host hands its part to exactly one of those that play on, once the transport
        // gave it up; nobody else ever takes it.
        size_t handedOver = 0;
        for (uint32_t s = 0; s < c.players; ++s) {
            const std::vector<std::string> hosts = Starting(outcome.logs[s], "HOST ");
            ASSERT_LE(hosts.size(), 1u) << "slot " << s;
            for (const std::string& line : hosts) {
                EXPECT_EQ(outcome.parts[s], Part::PlaysOn) << line;
                EXPECT_GT(std::atoi(line.c_str() + 5), static_cast<int>(kKillAt)) << line;
            }
            handedOver += hosts.size();
        }
        EXPECT_EQ(handedOver, c.killed == 0 ? 1u : 0u);
        // The chat lines: the host's line to everyone reaches every player, the first joiner's
        // whisper to slot 0 only slot 0; each sender gets its own line back as the echo naming
        // whom it went to; the texts come as typed (chat runs on arrival, so not on one frame).
        int sayer = -1, whisperer = -1;
        for (uint32_t s = 0; s < c.players; ++s)
            for (const Chat& line : ChatsOf(outcome.logs[s]))
                if (line.kind == 4)
                    (line.text == kSaid ? sayer : whisperer) = static_cast<int>(s);
        ASSERT_GE(sayer, 0);
        ASSERT_GT(whisperer, 0);
        for (uint32_t s = 0; s < c.players; ++s) {
            if (outcome.parts[s] == Part::OutOfStep)
                continue;
            SCOPED_TRACE("chat of slot " + std::to_string(s));
            const int self = static_cast<int>(s);
            const std::string said = std::to_string(sayer) + (self == sayer ? " 4 -1 " : " 3 " + std::to_string(sayer) + " ");
            std::vector<std::string> expected{said + kSaid};
            if (self == whisperer)
                expected.push_back(std::to_string(whisperer) + " 4 0 " + kWhispered);
            else if (self == 0)
                expected.push_back(std::to_string(whisperer) + " 1 0 " + kWhispered);
            std::vector<std::string> got;
            for (const Chat& line : ChatsOf(outcome.logs[s]))
                got.push_back(std::to_string(line.sender) + " " + std::to_string(line.kind) + " " +
                              std::to_string(line.recipient) + " " + line.text);
            // Lines arrive when they do: each peer may hear the two in either order.
            std::sort(got.begin(), got.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(got, expected);
        }
        for (uint32_t s = 0; s < c.players; ++s) {
            SCOPED_TRACE("slot " + std::to_string(s));
            const std::vector<std::string>& log = outcome.logs[s];
            ASSERT_FALSE(log.empty());
            // A fetcher plays the level the host has, byte for byte.
            EXPECT_EQ(Starting(log, "LEVEL "), Starting(reference, "LEVEL "));
            EXPECT_EQ(Starting(log, "BADGE "), badges);
            const std::vector<std::string> own = Starting(log, "FRAME ");
            const std::vector<std::string> ownExecuted = Starting(log, "EXEC ");
            const Part part = outcome.parts[s];
            EXPECT_EQ(Starting(log, "SEES 1206").size(), part == Part::OutOfStep ? 1u : 0u);
            if (part == Part::PlaysOn) {
                // Every player that plays on has every frame alike and drops alike.
                EXPECT_EQ(own, frames);
                EXPECT_EQ(ownExecuted, executed);
                EXPECT_EQ(Starting(log, "DROP "), drops);
            } else if (part == Part::Leaves) {
                EXPECT_EQ(own, std::vector<std::string>(frames.begin(), frames.begin() + kLeaveAt));
                EXPECT_EQ(ownExecuted, std::vector<std::string>(executed.begin(), executed.begin() + kLeaveAt));
            } else if (part == Part::OutOfStep) {
                // Alike before its draw (frames count from 1) and its word apart on every frame
                // from it; its first other word travels in the bundle 15 frames on, so it runs 14
                // frames more and then holds.
                ASSERT_EQ(own.size(), kOutOfStepAt + 14);
                EXPECT_EQ(std::vector<std::string>(own.begin(), own.begin() + kOutOfStepAt - 1),
                          std::vector<std::string>(frames.begin(), frames.begin() + kOutOfStepAt - 1));
                for (size_t f = kOutOfStepAt - 1; f < own.size(); ++f)
                    EXPECT_NE(Word(own[f]), Word(frames[f])) << own[f];
            } else {
                // Killed: alike as far as it got, and nothing after.
                ASSERT_GE(own.size(), kKillAt);
                ASSERT_LE(own.size(), frames.size());
                EXPECT_EQ(own, std::vector<std::string>(frames.begin(), frames.begin() + own.size()));
                continue;
            }
            if (part != Part::PlaysOn) {
                EXPECT_TRUE(Starting(log, "DROP ").empty());
            }
            EXPECT_EQ(log.back(), "END");
            // Every side of a vote that parted writes its dump: the game as it was before the
            // frame that would have run with the word apart.
            const std::string save = "sync-" + Eight(kOutOfStepAt + 14) + "-saveDetGameOutOfSync-(null).sav";
            EXPECT_EQ(std::ifstream(outcome.dumps[s] + "/" + save).good(), c.outOfStep != 0) << save;
            // What the hostile player sent was refused by each layer of every other player (its
            // staging junk by those in the session by then, the host at least; its order for
            // another slot by its own lock step too); nothing else was.
            const std::vector<std::string> refused = Starting(log, "REFUSED ");
            ASSERT_EQ(refused.size(), 1u);
            if (c.hostile == 0) {
                EXPECT_EQ(refused[0], "REFUSED 0 0 0");
            } else if (s != outcome.hostileSlot) {
                std::istringstream counts(refused[0].substr(8));
                uint32_t staging = 0, download = 0, lockStep = 0;
                counts >> staging >> download >> lockStep;
                EXPECT_TRUE(staging > 0 || s != 0) << refused[0];
                EXPECT_GT(download, 0u) << refused[0];
                EXPECT_GT(lockStep, 0u) << refused[0];
            }
        }
    }
}

TEST(LegacyNetMatchProgram, BadArgumentsOrdersAndLevelsAreRefusedNamingTheFile)
{
    const std::string folder = Folder("refusals");
    const std::string data = LEGACY_DATA_FOLDER;
    const std::string duel = LevelOf(2);
    const std::string orders = folder + "/bad.orders";
    std::ofstream(orders) << "3 move 1 2 3 0\n\n4 jump 0\n";
    const std::string cutOrders = folder + "/cut.orders";
    std::ofstream(cutOrders) << "5 move 1 2\n";
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        std::string says;
    };
    const std::string log = "-log=" + folder + "/log";
    const Case cases[] = {
        {"no frames", {"-level=" + duel, "-data=" + data, log, "-host", "-portfile=" + folder + "/p"}, 2, "usage"},
        {"unknown option", {"-level=" + duel, "-data=" + data, log, "-frames=3", "-port=9", "-fast"}, 2, "usage"},
        {"a host without its level", {"-fetch", "-data=" + data, log, "-frames=3", "-host", "-portfile=" + folder + "/p"},
         2, "usage"},
        {"a fetcher with a level", {"-level=" + duel, "-fetch", "-data=" + data, log, "-frames=3", "-port=9"}, 2,
         "usage"},
        {"unknown order", {"-level=" + duel, "-data=" + data, log, "-frames=3", "-port=9", "-orders=" + orders}, 2,
         orders + ":3: the order does not read"},
        {"cut order", {"-level=" + duel, "-data=" + data, log, "-frames=3", "-port=9", "-orders=" + cutOrders}, 2,
         cutOrders + ":1: the order does not read"},
        {"missing orders", {"-level=" + duel, "-data=" + data, log, "-frames=3", "-port=9",
                            "-orders=" + folder + "/none.orders"}, 2,
         folder + "/none.orders: the orders file cannot be read"},
        {"missing level", {"-level=" + folder + "/none.level", "-data=" + data, log, "-frames=3", "-port=9"}, 1,
         folder + "/none.level: the level cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string output = folder + "/out";
        Player player(c.arguments, output);
        ASSERT_TRUE(player.started());
        EXPECT_EQ(player.Wait(Clock::now() + std::chrono::seconds(60)), c.status);
        EXPECT_NE(Read(output).find(c.says), std::string::npos) << Read(output);
    }
}

}  // namespace legacy_netmatch_program
