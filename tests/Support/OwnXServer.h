// An X server of a test's own (Xvfb), on a display number the server picks itself among the free
// ones (-displayfd): a case can shut it down under a program without touching the display other
// cases or the desktop use. Only the server this object started is ever signalled.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/Support/TestSupport.h"

namespace QvTest {

class OwnXServer {
public:
    // Starts Xvfb and waits (up to `seconds`) for it to name its display; Ready() says whether it
    // did, Why() why not.
    explicit OwnXServer(int seconds = 20)
    {
        const std::string program = FindInPath("Xvfb");
        if (program.empty()) {
            m_why = "no Xvfb in PATH";
            return;
        }
        int fds[2];
        if (pipe(fds) != 0) {
            m_why = "no pipe for the display number";
            return;
        }
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[0]);
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) {
                dup2(null, STDOUT_FILENO);
                dup2(null, STDERR_FILENO);
            }
            const std::string fd = std::to_string(fds[1]);
            execl(program.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                  "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (m_pid < 0) {
            close(fds[0]);
            m_why = "cannot fork for Xvfb";
            return;
        }
        std::string number;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (number.find('\n') == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                break;
            pollfd reading = {fds[0], POLLIN, 0};
            if (poll(&reading, 1, static_cast<int>(left.count())) <= 0)
                continue;
            char text[16];
            const ssize_t got = read(fds[0], text, sizeof(text));
            if (got <= 0)
                break;
            number.append(text, static_cast<size_t>(got));
        }
        close(fds[0]);
        if (number.find('\n') == std::string::npos) {
            m_why = "Xvfb named no display within " + std::to_string(seconds) + " s";
            Stop();
            return;
        }
        m_display = ":" + number.substr(0, number.find('\n'));
    }
    ~OwnXServer() { Stop(); }
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    bool Ready() const { return !m_display.empty(); }
    const std::string& Why() const { return m_why; }
    // ":N", for DISPLAY.
    const std::string& Display() const { return m_display; }

    // Shuts the server down (SIGTERM) and waits for it to end; nothing once it has.
    void Stop()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

private:
    static std::string FindInPath(const std::string& name)
    {
        const char* path = std::getenv("PATH");
        std::string folders = path != nullptr ? path : "/usr/bin:/bin";
        size_t at = 0;
        while (at <= folders.size()) {
            const size_t end = std::min(folders.find(':', at), folders.size());
            const std::string candidate = folders.substr(at, end - at) + "/" + name;
            if (end > at && access(candidate.c_str(), X_OK) == 0)
                return candidate;
            at = end + 1;
        }
        return "";
    }

    pid_t m_pid = -1;
    std::string m_display;
    std::string m_why;
};

// A program run on an X server of its own that is shut down under it once `running` answers
// true; with `thenSignal` that signal follows at once. The program is expected to end by itself:
// the run's deadline (`seconds`) kills it otherwise, which shows as exit status 137.
struct DisplayLossRun {
    bool serverStarted = false;
    std::string why;      // without a server: why not
    std::string display;  // the server's ":N"
    ProcessResult result;
    double secondsAfterLoss = -1;  // from the server's end to the program's
};

inline DisplayLossRun RunLosingTheDisplay(const std::string& program, const std::vector<std::string>& args,
                                          std::map<std::string, std::string> env, const std::function<bool()>& running,
                                          int thenSignal, int seconds = 90)
{
    DisplayLossRun run;
    OwnXServer server;
    run.serverStarted = server.Ready();
    run.why = server.Why();
    if (!server.Ready())
        return run;
    run.display = server.Display();
    env["DISPLAY"] = server.Display();
    env["SDL_VIDEODRIVER"] = "x11";
    std::chrono::steady_clock::time_point lost;
    run.result = RunAndStop(
        program, args, env,
        [&] {
            if (!running())
                return false;
            server.Stop();
            lost = std::chrono::steady_clock::now();
            return true;
        },
        thenSignal, seconds);
    if (run.result.stopped)
        run.secondsAfterLoss = std::chrono::duration<double>(std::chrono::steady_clock::now() - lost).count();
    return run;
}

}  // namespace QvTest
