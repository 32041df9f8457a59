/*
 * Gives tests temporary folders, small file helpers and child processes whose output and exit code
 * are collected. CopyFile is built from ReadFile and WriteFile, and writing makes the parent
 * folders first. Run is RunAndStop without a ready condition, so both share one polling loop,
 * while ExecInChild replaces the calling process.
 */
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <functional>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <ftw.h>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace QvTest {

TempDir::TempDir()
{
    const char* tmp = std::getenv("TMPDIR");
    // An unset or relative TMPDIR falls back to /tmp; mkdtemp then replaces the X's in place, so
    // pattern ends up as the real path.
    std::string pattern = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/qvtest_XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed: " + std::string(std::strerror(errno)));
    mPath = pattern;
}

TempDir::~TempDir()
{
    // A test may have taken away the folder's own permissions, without which the walk could not
    // list it or remove its entries.
    chmod(mPath.c_str(), 0700);
    // Contents come before their folder (FTW_DEPTH), as a folder must be empty to be removed.
    // Symbolic links are removed, not followed (FTW_PHYS), so what they point to stays.
    nftw(
        mPath.c_str(),
        [](const char* path, const struct stat* st, int type, struct FTW*) {
            if (type == FTW_DP)
                chmod(path, 0700);
            std::remove(path);
            return 0;
        },
        64, FTW_PHYS | FTW_DEPTH | FTW_MOUNT);
}

void MakeFolders(const std::string& path)
{
    // Starts at 1 so a leading slash is not taken for a folder: "/a/b" makes "/a", then "/a/b".
    // Results of mkdir are ignored because a folder may already be there.
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos == path.size() || path[pos] == '/')
            mkdir(path.substr(0, pos).c_str(), 0777);
    }
}

void WriteFile(const std::string& path, const std::string& content)
{
    MakeFolders(path.substr(0, path.rfind('/')));
    std::ofstream out(path, std::ios::binary);
    out << content;
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Exists(const std::string& path)
{
    struct stat st;
    // lstat looks at the link itself, so a dangling symbolic link exists here, while IsFolder
    // follows links.
    return lstat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void CopyFile(const std::string& from, const std::string& to)
{
    MakeFolders(to.substr(0, to.rfind('/')));
    WriteFile(to, ReadFile(from));
    struct stat st;
    if (stat(from.c_str(), &st) == 0)
        chmod(to.c_str(), st.st_mode & 07777);
}

// Passes args as the whole argv, element 0 included, and adds env to the inherited environment.
// Once ready returns true, stopSignal is sent once and the output is still read to its end.
ProcessResult RunAndStop(const std::string& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& env, const std::function<bool()>& ready,
                         int stopSignal, int timeoutSeconds)
{
    int out[2];
    int err[2];
    if (pipe(out) != 0 || pipe(err) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]);
        close(err[0]);
        for (const auto& [name, value] : env)
            setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails; _exit keeps the child from running the exit handlers and
        // flushing the buffers copied from the parent.
        _exit(127);
    }
    // While the parent held these write ends, its reads would never see the end of the output.
    close(out[1]);
    close(err[1]);
    ProcessResult result;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int open = 2;
    while (open > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            kill(pid, SIGKILL);
            break;
        }
        // While waiting for the ready state, look again every 20 ms.
        const int wait = ready && !result.stopped ? std::min<int>(20, static_cast<int>(left.count()))
                                                  : static_cast<int>(left.count());
        if (ready && !result.stopped && ready()) {
            // Set before the next turn so that ready is not asked again and the signal is not
            // repeated.
            result.stopped = true;
            kill(pid, stopSignal);
        }
        if (poll(fds, 2, wait) <= 0)
            continue;
        // Both pipes are drained in turn, since a child blocked on a full one would never finish.
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP)) == 0)
                continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof(buffer));
            if (n <= 0) {
                close(fds[i].fd);
                // poll skips negative descriptors, so the other pipe can go on alone.
                fds[i].fd = -1;
                --open;
            } else {
                (i == 0 ? result.output : result.errors).append(buffer, static_cast<size_t>(n));
            }
        }
    }
    for (pollfd& fd : fds) {
        if (fd.fd >= 0)
            close(fd.fd);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A signal's death is reported as in a shell: a child killed at the deadline by SIGKILL (9)
    // gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

void ExecInChild(const std::vector<std::string>& command, const std::vector<std::string>& environment)
{
    // putenv keeps the pointer it is given, hence the copy; entries have the form NAME=value.
    for (const std::string& variable : environment)
        putenv(strdup(variable.c_str()));
    std::vector<char*> arguments;
    for (const std::string& argument : command)
        arguments.push_back(strdup(argument.c_str()));
    arguments.push_back(nullptr);
    execv(arguments[0], arguments.data());
    _exit(127);
}

ProcessResult Run(const std::string& program, const std::vector<std::string>& args,
                  const std::map<std::string, std::string>& env, int timeoutSeconds)
{
    return RunAndStop(program, args, env, nullptr, 0, timeoutSeconds);
}

std::string InstalledProgram(const std::string& name)
{
    const std::string path = std::string(QV_TEST_BINARY_DIR) + "/test-bundle/Quorvane.app/Contents/MacOS/" + name;
    if (access(path.c_str(), X_OK) != 0)
        throw std::runtime_error("installed program not found: " + path);
    return path;
}

std::string BuiltBinary(const std::string& name)
{
    const char* dir = QV_TEST_BINARY_DIR;
    // The first folder in this order with an executable of that name wins.
    for (const char* sub : {"", "/tests/VRK3", "/tools"}) {
        const std::string path = std::string(dir) + sub + "/" + name;
        if (access(path.c_str(), X_OK) == 0)
            return path;
    }
    throw std::runtime_error("built binary not found: " + name);
}

}  // namespace QvTest
