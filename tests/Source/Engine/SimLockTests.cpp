// The simulation lock test: off without its options; the lock file's records; and two processes
// in lock step, with Confirm started ahead of Create and behind it, each frame's body stamped with
// a sequence number both share. A watchdog turns a hang into a failure.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Source/Engine/SimLock.h"
#include "Source/Engine/Universe.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestSupport.h"

extern char** environ;

namespace {

// What one side wrote: per frame the sequence numbers of its body's start and end.
struct Side {
    struct Frame {
        uint64_t start = 0;
        uint64_t end = 0;
        bool locked = false;
        int starts = 0;
    };
    std::map<uint32_t, Frame> frames;
    std::vector<std::string> traces;

    int Count(const std::string& text) const
    {
        int n = 0;
        for (const std::string& trace : traces)
            n += trace.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
};

Side Read(const std::string& path)
{
    Side side;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() < 2)
            continue;
        if (line[0] == 'T') {
            side.traces.push_back(line.substr(2));
            continue;
        }
        std::istringstream fields(line.substr(2));
        uint32_t frame = 0;
        uint64_t sequence = 0;
        int locked = 0;
        fields >> frame >> sequence >> locked;
        Side::Frame& f = side.frames[frame];
        if (line[0] == 'S') {
            f.start = sequence;
            f.locked = locked != 0;
            ++f.starts;
        } else {
            f.end = sequence;
        }
    }
    return side;
}

int Starts(const std::string& path) { return static_cast<int>(Read(path).frames.size()); }

pid_t Spawn(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

template <class Condition>
bool PollFor(Condition condition, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Waits for both processes; past the deadline both are killed and the result is false.
bool Watchdog(std::vector<pid_t> pids, std::chrono::seconds limit, std::vector<int>& statuses)
{
    statuses.assign(pids.size(), -1);
    size_t left = pids.size();
    const bool finished = PollFor(
        [&] {
            for (size_t i = 0; i < pids.size(); ++i) {
                int status = 0;
                if (pids[i] > 0 && waitpid(pids[i], &status, WNOHANG) == pids[i]) {
                    statuses[i] = status;
                    pids[i] = 0;
                    --left;
                }
            }
            return left == 0;
        },
        limit);
    for (pid_t pid : pids) {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    return finished;
}

constexpr uint32_t kLastFrame = 400;

class SimLockProcessTest : public ::testing::Test {
protected:
    SimLockProcessTest()
    {
        std::ofstream(sequence, std::ios::binary).write("\0\0\0\0\0\0\0\0", 8);
    }

    std::vector<std::string> Args(const char* role, uint32_t firstFrame, const std::string& out) const
    {
        return {QV_SIMLOCK_DRIVER, role, lockFile, sequence, std::to_string(kLastFrame), std::to_string(firstFrame), out};
    }

    // Runs both sides to their last frame under the watchdog.
    void Finish(pid_t first, pid_t second)
    {
        std::vector<int> statuses;
        ASSERT_TRUE(Watchdog({first, second}, std::chrono::seconds(120), statuses)) << "the lock step hung";
        for (int status : statuses)
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        create = Read(createOut);
        confirm = Read(confirmOut);
    }

    // Once locked: Create starts frame k only after Confirm ended k-1, and Confirm starts frame k
    // only after Create's frame k (its end, which precedes its writing the frame).
    void CheckLockStep(uint32_t createFrom, uint32_t confirmFrom)
    {
        int checked = 0;
        for (uint32_t k = createFrom + 1; k <= kLastFrame; ++k) {
            ASSERT_GT(create.frames[k].start, confirm.frames[k - 1].end) << "Create ran frame " << k << " early";
            ++checked;
        }
        for (uint32_t k = std::max(confirmFrom, createFrom); k <= kLastFrame; ++k) {
            ASSERT_GT(confirm.frames[k].start, create.frames[k].end) << "Confirm ran frame " << k << " early";
            ++checked;
        }
        EXPECT_GT(checked, static_cast<int>(kLastFrame));
    }

    static void CheckFrames(const Side& side, uint32_t first)
    {
        ASSERT_EQ(side.frames.size(), kLastFrame - first + 1);
        for (uint32_t k = first; k <= kLastFrame; ++k) {
            const Side::Frame& f = side.frames.at(k);
            ASSERT_EQ(f.starts, 1) << k;
            ASSERT_GT(f.end, f.start) << k;
        }
    }

    QvTest::TempDir dir;
    const std::string lockFile = dir / "SimLock.dat";
    const std::string sequence = dir / "sequence";
    const std::string createOut = dir / "create.txt";
    const std::string confirmOut = dir / "confirm.txt";
    Side create;
    Side confirm;
};

}  // namespace

TEST(SimLockTest, WithoutItsOptionsTheHarnessTurnsItselfOff)
{
    SimKit::World world;
    world.tick();
    EXPECT_EQ(GSL.state, GLOBAL_SimLock::Off);
    EXPECT_EQ(GSL.role, GLOBAL_SimLock::Undecided);
    EXPECT_EQ(GSL.lockInit, nullptr);
    EXPECT_EQ(GSL.file, nullptr);
    EXPECT_EQ(universe->doSimLockState(0), 0);
    EXPECT_EQ(universe->doSimLockState(1), 0);
}

TEST(SimLockTest, TheLockFilesRecordsAreReadWholeOrNotAtAll)
{
    SimKit::Diagnostics diagnostics;
    QvTest::TempDir dir;
    struct Case {
        uint32_t announced;
        uint32_t present;  // whole records in the file
        uint32_t extraBytes;
        size_t read;
    };
    const Case cases[] = {{0, 0, 0, 0}, {2, 2, 0, 2}, {2, 3, 0, 2}, {3, 1, 10, 0}, {1, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.announced) + " announced, " + std::to_string(c.present) + " present");
        std::string bytes(4, '\0');
        bytes[0] = static_cast<char>(c.announced);
        for (uint32_t r = 0; r < c.present; ++r)
            bytes += std::string(32, static_cast<char>('a' + r));
        bytes += std::string(c.extraBytes, 'z');
        QvTest::WriteFile(dir / "lock", bytes);
        GSL.file = std::fopen((dir / "lock").c_str(), "rb");
        ASSERT_NE(GSL.file, nullptr);
        diagnostics.clear();
        readSimLockLog();
        std::fclose(GSL.file);
        GSL.file = nullptr;
        ASSERT_EQ(GSL.log.size(), c.read);
        EXPECT_EQ(diagnostics.contains("is shorter than its"), c.read < c.announced);
        char expected = 'a';
        for (const GLOBAL_SimLock_Log& record : GSL.log)
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.bytes), 32), std::string(32, expected++));
        EXPECT_TRUE(GSL.readPosition == GSL.log.begin());
    }
    GSL.log.clear();
}

// Confirm runs ahead on its own until Create asks for the lock; Create then catches up, one
// frame at a time, with a trace for each.
TEST_F(SimLockProcessTest, ConfirmStartedAheadLetsCreateCatchUp)
{
    const pid_t confirmPid = Spawn(Args("confirm", 1, confirmOut));
    ASSERT_GT(confirmPid, 0);
    const bool running = PollFor([&] { return Starts(confirmOut) >= 10; }, std::chrono::seconds(30));
    const pid_t createPid = running ? Spawn(Args("create", 1, createOut)) : -1;
    Finish(confirmPid, createPid);
    ASSERT_TRUE(running);
    CheckFrames(create, 1);
    CheckFrames(confirm, 1);
    uint32_t firstLocked = 0;
    for (const auto& [frame, f] : confirm.frames) {
        if (f.locked && firstLocked == 0)
            firstLocked = frame;
    }
    ASSERT_GE(firstLocked, 10u);
    for (const auto& [frame, f] : create.frames)
        EXPECT_TRUE(f.locked) << "Create's frame " << frame;
    EXPECT_EQ(confirm.Count("Simlock: Allowing Create process to advance a frame to catch up..."),
              static_cast<int>(firstLocked) - 1);
    EXPECT_EQ(confirm.Count("Simlock: Skipping a Confirm frame"), 0);
    CheckLockStep(1, firstLocked);
}

// Create starts at a later frame (as a loaded game would) and waits for Confirm, which runs its
// earlier frames without answering until its frame reaches Create's, then goes on in step.
TEST_F(SimLockProcessTest, ConfirmStartedBehindRunsToCreatesFrame)
{
    const uint32_t createFirst = 40;
    const pid_t createPid = Spawn(Args("create", createFirst, createOut));
    ASSERT_GT(createPid, 0);
    const bool waiting = PollFor([&] { return QvTest::Exists(lockFile); }, std::chrono::seconds(30));
    const pid_t confirmPid = waiting ? Spawn(Args("confirm", 1, confirmOut)) : -1;
    Finish(createPid, confirmPid);
    ASSERT_TRUE(waiting);
    CheckFrames(create, createFirst);
    CheckFrames(confirm, 1);
    EXPECT_EQ(confirm.Count("Simlock: Skipping a Confirm frame to match future Create frame..."),
              static_cast<int>(createFirst) - 1);
    EXPECT_EQ(confirm.Count("Simlock: Allowing Create process"), 0);
    for (uint32_t k = 1; k < createFirst; ++k)
        EXPECT_LT(confirm.frames[k].end, create.frames[createFirst + 1].start)
            << "Create waits for Confirm to reach its frame";
    CheckLockStep(createFirst, 1);
}
