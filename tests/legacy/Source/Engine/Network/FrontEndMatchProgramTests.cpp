// Legacy matches set up as the program sets them up, in separate processes: the loopback Steam
// broker and prevel_netmatch front ends (a host and two joiners) over the loopback DirectPlay kit.
// The host's setup screen publishes its game in a Steam lobby; the joiners list it, read where to
// join from its description and join with the connection agent, typing the game's password (one
// in other letters' case; a fourth player that types none is refused with string 1202); every setup screen shows the same slots, options and map; all three start the game and play
// equal level-1 sync words. A joiner without the level shows string 1207 for the map until the
// content download brings it. A host killed before the start leaves the joiners with string 1208
// and their setup screens left. During a game, the lobby's disconnect ends it with result code 5 and
// the reason. Every wait polls the logs with a deadline; the case kills what it
// started when it ends.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/legacy/Source/Engine/Network/MatchLogLines.h"

extern char** environ;

namespace legacy_frontend_match {
namespace {

using Clock = std::chrono::steady_clock;
using QvTest::Lines;
using QvTest::Starting;

constexpr int kFrames = 40;

std::string Read(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A child process, its output into a file; killed when the case leaves it running.
class Process {
public:
    Process(const std::string& program, const std::vector<std::string>& arguments, const std::string& output)
    {
        std::vector<std::string> all = {program};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& argument : all)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Process() { Kill(); }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool Started() const { return m_pid > 0; }
    // Whether it ended (its status kept); never waits.
    bool Ended()
    {
        if (m_done || m_pid <= 0)
            return true;
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) != m_pid)
            return false;
        m_done = true;
        m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
    }
    int Status() const { return m_status; }
    void Kill()
    {
        if (m_pid > 0 && !m_done) {
            kill(m_pid, SIGKILL);
            int status = 0;
            waitpid(m_pid, &status, 0);
            m_done = true;
            m_status = 128 + SIGKILL;
        }
    }

private:
    pid_t m_pid = -1;
    bool m_done = false;
    int m_status = -1;
};

// One case's broker and players, each player with its log; the logs are printed when the case
// failed.
class FrontEndRun {
public:
    explicit FrontEndRun(const std::string& name)
        : m_folder(::testing::TempDir() + "prevel_frontend_" + std::to_string(getpid()) + "_" + name)
    {
        mkdir(m_folder.c_str(), 0755);
        const std::string portFile = m_folder + "/broker.port";
        unlink(portFile.c_str());
        m_broker = std::make_unique<Process>(QV_STEAM_BROKER, std::vector<std::string>{"--port-file", portFile},
                                             m_folder + "/broker.out");
        Until([&] { return std::atoi(Read(portFile).c_str()) != 0; }, std::chrono::seconds(20));
        m_port = std::atoi(Read(portFile).c_str());
    }
    ~FrontEndRun()
    {
        if (::testing::Test::HasFailure())
            for (const auto& [name, process] : m_players)
                std::fprintf(stderr, "---- %s log ----\n%s---- %s output ----\n%s", name.c_str(),
                             Read(Log(name)).c_str(), name.c_str(), Read(m_folder + "/" + name + ".out").c_str());
        m_players.clear();
        m_broker.reset();
    }

    int BrokerPort() const { return m_port; }
    const std::string& Folder() const { return m_folder; }
    std::string Log(const std::string& name) const { return m_folder + "/" + name + ".log"; }

    // The player runs over the shipped data folder unless the arguments name another.
    // A copy of the shipped data folder without one of its files (a path below it); empty when it
    // could not be made.
    std::string DataWithout(const std::string& file) const
    {
        const std::string copy = m_folder + "/data";
        std::error_code failed;
        std::filesystem::remove_all(copy, failed);
        std::filesystem::copy(LEGACY_DATA_FOLDER, copy, std::filesystem::copy_options::recursive, failed);
        if (failed || !std::filesystem::remove(copy + "/" + file, failed))
            return "";
        return copy;
    }

    void Start(const std::string& name, std::vector<std::string> arguments)
    {
        bool data = false;
        for (const std::string& argument : arguments)
            data = data || argument.rfind("-data=", 0) == 0;
        if (!data)
            arguments.push_back("-data=" LEGACY_DATA_FOLDER);
        arguments.insert(arguments.end(), {"-frontend", "-broker=" + std::to_string(m_port), "-user=" + name,
                                           "-log=" + Log(name),
                                           "-frames=" + std::to_string(kFrames)});
        m_players[name] = std::make_unique<Process>(PREVEL_NETMATCH, arguments, m_folder + "/" + name + ".out");
        ASSERT_TRUE(m_players[name]->Started()) << name;
    }
    std::vector<std::string> Lines(const std::string& name) const { return QvTest::Lines(Log(name)); }
    std::vector<std::string> Of(const std::string& name, const std::string& prefix) const
    {
        return Starting(Lines(name), prefix);
    }
    std::string First(const std::string& name, const std::string& prefix) const
    {
        const std::vector<std::string> found = Of(name, prefix);
        return found.empty() ? std::string() : found.front();
    }
    bool Has(const std::string& name, const std::string& prefix) const { return !First(name, prefix).empty(); }
    bool Ended(const std::string& name) { return m_players.at(name)->Ended(); }
    int Status(const std::string& name) { return m_players.at(name)->Status(); }
    void Kill(const std::string& name) { m_players.at(name)->Kill(); }

    // Polls the condition until it holds or the limit passes.
    static bool Until(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(90))
    {
        const auto end = Clock::now() + limit;
        while (!condition()) {
            if (Clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

private:
    std::string m_folder;
    std::unique_ptr<Process> m_broker;
    int m_port = 0;
    std::map<std::string, std::unique_ptr<Process>> m_players;
};

// The level-1 words of a log's FRAME lines ("FRAME <f> L1 <word> <digest>"), by frame.
std::vector<std::string> Words(const std::vector<std::string>& frames)
{
    std::vector<std::string> words;
    for (const std::string& frame : frames) {
        std::istringstream in(frame);
        std::string tag, f, l1, word;
        in >> tag >> f >> l1 >> word;
        words.push_back(f + " " + word);
    }
    return words;
}

// A string of the shipped front-end texts ("" when it has none).
std::string Localised(int id)
{
    std::ifstream in(LEGACY_DATA_FOLDER "/locale/English/frontend.dat");
    const std::string key = std::to_string(id) + " ";
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key, 0) == 0)
            return line.substr(key.size());
    return "";
}

// The last line of a kind before the first line of another ("" when none).
std::string LastBefore(const std::vector<std::string>& lines, const std::string& prefix, const std::string& before)
{
    std::string last;
    for (const std::string& line : lines) {
        if (line.rfind(before, 0) == 0)
            break;
        if (line.rfind(prefix, 0) == 0)
            last = line;
    }
    return last;
}

}  // namespace

// The host's game has a password and the four-player level; B types the password in other
// letters' case (passwords are compared lower-cased), C has no level of its own.
TEST(LegacyFrontEndMatch, AHostAndTwoJoinersListJoinMirrorTheSetupAndPlayInStep)
{
    FrontEndRun run("three");
    ASSERT_NE(run.BrokerPort(), 0) << "the broker's port";
    const std::string hold = run.Folder() + "/start";
    std::remove(hold.c_str());
    run.Start("Ada", {"-host", "-players=3", "-password=Quorum", "-map=4p_skirmish", "-holdstart=" + hold});
    ASSERT_TRUE(run.Until([&] { return run.Has("Ada", "LOBBY ") || run.Ended("Ada"); })) << "the host's lobby";
    ASSERT_TRUE(run.Has("Ada", "LOBBY ")) << "the setup screen published the game";
    run.Start("Bea", {"-password=QUORUM"});
    const std::string withoutLevel = run.DataWithout("LevelData/Multiplayer/Deathmatch/4P_Skirmish.level");
    ASSERT_FALSE(withoutLevel.empty());
    run.Start("Cyd", {"-password=quorum", "-fetch", "-data=" + withoutLevel});
    ASSERT_TRUE(run.Until([&] {
        return (run.Has("Ada", "HUMANS 3") && run.Has("Bea", "SETUPSLOT ") && run.Has("Cyd", "SETUPSLOT ")) ||
               run.Ended("Bea") || run.Ended("Cyd");
    })) << "both joiners seated";
    ASSERT_TRUE(run.Has("Bea", "SETUPSLOT ") && run.Has("Cyd", "SETUPSLOT "));
    // The Steam lobby does not say the game has a password: a joiner that types none lists the
    // game and is refused with string 1202, seated nowhere.
    run.Start("Dan", {});
    ASSERT_TRUE(run.Until([&] { return run.Ended("Dan"); })) << "the joiner without the password";
    EXPECT_EQ(run.Status("Dan"), 3);
    EXPECT_TRUE(run.Has("Dan", "LISTED "));
    EXPECT_EQ(run.First("Dan", "REFUSED "), "REFUSED " + Localised(1202));
    EXPECT_FALSE(run.Has("Dan", "SETUPSLOT "));
    EXPECT_FALSE(run.Has("Ada", "HUMANS 4"));
    const std::string lobby = run.First("Ada", "LOBBY ");
    for (const char* joiner : {"Bea", "Cyd"}) {
        SCOPED_TRACE(joiner);
        const std::string listed = run.First(joiner, "LISTED ");
        ASSERT_FALSE(listed.empty()) << "listed before joining";
        EXPECT_EQ(listed.substr(7, listed.find(' ', 7) - 7), lobby.substr(6)) << "the host's lobby";
        EXPECT_NE(listed.find(" map=" + run.First("Ada", "MAP ").substr(4) + " players="), std::string::npos)
            << "the host's map: " << listed;
        EXPECT_EQ(run.First(joiner, "LOBBY "), lobby);
    }
    // The joiner without the level shows string 1207 for the map until the download.
    EXPECT_EQ(run.First("Cyd", "MAP "), "MAP " + Localised(1207));

    // Every screen mirrors the host's slots and options; the joiner that has the level shows
    // the host's map text.
    std::ofstream(hold) << "go\n";
    ASSERT_TRUE(run.Until([&] { return run.Ended("Ada") && run.Ended("Bea") && run.Ended("Cyd"); },
                          std::chrono::seconds(150)));
    for (const char* player : {"Ada", "Bea", "Cyd"})
        EXPECT_EQ(run.Status(player), 0) << player;
    const auto ada = run.Lines("Ada"), bea = run.Lines("Bea"), cyd = run.Lines("Cyd");
    for (const char* kind : {"SLOTS ", "OPTIONS "}) {
        SCOPED_TRACE(kind);
        const std::string shown = LastBefore(ada, kind, "MATCH ");
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(LastBefore(bea, kind, "MATCH "), shown);
        EXPECT_EQ(LastBefore(cyd, kind, "MATCH "), shown);
    }
    EXPECT_EQ(LastBefore(ada, "SLOTS ", "MATCH "), "SLOTS 1 1 1 0");
    EXPECT_EQ(LastBefore(bea, "MAP ", "MATCH "), LastBefore(ada, "MAP ", "MATCH "));
    EXPECT_EQ(LastBefore(cyd, "MAP ", "MATCH "), "MAP " + Localised(1207)) << "no level of its own before the download";
    EXPECT_FALSE(run.First("Ada", "SETTINGS ").empty());
    EXPECT_EQ(run.First("Bea", "SETTINGS "), run.First("Ada", "SETTINGS "));
    EXPECT_EQ(run.First("Cyd", "SETTINGS "), run.First("Ada", "SETTINGS "));
    std::set<std::string> slots;
    for (const char* player : {"Ada", "Bea", "Cyd"})
        slots.insert(run.First(player, "SLOT "));
    EXPECT_EQ(slots, (std::set<std::string>{"SLOT 0", "SLOT 1", "SLOT 2"})) << "the host first, the joiners as they came";
    EXPECT_EQ(run.First("Ada", "SLOT "), "SLOT 0");
    // The fetched level is the host's, by its digest; every frame's level-1 word is equal.
    EXPECT_FALSE(run.First("Ada", "LEVEL ").empty());
    EXPECT_EQ(run.First("Cyd", "LEVEL ").substr(0, 38), run.First("Ada", "LEVEL ").substr(0, 38));
    const auto frames = Words(Starting(ada, "FRAME "));
    EXPECT_EQ(frames.size(), static_cast<size_t>(kFrames));
    EXPECT_EQ(Words(Starting(bea, "FRAME ")), frames);
    EXPECT_EQ(Words(Starting(cyd, "FRAME ")), frames);
}

// A host killed while its players wait on the setup screen: each joiner's setup shows string 1208
// (accepted, as the player would) and is left, without a game.
TEST(LegacyFrontEndMatch, AHostKilledBeforeTheStartLeavesItsJoinersWith1208)
{
    FrontEndRun run("killed");
    ASSERT_NE(run.BrokerPort(), 0) << "the broker's port";
    const std::string hold = run.Folder() + "/never";
    std::remove(hold.c_str());
    run.Start("Ada", {"-host", "-players=3", "-map=4p_skirmish", "-holdstart=" + hold});
    ASSERT_TRUE(run.Until([&] { return run.Has("Ada", "LOBBY ") || run.Ended("Ada"); })) << "the host's lobby";
    ASSERT_TRUE(run.Has("Ada", "LOBBY "));
    run.Start("Bea", {});
    run.Start("Cyd", {});
    ASSERT_TRUE(run.Until([&] {
        return (run.Has("Ada", "HUMANS 3") && run.Has("Bea", "SETUPSLOT ") && run.Has("Cyd", "SETUPSLOT ")) ||
               run.Ended("Bea") || run.Ended("Cyd");
    })) << "both joiners seated";
    run.Kill("Ada");
    ASSERT_TRUE(run.Until([&] { return run.Ended("Bea") && run.Ended("Cyd"); }));
    for (const char* joiner : {"Bea", "Cyd"}) {
        SCOPED_TRACE(joiner);
        EXPECT_EQ(run.Status(joiner), 3);
        ASSERT_FALSE(Localised(1208).empty());
        EXPECT_EQ(run.First(joiner, "SEES "), "SEES " + Localised(1208));
        EXPECT_TRUE(run.Has(joiner, "LEFT the game setup"));
        EXPECT_FALSE(run.Has(joiner, "MATCH ")) << "no game";
    }
}

// During the game the lobby's connection is lost for the joiner: the lobby's receiver is then the
// in-game one, which ends the joiner's game with result code 5 and the reason; the host plays on
// and drops it.
TEST(LegacyFrontEndMatch, TheLobbysDisconnectDuringTheGameEndsItWithResult5AndTheReason)
{
    FrontEndRun run("lobbylost");
    ASSERT_NE(run.BrokerPort(), 0) << "the broker's port";
    run.Start("Ada", {"-host", "-players=2", "-map=2p_duel"});
    ASSERT_TRUE(run.Until([&] { return run.Has("Ada", "LOBBY ") || run.Ended("Ada"); })) << "the host's lobby";
    ASSERT_TRUE(run.Has("Ada", "LOBBY "));
    run.Start("Bea", {"-lobbyLostAt=10"});
    ASSERT_TRUE(run.Until([&] { return run.Ended("Ada") && run.Ended("Bea"); }, std::chrono::seconds(150)));
    EXPECT_EQ(run.Status("Bea"), 0);
    EXPECT_EQ(run.First("Bea", "LOBBYLOST "), "LOBBYLOST 10");
    const std::string result = run.First("Bea", "RESULT ");
    ASSERT_FALSE(result.empty()) << "the joiner's game was ended";
    EXPECT_EQ(result.substr(result.find(' ', 7)), " 5 The lobby server closed the connection.");
    EXPECT_LT(run.Of("Bea", "FRAME ").size(), static_cast<size_t>(kFrames)) << "ended before its frames";
    EXPECT_EQ(run.Of("Ada", "FRAME ").size(), static_cast<size_t>(kFrames)) << "the host plays on";
    EXPECT_EQ(run.First("Ada", "DROP ").substr(run.First("Ada", "DROP ").rfind(' ')), " 1") << "and drops the joiner";
    EXPECT_FALSE(run.Has("Ada", "RESULT "));
}

}  // namespace legacy_frontend_match
