// Matches between real processes, for the match tests and the match benchmark: the loopback broker
// and netmatch players started as programs, their logs read back, players killed where a case asks,
// and everything started killed when the run goes. QV_NETMATCH and QV_STEAM_BROKER name the two
// programs.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/Support/TestSupport.h"

#ifndef QV_NETMATCH
#error "QV_NETMATCH names the match player"
#endif
#ifndef QV_STEAM_BROKER
#error "QV_STEAM_BROKER names the broker"
#endif

namespace MatchKit {

using Clock = std::chrono::steady_clock;

inline std::string Folder()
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
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 2);
            QvTest::ExecInChild(command, environment);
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

inline std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// The lines of a log that start with `prefix`.
inline std::vector<std::string> Only(const std::vector<std::string>& lines, const std::string& prefix)
{
    std::vector<std::string> out;
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line);
    return out;
}

inline std::string First(const std::vector<std::string>& lines, const std::string& prefix)
{
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0)
            return line;
    return {};
}

// Word `index` of a line (0 is the first), read as a number.
inline uint64_t Word(const std::string& line, int index)
{
    std::istringstream in(line);
    std::string word;
    for (int i = 0; i <= index; ++i)
        in >> word;
    return std::strtoull(word.c_str(), nullptr, 10);
}

// The sync words by frame.
inline std::map<uint32_t, std::string> SyncByFrame(const std::vector<std::string>& lines)
{
    std::map<uint32_t, std::string> words;
    for (const std::string& line : Only(lines, "FRAME "))
        words[static_cast<uint32_t>(Word(line, 1))] = line;
    return words;
}

// One match: the broker, then players started by the caller, each with its log, orders and sync
// folder under a folder of the run's own.
class MatchRun {
public:
    // `showLogs`, asked when the run goes, says whether the players' logs are to be printed (a
    // failed case prints what it needs to be understood).
    explicit MatchRun(const std::string& name, std::vector<std::string> environment = {},
                      std::function<bool()> showLogs = nullptr)
        : m_folder(Folder() + "/netmatch-" + name + "-" + std::to_string(getpid())),
          m_environment(std::move(environment)),
          m_showLogs(std::move(showLogs))
    {
        mkdir(m_folder.c_str(), 0700);
        const std::string portFile = m_folder + "/port";
        // A run of the same name in the same process (a repeated test) must not read the last
        // run's port or logs.
        std::remove(portFile.c_str());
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
        std::remove((base + ".log").c_str());
        for (const std::string& name : SyncFiles(user))
            std::remove((base + "-sync/" + name).c_str());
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
    ~MatchRun()
    {
        if (!m_showLogs || !m_showLogs())
            return;
        for (const auto& [user, player] : m_players) {
            for (const std::string& line : Log(user))
                if (line.rfind("FRAME ", 0) != 0 && line.rfind("TIME ", 0) != 0)
                    std::cerr << m_folder << " " << user << "| " << line << "\n";
            for (const std::string& name : SyncFiles(user))
                std::cerr << user << " sync file: " << name << "\n";
        }
    }
    // Polls until `condition` holds or the deadline passes.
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
    // The run's own folder, where a case may write the files its players read.
    const std::string& folder() const { return m_folder; }

private:
    std::string m_folder;
    std::vector<std::string> m_environment;
    std::function<bool()> m_showLogs;
    std::unique_ptr<Child> m_broker;
    std::map<std::string, std::unique_ptr<Child>> m_players;
    uint32_t m_port = 0;
};

}  // namespace MatchKit
