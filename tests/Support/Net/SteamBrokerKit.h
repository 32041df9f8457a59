// A broker (tools/steambroker) for one test case, with this process its one user: started in a
// child process that dies with the test, the Steam client pointed at it through the loopback
// back-end and the glue started; Stop undoes it all.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "Compat/Steam/Loopback/LoopbackBackend.h"
#include "Compat/Steam/SteamBackend.h"
#include "Compat/Steam/steam_api.h"
#include "Source/SteamLobby/SteamFuncs.h"
#include "tests/Support/Waiting.h"

namespace SteamBrokerKit {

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
        setenv("QV_STEAM_USER", user, 1);
        m_backend = std::make_unique<Loopback::LoopbackBackend>();
        SteamStandIn::InstallBackend(m_backend.get());
        return SteamFuncs::Startup();
    }

    void Stop()
    {
        if (m_pid <= 0)
            return;
        SteamFuncs::Shutdown();
        SteamStandIn::InstallBackend(nullptr);
        m_backend.reset();
        unsetenv("QV_STEAM_BROKER");
        unsetenv("QV_STEAM_USER");
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        unlink(m_portFile.c_str());
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    std::string m_portFile;
    std::unique_ptr<Loopback::LoopbackBackend> m_backend;
};

}  // namespace SteamBrokerKit
