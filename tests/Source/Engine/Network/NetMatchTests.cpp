// Matches between real processes: the driver starts the loopback broker and netmatch players,
// waits for what their logs report, kills a player where a case asks, and kills whatever it
// started when a case ends or its deadline passes. Each case is bounded well under a minute.
#include <iostream>
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifndef QV_NETMATCH
#error "QV_NETMATCH names the match player"
#endif
#ifndef QV_STEAM_BROKER
#error "QV_STEAM_BROKER names the broker"
#endif

namespace {

using Clock = std::chrono::steady_clock;

std::string Folder()
{
    const char* tmp = std::getenv("TMPDIR");
    return tmp != nullptr ? tmp : "/tmp";
}

// A started program; killed (and reaped) when the object goes.
class Child {
public:
    Child(const std::vector<std::string>& command, const std::vector<std::string>& environment)
    {
        m_pid = fork();
        if (m_pid == 0) {
            for (const std::string& variable : environment)
                putenv(strdup(variable.c_str()));
            std::vector<char*> arguments;
            for (const std::string& argument : command)
                arguments.push_back(strdup(argument.c_str()));
            arguments.push_back(nullptr);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 2);
            execv(arguments[0], arguments.data());
            _exit(127);
        }
    }
    ~Child() { Kill(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    void Kill()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }
    // True once the program has ended (its status kept).
    bool Ended()
    {
        if (m_pid <= 0)
            return true;
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            m_pid = -1;
            return true;
        }
        return false;
    }
    int status() const { return m_status; }

private:
    pid_t m_pid = -1;
    int m_status = -1;
};

std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// The lines of a log that start with `prefix`.
std::vector<std::string> Only(const std::vector<std::string>& lines, const std::string& prefix)
{
    std::vector<std::string> out;
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line);
    return out;
}

std::string First(const std::vector<std::string>& lines, const std::string& prefix)
{
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0)
            return line;
    return {};
}

uint64_t Word(const std::string& line, int index)
{
    std::istringstream in(line);
    std::string word;
    for (int i = 0; i <= index; ++i)
        in >> word;
    return std::strtoull(word.c_str(), nullptr, 10);
}

// The sync words by frame.
std::map<uint32_t, std::string> SyncByFrame(const std::vector<std::string>& lines)
{
    std::map<uint32_t, std::string> words;
    for (const std::string& line : Only(lines, "FRAME "))
        words[static_cast<uint32_t>(Word(line, 1))] = line;
    return words;
}

// One match: the broker, then players started by the case, each with its log, orders and sync
// folder under a folder of the case's own.
class MatchRun {
public:
    explicit MatchRun(const std::string& name, std::vector<std::string> environment = {})
        : m_folder(Folder() + "/netmatch-" + name + "-" + std::to_string(getpid())), m_environment(std::move(environment))
    {
        mkdir(m_folder.c_str(), 0700);
        const std::string portFile = m_folder + "/port";
        m_broker = std::make_unique<Child>(std::vector<std::string>{QV_STEAM_BROKER, "--port-file", portFile},
                                           std::vector<std::string>{});
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < deadline) {
            std::ifstream in(portFile);
            if (in >> m_port && m_port != 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // A player: `extra` arguments after the common ones; `orders` lines into its orders file.
    void Start(const std::string& user, const std::vector<std::string>& extra, const std::string& orders = "")
    {
        const std::string base = m_folder + "/" + user;
        mkdir((base + "-sync").c_str(), 0700);
        std::ofstream(base + ".orders") << orders;
        std::vector<std::string> command = {QV_NETMATCH, "-platform=loopback:" + std::to_string(m_port), "-user=" + user,
                                            "-orders=" + base + ".orders", "-log=" + base + ".log",
                                            "-syncdir=" + base + "-sync", "-timeout=55"};
        command.insert(command.end(), extra.begin(), extra.end());
        m_players[user] = std::make_unique<Child>(command, m_environment);
    }
    std::vector<std::string> Log(const std::string& user) const { return ReadLines(m_folder + "/" + user + ".log"); }
    std::vector<std::string> SyncFiles(const std::string& user) const
    {
        std::vector<std::string> names;
        if (DIR* dir = opendir((m_folder + "/" + user + "-sync").c_str())) {
            while (dirent* entry = readdir(dir))
                if (entry->d_name[0] != '.')
                    names.push_back(entry->d_name);
            closedir(dir);
        }
        return names;
    }
    void Kill(const std::string& user) { m_players.at(user)->Kill(); }
    // A failed case prints what it needs to be understood: the players' logs but their frame
    // lines, and the files in their sync folders.
    ~MatchRun()
    {
        if (!::testing::Test::HasFailure())
            return;
        for (const auto& [user, player] : m_players) {
            for (const std::string& line : Log(user))
                if (line.rfind("FRAME ", 0) != 0)
                    std::cerr << user << "| " << line << "\n";
            for (const std::string& name : SyncFiles(user))
                std::cerr << user << " sync file: " << name << "\n";
        }
    }
    // Polls until `condition` holds or the case's deadline passes.
    template <class Condition>
    bool Until(Condition condition, std::chrono::seconds limit = std::chrono::seconds(50))
    {
        const auto deadline = Clock::now() + limit;
        while (!condition()) {
            if (Clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
    bool Ended(const std::string& user) { return m_players.at(user)->Ended(); }
    bool Has(const std::string& user, const std::string& prefix) const { return !First(Log(user), prefix).empty(); }
    uint32_t port() const { return m_port; }

private:
    std::string m_folder;
    std::vector<std::string> m_environment;
    std::unique_ptr<Child> m_broker;
    std::map<std::string, std::unique_ptr<Child>> m_players;
    uint32_t m_port = 0;
};

// Within every frame the orders run in ascending sender id.
void ExpectAscendingSenders(const std::vector<std::string>& lines)
{
    uint32_t frame = 0;
    uint64_t last = 0;
    for (const std::string& line : Only(lines, "EXEC ")) {
        const auto f = static_cast<uint32_t>(Word(line, 1));
        const uint64_t sender = Word(line, 2);
        if (f == frame) {
            EXPECT_LE(last, sender) << line;
        }
        frame = f;
        last = sender;
    }
}

TEST(NetMatch, OrdersFromBothSidesUnderLossDuplicationAndReorderingRunAlikeInIdOrder)
{
    MatchRun run("lossy", {"QV_STEAM_P2P_LOSS=0.2", "QV_STEAM_P2P_DUPLICATE=0.2", "QV_STEAM_P2P_REORDER=0.2", "QV_STEAM_P2P_SEED=7"});
    ASSERT_NE(run.port(), 0u);
    // The joiner connects first and so has the lower id, but takes slot 1: ids run against slots.
    std::string ordersA, ordersB;
    for (int f = 5; f < 110; f += 7)
        ordersA += std::to_string(f) + " research " + std::to_string(f) + "\n";
    for (int f = 5; f < 110; f += 5)
        ordersB += std::to_string(f) + " research " + std::to_string(1000 + f) + "\n";
    run.Start("B", {"-frames=120"}, ordersB);
    ASSERT_TRUE(run.Until([&] { return run.Has("B", "ID "); }, std::chrono::seconds(20)));
    run.Start("A", {"-host", "-players=2", "-frames=120"}, ordersA);
    ASSERT_TRUE(run.Until([&] { return run.Ended("A") && run.Ended("B"); }));
    const auto a = run.Log("A");
    const auto b = run.Log("B");
    ASSERT_EQ(First(a, "END "), "END 120") << First(a, "ERROR");
    ASSERT_EQ(First(b, "END "), "END 120") << First(b, "ERROR");
    EXPECT_EQ(First(a, "SLOT "), "SLOT 0");
    EXPECT_EQ(First(b, "SLOT "), "SLOT 1");
    EXPECT_GT(Word(First(a, "ID "), 1), Word(First(b, "ID "), 1)) << "the host in slot 0 has the larger id";
    // Each player leaves the moment it has played its frames, as a killed one would; a player
    // still behind drops the one that left and plays its last frames without it. Both logs must
    // agree up to the first drop either player scheduled or saw.
    uint32_t cut = 121;
    for (const auto* log : {&a, &b})
        for (const char* kind : {"SCHEDULED ", "DROP "})
            for (const std::string& line : Only(*log, kind))
                cut = std::min(cut, static_cast<uint32_t>(Word(line, 2)));
    EXPECT_GE(cut, 100u) << "a player was dropped long before the end";
    // Chat runs at once on its sender as a private copy and in the lock step elsewhere, so a chat
    // line (a removal notice, say) differs in its frame by design; every other order runs in the
    // same frame on both.
    const auto before = [cut](const std::vector<std::string>& lines, const char* kind) {
        std::vector<std::string> kept;
        for (const std::string& line : Only(lines, kind))
            if (Word(line, 1) < cut && !(std::string(kind) == "EXEC " && Word(line, 4) == 45))
                kept.push_back(line);
        return kept;
    };
    EXPECT_EQ(before(a, "FRAME "), before(b, "FRAME "));
    const auto execA = before(a, "EXEC ");
    const auto execB = before(b, "EXEC ");
    for (size_t i = 0; i < std::max(execA.size(), execB.size()); ++i) {
        const std::string lineA = i < execA.size() ? execA[i] : "(none)";
        const std::string lineB = i < execB.size() ? execB[i] : "(none)";
        ASSERT_EQ(lineA, lineB) << "the first difference of the execution logs, at line " << i;
    }
    EXPECT_GE(execA.size(), 30u);
    ExpectAscendingSenders(a);
}

TEST(NetMatch, ADesyncedPlayerDropsItselfAboutThirtyFramesOnAndTheHostGoesOn)
{
    MatchRun run("desync");
    ASSERT_NE(run.port(), 0u);
    const uint32_t F = 60;
    run.Start("A", {"-host", "-players=2", "-frames=200"});
    run.Start("B", {"-frames=200", "-desyncAt=" + std::to_string(F)});
    ASSERT_TRUE(run.Until([&] { return run.Ended("A") && run.Ended("B"); }));
    const auto a = run.Log("A");
    const auto b = run.Log("B");
    const uint64_t idB = Word(First(b, "ID "), 1);
    EXPECT_FALSE(First(b, "OUTOFSYNC").empty());
    EXPECT_EQ(First(a, "END "), "END 200") << "the host goes on";
    const std::string scheduledA = First(a, "SCHEDULED " + std::to_string(idB));
    const std::string scheduledB = First(b, "SCHEDULED " + std::to_string(idB));
    ASSERT_FALSE(scheduledA.empty());
    EXPECT_EQ(scheduledA, scheduledB) << "both schedule B's drop at one frame";
    EXPECT_NEAR(static_cast<double>(Word(scheduledA, 2)), F + 30.0, 3.0);
    EXPECT_FALSE(First(a, "DROP " + std::to_string(idB)).empty());
    const auto dumps = [](const std::vector<std::string>& files, const char* reason) {
        return std::count_if(files.begin(), files.end(), [&](const std::string& name) {
            return name.find(std::string("-DOOS-")) != std::string::npos && name.find(std::string("-") + reason + "-") != std::string::npos;
        });
    };
    EXPECT_GE(dumps(run.SyncFiles("B"), "Self"), 1);
    EXPECT_GE(dumps(run.SyncFiles("A"), "Kick"), 1);
    EXPECT_EQ(dumps(run.SyncFiles("A"), "Self"), 0);
}

// A player killed outright: the survivor resumes alone as the host.
void KilledPlayerCase(bool killHost)
{
    MatchRun run(killHost ? "killhost" : "killclient");
    ASSERT_NE(run.port(), 0u);
    run.Start("A", {"-host", "-players=2", "-frames=400"});
    run.Start("B", {"-frames=400"});
    const std::string victim = killHost ? "A" : "B";
    const std::string survivor = killHost ? "B" : "A";
    ASSERT_TRUE(run.Until([&] { return run.Has(survivor, "FRAME 60 "); }));
    run.Kill(victim);
    const uint64_t victimId = Word(First(run.Log(victim), "ID "), 1);
    const uint64_t survivorId = Word(First(run.Log(survivor), "ID "), 1);
    const auto killedAt = Clock::now();
    ASSERT_TRUE(run.Until([&] { return run.Has(survivor, "DROP " + std::to_string(victimId)); }));
    const double seconds = std::chrono::duration<double>(Clock::now() - killedAt).count();
    ::testing::Test::RecordProperty("resume_seconds", std::to_string(seconds));
    std::printf("resumed %.1f s after the kill\n", seconds);
    ASSERT_TRUE(run.Until([&] { return run.Ended(survivor); }));
    const auto log = run.Log(survivor);
    EXPECT_EQ(First(log, "END "), "END 400");
    EXPECT_EQ(Only(log, "HOST ").back(), "HOST " + std::to_string(survivorId));
}

TEST(NetMatch, AKilledClientLeavesTheHostPlayingAlone) { KilledPlayerCase(false); }

TEST(NetMatch, AKilledHostLeavesTheClientPlayingAloneAsHost) { KilledPlayerCase(true); }

TEST(NetMatch, APerturbedHostDropsItselfAndTheLowerSlotHostsInStep)
{
    MatchRun run("threeway");
    ASSERT_NE(run.port(), 0u);
    run.Start("A", {"-host", "-players=3", "-frames=260", "-desyncAt=50"});
    ASSERT_TRUE(run.Until([&] { return run.Has("A", "ID "); }, std::chrono::seconds(20)));
    run.Start("B", {"-frames=260"});
    ASSERT_TRUE(run.Until([&] { return run.Has("B", "ID "); }, std::chrono::seconds(20)));
    run.Start("C", {"-frames=260"});
    ASSERT_TRUE(run.Until([&] { return run.Ended("A") && run.Ended("B") && run.Ended("C"); }));
    const auto a = run.Log("A");
    const auto b = run.Log("B");
    const auto c = run.Log("C");
    const uint64_t idA = Word(First(a, "ID "), 1);
    const uint64_t idB = Word(First(b, "ID "), 1);
    EXPECT_FALSE(First(a, "OUTOFSYNC").empty()) << "the perturbed host finds itself out";
    EXPECT_EQ(First(b, "SLOT "), "SLOT 1");
    EXPECT_FALSE(First(b, "DROP " + std::to_string(idA)).empty());
    EXPECT_FALSE(First(c, "DROP " + std::to_string(idA)).empty());
    EXPECT_EQ(Only(b, "HOST ").back(), "HOST " + std::to_string(idB)) << "the lower slot hosts";
    EXPECT_EQ(Only(c, "HOST ").back(), "HOST " + std::to_string(idB));
    EXPECT_EQ(First(b, "END "), "END 260");
    EXPECT_EQ(First(c, "END "), "END 260");
    const auto syncB = SyncByFrame(b);
    const auto syncC = SyncByFrame(c);
    const uint32_t dropFrame = static_cast<uint32_t>(Word(First(b, "DROP " + std::to_string(idA)), 2));
    int compared = 0;
    for (uint32_t f = dropFrame; f < dropFrame + 100; ++f) {
        ASSERT_EQ(syncB.count(f), 1u) << f;
        EXPECT_EQ(syncB.at(f), syncC.at(f));
        ++compared;
    }
    EXPECT_EQ(compared, 100);
}

TEST(NetMatch, StartedPlayersWaitForEachOtherUnderASlowNetwork)
{
    // Every datagram 200 ms late: a client that starts first must not be taken for one that left.
    MatchRun run("slowstart", {"QV_STEAM_P2P_DELAY=200"});
    ASSERT_NE(run.port(), 0u);
    run.Start("A", {"-host", "-players=3", "-frames=40"});
    run.Start("B", {"-frames=40"});
    run.Start("C", {"-frames=40"});
    ASSERT_TRUE(run.Until([&] { return run.Ended("A") && run.Ended("B") && run.Ended("C"); }));
    for (const char* user : {"A", "B", "C"}) {
        SCOPED_TRACE(user);
        const auto log = run.Log(user);
        EXPECT_EQ(First(log, "END "), "END 40") << First(log, "ERROR");
        EXPECT_TRUE(First(log, "DROP ").empty());
    }
    EXPECT_EQ(Only(run.Log("B"), "FRAME "), Only(run.Log("C"), "FRAME "));
}

}  // namespace
