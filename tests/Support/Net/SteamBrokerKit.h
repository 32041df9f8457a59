// A broker (tools/steambroker) for one test case, with this process its first user: started in a
// child process that dies with the test, the Steam client pointed at it through the loopback
// back-end and the glue started; Stop undoes it all. More users come from this program started
// again (StartThisProgram), each joining the broker it inherits as a User.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <spawn.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Compat/Steam/Loopback/LoopbackBackend.h"
#include "Compat/Steam/SteamBackend.h"
#include "Compat/Steam/steam_api.h"
#include "Source/SteamLobby/SteamFuncs.h"
#include "tests/Support/Waiting.h"

namespace SteamBrokerKit {

// This process as a user of the broker whose port QV_STEAM_BROKER gives: the Steam client over the
// loopback back-end under the user's name and the glue started; Leave (or the end) undoes it.
class User {
public:
    User() = default;
    ~User() { Leave(); }
    User(const User&) = delete;
    User& operator=(const User&) = delete;

    // False without a broker's port or when the glue did not start.
    bool Join(const char* user)
    {
        Leave();
        if (std::getenv("QV_STEAM_BROKER") == nullptr)
            return false;
        setenv("QV_STEAM_USER", user, 1);
        m_backend = std::make_unique<Loopback::LoopbackBackend>();
        SteamStandIn::InstallBackend(m_backend.get());
        return SteamFuncs::Startup();
    }

    void Leave()
    {
        if (m_backend == nullptr)
            return;
        SteamFuncs::Shutdown();
        SteamStandIn::InstallBackend(nullptr);
        m_backend.reset();
        unsetenv("QV_STEAM_USER");
    }

private:
    std::unique_ptr<Loopback::LoopbackBackend> m_backend;
};

// Starts this test program again running the tests `filter` selects, with this process's
// environment (the broker's port included) and the "NAME=value" entries of `extra` in place of
// any of the same name; -1 when it could not start.
inline pid_t StartThisProgram(const std::string& filter, const std::vector<std::string>& extra)
{
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return -1;
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const char* equals = std::strchr(*entry, '=');
        const std::string name(*entry, equals != nullptr ? static_cast<size_t>(equals - *entry) : std::strlen(*entry));
        bool replaced = false;
        for (const std::string& added : extra)
            replaced = replaced || added.compare(0, name.size() + 1, name + "=") == 0;
        if (!replaced)
            environment.emplace_back(*entry);
    }
    environment.insert(environment.end(), extra.begin(), extra.end());
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string selection = "--gtest_filter=" + filter;
    char* argv[] = {self, selection.data(), nullptr};
    pid_t child = -1;
    return posix_spawn(&child, self, nullptr, nullptr, argv, envp.data()) == 0 ? child : -1;
}

class Broker {
public:
    Broker() = default;
    ~Broker() { Stop(); }
    Broker(const Broker&) = delete;
    Broker& operator=(const Broker&) = delete;

    // The broker program, its port file under `folder`, the user's name; false when the broker
    // did not start or the glue did not.
    bool Start(const char* program, const std::string& folder, const char* user)
    {
        m_portFile = folder + "/legacy_broker_" + std::to_string(getpid()) + ".port";
        unlink(m_portFile.c_str());
        m_pid = fork();
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execl(program, program, "--port-file", m_portFile.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        uint16_t port = 0;
        if (!QvTest::Eventually([&] {
                std::ifstream in(m_portFile);
                unsigned long value = 0;
                in >> value;
                port = static_cast<uint16_t>(value);
                return port != 0;
            }))
            return false;
        setenv("QV_STEAM_BROKER", std::to_string(port).c_str(), 1);
        return m_user.Join(user);
    }

    void Stop()
    {
        if (m_pid <= 0)
            return;
        m_user.Leave();
        unsetenv("QV_STEAM_BROKER");
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        unlink(m_portFile.c_str());
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    std::string m_portFile;
    User m_user;
};

}  // namespace SteamBrokerKit
