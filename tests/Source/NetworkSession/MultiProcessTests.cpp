// Sessions between real processes over the loopback Steam stand-in: the driver starts a broker and
// peers (tests/Source/NetworkSession/SessionPeer.cpp), reads what they report, stops, continues
// and kills them, and kills whatever it started when a case ends or its deadline passes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "tests/Support/TestSupport.h"

#ifndef QV_SESSION_PEER
#error "QV_SESSION_PEER names the peer program"
#endif
#ifndef QV_STEAM_BROKER
#error "QV_STEAM_BROKER names the broker program"
#endif

namespace {

using Clock = std::chrono::steady_clock;

// A started program with its standard input and output.
class Child {
public:
    // If either pipe cannot be made, m_pid and both descriptors stay at -1. Kill and Poll then do
    // nothing, and a Send fails its assertion.
    Child(const std::vector<std::string>& command, const std::vector<std::string>& environment)
    {
        int in[2];
        int out[2];
        if (pipe(in) != 0 || pipe(out) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            // Gone with the driver, however the driver ends.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            // The peer's commands and reports travel over descriptors 0 and 1, so the pipe ends
            // must be in place before the program is executed.
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            QvTest::ExecInChild(command, environment);
        }
        close(in[0]);
        close(out[1]);
        m_in = in[1];
        m_out = out[0];
        // Until polls the children in turn from one thread, so a read from a silent or stopped
        // child must return at once instead of blocking. F_GETFL keeps the flags already set.
        fcntl(m_out, F_SETFL, fcntl(m_out, F_GETFL) | O_NONBLOCK);
    }
    ~Child() { Kill(SIGKILL); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // SIGKILL is final: the child is reaped, the pipes are closed and the fields go back to -1, so
    // the destructor's second call does nothing and cannot signal a reused process id. Any other
    // signal, such as SIGSTOP or SIGCONT, is only delivered, and the pipes stay open.
    void Kill(int signal)
    {
        if (m_pid > 0) {
            kill(m_pid, signal);
            if (signal == SIGKILL) {
                waitpid(m_pid, nullptr, 0);
                m_pid = -1;
            }
        }
        if (signal == SIGKILL) {
            if (m_in >= 0)
                close(m_in);
            if (m_out >= 0)
                close(m_out);
            m_in = m_out = -1;
        }
    }
    // The newline is what makes the peer act, as it takes only complete lines from its input. A
    // failed assertion here returns from Send alone; the calling case records the failure and goes
    // on.
    void Send(const std::string& line)
    {
        const std::string text = line + "\n";
        ASSERT_EQ(write(m_in, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    // Reads what has arrived; the complete lines go to `lines`.
    void Poll()
    {
        char buffer[4096];
        ssize_t got;
        // Ends on -1 when nothing is waiting and on 0 when the other end is closed. After
        // Kill(SIGKILL) m_out is -1 and the read is skipped, so a killed child can still be
        // polled.
        while (m_out >= 0 && (got = read(m_out, buffer, sizeof buffer)) > 0)
            m_partial.append(buffer, static_cast<size_t>(got));
        // A read may stop in the middle of a line. From "READY\nJOI", READY goes to the list and
        // JOI waits in m_partial for the rest.
        for (size_t end; (end = m_partial.find('\n')) != std::string::npos;) {
            lines.push_back(m_partial.substr(0, end));
            m_partial.erase(0, end + 1);
        }
    }
    // The first line starting with `prefix` (empty when none yet).
    std::string Find(const std::string& prefix) const
    {
        for (const std::string& line : lines)
            if (line.rfind(prefix, 0) == 0)
                return line;
        return {};
    }
    size_t Count(const std::string& prefix) const
    {
        size_t count = 0;
        for (const std::string& line : lines)
            count += line.rfind(prefix, 0) == 0;
        return count;
    }

    // Only ever appended to, so Find and Count cover everything reported since the start, even
    // after the child was killed.
    std::vector<std::string> lines;

private:
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    std::string m_partial;
};

class SessionProcesses : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_portFile = std::string(std::getenv("HOME") ? std::getenv("HOME") : "/tmp") + "/broker.port." + std::to_string(getpid());
        // A file left behind under the same name would be read as the new broker's port.
        unlink(m_portFile.c_str());
        broker = std::make_unique<Child>(std::vector<std::string>{QV_STEAM_BROKER, "--port-file", m_portFile},
                                         std::vector<std::string>{});
        // The file may exist before its number does, so a missing file, an unreadable number and 0
        // all mean "try again".
        ASSERT_TRUE(Until([&] {
            FILE* file = std::fopen(m_portFile.c_str(), "r");
            if (file == nullptr)
                return false;
            unsigned port = 0;
            const bool read = std::fscanf(file, "%u", &port) == 1 && port != 0;
            std::fclose(file);
            if (read)
                m_port = port;
            return read;
        })) << "the broker did not start";
    }
    void TearDown() override
    {
        // A failed case shows what every peer said.
        if (HasFailure()) {
            for (size_t i = 0; i < peers.size(); ++i)
                for (const std::string& line : peers[i]->lines)
                    std::cerr << "peer " << i << "| " << line << "\n";
        }
        // The collected lines go with the Child objects, so they are printed before this.
        peers.clear();
        broker.reset();
        unlink(m_portFile.c_str());
    }

    // The returned reference stays good while more peers start, because the vector holds pointers
    // and growing it does not move the Child. It ends with TearDown.
    Child& Start(const std::string& name, std::vector<std::string> arguments, std::vector<std::string> environment = {})
    {
        environment.push_back("QV_STEAM_BROKER=" + std::to_string(m_port));
        environment.push_back("QV_STEAM_USER=" + name);
        // The program's own path comes first, which makes "host" or "join" the peer's argv[1].
        arguments.insert(arguments.begin(), QV_SESSION_PEER);
        peers.push_back(std::make_unique<Child>(arguments, environment));
        return *peers.back();
    }
    // Polls every child until `done` holds; false at the deadline.
    template <class F>
    bool Until(F done, std::chrono::seconds limit = std::chrono::seconds(60))
    {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            for (auto& peer : peers)
                peer->Poll();
            // Tested after the polling, so the condition sees the newest lines of all peers in
            // this round.
            if (done())
                return true;
            poll(nullptr, 0, 5);
        }
        return false;
    }
    // Needs the ID line to have arrived. It has once StartMatch succeeds, since a peer prints ID
    // before READY. The 3 skips "ID ".
    static uint64_t IdOf(const Child& peer) { return std::strtoull(peer.Find("ID ").c_str() + 3, nullptr, 10); }
    // A host and `joiners` peers, all in the session.
    void StartMatch(size_t joiners, std::vector<std::string> environment = {})
    {
        // The host is always peers[0] and the joiners follow from 1; the cases rely on these
        // positions.
        Child& host = Start("Host", {"host", "8"}, environment);
        ASSERT_TRUE(Until([&] { return !host.Find("READY").empty(); })) << "the host did not start";
        for (size_t i = 0; i < joiners; ++i) {
            Child& joiner = Start("Joiner" + std::to_string(i), {"join"}, environment);
            ASSERT_TRUE(Until([&] { return !joiner.Find("READY").empty(); })) << "joiner " << i;
        }
        // Everyone sees everyone.
        ASSERT_TRUE(Until([&] {
            // The count includes the peer itself: with three joiners each of the four peers must
            // report four JOINED lines.
            for (auto& peer : peers)
                if (peer->Count("JOINED ") < joiners + 1)
                    return false;
            return true;
        })) << "not every peer saw every other";
    }

    std::unique_ptr<Child> broker;
    std::vector<std::unique_ptr<Child>> peers;

private:
    std::string m_portFile;
    unsigned m_port = 0;
};

}  // namespace

TEST_F(SessionProcesses, HostListJoinAndChatBothWays)
{
    StartMatch(1);
    Child& host = *peers[0];
    Child& joiner = *peers[1];
    EXPECT_NE(joiner.Find("LISTED ").find(" Game"), std::string::npos) << joiner.Find("LISTED ");
    EXPECT_EQ(joiner.Find("LOBBY "), host.Find("LOBBY "));
    host.Send("chat hello from the host");
    joiner.Send("chat hello from the joiner");
    ASSERT_TRUE(Until([&] {
        return !joiner.Find("CHAT " + std::to_string(IdOf(host)) + " hello from the host").empty() &&
               !host.Find("CHAT " + std::to_string(IdOf(joiner)) + " hello from the joiner").empty();
    }));
}

TEST_F(SessionProcesses, AThousandReliableMessagesUnderLossArriveOnceAndInOrder)
{
    StartMatch(1, {"QV_STEAM_P2P_LOSS=0.2", "QV_STEAM_P2P_DUPLICATE=0.1", "QV_STEAM_P2P_REORDER=0.1", "QV_STEAM_P2P_SEED=5"});
    Child& host = *peers[0];
    Child& joiner = *peers[1];
    host.Send("send 1000");
    ASSERT_TRUE(Until([&] { return joiner.Count("DATA ") >= 1000; }, std::chrono::seconds(240)))
        << joiner.Count("DATA ") << " of 1000 arrived";
    Until([&] { return false; }, std::chrono::seconds(1));  // anything more would be a duplicate
    EXPECT_EQ(joiner.Count("DATA "), 1000u);
    size_t inOrder = 0;
    // The last field is 1 only if the bytes are whole and the index is the one expected next. If 5
    // were missing after 4, message 6 would end in 0 and 7 in 1 again, so one gap already makes
    // the sum fall short.
    for (const std::string& line : joiner.lines)
        inOrder += line.rfind("DATA ", 0) == 0 && line.back() == '1';
    EXPECT_EQ(inOrder, 1000u);
}

TEST_F(SessionProcesses, AStoppedClientIsDroppedAndFindsItselfRemoved)
{
    StartMatch(1);
    Child& host = *peers[0];
    Child& joiner = *peers[1];
    host.Send("manager");
    joiner.Send("manager");
    // Both managers on before the stop.
    ASSERT_TRUE(Until([&] { return !host.Find("MANAGER").empty() && !joiner.Find("MANAGER").empty(); }));
    // A stopped process still exists and keeps its descriptors open, so the host has only its
    // silence to go by.
    joiner.Kill(SIGSTOP);
    const auto stopped = Clock::now();
    // The wait is longer than the 20 seconds allowed below, so a slow drop is still measured and
    // reported as a time.
    ASSERT_TRUE(Until([&] { return !host.Find("LEFT " + std::to_string(IdOf(joiner))).empty(); }, std::chrono::seconds(30)));
    const double seconds = std::chrono::duration<double>(Clock::now() - stopped).count();
    EXPECT_GT(seconds, 5.0);
    EXPECT_LT(seconds, 20.0);
    joiner.Kill(SIGCONT);
    EXPECT_TRUE(Until([&] { return !joiner.Find("REMOVED").empty(); }, std::chrono::seconds(30)));
}

TEST_F(SessionProcesses, PeersWhoseHostStopsElectTheLargestId)
{
    StartMatch(3);
    for (auto& peer : peers)
        peer->Send("manager");
    ASSERT_TRUE(Until([&] {
        for (auto& peer : peers)
            if (peer->Find("MANAGER").empty())
                return false;
        return true;
    }));
    uint64_t largest = 0;
    // Starts at 1 to leave out the host, which is about to stop and cannot be elected.
    for (size_t i = 1; i < peers.size(); ++i)
        largest = std::max(largest, IdOf(*peers[i]));
    peers[0]->Kill(SIGSTOP);
    ASSERT_TRUE(Until(
        [&] {
            // The elected peer must report itself too: with joiners 11, 14 and 12, all three have
            // to print "HOST 14".
            for (size_t i = 1; i < peers.size(); ++i)
                if (peers[i]->Find("HOST " + std::to_string(largest)).empty())
                    return false;
            return true;
        },
        std::chrono::seconds(60)));
}

TEST_F(SessionProcesses, AKilledClientIsDisconnectedAtOnce)
{
    StartMatch(1);
    Child& host = *peers[0];
    const uint64_t joiner = IdOf(*peers[1]);
    // The host must have a peer-to-peer session with the joiner before the kill: seeing the
    // joiner in the lobby is not enough, and on a busy machine the first keep-alive can come late.
    host.Send("send 1");
    ASSERT_TRUE(Until([&] { return peers[1]->Count("DATA ") >= 1; }, std::chrono::seconds(30)));
    peers[1]->Kill(SIGKILL);
    const auto killed = Clock::now();
    ASSERT_TRUE(Until([&] { return !host.Find("DISCONNECTED " + std::to_string(joiner)).empty(); }, std::chrono::seconds(20)));
    // A merely silent client takes over 5 seconds to be dropped, as the stopped-client case
    // checks, so under 3 means the loss was noticed another way.
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - killed).count(), 3.0) << "not a time-out";
}
