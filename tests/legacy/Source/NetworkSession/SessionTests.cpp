// The legacy game session over the loopback DirectPlay kit, and without any transport.
#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Source/NetworkSession/source/NetException.h"
#include "Source/NetworkSession/source/Session.h"
#include "Source/NetworkSession/source/SessionEnumerator.h"
#include "VRK3/Public/Emu/Win/VRK.ObjBase.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/Net/LoopbackDirectPlay.h"

// POSIX leaves it to the program to declare this variable. The three-process test copies it so
// that its children inherit the whole environment.
extern char** environ;

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

// Hosts, joiners and enumerators in these tests share this one application id, so that they look
// for the same game.
const GUID kApplication = {0x51A7E0C2, 0x1D3B, 0x4C55, {0x9A, 0x10, 0x3E, 0x77, 0x20, 0x61, 0x0B, 0x2F}};

// Polls until the condition holds or a generous deadline passes.
bool WaitFor(const std::function<bool()>& condition, std::chrono::seconds deadline = std::chrono::seconds(20))
{
    // The deadline is fixed once, on the steady clock, so neither slow conditions nor a change of
    // the system time can stretch it.
    const auto end = Clock::now() + deadline;
    while (!condition()) {
        // The condition is tried before the time is looked at, so one that holds at the last
        // moment still counts. At least one try is made even with a deadline of zero.
        if (Clock::now() > end)
            return false;
        std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Linux keeps one numbered folder per thread of the process here. Names starting with a dot are
// the folder's own entries and are left out; if the folder cannot be opened the count is 0.
size_t ThreadCount()
{
    size_t count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(tasks))
            count += entry->d_name[0] != '.';
        closedir(tasks);
    }
    return count;
}

// Entry i has sixteen bytes of 0x30 + i and the name "archive<i>.big". Digests(1) is therefore the
// beginning of Digests(2), which gives a list that differs only in its length.
Net::Authentication Digests(int count)
{
    Net::Authentication authentication;
    for (int i = 0; i < count; ++i) {
        uint8_t digest[16];
        std::memset(digest, 0x30 + i, sizeof digest);
        authentication.AddEntry(digest, L"archive" + std::to_wstring(i) + L".big");
    }
    return authentication;
}

Net::PlayerDescription Player(const std::wstring& name)
{
    Net::PlayerDescription player;
    player.name = name;
    return player;
}

// Port 0 leaves the choice to the transport, so tests that run side by side do not collide; PortOf
// reads the port that was taken. The constructor throws when hosting fails, so a returned session
// is a running one.
std::unique_ptr<Net::Session> Host(const Net::Authentication& authentication, uint16_t port = 0, uint32_t maxPlayers = 8)
{
    Net::SessionDescription description;
    description.sessionName = L"Loopback game";
    description.maxPlayers = maxPlayers;
    description.application = kApplication;
    return std::make_unique<Net::Session>(authentication, description, Player(L"Host"), port);
}

// Returns 0 both when there is no address and when the address has no port component, so callers
// that need a port must check for 0. The size is given in bytes and may be written back by the
// call.
uint16_t PortOf(const Net::Address& address)
{
    DWORD port = 0;
    DWORD size = sizeof port;
    DWORD type = 0;
    if (address.GetRaw() == nullptr || FAILED(address.GetRaw()->GetComponentByName(DPNA_KEY_PORT, &port, &size, &type)))
        return 0;
    return static_cast<uint16_t>(port);
}

// The constructor returns while the attempt may still be running: wait with Joined and then look
// at the result. The host address lives only until this function returns, and without a transport
// it is null.
std::unique_ptr<Net::Session> Join(uint16_t port, const std::wstring& name, const Net::Authentication& authentication)
{
    std::unique_ptr<Net::Address> host = Net::Address::Create(L"127.0.0.1", port);
    return std::make_unique<Net::Session>(kApplication, authentication, host.get(), nullptr, Player(name));
}

// The messages a session has queued so far, kept across polls.
class Inbox {
public:
    // Keeps a reference, so an inbox must not be used once its session has been reset.
    explicit Inbox(Net::Session& session) : m_session(session) {}
    // Taking a message removes it from the session, so it is stored here and later questions can
    // still find it. The returned vector may grow at the next call, which makes iterators into it
    // invalid.
    const std::vector<Net::Message>& all()
    {
        Net::Message message;
        while (m_session.GetMessageA(message))
            m_messages.push_back(message);
        return m_messages;
    }
    // Looks through everything received so far, not only what is new. A message that came before
    // the question was asked still counts.
    bool has(int32_t kind, uint32_t id)
    {
        for (const Net::Message& message : all()) {
            if (message.kind == kind && message.playerId == id)
                return true;
        }
        return false;
    }
    // Gives copies of one sender's data in the order they were taken from the session, so an index
    // or back() says which send it was.
    std::vector<Bytes> data(uint32_t from)
    {
        std::vector<Bytes> found;
        for (const Net::Message& message : all()) {
            if (message.kind == Net::Message::Data && message.playerId == from)
                found.push_back(message.data);
        }
        return found;
    }

private:
    Net::Session& m_session;
    std::vector<Net::Message> m_messages;
};

// The result is 1 while the attempt is undecided. This tells only that it is settled, with success
// (0) or with an error, so callers still have to compare the result.
bool Joined(Net::Session& session) { return session.GetConnectResult() != 1; }

// Total of guaranteed bytes sent to that player since the connection began. Take it before and
// after a send and subtract; a player without connection information gives 0.
DWORD BytesSent(Net::Session& from, uint32_t to)
{
    DPN_CONNECTION_INFO info = {};
    return from.GetConnectionInfo(to, info) ? info.dwBytesSentGuaranteed : 0;
}

// The registration makes the loopback classes available for as long as the fixture lives. Sessions
// are locals of the test body and so are gone before it ends. Tests that must run without a
// transport use TEST and not this fixture.
class LegacySession : public ::testing::Test {
protected:
    LoopbackDirectPlay::Registration registration;
};

// The traces of one test.
class Traces {
public:
    // The lines are cleared before the handler is added, so no trace of an earlier test is found
    // and none of this one is lost. The store is static because the handler is a plain function
    // without an object.
    Traces()
    {
        s_lines.clear();
        dbOutputHandlerAdd(&Traces::Collect);
    }
    // Takes the handler away again; otherwise later tests would go on filling the shared store.
    ~Traces() { dbOutputHandlerRmv(&Traces::Collect); }
    // A part of the line is enough, so a test names only the words and ids it cares about. The
    // lock is needed because sessions may trace from other threads.
    static bool Has(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(s_lock);
        for (const std::string& line : s_lines) {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }
    static size_t Count()
    {
        std::lock_guard<std::mutex> lock(s_lock);
        return s_lines.size();
    }

private:
    // A trace comes in pieces and is joined to one line first, so that Has can find text that
    // spans two pieces. Only the store itself needs the lock.
    static void Collect(const char** pieces, uint32_t count, uint32_t)
    {
        std::string line;
        for (uint32_t i = 0; i < count; ++i)
            line += pieces[i];
        std::lock_guard<std::mutex> lock(s_lock);
        s_lines.push_back(line);
    }
    static inline std::mutex s_lock;
    static inline std::vector<std::string> s_lines;
};

// A session without a transport whose data arrive as the test says.
class Receiver : public Net::Session {
public:
    // These three stand in for the transport: they call the session's own handlers directly on the
    // test's thread. What a call causes is therefore already queued when it returns, and the tests
    // need no waiting.
    void join(uint32_t id) { OnCreatePlayer(id, L"p", false); }
    void leave(uint32_t id) { OnDestroyPlayer(id); }
    void receive(uint32_t from, const Bytes& data) { OnReceiveEnciphered(from, data); }
};

}  // namespace

TEST(LegacySessionWithoutTransport, EveryHostJoinAndEnumeratorIsRefusedBeforeAnythingElse)
{
    void* raw = nullptr;
    // Makes sure the premise holds: with no registration alive the peer class cannot be created.
    // If it could, the refusals below would not come from the missing transport.
    EXPECT_EQ(CoCreateInstance(CLSID_DirectPlay8Peer, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectPlay8Peer, &raw),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(raw, nullptr);
    EXPECT_EQ(Net::Address::Create(L"127.0.0.1", 2302), nullptr) << "no address class either";
    // Taken before the first failed constructor, to be compared at the end.
    const size_t threads = ThreadCount();
    // The argument checks come after the transport: even a bad join is refused for want of one.
    EXPECT_THROW(Join(2302, L"", Net::Authentication()), Net::ENoNetwork);
    // A maximum of one player would be an invalid argument if a transport were there. ENoNetwork
    // shows that the transport is looked for first.
    EXPECT_THROW(Host(Net::Authentication(), 0, 1), Net::ENoNetwork);
    EXPECT_THROW(Host(Net::Authentication()), Net::ENoNetwork);
    EXPECT_THROW(Net::SessionEnumerator(kApplication, nullptr), Net::ENoNetwork);
    try {
        Host(Net::Authentication());
    } catch (const Net::ENoNetwork& error) {
        // A thrown error must carry the same text as one made directly, so the constructor adds no
        // wording of its own.
        EXPECT_EQ(error.GetMessage(), Net::ENoNetwork().GetMessage()) << "string 1203";
    }
    // A constructor that throws runs no destructor of its class, so any thread it started has to
    // be ended before the error leaves it.
    EXPECT_EQ(ThreadCount(), threads) << "no release thread is left";
}

TEST_F(LegacySession, ArgumentErrorsNameTheirCall)
{
    // Without a registered transport each case would end in ENoNetwork, before its argument is
    // looked at.
    ASSERT_TRUE(registration.Registered());
    struct Case {
        const char* text;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"Session (Host): Invalid number of players", [] { Host(Net::Authentication(), 0, 1); }},
        {"Session (Host): Invalid session name",
         [] {
             // Only the session name is missing here: the number of players and the player's name
             // are good, so no other check can answer first.
             Net::SessionDescription description;
             description.maxPlayers = 4;
             Net::Session(Net::Authentication(), description, Player(L"Host"), 0);
         }},
        {"Session (Host): Invalid player name",
         [] {
             // The same description with its session name set, so that the check gets past it to
             // the empty player name.
             Net::SessionDescription description;
             description.maxPlayers = 4;
             description.sessionName = L"game";
             Net::Session(Net::Authentication(), description, Player(L""), 0);
         }},
        {"Session (Connect): Invalid host address",
         [] { Net::Session(kApplication, Net::Authentication(), nullptr, nullptr, Player(L"Joiner")); }},
        {"Session (Connect): Invalid player name", [] { Join(2302, L"", Net::Authentication()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The whole text must match, because it tells whether hosting or connecting failed.
        // Another kind of exception is not caught here and fails the test too.
        try {
            c.make();
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), c.text);
        }
    }
    // An address the transport cannot reach (no port) is the address error, 0x80158370.
    std::unique_ptr<Net::Address> noPort = Net::Address::Create(L"127.0.0.1", 0);
    ASSERT_NE(noPort, nullptr);
    // Port 0 still gives an address object, so the fault shows only when connecting. That is why
    // it has its own error type and is not an invalid_argument.
    EXPECT_THROW(Net::Session(kApplication, Net::Authentication(), noPort.get(), nullptr, Player(L"Joiner")), Net::EInvalidAddress);
    // Connect data beyond what the transport carries is refused.
    EXPECT_THROW(Join(2302, L"Joiner", Digests(300)), Net::ENoNetwork);
}

// Bytes are padded to a multiple of eight with 0xFF and then zeros. Whole blocks stay as they are
// unless they are empty or their last byte is 0x00 or 0xFF, which could be taken for padding.
// Eight bytes ending in 0x00 therefore become sixteen, while eight ending in 0x41 stay eight.
TEST(LegacySessionPadding, WholeBlocksWithAMarkerWhereTheLastByteCouldBePadding)
{
    struct Case {
        const char* name;
        Bytes in;
        Bytes out;
    };
    const Case cases[] = {
        {"five bytes", {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, 0xFF, 0x00, 0x00}},
        {"eight ending in 0x41", {1, 2, 3, 4, 5, 6, 7, 0x41}, {1, 2, 3, 4, 5, 6, 7, 0x41}},
        {"eight ending in 0x00", {1, 2, 3, 4, 5, 6, 7, 0x00}, {1, 2, 3, 4, 5, 6, 7, 0x00, 0xFF, 0, 0, 0, 0, 0, 0, 0}},
        {"eight ending in 0xFF", {1, 2, 3, 4, 5, 6, 7, 0xFF}, {1, 2, 3, 4, 5, 6, 7, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0}},
        {"seven", {1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7, 0xFF}},
        {"empty", {}, {0xFF, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = c.in;
        Net::Session::AddPadding(bytes);
        EXPECT_EQ(bytes, c.out);
        // Stripping goes back from the end over the zeros to the 0xFF and removes both: 1 2 3 4 5
        // FF 00 00 gives 1 2 3 4 5. A last byte such as 0x41 means that nothing was added.
        const bool left = Net::Session::StripPadding(bytes);
        // The padded form of an empty message is a block of padding alone, which strips to nothing
        // and returns false. An empty message therefore does not survive the way there and back.
        EXPECT_EQ(left, !c.in.empty());
        if (left) {
            EXPECT_EQ(bytes, c.in);
        }
    }
    // The key is the id's hexadecimal digits, every one used once.
    uint8_t key[8];
    // Leading zeros count, so the id gives exactly the eight digits the key needs. The key is
    // sorted before it is compared because only its digits are checked here, not their order.
    Net::Session::CipherKey(0x0012ABCF, key);
    std::string sorted(key, key + 8);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, "0012ABCF");
}

TEST_F(LegacySession, PlayersAreCreatedAndDataTravelsPaddedAndEnciphered)
{
    std::unique_ptr<Net::Session> host = Host(Net::Authentication());
    Inbox hostInbox(*host);
    EXPECT_TRUE(host->IsHost());
    EXPECT_TRUE(host->IsVisible());
    EXPECT_TRUE(host->IsJoinable());
    EXPECT_EQ(host->GetConnectResult(), 0);
    EXPECT_EQ(host->GetNumberPlayer(), 1u);
    EXPECT_EQ(host->GetHostID(), host->GetLocalPlayerID());
    // Hosted on port 0, so the joiner can only learn the port from the host's own address.
    const uint16_t port = PortOf(host->GetHostAddress());
    ASSERT_NE(port, 0);

    // Alone, a broadcast is done without a datagram.
    const uint32_t datagrams = LoopbackDirectPlay::DatagramsSent();
    // With nobody else in the session there is nothing to send, yet the call still succeeds. The
    // datagram count taken just before shows that nothing left the host.
    EXPECT_TRUE(host->Broadcast("x", 1, Net::SendMode::Reliable, Net::SendPriority::Normal));
    EXPECT_EQ(LoopbackDirectPlay::DatagramsSent(), datagrams);

    std::unique_ptr<Net::Session> joiner = Join(port, L"Bravo", Net::Authentication());
    Inbox joinerInbox(*joiner);
    EXPECT_FALSE(joiner->IsHost());
    ASSERT_TRUE(WaitFor([&] { return Joined(*joiner); }));
    EXPECT_EQ(joiner->GetConnectResult(), 0);
    const uint32_t joinerId = joiner->GetLocalPlayerID();
    const uint32_t hostId = host->GetLocalPlayerID();
    // The joiner can be settled before the host has processed its arrival, so the host's side
    // needs a wait of its own before its player list is read.
    ASSERT_TRUE(WaitFor([&] { return hostInbox.has(Net::Message::PlayerCreated, joinerId); }));
    // No wait here: once the joiner is settled and the host knows it, the joiner must already have
    // queued the creation of both players, itself included.
    EXPECT_TRUE(joinerInbox.has(Net::Message::PlayerCreated, joinerId));
    EXPECT_TRUE(joinerInbox.has(Net::Message::PlayerCreated, hostId));
    EXPECT_EQ(joiner->GetHostID(), hostId);
    std::wstring name;
    bool isHost = false;
    bool isLocal = false;
    ASSERT_TRUE(host->GetPlayerInfo(joinerId, name, isHost, isLocal));
    EXPECT_EQ(name, L"Bravo");
    EXPECT_FALSE(isHost);
    // The joiner is a remote player when seen from the host; local means local to the session that
    // is asked.
    EXPECT_FALSE(isLocal);
    ASSERT_TRUE(joiner->GetPlayerInfo(hostId, name, isHost, isLocal));
    EXPECT_EQ(name, L"Host");
    EXPECT_TRUE(isHost);
    Net::PlayerDescription description;
    ASSERT_TRUE(joiner->GetPlayerDescription(joinerId, description));
    EXPECT_EQ(description.name, L"Bravo");

    struct Case {
        const char* name;
        Bytes message;
        DWORD wire;
    };
    const Case cases[] = {
        {"five bytes travel as eight", {'h', 'e', 'l', 'l', 'o'}, 8},
        {"eight ending in 0x41 travel unpadded", {1, 2, 3, 4, 5, 6, 7, 0x41}, 8},
        {"eight ending in 0x00 travel as sixteen", {1, 2, 3, 4, 5, 6, 7, 0x00}, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter only grows, so each case measures the difference over its own send.
        const DWORD before = BytesSent(*host, joinerId);
        // Earlier cases leave their messages in the inbox, so the wait is for one more than this
        // and back() is then the new one.
        const size_t arrived = joinerInbox.data(hostId).size();
        ASSERT_TRUE(host->SendTo(joinerId, c.message.data(), static_cast<uint32_t>(c.message.size()), Net::SendMode::Reliable,
                                 Net::SendPriority::Normal));
        // This is the size after padding, so five bytes count as eight. It is compared right after
        // the send, which means the bytes are counted when they are handed over and not when they
        // arrive.
        EXPECT_EQ(BytesSent(*host, joinerId) - before, c.wire);
        ASSERT_TRUE(WaitFor([&] { return joinerInbox.data(hostId).size() > arrived; }));
        // The message comes back in its original length, so padding and cipher cannot be seen by
        // the receiver.
        EXPECT_EQ(joinerInbox.data(hostId).back(), c.message);
    }
    // Both ways, and to everyone.
    ASSERT_TRUE(joiner->Broadcast("ok", 2, Net::SendMode::ReliableUnordered, Net::SendPriority::High));
    ASSERT_TRUE(WaitFor([&] { return !hostInbox.data(joinerId).empty(); }));
    EXPECT_EQ(hostInbox.data(joinerId)[0], (Bytes{'o', 'k'}));
    // Both start at 1 so that a queue length of 0 shows that the call filled it in.
    unsigned long queued = 1;
    unsigned long queuedBytes = 1;
    EXPECT_TRUE(host->GetSendQueueInfo(joinerId, queued, queuedBytes));
    EXPECT_EQ(queued, 0u);

    // The joiner has no host addresses of its own.
    Net::Address fallback = joiner->GetHostAddress();
    ASSERT_NE(fallback.GetRaw(), nullptr);
    WCHAR text[64] = {};
    // The component call takes the buffer's size in bytes, not in characters.
    DWORD size = sizeof text;
    DWORD type = 0;
    ASSERT_EQ(fallback.GetRaw()->GetComponentByName(DPNA_KEY_HOSTNAME, text, &size, &type), S_OK);
    EXPECT_STREQ(text, L"0.0.0.0");
    EXPECT_EQ(PortOf(fallback), 0);

    // A description change reaches both as kind 5.
    Net::SessionDescription changed;
    ASSERT_TRUE(host->GetDescription(changed));
    EXPECT_EQ(changed.sessionName, L"Loopback game");
    EXPECT_EQ(changed.currentPlayers, 2u);
    // The description just read is changed and handed back whole, so the other fields keep their
    // values.
    changed.sessionName = L"Renamed";
    ASSERT_TRUE(host->SetDescription(changed));
    // The message belongs to no player, so its player id is 0. The host gets one about its own
    // change too.
    ASSERT_TRUE(WaitFor([&] { return joinerInbox.has(Net::Message::SessionChanged, 0); }));
    EXPECT_TRUE(hostInbox.has(Net::Message::SessionChanged, 0));
    ASSERT_TRUE(joiner->GetDescription(changed));
    EXPECT_EQ(changed.sessionName, L"Renamed");
}

TEST_F(LegacySession, UnorderedSendsMayOvertakeOrderedOnesKeepTheirOrder)
{
    std::unique_ptr<Net::Session> host = Host(Net::Authentication());
    Inbox inbox(*host);
    std::unique_ptr<Net::Session> joiner = Join(PortOf(host->GetHostAddress()), L"Bravo", Net::Authentication());
    ASSERT_TRUE(WaitFor([&] { return Joined(*joiner); }));
    const uint32_t from = joiner->GetLocalPlayerID();
    ASSERT_TRUE(WaitFor([&] { return inbox.has(Net::Message::PlayerCreated, from); }));
    // The count goes on over all tests of the process, so only its growth during this test says
    // anything.
    const uint32_t held = LoopbackDirectPlay::DatagramsHeldBack();
    constexpr uint8_t kEach = 32;
    for (uint8_t i = 0; i < kEach; ++i) {
        // The first byte marks the kind of send and the second its number, so the receiver can
        // sort the mixed messages out again.
        const uint8_t unordered[2] = {'u', i};
        const uint8_t ordered[2] = {'o', i};
        ASSERT_TRUE(joiner->SendTo(host->GetLocalPlayerID(), unordered, 2, Net::SendMode::ReliableUnordered, Net::SendPriority::Low));
        // The ordered sends have high priority and the unordered ones low, which lets the two
        // counters below tell them apart.
        ASSERT_TRUE(joiner->SendTo(host->GetLocalPlayerID(), ordered, 2, Net::SendMode::Reliable, Net::SendPriority::High));
    }
    // Both kinds together are 64 messages. Waiting for exactly that many also means that a
    // repeated one noticed by then would spoil the check.
    ASSERT_TRUE(WaitFor([&] { return inbox.data(from).size() == 2u * kEach; }));
    std::vector<uint8_t> ordered;
    std::vector<uint8_t> unordered;
    for (const Bytes& data : inbox.data(from))
        (data[0] == 'o' ? ordered : unordered).push_back(data[1]);
    std::vector<uint8_t> expected(kEach);
    for (uint8_t i = 0; i < kEach; ++i)
        expected[i] = i;
    // Compared without sorting: the ordered sends must come out as 0 to 31 in that order, whatever
    // happened to the unordered ones between them.
    EXPECT_EQ(ordered, expected);
    // Unordered sends may arrive in any order, so they are sorted first. Equality then still
    // catches a lost or repeated number.
    std::sort(unordered.begin(), unordered.end());
    EXPECT_EQ(unordered, expected) << "every unordered send arrives once";
    // Without a datagram held back the test would pass on a link that never reorders, and so prove
    // nothing.
    EXPECT_GT(LoopbackDirectPlay::DatagramsHeldBack(), held) << "the seeded draw held some back";
    DPN_CONNECTION_INFO info = {};
    ASSERT_TRUE(joiner->GetConnectionInfo(host->GetLocalPlayerID(), info));
    EXPECT_EQ(info.dwSize, 92u);
    // At least, not exactly: the session may send messages of its own with the same priority.
    EXPECT_GE(info.dwMessagesTransmittedHighPriority, kEach);
    EXPECT_GE(info.dwMessagesTransmittedLowPriority, kEach);
}

TEST_F(LegacySession, APeerNameWithoutATerminatorIsCutWhereTheBufferEnds)
{
    std::unique_ptr<Net::Session> host = Host(Net::Authentication());
    Inbox inbox(*host);
    // Long enough that the name and the record in front of it do not fit into the 2048 bytes that
    // the session offers for player information.
    const std::wstring longName(1000, L'n');
    std::unique_ptr<Net::Session> joiner = Join(PortOf(host->GetHostAddress()), longName, Net::Authentication());
    ASSERT_TRUE(WaitFor([&] { return Joined(*joiner); }));
    const uint32_t id = joiner->GetLocalPlayerID();
    // The player count is waited for because no creation message will come: the player is counted
    // although its name cannot be read.
    ASSERT_TRUE(WaitFor([&] { return host->GetNumberPlayer() == 2; }));
    // Too long for the information buffer: the transport's answer fails and no one is named.
    std::wstring name;
    bool isHost = false;
    bool isLocal = false;
    EXPECT_FALSE(host->GetPlayerInfo(id, name, isHost, isLocal));
    EXPECT_FALSE(inbox.has(Net::Message::PlayerCreated, id));
    // Makes the transport answer with a name that fills the buffer and has no terminator. It is
    // switched off right after the one call, before any ASSERT, so that a failure cannot leave it
    // on for later tests.
    LoopbackDirectPlay::CutNamesAtBuffer(true);
    const bool answered = host->GetPlayerInfo(id, name, isHost, isLocal);
    LoopbackDirectPlay::CutNamesAtBuffer(false);
    ASSERT_TRUE(answered);
    // The name ends where the buffer ends. With a record of 24 bytes and characters of four bytes,
    // for example, (2048 - 24) / 4 = 506 of the 1000 characters are left.
    EXPECT_EQ(name, std::wstring((2048 - sizeof(DPN_PLAYER_INFO)) / sizeof(WCHAR), L'n'));
}

TEST_F(LegacySession, DescriptionsBuildTheWindowsRecords)
{
    Net::SessionDescription session;
    session.sessionName = L"game";
    session.maxPlayers = 6;
    DPN_APPLICATION_DESC desc;
    session.Build(desc);
    EXPECT_EQ(desc.dwSize, 72u);
    // With neither a password nor application data set, only this flag remains and both pointers
    // are null.
    EXPECT_EQ(desc.dwFlags, 4u);
    EXPECT_EQ(desc.pwszPassword, nullptr);
    EXPECT_EQ(desc.pvApplicationReservedData, nullptr);
    session.password = L"secret";
    session.applicationData = {1, 2};
    session.Build(desc);
    // The password adds 128 to the 4 from before. The application data add no flag; they show only
    // in their pointer and size.
    EXPECT_EQ(desc.dwFlags, 132u);
    EXPECT_STREQ(desc.pwszPassword, L"secret");
    EXPECT_EQ(desc.dwApplicationReservedDataSize, 2u);
    // Reading the record back must give the same values, so Build and this constructor have to be
    // changed together.
    const Net::SessionDescription back(desc);
    EXPECT_EQ(back.password, L"secret");
    EXPECT_EQ(back.applicationData, session.applicationData);

    Net::PlayerDescription player;
    DPN_PLAYER_INFO info;
    player.Build(info);
    EXPECT_EQ(info.dwSize, 24u);
    // An empty name and empty data set no flag, which tells the transport that neither is given.
    EXPECT_EQ(info.dwInfoFlags, 0u);
    player.name = L"Alpha";
    player.data = {9};
    player.Build(info);
    // One bit for the name and one for the data, 1 + 2.
    EXPECT_EQ(info.dwInfoFlags, 3u);
    // The record still points to the name, but its flag is gone. Reading must go by the flags, as
    // a pointer without its flag says nothing.
    info.dwInfoFlags = DPNINFO_DATA;
    const Net::PlayerDescription dataOnly(info);
    EXPECT_TRUE(dataOnly.name.empty());
    EXPECT_EQ(dataOnly.data, player.data);
}

TEST_F(LegacySession, AJoinerWithADifferentDigestListIsRefusedWithTheHostsNames)
{
    const Net::Authentication hostDigests = Digests(2);
    // One host serves both cases, so the second also shows that a refused joiner leaves the host
    // able to admit the next one.
    std::unique_ptr<Net::Session> host = Host(hostDigests);
    const uint16_t port = PortOf(host->GetHostAddress());
    struct Case {
        const char* name;
        int digests;
        bool admitted;
    };
    const Case cases[] = {{"one digest fewer", 1, false}, {"the same digests", 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Net::Session> joiner = Join(port, L"Joiner", Digests(c.digests));
        // A refusal settles the attempt just as an admission does, so the same wait serves both
        // cases.
        ASSERT_TRUE(WaitFor([&] { return Joined(*joiner); }));
        if (c.admitted) {
            EXPECT_EQ(joiner->GetConnectResult(), 0);
            EXPECT_TRUE(joiner->GetConnectReplyData().empty());
            continue;
        }
        // The refusal is the host's own answer, which is what brings the reply data along. A host
        // that cannot be reached would give another error and no names.
        EXPECT_EQ(joiner->GetConnectResult(), static_cast<int32_t>(DPNERR_HOSTREJECTEDCONNECTION));
        const auto& names = hostDigests.GetPackedNames();
        // The reply is the packed list of names as raw memory, so its length is the number of
        // characters times the size of wchar_t. Both sides must use the same character size.
        const Bytes expected(reinterpret_cast<const uint8_t*>(names.data()),
                             reinterpret_cast<const uint8_t*>(names.data()) + names.size() * sizeof(wchar_t));
        EXPECT_EQ(joiner->GetConnectReplyData(), expected);
        // The joiner can take the reply apart into single names and so tell which archives the
        // host uses.
        EXPECT_EQ(Net::SplitPackedNames(joiner->GetConnectReplyData().data(), static_cast<uint32_t>(expected.size())),
                  hostDigests.GetNames());
        // A refused session lists nobody, not even its own player.
        EXPECT_EQ(joiner->GetNumberPlayer(), 0u);
    }
    // A host that is not joinable refuses everyone.
    host->SetJoinable(false);
    // This joiner has the host's own digests, so the refusal can only come from the host not being
    // joinable.
    std::unique_ptr<Net::Session> late = Join(port, L"Late", hostDigests);
    ASSERT_TRUE(WaitFor([&] { return Joined(*late); }));
    EXPECT_EQ(late->GetConnectResult(), static_cast<int32_t>(DPNERR_HOSTREJECTEDCONNECTION));
}

TEST_F(LegacySession, ADroppedPlayerAndADepartingHostAreToldToTheOthers)
{
    std::unique_ptr<Net::Session> host = Host(Net::Authentication());
    const uint16_t port = PortOf(host->GetHostAddress());
    std::unique_ptr<Net::Session> bravo = Join(port, L"Bravo", Net::Authentication());
    ASSERT_TRUE(WaitFor([&] { return Joined(*bravo); }));
    std::unique_ptr<Net::Session> charlie = Join(port, L"Charlie", Net::Authentication());
    ASSERT_TRUE(WaitFor([&] { return Joined(*charlie); }));
    // All have to know of all three players first; otherwise the drop could overtake the news that
    // the player came.
    ASSERT_TRUE(WaitFor([&] { return bravo->GetNumberPlayer() == 3 && host->GetNumberPlayer() == 3; }));
    // Made this late the inboxes still miss nothing, because a session keeps its messages until
    // they are taken.
    Inbox hostInbox(*host);
    Inbox bravoInbox(*bravo);
    const uint32_t hostId = host->GetLocalPlayerID();
    const uint32_t bravoId = bravo->GetLocalPlayerID();
    const uint32_t charlieId = charlie->GetLocalPlayerID();

    // Refused at once by the session itself. Charlie is still there for the host's own drop in the
    // next step.
    EXPECT_FALSE(bravo->DropPlayer(charlieId)) << "only the host drops players";
    ASSERT_TRUE(host->DropPlayer(charlieId));
    ASSERT_TRUE(WaitFor([&] { return bravoInbox.has(Net::Message::PlayerDestroyed, charlieId); }));
    // No wait is needed on the host: when Bravo has heard of the drop, the host, which made it,
    // has queued its own message already.
    EXPECT_TRUE(hostInbox.has(Net::Message::PlayerDestroyed, charlieId));
    EXPECT_EQ(host->GetNumberPlayer(), 2u);

    // From here on hostInbox refers to a session that is gone and must not be asked any more.
    host.reset();
    // The message carries the id of the new host. Bravo is the only player left, so it takes over
    // itself.
    ASSERT_TRUE(WaitFor([&] { return bravoInbox.has(Net::Message::HostMigrated, bravoId); }));
    EXPECT_TRUE(bravoInbox.has(Net::Message::PlayerDestroyed, hostId));
    EXPECT_EQ(bravo->GetHostID(), bravoId);
    EXPECT_TRUE(bravo->IsHost());
    EXPECT_EQ(bravo->GetNumberPlayer(), 1u);
}

// A loaded machine loses datagrams to full receive buffers without a word: joins, the host's
// word of a new joiner and guaranteed sends must come through all the same, each once and the
// ordered ones in their order.
TEST_F(LegacySession, GuaranteedSendsArriveOnceAndInOrderThoughDatagramsAreLost)
{
    // The loss rate belongs to the kit and not to a session. A failed ASSERT leaves the test
    // early, and the guard then still ends the loss for the tests that follow.
    struct LossGuard {
        ~LossGuard() { LoopbackDirectPlay::LoseOneIn(0); }
    } guard;
    constexpr uint8_t kEach = 60;
    // Losing every second datagram is the hardest case; the rarer losses change which datagrams
    // are hit, such as an answer and not the send it belongs to.
    for (const uint32_t oneIn : {2u, 3u, 7u}) {
        SCOPED_TRACE(oneIn);
        const uint32_t lost = LoopbackDirectPlay::DatagramsLost();
        // Set before the host is made, so that the joins have to cope with the loss as well.
        LoopbackDirectPlay::LoseOneIn(oneIn);
        // The place in this list is used below: 0 is the host, 1 Bravo and 2 Charlie.
        std::vector<std::unique_ptr<Net::Session>> sessions;
        sessions.push_back(Host(Net::Authentication()));
        const uint16_t port = PortOf(sessions[0]->GetHostAddress());
        for (const wchar_t* name : {L"Bravo", L"Charlie"}) {
            sessions.push_back(Join(port, name, Net::Authentication()));
            ASSERT_TRUE(WaitFor([&] { return Joined(*sessions.back()); }));
            ASSERT_EQ(sessions.back()->GetConnectResult(), 0);
        }
        std::vector<std::unique_ptr<Inbox>> inboxes;
        for (auto& session : sessions)
            inboxes.push_back(std::make_unique<Inbox>(*session));
        // A broadcast reaches only the players known at that moment. Each session must therefore
        // know all three before the first send, or the counts below could not be reached.
        ASSERT_TRUE(WaitFor([&] {
            for (auto& session : sessions) {
                if (session->GetNumberPlayer() != 3)
                    return false;
            }
            return true;
        }));
        // Every peer sends to all, ordered and unordered alternately.
        for (uint8_t i = 0; i < kEach; ++i) {
            for (size_t from = 0; from < sessions.size(); ++from) {
                // Sender's letter, kind (0 ordered, 1 unordered) and number. The even numbers go
                // ordered and the odd ones unordered, so each receiver can work out what it should
                // have from each sender.
                const uint8_t bytes[3] = {static_cast<uint8_t>('a' + from), static_cast<uint8_t>(i % 2), i};
                ASSERT_TRUE(sessions[from]->Broadcast(bytes, 3, i % 2 == 0 ? Net::SendMode::Reliable : Net::SendMode::ReliableUnordered,
                                                      Net::SendPriority::Normal));
            }
        }
        for (size_t to = 0; to < sessions.size(); ++to) {
            for (size_t from = 0; from < sessions.size(); ++from) {
                if (from == to)
                    continue;
                // The sessions' own player ids are used, because an inbox sorts its data by the
                // sender's id and not by the place in the list.
                const uint32_t id = sessions[from]->GetLocalPlayerID();
                // At least 60, so that a message arriving twice does not make the wait fail; the
                // comparisons below are what catch it.
                ASSERT_TRUE(WaitFor([&] { return inboxes[to]->data(id).size() >= kEach; })) << from << " to " << to;
                std::vector<uint8_t> ordered;
                std::vector<uint8_t> unordered;
                for (const Bytes& data : inboxes[to]->data(id)) {
                    ASSERT_EQ(data.size(), 3u);
                    (data[1] == 0 ? ordered : unordered).push_back(data[2]);
                }
                std::vector<uint8_t> evens;
                std::vector<uint8_t> odds;
                for (uint8_t i = 0; i < kEach; ++i)
                    (i % 2 == 0 ? evens : odds).push_back(i);
                // The numbers 0, 2, 4 up to 58, not sorted first: a datagram that is sent again
                // after a loss must not let later ordered sends pass it.
                EXPECT_EQ(ordered, evens) << "ordered sends in their order, once";
                // The numbers 1 to 59 in steps of two may come in any order, but each of them just
                // once.
                std::sort(unordered.begin(), unordered.end());
                EXPECT_EQ(unordered, odds) << "unordered sends once";
            }
        }
        // A send larger than a datagram goes in pieces and arrives whole, in its order; one far
        // larger than any message is refused, not lost.
        Bytes large(100000);
        // The factor 7 alone repeats every 256 bytes. The second part shifts the pattern every 251
        // bytes, so pieces that are swapped or put in the wrong place are noticed.
        for (size_t i = 0; i < large.size(); ++i)
            large[i] = static_cast<uint8_t>(i * 7 + i / 251);
        const uint8_t after[3] = {'z', 0, 0};
        const uint32_t bravoId = sessions[1]->GetLocalPlayerID();
        const uint32_t hostId = sessions[0]->GetLocalPlayerID();
        ASSERT_TRUE(sessions[0]->SendTo(bravoId, large.data(), static_cast<uint32_t>(large.size()), Net::SendMode::Reliable,
                                        Net::SendPriority::Normal));
        // A small ordered send right behind the large one must wait until all pieces of the large
        // one are there.
        ASSERT_TRUE(sessions[0]->SendTo(bravoId, after, 3, Net::SendMode::Reliable, Net::SendPriority::Normal));
        // The 60 broadcasts from the host have all been received by now, so the large message is
        // at index 60 and the small one at 61.
        ASSERT_TRUE(WaitFor([&] { return inboxes[1]->data(hostId).size() >= kEach + 2u; }));
        EXPECT_EQ(inboxes[1]->data(hostId)[kEach], large);
        EXPECT_EQ(inboxes[1]->data(hostId)[kEach + 1], (Bytes{'z', 0, 0}));
        // 17 << 20 is 17825792 bytes. The refusal comes back as false from the send itself, so the
        // caller learns of it at once.
        const Bytes huge(17u << 20, 1);
        EXPECT_FALSE(sessions[0]->SendTo(bravoId, huge.data(), static_cast<uint32_t>(huge.size()), Net::SendMode::Reliable,
                                         Net::SendPriority::Normal));
        // Shows that the loss really took place in this round; otherwise the checks above would
        // say nothing about sending again.
        EXPECT_GT(LoopbackDirectPlay::DatagramsLost(), lost) << "datagrams were lost on the way";
        // Leaving over the lossy link: the farewell comes through too.
        const uint32_t charlieId = sessions[2]->GetLocalPlayerID();
        // Destroying the session is how a player leaves. Its inbox, the third, must not be used
        // from here on.
        sessions[2].reset();
        EXPECT_TRUE(WaitFor([&] { return inboxes[1]->has(Net::Message::PlayerDestroyed, charlieId); }));
        // The inboxes refer to the sessions and go first. The loss is then ended before the
        // remaining sessions are destroyed at the end of the round.
        inboxes.clear();
        LoopbackDirectPlay::LoseOneIn(0);
    }
}

// A peer whose process is killed says nothing: once what is sent to it stays unacknowledged
// for the transport's time-out it is gone at the others, as if it had left; a host gone so
// hands over to the lowest remaining id, and the others play on.
TEST_F(LegacySession, APeerThatFallsSilentIsGoneAfterTheTimeOutAndASilentHostHandsOver)
{
    // Freezing belongs to the kit and lasts beyond the sessions, so the guard undoes it however
    // the test ends. Being declared first, it runs after the sessions have been destroyed.
    struct ThawGuard {
        ~ThawGuard() { LoopbackDirectPlay::ThawAll(); }
    } guard;
    std::unique_ptr<Net::Session> host = Host(Net::Authentication());
    const uint16_t port = PortOf(host->GetHostAddress());
    std::vector<std::unique_ptr<Net::Session>> joiners;
    for (const wchar_t* name : {L"Bravo", L"Charlie", L"Delta"}) {
        joiners.push_back(Join(port, name, Net::Authentication()));
        ASSERT_TRUE(WaitFor([&] { return Joined(*joiners.back()); }));
    }
    // Four players at each of the four sessions. A joiner that does not know the others yet could
    // not report that they are gone.
    ASSERT_TRUE(WaitFor([&] {
        for (auto& joiner : joiners) {
            if (joiner->GetNumberPlayer() != 4)
                return false;
        }
        return host->GetNumberPlayer() == 4;
    }));
    Inbox bravo(*joiners[0]);
    Inbox delta(*joiners[2]);
    const uint32_t hostId = host->GetLocalPlayerID();
    const uint32_t bravoId = joiners[0]->GetLocalPlayerID();
    const uint32_t charlieId = joiners[1]->GetLocalPlayerID();
    const uint32_t deltaId = joiners[2]->GetLocalPlayerID();
    // Freezing an id that no peer here has must fail. The two calls below can then be trusted to
    // have found their peers when they return true.
    EXPECT_FALSE(LoopbackDirectPlay::Freeze(0x7FFFFFFF)) << "no peer of this process has that player";
    // Charlie and the host fall silent together, so the others have to lose a plain player and the
    // host at the same time.
    ASSERT_TRUE(LoopbackDirectPlay::Freeze(charlieId));
    ASSERT_TRUE(LoopbackDirectPlay::Freeze(hostId));
    // Taken after both are frozen, so the time measured is at most the time they were silent and
    // the lower limit below is a strict one.
    const auto frozen = Clock::now();
    for (Inbox* inbox : {&bravo, &delta}) {
        ASSERT_TRUE(WaitFor([&] {
            // Both that remain must name the same new host. The new host is told of it by the same
            // message as the others.
            return inbox->has(Net::Message::PlayerDestroyed, charlieId) && inbox->has(Net::Message::PlayerDestroyed, hostId) &&
                   inbox->has(Net::Message::HostMigrated, bravoId);
        }));
    }
    // A peer given up earlier than this would also be lost through a short pause on a busy
    // machine.
    EXPECT_GE(Clock::now() - frozen, std::chrono::seconds(5)) << "not before the time-out";
    EXPECT_TRUE(joiners[0]->IsHost());
    EXPECT_EQ(joiners[2]->GetHostID(), bravoId);
    EXPECT_EQ(joiners[0]->GetNumberPlayer(), 2u);
    EXPECT_EQ(joiners[2]->GetNumberPlayer(), 2u);
    const uint8_t hello[2] = {'h', 'i'};
    // Delta and Bravo still reach each other although the host they both joined through is gone.
    ASSERT_TRUE(joiners[2]->SendTo(bravoId, hello, 2, Net::SendMode::Reliable, Net::SendPriority::Normal));
    ASSERT_TRUE(WaitFor([&] { return bravo.data(deltaId).size() == 1; }));
    EXPECT_EQ(bravo.data(deltaId)[0], (Bytes{'h', 'i'}));
}

// A party that is no peer sends the host datagrams in the kit's own form, claiming a joiner's
// id: neither a bare one nor a numbered one from its own port is read as that joiner's data.
TEST_F(LegacySession, DatagramsFromAPortThatIsNoPeersAreNotReadAsItsData)
{
    std::unique_ptr<Net::Session> host = Host(Net::Authentication());
    const uint16_t port = PortOf(host->GetHostAddress());
    std::unique_ptr<Net::Session> joiner = Join(port, L"Bravo", Net::Authentication());
    ASSERT_TRUE(WaitFor([&] { return Joined(*joiner); }));
    Inbox inbox(*host);
    const uint32_t joinerId = joiner->GetLocalPlayerID();
    ASSERT_TRUE(WaitFor([&] { return inbox.has(Net::Message::PlayerCreated, joinerId); }));
    // Counts the guaranteed packets the host has taken as coming from this joiner. Forged ones
    // that were believed would show here even if their contents were dropped later.
    const auto received = [&] {
        DPN_CONNECTION_INFO info = {};
        return host->GetConnectionInfo(joinerId, info) ? info.dwPacketsReceivedGuaranteed : 0u;
    };
    // The kit's data datagram: kind 6, the sender, the payload's length and bytes; numbered:
    // kind 11 and the number before it.
    Bytes data{6};
    // The id goes lowest byte first: 0x00AB0002 would be 02 00 AB 00.
    for (int i = 0; i < 4; ++i)
        data.push_back(static_cast<uint8_t>(joinerId >> (8 * i)));
    // The length 8 in four bytes and then the eight payload bytes. That is one whole cipher block,
    // so the datagram cannot be turned down for its length alone.
    data.insert(data.end(), {8, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8});
    // The number 1, lowest byte first, with the same datagram behind it.
    Bytes numbered{11, 1, 0, 0, 0};
    numbered.insert(numbered.end(), data.begin(), data.end());
    // The socket is not bound, so the system gives it a port of its own, which differs from the
    // joiner's.
    const int party = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(party, 0);
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(port);
    // Taken before the forged datagrams are sent, so that they would be counted if they were
    // accepted.
    const DWORD before = received();
    for (const Bytes* forged : {&data, &numbered})
        ASSERT_EQ(::sendto(party, forged->data(), forged->size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to),
                  static_cast<ssize_t>(forged->size()));
    ::close(party);
    // The joiner's own send after them arrives; the forged ones were not read.
    const uint8_t real[2] = {'o', 'k'};
    // Sent after the forged ones on the same machine. When it has arrived, the host has had its
    // chance to read them, so the test needs no fixed pause.
    ASSERT_TRUE(joiner->SendTo(host->GetLocalPlayerID(), real, 2, Net::SendMode::Reliable, Net::SendPriority::Normal));
    ASSERT_TRUE(WaitFor([&] { return !inbox.data(joinerId).empty(); }));
    EXPECT_EQ(inbox.data(joinerId), std::vector<Bytes>{(Bytes{'o', 'k'})});
    // Exactly one more, the joiner's own send.
    EXPECT_EQ(received(), before + 1);
}

TEST_F(LegacySession, ARepeatedEnumerationAnswerChangesNothingAndANewInstanceReplacesItsAddress)
{
    // Port and instance outlive the first host, because the second one takes over the port and
    // must be told apart by its instance.
    uint16_t port = 0;
    GUID first = {};
    {
        std::unique_ptr<Net::Session> host = Host(Net::Authentication());
        const uint32_t response = 0x51A7E0C2;
        // The number is sent as its four bytes, lowest first, and so arrives as C2 E0 A7 51.
        host->SetEnumResponseData(response);
        port = PortOf(host->GetHostAddress());
        std::unique_ptr<Net::Address> at = Net::Address::Create(L"127.0.0.1", port);
        auto enumerator = std::make_unique<Net::SessionEnumerator>(kApplication, at.get());
        std::vector<Net::SessionInfo> found;
        // The list is appended to what the vector holds, so it is cleared before each try. The
        // call gives false until there is something new to tell.
        ASSERT_TRUE(WaitFor([&] {
            found.clear();
            return enumerator->GetSessionList(std::back_inserter(found));
        }));
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].sessionName, L"Loopback game");
        EXPECT_EQ(found[0].maxPlayers, 8u);
        // The host counts as a player of its own session.
        EXPECT_EQ(found[0].currentPlayers, 1u);
        EXPECT_FALSE(found[0].hasPassword);
        EXPECT_EQ(found[0].responseData, Bytes({0xC2, 0xE0, 0xA7, 0x51}));
        std::wstring text;
        uint16_t answeredFrom = 0;
        ASSERT_TRUE(found[0].hostAddress.GetURL(text, answeredFrom));
        // The address comes from where the answer was sent, so it can be used to join.
        EXPECT_EQ(answeredFrom, port);
        first = found[0].instance;
        const uint32_t answers = LoopbackDirectPlay::EnumResponsesSent();
        // Three more answers make sure the enumerator has been told of the same session again
        // before the list is read.
        ASSERT_TRUE(WaitFor([&] { return LoopbackDirectPlay::EnumResponsesSent() >= answers + 3; }));
        found.clear();
        // The result is not checked here, because nothing has changed since the last call; only
        // the length of the list matters.
        enumerator->GetSessionList(std::back_inserter(found));
        EXPECT_EQ(found.size(), 1u) << "the same instance again is a duplicate";

        // The host goes and a new one takes its port: the new instance replaces the entry.
        host.reset();
        // The same port makes the address equal, so only the instance id can show that this is
        // another session.
        std::unique_ptr<Net::Session> again = Host(Net::Authentication(), port);
        ASSERT_EQ(PortOf(again->GetHostAddress()), port);
        // For a while the old entry is still listed. The wait ends when there is one entry again
        // and it is the new one, so an old and a new entry side by side do not pass.
        ASSERT_TRUE(WaitFor([&] {
            found.clear();
            enumerator->GetSessionList(std::back_inserter(found));
            return found.size() == 1 && !(found[0].instance == first);
        }));
        // The new host has set no response data, and those of the old one must not stay with the
        // replaced entry.
        EXPECT_TRUE(found[0].responseData.empty());
        // A response larger than the transport carries is not sent, nor is any from a hidden host.
        struct Case {
            const char* name;
            bool visible;
            size_t responseBytes;
        };
        // One byte above the limit with a visible host, and a small response with a hidden one, so
        // each case has only one reason to stay silent.
        const Case silent[] = {{"oversized response", true, LoopbackDirectPlay::kMaxEnumPayload + 1}, {"hidden", false, 4}};
        for (const Case& c : silent) {
            SCOPED_TRACE(c.name);
            again->SetVisible(c.visible);
            const std::vector<uint8_t> response(c.responseBytes, 0x5A);
            again->SetEnumResponseData(response.data(), static_cast<uint32_t>(response.size()));
            // Queries in flight when the data changed may still be answered the old way.
            uint32_t queries = LoopbackDirectPlay::EnumQueriesReceived();
            // Two more queries have come in by then, so those that were still on their way at the
            // change are dealt with before the answers are counted.
            ASSERT_TRUE(WaitFor([&] { return LoopbackDirectPlay::EnumQueriesReceived() >= queries + 2; }));
            const uint32_t answers = LoopbackDirectPlay::EnumResponsesSent();
            queries = LoopbackDirectPlay::EnumQueriesReceived();
            // Three further queries arrive without the number of answers growing. That shows the
            // host was asked and kept silent, not merely that nobody asked.
            ASSERT_TRUE(WaitFor([&] { return LoopbackDirectPlay::EnumQueriesReceived() >= queries + 3; }));
            EXPECT_EQ(LoopbackDirectPlay::EnumResponsesSent(), answers);
        }
    }
}

TEST(LegacySessionReceive, DataThatCannotBeDecipheredOrUnpaddedIsDroppedAndTheSenderNamed)
{
    // Made before the session, so that its first traces are caught too.
    Traces traces;
    Receiver session;
    session.join(0x00AB0001);
    session.join(0x00AB0002);
    Net::Message message;
    // Takes away the messages about the two players, so that any message found below comes from
    // the data under test.
    while (session.GetMessageA(message)) {
    }
    uint8_t key[8];
    // The key comes from the sender's id, so the test can encipher as that player would.
    Net::Session::CipherKey(0x00AB0002, key);
    CBlowFish cipher;
    cipher.Initialize(key, sizeof key);
    // Takes a copy and enciphers it in place. The cipher works in blocks of eight bytes, so the
    // input must already be padded.
    auto enciphered = [&](Bytes plain) {
        cipher.Encode(plain.data(), plain.data(), static_cast<uint32_t>(plain.size()));
        return plain;
    };
    struct Case {
        const char* name;
        uint32_t from;
        Bytes wire;
        const char* trace;
    };
    // Each row fails at one stage: no cipher for the sender, a length that is not a whole number
    // of blocks (zero counts as such), or a pad that does not strip to any data. The trace names
    // the sender each time.
    const Case cases[] = {
        {"no cipher yet: kept", 0x00AB0009, enciphered({1, 2, 3, 4, 5, 6, 7, 8}), "00AB0009, who has no cipher yet"},
        {"not whole blocks", 0x00AB0002, {1, 2, 3, 4, 5}, "00AB0002 are not whole cipher blocks"},
        {"nothing", 0x00AB0002, {}, "00AB0002 are not whole cipher blocks"},
        {"zeros without a marker", 0x00AB0002, enciphered({1, 2, 3, 4, 5, 0, 0, 0}), "00AB0002 have a broken pad"},
        {"only padding", 0x00AB0002, enciphered({0xFF, 0, 0, 0, 0, 0, 0, 0}), "00AB0002 have a broken pad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.receive(c.from, c.wire);
        // No message may come out of bad data, not even an empty one.
        EXPECT_FALSE(session.GetMessageA(message));
        EXPECT_TRUE(Traces::Has(c.trace));
    }
    // A good message after the bad ones is still read, so they do not harm the sender's cipher. 1
    // 2 3 FF 00 00 00 00 strips to 1 2 3.
    session.receive(0x00AB0002, enciphered({1, 2, 3, 0xFF, 0, 0, 0, 0}));
    ASSERT_TRUE(session.GetMessageA(message));
    EXPECT_EQ(message.kind, Net::Message::Data);
    EXPECT_EQ(message.playerId, 0x00AB0002u);
    EXPECT_EQ(message.data, Bytes({1, 2, 3}));
}

// Another joiner's first sends can reach a session before the transport tells it of that joiner:
// they are kept and read, in the order they came, once the joiner is known (after its creation);
// a joiner that leaves first takes them with it; past the limit of senders they are dropped.
TEST(LegacySessionReceive, DataFromAPeerNotYetKnownIsReadOnceThePeerIsKnown)
{
    Traces traces;
    Receiver session;
    session.join(0x00AB0001);
    Net::Message message;
    while (session.GetMessageA(message)) {
    }
    // Unlike a single cipher, this makes the key anew from each sender's id, as these data come
    // from several peers.
    const auto enciphered = [](uint32_t from, Bytes plain) {
        uint8_t key[8];
        Net::Session::CipherKey(from, key);
        CBlowFish cipher;
        cipher.Initialize(key, sizeof key);
        cipher.Encode(plain.data(), plain.data(), static_cast<uint32_t>(plain.size()));
        return plain;
    };
    // Two sends from one unknown peer and one from another. They show that the order is kept per
    // sender and that making one known does not release the other's data.
    session.receive(0x00AB0002, enciphered(0x00AB0002, {1, 0xFF, 0, 0, 0, 0, 0, 0}));
    session.receive(0x00AB0002, enciphered(0x00AB0002, {2, 3, 0xFF, 0, 0, 0, 0, 0}));
    session.receive(0x00AB0003, enciphered(0x00AB0003, {9, 0xFF, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(session.GetMessageA(message)) << "nothing of an unknown peer is read yet";
    EXPECT_TRUE(Traces::Has("00AB0002, who has no cipher yet, kept"));

    // Creation comes first in the queue and the kept data behind it, so a reader never gets data
    // of a player it has not been told of.
    session.join(0x00AB0002);
    ASSERT_TRUE(session.GetMessageA(message));
    EXPECT_EQ(message.kind, Net::Message::PlayerCreated);
    EXPECT_EQ(message.playerId, 0x00AB0002u);
    for (const Bytes& expected : {Bytes{1}, Bytes{2, 3}}) {
        ASSERT_TRUE(session.GetMessageA(message));
        EXPECT_EQ(message.kind, Net::Message::Data);
        EXPECT_EQ(message.playerId, 0x00AB0002u);
        EXPECT_EQ(message.data, expected);
    }
    // The data of 0x00AB0003 stay back, because that peer is still unknown.
    EXPECT_FALSE(session.GetMessageA(message));

    // A peer that leaves before it is known takes its data with it.
    session.leave(0x00AB0003);
    session.join(0x00AB0003);
    ASSERT_TRUE(session.GetMessageA(message));
    EXPECT_EQ(message.kind, Net::Message::PlayerCreated);
    EXPECT_FALSE(session.GetMessageA(message));

    // Beyond the senders the session keeps data of, a new one's is dropped and named.
    for (uint32_t id = 0x00AC0000; id < 0x00AC0010; ++id)
        session.receive(id, enciphered(id, {7, 0xFF, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(Traces::Has("00AC000F, who has no cipher, are dropped"));
}

// One host and two joiners, each joiner this program started again. The joiners join, wait to
// see all three players, send their name to the host and wait for its answer.
TEST_F(LegacySession, ChildJoiner)
{
    // Both variables are set only by the test that starts this program again. In an ordinary run
    // they are missing and the test is skipped.
    const char* port = std::getenv("QV_LEGACY_SESSION_HOST");
    const char* name = std::getenv("QV_LEGACY_SESSION_NAME");
    if (port == nullptr || name == nullptr)
        GTEST_SKIP() << "run by OneHostAndTwoJoinersInThreeProcesses";
    const std::wstring wide(name, name + std::strlen(name));
    std::unique_ptr<Net::Session> joiner = Join(static_cast<uint16_t>(std::atoi(port)), wide, Net::Authentication());
    // Longer than the usual wait, because three processes start at once and share the machine.
    ASSERT_TRUE(WaitFor([&] { return Joined(*joiner); }, std::chrono::seconds(60)));
    ASSERT_EQ(joiner->GetConnectResult(), 0);
    // Waits for exactly three, so neither child may leave before the other has got this far; the
    // host sees to that by answering late.
    ASSERT_TRUE(WaitFor([&] { return joiner->GetNumberPlayer() == 3; }, std::chrono::seconds(60)));
    ASSERT_TRUE(joiner->SendTo(joiner->GetHostID(), name, static_cast<uint32_t>(std::strlen(name)), Net::SendMode::Reliable,
                               Net::SendPriority::Normal));
    // Made after the send, which loses nothing, because the session keeps messages until they are
    // asked for.
    Inbox inbox(*joiner);
    ASSERT_TRUE(WaitFor([&] { return !inbox.data(joiner->GetHostID()).empty(); }, std::chrono::seconds(60)));
    EXPECT_EQ(inbox.data(joiner->GetHostID())[0], Bytes({'d', 'o', 'n', 'e'}));
}

TEST_F(LegacySession, OneHostAndTwoJoinersInThreeProcesses)
{
    std::unique_ptr<Net::Session> host = Host(Net::Authentication());
    Inbox inbox(*host);
    const std::string port = std::to_string(PortOf(host->GetHostAddress()));
    char self[4096] = {};
    // readlink writes no terminator. The buffer starts as zeros and its last byte is held back, so
    // the path ends properly.
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    std::vector<pid_t> children;
    for (const char* name : {"Bravo", "Charlie"}) {
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry)
            environment.emplace_back(*entry);
        // The children learn the host's port and their own name this way, as the test filter
        // leaves no room for arguments of their own.
        environment.push_back("QV_LEGACY_SESSION_HOST=" + port);
        environment.push_back(std::string("QV_LEGACY_SESSION_NAME=") + name);
        std::vector<char*> envp;
        // These pointers lead into the strings, so the list must not change between here and the
        // spawn.
        for (std::string& entry : environment)
            envp.push_back(entry.data());
        // The list of variables has no length and ends at the null pointer.
        envp.push_back(nullptr);
        // The child runs this one test only. Without the filter it would run this test as well and
        // start further children.
        std::string filter = "--gtest_filter=LegacySession.ChildJoiner";
        char* argv[] = {self, filter.data(), nullptr};
        pid_t child = 0;
        // The call returns the error number itself and 0 on success. The child gets its own copy
        // of the arguments and variables, so the locals may go out of scope afterwards.
        ASSERT_EQ(posix_spawn(&child, self, nullptr, nullptr, argv, envp.data()), 0);
        children.push_back(child);
    }
    // Every joiner's player created and named, then its message.
    std::vector<uint32_t> ids;
    // The inbox gives all messages again at each try, so the ids are collected from the start each
    // time. The host's own creation is among them and is left out.
    ASSERT_TRUE(WaitFor([&] {
        ids.clear();
        for (const Net::Message& message : inbox.all()) {
            if (message.kind == Net::Message::PlayerCreated && message.playerId != host->GetLocalPlayerID())
                ids.push_back(message.playerId);
        }
        return ids.size() == 2;
    }, std::chrono::seconds(90)));
    std::vector<std::wstring> names;
    for (uint32_t id : ids) {
        std::wstring name;
        // Set to true beforehand only to hold some value; this test looks at nothing but the name.
        bool isHost = true;
        bool isLocal = true;
        ASSERT_TRUE(host->GetPlayerInfo(id, name, isHost, isLocal));
        names.push_back(name);
    }
    // The children start together, so either may join first and the names are sorted before they
    // are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Bravo", L"Charlie"}));
    ASSERT_TRUE(WaitFor([&] { return !inbox.data(ids[0]).empty() && !inbox.data(ids[1]).empty(); }, std::chrono::seconds(90)));
    // Sent only when both names have arrived, which means that both children have seen three
    // players. A child ends as soon as it has this answer, so answering the first one early could
    // leave the other waiting for a third player.
    ASSERT_TRUE(host->Broadcast("done", 4, Net::SendMode::Reliable, Net::SendPriority::Normal));
    for (pid_t child : children) {
        int status = -1;
        // WNOHANG returns at once while the child still runs, so a child that hangs ends in the
        // deadline and does not block the test. The call that succeeds also clears the child away,
        // and it is not repeated.
        ASSERT_TRUE(WaitFor([&] { return waitpid(child, &status, WNOHANG) == child; }, std::chrono::seconds(90)));
        // A child that was ended by a signal has no exit code, so both are checked. Exit code 0
        // means that the checks in ChildJoiner held as well.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "joiner status " << status;
    }
}
