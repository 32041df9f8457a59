#include "tests/Support/TestProgram.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// The diagnostics' handler table (src/Shared/Cross/Debug/Debug.h). Weak references: they are
// bound in a program that contains the diagnostics and null in one that does not, and they pull
// nothing into the program. debug_tests proves the binding (FatalReports.*).
using dbOutputHandler = void (*)(const char** pieces, uint32_t count, uint32_t key);
void dbOutputHandlerAdd(dbOutputHandler handler) __attribute__((weak));
void dbOutputHandlerRmv(dbOutputHandler handler) __attribute__((weak));
bool dbIsFatalReport(const char* const* pieces, uint32_t count) __attribute__((weak));

namespace QvTest {

namespace {

// Names the private home of the running test program; its child processes inherit it.
constexpr const char* kHomeVariable = "QV_TEST_PRIVATE_HOME";

bool IsFolder(const char* path)
{
    struct stat st;
    return path != nullptr && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

void MakeFolder(const std::string& path, mode_t mode = 0700)
{
    if (mkdir(path.c_str(), mode) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "test program: cannot make %s: %s\n", path.c_str(), std::strerror(errno));
        std::exit(1);
    }
}

// A process of its own that removes `root` once every process holding the write end of its pipe
// has ended: the test program (the end is close-on-exec, so programs it starts do not hold it,
// while forks without exec such as death tests do). It works however the program ends: returned,
// _exit, a crash or a kill at the time limit.
void RemoveWhenProgramEnds(const std::string& root)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        std::fprintf(stderr, "test program: %s stays behind (no pipe: %s)\n", root.c_str(), std::strerror(errno));
        return;
    }
    // Everything the child needs is made before the fork: after it only async-signal-safe calls.
    char rm[] = "/bin/rm";
    char flags[] = "-rf";
    char dashes[] = "--";
    std::string target = root;
    char* argv[] = {rm, flags, dashes, target.data(), nullptr};
    char* envp[] = {nullptr};
    const pid_t pid = fork();
    if (pid == 0) {
        setsid();  // outside the test's process group: an interrupted run still cleans up
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        // Holds none of the program's descriptors (the runner waits for its output pipes to close).
        if (ends[0] > 3)
            close_range(3, static_cast<unsigned>(ends[0]) - 1, 0);
        close_range(static_cast<unsigned>(ends[0]) + 1, ~0u, 0);
        char byte;
        for (;;) {
            const ssize_t got = read(ends[0], &byte, 1);
            if (got == 0 || (got < 0 && errno != EINTR))
                break;
        }
        execve(rm, argv, envp);
        _exit(127);
    }
    close(ends[0]);
    if (pid < 0) {
        close(ends[1]);
        std::fprintf(stderr, "test program: %s stays behind (no fork: %s)\n", root.c_str(), std::strerror(errno));
    }
    // The write end stays open for the life of the program.
}

// ---- The environment and working folder, as each test found them --------------------------------

std::map<std::string, std::string> Environment()
{
    std::map<std::string, std::string> variables;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const char* equals = std::strchr(*entry, '=');
        if (equals != nullptr)
            variables.emplace(std::string(*entry, static_cast<size_t>(equals - *entry)), std::string(equals + 1));
    }
    return variables;
}

std::string WorkingFolder()
{
    char buffer[4096];
    return getcwd(buffer, sizeof(buffer)) != nullptr ? buffer : "";
}

// Only what changed is set again: a test that changed nothing makes no call that another thread
// reading the environment could race with. A changed time zone is read again.
void RestoreEnvironment(const std::map<std::string, std::string>& saved)
{
    bool zoneChanged = false;
    for (const auto& [name, value] : Environment()) {
        if (saved.find(name) == saved.end()) {
            unsetenv(name.c_str());
            zoneChanged = zoneChanged || name == "TZ";
        }
    }
    const std::map<std::string, std::string> now = Environment();
    for (const auto& [name, value] : saved) {
        const auto found = now.find(name);
        if (found == now.end() || found->second != value) {
            setenv(name.c_str(), value.c_str(), 1);
            zoneChanged = zoneChanged || name == "TZ";
        }
    }
    if (zoneChanged)
        tzset();
}

// ---- Fatal reports ------------------------------------------------------------------------------

bool sInTest = false;
bool sHandlerInstalled = false;
int sExpectations = 0;

void FailOnFatal(const char** pieces, uint32_t count, uint32_t)
{
    if (dbIsFatalReport != nullptr && dbIsFatalReport(pieces, count))
        ADD_FAILURE() << "unexpected fatal report: " << pieces[0];
}

void InstallFatalCheck()
{
    if (dbOutputHandlerAdd != nullptr && !sHandlerInstalled) {
        dbOutputHandlerAdd(FailOnFatal);
        sHandlerInstalled = true;
    }
}

void RemoveFatalCheck()
{
    if (dbOutputHandlerRmv != nullptr && sHandlerInstalled) {
        dbOutputHandlerRmv(FailOnFatal);
        sHandlerInstalled = false;
    }
}

class ProgramListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        mEnvironment = Environment();
        mWorkingFolder = WorkingFolder();
        sInTest = true;
        if (sExpectations == 0)
            InstallFatalCheck();
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        RemoveFatalCheck();
        sInTest = false;
        RestoreEnvironment(mEnvironment);
        if (!mWorkingFolder.empty() && WorkingFolder() != mWorkingFolder && chdir(mWorkingFolder.c_str()) != 0)
            ADD_FAILURE() << "cannot go back to " << mWorkingFolder;
    }

    std::map<std::string, std::string> mEnvironment;
    std::string mWorkingFolder;
};

}  // namespace

namespace {

// A crash names where it happened: the frames go to stderr as "program(+offset)", which
// `addr2line -e program offset` turns into a line, and the signal then ends the program as it
// would have (a death test still sees its signal). A handler already there (a sanitizer's) stays.
void OnCrash(int signal)
{
    static const char heading[] = "test program: crashed; its frames:\n";
    (void)!write(2, heading, sizeof(heading) - 1);
    void* frames[64];
    backtrace_symbols_fd(frames, backtrace(frames, 64), 2);
    std::signal(signal, SIG_DFL);
    raise(signal);
}

void ReportCrashes()
{
    // Loads what backtrace needs now, not inside the handler.
    void* frame[1];
    backtrace(frame, 1);
    static std::vector<char> stack(64 * 1024);
    stack_t alternate{};
    alternate.ss_sp = stack.data();
    alternate.ss_size = stack.size();
    sigaltstack(&alternate, nullptr);  // a stack overflow still reports
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
        struct sigaction now {};
        if (sigaction(signal, nullptr, &now) != 0 || now.sa_handler != SIG_DFL || (now.sa_flags & SA_SIGINFO) != 0)
            continue;
        struct sigaction crash {};
        crash.sa_handler = OnCrash;
        crash.sa_flags = SA_ONSTACK | SA_RESETHAND;
        sigemptyset(&crash.sa_mask);
        sigaction(signal, &crash, nullptr);
    }
}

}  // namespace

void PrepareProgram()
{
    // No test may open a real display or sound device, nor a modal box.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // llvmpipe draws with one thread in every test and in the programs a test starts. Its default
    // is a thread per core; with the test run already keeping every core busy, the extra threads
    // only add their hand-overs (measured on the whole suite: a third less processor time, every
    // picture the same). The driver reads it once, with the first context.
    setenv("LP_NUM_THREADS", "1", 0);
    // The GL programs every test compiles are the same from one test program to the next: Mesa
    // keeps what it compiled in one cache of the build tree (a test's own home is made fresh, so
    // its default cache would start empty in every program). It holds compiled shaders only; what
    // they draw is the same from the cache (measured on the whole suite: a tenth less processor
    // time, every picture the same).
    setenv("MESA_SHADER_CACHE_DIR", QV_TEST_SHADER_CACHE, 0);
    ReportCrashes();

    if (IsFolder(std::getenv(kHomeVariable)))
        return;  // started by a test program: its home is ours

    // X clients look for their credentials under HOME unless told where: keep the user's.
    const char* display = std::getenv("DISPLAY");
    const char* userHome = std::getenv("HOME");
    if (display != nullptr && std::getenv("XAUTHORITY") == nullptr && userHome != nullptr)
        setenv("XAUTHORITY", (std::string(userHome) + "/.Xauthority").c_str(), 1);

    const char* tmp = std::getenv("TMPDIR");
    std::string root = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/qvtest-XXXXXX";
    if (mkdtemp(root.data()) == nullptr) {
        std::fprintf(stderr, "test program: cannot make a private home under %s: %s\n", root.c_str(),
                     std::strerror(errno));
        std::exit(1);
    }
    RemoveWhenProgramEnds(root);

    const std::string home = root + "/home";
    const struct {
        const char* variable;
        std::string folder;
    } folders[] = {
        {"HOME", home},
        {"XDG_DATA_HOME", home + "/.local/share"},
        {"XDG_STATE_HOME", home + "/.local/state"},
        {"XDG_CONFIG_HOME", home + "/.config"},
        {"XDG_CACHE_HOME", home + "/.cache"},
        {"XDG_RUNTIME_DIR", root + "/run"},
        {"TMPDIR", root + "/tmp"},
    };
    MakeFolder(home);
    MakeFolder(home + "/.local");
    for (const auto& [variable, folder] : folders) {
        MakeFolder(folder);
        setenv(variable, folder.c_str(), 1);
    }
    setenv(kHomeVariable, root.c_str(), 1);
}

void AddListeners() { ::testing::UnitTest::GetInstance()->listeners().Append(new ProgramListener); }

FatalReportsExpected::FatalReportsExpected()
{
    if (sExpectations++ == 0)
        RemoveFatalCheck();
}

FatalReportsExpected::~FatalReportsExpected()
{
    if (--sExpectations == 0 && sInTest)
        InstallFatalCheck();
}

}  // namespace QvTest
