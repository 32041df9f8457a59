// The loopback Steam stand-in against a real broker process: hostile clients of the broker, its
// lobby lists, the back-end's peer-to-peer checks (datagrams from unregistered ports, sessions,
// a vanished user), a hostile broker and the authentication ticket. The broker is started for
// each case and killed when the case ends; every wait has a deadline.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Compat/Steam/Loopback/BrokerWire.h"
#include "Compat/Steam/Loopback/LoopbackBackend.h"
#include "Compat/Steam/SteamBackend.h"
#include "Compat/Steam/steam_api.h"
#include "tests/Support/Waiting.h"

#ifndef QV_STEAM_BROKER
#error "QV_STEAM_BROKER names the broker program"
#endif

using namespace Loopback;

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

sockaddr_in Local(uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A UDP socket on 127.0.0.1 with its port.
struct Udp {
    Udp()
    {
        fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address = Local(0);
        socklen_t size = sizeof address;
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
    }
    ~Udp() { close(fd); }
    void SendTo(uint16_t to, const std::vector<uint8_t>& bytes) const
    {
        const sockaddr_in address = Local(to);
        sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    int fd = -1;
    uint16_t port = 0;
};

// A peer-to-peer datagram as the loopback back-end sends them: the mark, the channel, the bytes.
std::vector<uint8_t> Datagram(const std::string& payload, uint32_t channel = 0)
{
    std::vector<uint8_t> bytes = {'Q', 'V', 'P', '2'};
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(channel >> (8 * i)));
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

// A client of the broker that speaks the wire protocol itself.
class RawClient {
public:
    explicit RawClient(uint16_t brokerPort)
    {
        m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in address = Local(brokerPort);
        connected = connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { Close(); }
    void Close()
    {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
    }
    void SendBytes(const std::vector<uint8_t>& bytes) { WriteAll(m_fd, bytes); }
    void Send(const Writer& message) { SendBytes(message.Frame()); }
    // Hello, then the Welcome's id (0 when refused).
    uint64_t Hello(const std::string& name, uint16_t udpPort)
    {
        Send(Writer(Msg::Hello).U32(0).Text(name).U16(udpPort));
        std::vector<uint8_t> welcome;
        if (!Next(Msg::Welcome, welcome))
            return 0;
        Reader reader(welcome.data(), welcome.size());
        reader.Kind();
        return id = reader.U64();
    }
    // The next message of `kind` (others are passed over); false at the deadline or when the
    // broker closed the connection.
    bool Next(Msg kind, std::vector<uint8_t>& message, int limitMs = 20000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        for (;;) {
            while (m_in.Next(message))
                if (static_cast<Msg>(message[0]) == kind)
                    return true;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
            if (left <= 0 || m_fd < 0)
                return false;
            pollfd p{m_fd, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left)) <= 0)
                continue;
            uint8_t buffer[65536];
            const ssize_t got = recv(m_fd, buffer, sizeof buffer, 0);
            if (got <= 0) {
                closedByBroker = true;
                return false;
            }
            m_in.Add(buffer, static_cast<size_t>(got));
        }
    }
    // Whether the broker closes this connection within the deadline.
    bool ClosedByBroker()
    {
        std::vector<uint8_t> ignored;
        while (!closedByBroker && Next(static_cast<Msg>(0), ignored, 20000)) {
        }
        return closedByBroker;
    }

    bool connected = false;
    bool closedByBroker = false;
    uint64_t id = 0;

private:
    int m_fd = -1;
    FrameAssembler m_in;
};

// A broker process for one case, its standard error kept in a file.
class Broker : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "/tmp";
        m_portFile = home + "/broker.port";
        m_errors = home + "/broker.errors";
        unlink(m_portFile.c_str());
        m_pid = fork();
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int errors = open(m_errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(errors, 2);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            execl(QV_STEAM_BROKER, QV_STEAM_BROKER, "--port-file", m_portFile.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_TRUE(QvTest::Eventually([&] {
            const std::string text = ReadFile(m_portFile);
            port = static_cast<uint16_t>(std::strtoul(text.c_str(), nullptr, 10));
            return port != 0;
        })) << "the broker did not start";
    }
    void TearDown() override
    {
        if (SteamStandIn::IsStarted())
            SteamAPI_Shutdown();
        SteamStandIn::InstallBackend(nullptr);
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    bool BrokerRunning() const { return waitpid(m_pid, nullptr, WNOHANG) == 0; }
    std::string Errors() const { return ReadFile(m_errors); }
    // This process as a Steam user of the broker.
    LoopbackBackend& StartSteam(const char* name = "Tester")
    {
        setenv("QV_STEAM_BROKER", std::to_string(port).c_str(), 1);
        setenv("QV_STEAM_USER", name, 1);
        m_backend = std::make_unique<LoopbackBackend>();
        SteamStandIn::InstallBackend(m_backend.get());
        EXPECT_TRUE(SteamAPI_Init());
        return *m_backend;
    }

    uint16_t port = 0;

private:
    pid_t m_pid = -1;
    std::string m_portFile;
    std::string m_errors;
    std::unique_ptr<LoopbackBackend> m_backend;
};

// Callbacks of one kind as they are delivered.
template <class P>
class Collect {
public:
    Collect() : m_callback(this, &Collect::On) {}
    std::vector<P> got;

private:
    void On(P* record) { got.push_back(*record); }
    CCallback<Collect, P> m_callback;
};

template <class P>
class Await {
public:
    void Set(SteamAPICall_t call) { m_result.Set(call, this, &Await::On); }
    bool done = false;
    P result{};

private:
    void On(P* record, bool)
    {
        result = *record;
        done = true;
    }
    CCallResult<Await, P> m_result;
};

template <class Condition>
bool Pumping(Condition&& condition)
{
    return QvTest::Eventually([&] {
        SteamAPI_RunCallbacks();
        return condition();
    });
}

std::vector<uint8_t> Frame(std::initializer_list<uint8_t> body)
{
    const std::vector<uint8_t> bytes(body);
    std::vector<uint8_t> frame;
    const auto length = static_cast<uint32_t>(bytes.size());
    for (int i = 0; i < 4; ++i)
        frame.push_back(static_cast<uint8_t>(length >> (8 * i)));
    frame.insert(frame.end(), bytes.begin(), bytes.end());
    return frame;
}

}  // namespace

TEST_F(Broker, AMalformedMessageClosesOnlyThatConnection)
{
    struct Case {
        const char* what;
        bool helloFirst;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"a frame of length 0", false, {0, 0, 0, 0}},
        {"a frame over the limit", false, {0, 0, 0x20, 0}},
        {"a message before hello", false, Writer(Msg::CreateLobby).U64(1).U32(2).U32(8).Frame()},
        {"a hello cut short", false, Writer(Msg::Hello).U32(0).Text("Cut").Frame()},
        {"a hello without a name", false, Writer(Msg::Hello).U32(0).Text("").U16(9).Frame()},
        {"an unknown kind", true, Frame({200, 1, 2, 3})},
        {"a second hello", true, Writer(Msg::Hello).U32(0).Text("Again").U16(9).Frame()},
        {"a broker's message", true, Writer(Msg::Welcome).U64(5).U32(0).Frame()},
        {"a text longer than it is", true, Writer(Msg::SetLobbyData).U64(1).U32(0xFFFFFFFFu).Frame()},
        {"a list with filters it lacks", true, Writer(Msg::RequestList).U64(1).U32(5).U32(1000000000u).Frame()},
        {"trailing bytes", true, Writer(Msg::CreateLobby).U64(1).U32(2).U32(8).U8(0).Frame()},
        {"an empty chat line", true, Writer(Msg::SendChat).U64(1).Text("").Frame()},
        {"a lobby type that does not exist", true, Writer(Msg::CreateLobby).U64(1).U32(9).U32(8).Frame()},
    };
    Udp udp;
    RawClient good(port);
    ASSERT_NE(good.Hello("Good", udp.port), 0u);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawClient hostile(port);
        ASSERT_TRUE(hostile.connected);
        const std::string name = "Hostile" + std::to_string(++n);
        if (c.helloFirst) {
            ASSERT_NE(hostile.Hello(name, udp.port), 0u);
        }
        hostile.SendBytes(c.bytes);
        EXPECT_TRUE(hostile.ClosedByBroker());
        ASSERT_TRUE(BrokerRunning());
        if (c.helloFirst) {
            EXPECT_TRUE(QvTest::Eventually([&] { return Errors().find("closed the connection of " + name) != std::string::npos; }))
                << Errors();
        }
    }
    EXPECT_TRUE(QvTest::Eventually([&] { return Errors().find("closed the connection of the client at port") != std::string::npos; }))
        << "a client that has not said who it is is named by its port: " << Errors();
    EXPECT_NE(Errors().find("a malformed message (kind 200"), std::string::npos) << Errors();

    // The broker still serves the client that behaved.
    good.Send(Writer(Msg::RequestList).U64(7).U32(10).U32(0));
    std::vector<uint8_t> list;
    EXPECT_TRUE(good.Next(Msg::LobbyList, list));
    RawClient late(port);
    EXPECT_NE(late.Hello("Late", udp.port), 0u) << "and new ones";
}

TEST_F(Broker, ListsPublicAndInvisibleLobbiesByTheirFiltersAndCount)
{
    Udp udp;
    struct Made {
        uint32_t type;
        const char* build;
        const char* players;
    };
    const Made made[] = {
        {k_ELobbyTypePrivate, "OKV_RELEASE", "1"}, {k_ELobbyTypeFriendsOnly, "OKV_RELEASE", "1"}, {k_ELobbyTypePublic, "OKV_RELEASE", "2"},
        {k_ELobbyTypeInvisible, "OKV_RELEASE", "3"}, {k_ELobbyTypePublic, "OKV_DEBUG", "4"},   {k_ELobbyTypePublic, "OKV_RELEASE", "5"},
    };
    std::vector<std::unique_ptr<RawClient>> owners;
    std::vector<uint64_t> ids;
    for (const Made& m : made) {
        owners.push_back(std::make_unique<RawClient>(port));
        RawClient& owner = *owners.back();
        ASSERT_NE(owner.Hello("Owner" + std::to_string(ids.size()), udp.port), 0u);
        owner.Send(Writer(Msg::CreateLobby).U64(1).U32(m.type).U32(8));
        std::vector<uint8_t> created;
        ASSERT_TRUE(owner.Next(Msg::LobbyCreated, created));
        Reader reader(created.data(), created.size());
        reader.Kind();
        reader.U64();
        ASSERT_EQ(reader.I32(), k_EResultOK);
        ids.push_back(reader.U64());
        owner.Send(Writer(Msg::SetLobbyData).U64(ids.back()).Text("build_type").Text(m.build));
        owner.Send(Writer(Msg::SetLobbyData).U64(ids.back()).Text("numplayers").Text(m.players));
        std::vector<uint8_t> update;
        ASSERT_TRUE(owner.Next(Msg::LobbyDataUpdate, update));
        ASSERT_TRUE(owner.Next(Msg::LobbyDataUpdate, update));
    }
    struct Filter {
        const char* key;
        const char* value;
        int32_t comparison;
    };
    struct Case {
        const char* what;
        uint32_t count;
        std::vector<Filter> filters;
        std::vector<size_t> expected;
    };
    const Case cases[] = {
        {"everything listable", 200, {}, {2, 3, 4, 5}},
        {"this build", 200, {{"build_type", "OKV_RELEASE", k_ELobbyComparisonEqual}}, {2, 3, 5}},
        {"this build, two", 2, {{"build_type", "OKV_RELEASE", k_ELobbyComparisonEqual}}, {2, 3}},
        {"other builds", 200, {{"build_type", "OKV_RELEASE", k_ELobbyComparisonNotEqual}}, {4}},
        {"numbers", 200, {{"numplayers", "3", k_ELobbyComparisonEqualToOrGreaterThan}, {"build_type", "OKV_RELEASE", 0}}, {3, 5}},
        {"none", 0, {}, {}},
    };
    RawClient lister(port);
    ASSERT_NE(lister.Hello("Lister", udp.port), 0u);
    uint64_t call = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Writer request(Msg::RequestList);
        request.U64(++call).U32(c.count).U32(static_cast<uint32_t>(c.filters.size()));
        for (const Filter& f : c.filters)
            request.Text(f.key).Text(f.value).I32(f.comparison);
        lister.Send(request);
        std::vector<uint8_t> result;
        ASSERT_TRUE(lister.Next(Msg::LobbyList, result));
        Reader reader(result.data(), result.size());
        reader.Kind();
        EXPECT_EQ(reader.U64(), call);
        std::vector<uint64_t> listed(reader.U32());
        for (uint64_t& id : listed)
            id = reader.U64();
        std::vector<uint64_t> expected;
        for (size_t index : c.expected)
            expected.push_back(ids[index]);
        EXPECT_EQ(listed, expected);
    }
}

TEST_F(Broker, DatagramsCountOnlyFromTheRegisteredPortOfAUserWithASession)
{
    LoopbackBackend& steam = StartSteam();
    const uint16_t steamPort = steam.GetP2PPort();
    ASSERT_NE(steamPort, 0);
    Collect<P2PSessionRequest_t> requests;

    Udp stranger;
    Udp registered;
    RawClient other(port);
    const uint64_t otherId = other.Hello("Other", registered.port);
    ASSERT_NE(otherId, 0u);
    // The back-end knows the user once sending to it works.
    ASSERT_TRUE(QvTest::Eventually([&] { return SteamNetworking()->SendP2PPacket(CSteamID(otherId), "x", 1, k_EP2PSendReliable, 0); }));
    // That send opened a session; this case wants one that the other side asks for.
    SteamNetworking()->CloseP2PSessionWithUser(CSteamID(otherId));

    uint32_t size = 0;
    const auto settle = [&](uint64_t errors, uint64_t refused) {
        return QvTest::Eventually([&] {
            SteamNetworking()->IsP2PPacketAvailable(&size, 0);
            const P2PStats stats = steam.GetP2PStats();
            return stats.receiveErrors == errors && stats.refused == refused;
        });
    };
    struct Bad {
        const char* what;
        const Udp* from;
        std::vector<uint8_t> bytes;
    };
    const Bad bad[] = {
        {"a well-formed datagram from a port nobody registered", &stranger, Datagram("spoof")},
        {"a short datagram", &registered, {'Q', 'V'}},
        {"a datagram without the mark", &registered, {'X', 'V', 'P', '2', 0, 0, 0, 0, 1}},
    };
    uint64_t errors = 0;
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        b.from->SendTo(steamPort, b.bytes);
        EXPECT_TRUE(settle(++errors, 0));
        EXPECT_FALSE(SteamNetworking()->IsP2PPacketAvailable(&size, 0));
    }
    // A user without a session: refused, and asked about once.
    registered.SendTo(steamPort, Datagram("first"));
    registered.SendTo(steamPort, Datagram("second"));
    EXPECT_TRUE(settle(errors, 2));
    ASSERT_TRUE(Pumping([&] { return !requests.got.empty(); }));
    EXPECT_EQ(requests.got.size(), 1u);
    EXPECT_EQ(requests.got[0].m_steamIDRemote.ConvertToUint64(), otherId);
    // Accepted: its datagrams arrive, with their sender and channel.
    ASSERT_TRUE(SteamNetworking()->AcceptP2PSessionWithUser(CSteamID(otherId)));
    registered.SendTo(steamPort, Datagram("hello", 3));
    ASSERT_TRUE(QvTest::Eventually([&] { return SteamNetworking()->IsP2PPacketAvailable(&size, 3); }));
    EXPECT_EQ(size, 5u);
    char payload[16] = {};
    uint32_t received = 0;
    CSteamID from;
    ASSERT_TRUE(SteamNetworking()->ReadP2PPacket(payload, sizeof payload, &received, &from, 3));
    EXPECT_EQ(std::string(payload, received), "hello");
    EXPECT_EQ(from.ConvertToUint64(), otherId);
    EXPECT_FALSE(SteamNetworking()->IsP2PPacketAvailable(&size, 3)) << "reads never block, and each datagram is read once";
}

TEST_F(Broker, AVanishedUserFailsItsSessionAndLeavesItsLobbies)
{
    StartSteam();
    Collect<P2PSessionConnectFail_t> failures;
    Collect<LobbyChatUpdate_t> changes;
    Await<LobbyCreated_t> created;
    created.Set(SteamMatchmaking()->CreateLobby(k_ELobbyTypePublic, 8));
    ASSERT_TRUE(Pumping([&] { return created.done; }));
    const uint64_t lobby = created.result.m_ulSteamIDLobby;
    ASSERT_TRUE(CSteamID(lobby).IsValid());

    Udp udp;
    auto other = std::make_unique<RawClient>(port);
    const uint64_t otherId = other->Hello("Other", udp.port);
    other->Send(Writer(Msg::JoinLobby).U64(1).U64(lobby));
    ASSERT_TRUE(Pumping([&] { return SteamMatchmaking()->GetNumLobbyMembers(CSteamID(lobby)) == 2 && !changes.got.empty(); }));
    EXPECT_TRUE(changes.got[0].m_rgfChatMemberStateChange & k_EChatMemberStateChangeEntered);
    EXPECT_EQ(SteamMatchmaking()->GetLobbyMemberByIndex(CSteamID(lobby), 0).ConvertToUint64(), SteamUser()->GetSteamID().ConvertToUint64())
        << "the owner first";
    EXPECT_EQ(SteamMatchmaking()->GetLobbyMemberByIndex(CSteamID(lobby), 1).ConvertToUint64(), otherId);
    ASSERT_TRUE(SteamNetworking()->SendP2PPacket(CSteamID(otherId), "x", 1, k_EP2PSendUnreliable, 0));
    changes.got.clear();

    other.reset();  // its broker connection is gone
    ASSERT_TRUE(Pumping([&] { return !failures.got.empty() && !changes.got.empty(); }));
    EXPECT_EQ(failures.got[0].m_steamIDRemote.ConvertToUint64(), otherId);
    EXPECT_EQ(failures.got[0].m_eP2PSessionError, k_EP2PSessionErrorTimeout);
    EXPECT_EQ(changes.got[0].m_ulSteamIDLobby, lobby);
    EXPECT_EQ(changes.got[0].m_ulSteamIDUserChanged, otherId);
    EXPECT_TRUE(changes.got[0].m_rgfChatMemberStateChange & k_EChatMemberStateChangeLeft);
    EXPECT_EQ(SteamMatchmaking()->GetNumLobbyMembers(CSteamID(lobby)), 1);
    EXPECT_FALSE(SteamNetworking()->SendP2PPacket(CSteamID(otherId), "x", 1, k_EP2PSendUnreliable, 0)) << "no port for a gone user";
}

TEST_F(Broker, AuthenticationTicketsNameTheUserAndAreFreshEachTime)
{
    uint8_t ticket[1024];
    uint32_t length = 99;
    EXPECT_EQ(SteamStandIn::Backend().GetAuthSessionTicket(ticket, sizeof ticket, &length), k_HAuthTicketInvalid) << "without Steam";
    EXPECT_EQ(length, 0u);

    StartSteam();
    const uint64_t self = SteamUser()->GetSteamID().ConvertToUint64();
    EXPECT_EQ(SteamUser()->GetAuthSessionTicket(ticket, 8, &length), k_HAuthTicketInvalid) << "a buffer too small";
    EXPECT_EQ(length, 0u);
    const HAuthTicket first = SteamUser()->GetAuthSessionTicket(ticket, sizeof ticket, &length);
    ASSERT_NE(first, k_HAuthTicketInvalid);
    ASSERT_GE(length, 12u);
    ASSERT_LE(length, 1024u);
    const std::vector<uint8_t> firstBytes(ticket, ticket + length);
    uint64_t named = 0;
    for (int i = 0; i < 8; ++i)
        named |= uint64_t(ticket[4 + i]) << (8 * i);
    EXPECT_EQ(named, self);
    const HAuthTicket second = SteamUser()->GetAuthSessionTicket(ticket, sizeof ticket, &length);
    EXPECT_NE(second, first);
    EXPECT_NE(std::vector<uint8_t>(ticket, ticket + length), firstBytes);
    SteamUser()->CancelAuthTicket(first);
    SteamUser()->CancelAuthTicket(first);
}

TEST(HostileBroker, MalformedMessagesAreDroppedAndALostBrokerIsReported)
{
    // This test is the broker: it welcomes the client, then sends it garbage and breaks the stream.
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Local(0);
    socklen_t size = sizeof address;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    setenv("QV_STEAM_BROKER", std::to_string(ntohs(address.sin_port)).c_str(), 1);
    setenv("QV_STEAM_USER", "Victim", 1);
    const uint64_t self = CSteamID(1234, 1, k_EAccountTypeIndividual, k_EUniversePublic).ConvertToUint64();
    int connection = -1;
    std::thread broker([&] {
        pollfd p{listener, POLLIN, 0};
        if (poll(&p, 1, 20000) <= 0)
            return;
        connection = accept(listener, nullptr, nullptr);
        FrameAssembler in;
        std::vector<uint8_t> hello;
        uint8_t buffer[4096];
        while (!in.Next(hello)) {
            const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0)
                return;
            in.Add(buffer, static_cast<size_t>(got));
        }
        WriteAll(connection, Writer(Msg::Welcome).U64(self).U32(0).Frame());
    });
    LoopbackBackend backend;
    SteamStandIn::InstallBackend(&backend);
    ASSERT_TRUE(SteamAPI_Init());
    broker.join();
    ASSERT_GE(connection, 0);
    Collect<IPCFailure_t> failures;
    Collect<LobbyMatchList_t> lists;
    testing::internal::CaptureStderr();
    const std::vector<std::vector<uint8_t>> hostile = {
        Writer(Msg::LobbyList).U64(1).U32(0xFFFFFFFFu).U64(5).Frame(),                    // a count it cannot hold
        Writer(Msg::LobbyState).U64(5).U32(2).U32(8).U32(0x7FFFFFFF).Frame(),             // members it lacks
        Writer(Msg::LobbyMembers).U64(5).U32(8).U32(1000000).U64(self).Frame(),
        Writer(Msg::LobbyChatMsg).U64(5).U64(self).U32(1).U8(1).U32(1u << 30).Frame(),   // a text longer than the message
        Writer(Msg::UserOnline).U64(99).U16(0).Text("Nobody").Frame(),                     // no port
        Frame({250, 1}),                                                                   // no such kind
        {0, 0, 0, 0},                                                                      // a broken stream
    };
    for (const auto& bytes : hostile)
        WriteAll(connection, bytes);
    ASSERT_TRUE(Pumping([&] { return !failures.got.empty(); }));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(lists.got.empty());
    EXPECT_EQ(failures.got[0].m_eFailureType, k_EFailurePipeFail);
    size_t malformed = 0;
    for (size_t at = 0; (at = said.find("malformed", at)) != std::string::npos; ++at)
        ++malformed;
    EXPECT_EQ(malformed, 6u) << said;
    EXPECT_NE(said.find("from the broker"), std::string::npos) << said;
    EXPECT_NE(said.find("broker connection of \"Victim\" is lost"), std::string::npos) << said;
    EXPECT_EQ(SteamMatchmaking()->GetNumLobbyMembers(CSteamID(5)), 0);
    SteamAPI_Shutdown();
    SteamStandIn::InstallBackend(nullptr);
    close(connection);
    close(listener);
}
