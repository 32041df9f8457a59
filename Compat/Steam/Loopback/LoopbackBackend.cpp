#include "Compat/Steam/Loopback/LoopbackBackend.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Compat/Steam/Loopback/BrokerWire.h"

namespace Loopback {

namespace {

constexpr uint8_t kMark[4] = {'Q', 'V', 'P', '2'};
constexpr uint32_t kHeaderSize = 8;
// The largest payload of one datagram (a UDP datagram on loopback holds 65507 bytes).
constexpr uint32_t kMaxPayload = 65000;
// Datagrams waiting to be read beyond this are dropped.
constexpr size_t kMaxWaiting = 8192;
// Datagrams a capture for replay keeps at most (some 40 seconds of a four-player match).
constexpr size_t kMaxCaptured = 32768;
// Chat entries kept per lobby for GetLobbyChatEntry.
constexpr size_t kChatKept = 256;
constexpr uint32_t kLoopbackAddress = 0x7F000001;

uint32_t NowMs()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool Reached(uint32_t now, uint32_t time) { return static_cast<int32_t>(now - time) >= 0; }

std::string EnvText(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : fallback;
}

double EnvFraction(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr)
        return 0.0;
    const double fraction = std::strtod(value, nullptr);
    return fraction < 0.0 ? 0.0 : fraction > 1.0 ? 1.0 : fraction;
}

uint32_t EnvNumber(const char* name, uint32_t fallback)
{
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] == '\0')
        return fallback;
    return static_cast<uint32_t>(std::strtoul(value, nullptr, 10));
}

const char* const kEmpty = "";

struct ChatEntry {
    uint64_t user = 0;
    uint8_t type = 0;
    std::vector<uint8_t> bytes;
};

// What this client knows of one lobby.
struct LobbyCopy {
    LobbyRecord record;
    std::map<uint32_t, ChatEntry> chat;
};

struct Datagram {
    uint64_t from = 0;
    uint32_t channel = 0;
    uint32_t readyAt = 0;
    std::vector<uint8_t> payload;
};

struct StringFilter {
    std::string key;
    std::string value;
    int32_t comparison = 0;
};

sockaddr_in LoopbackAddress(uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(kLoopbackAddress);
    return address;
}

bool Contains(const std::vector<uint64_t>& list, uint64_t id) { return std::find(list.begin(), list.end(), id) != list.end(); }

}  // namespace

bool IsConfigured()
{
    const char* broker = std::getenv("QV_STEAM_BROKER");
    return broker != nullptr && broker[0] != '\0';
}

struct LoopbackBackend::State {
    // ---- The broker connection ----
    int tcp = -1;
    std::atomic<bool> started{false};
    std::thread reader;
    std::mutex sendMutex;
    // Messages the reader thread has taken in, for the next RunFrame.
    std::mutex inboxMutex;
    std::deque<std::vector<uint8_t>> inbox;
    bool lost = false;
    bool lostReported = false;

    // ---- This user ----
    CSteamID self;
    std::string name;
    std::string language;
    AppId_t appId = 0;

    // ---- Lobbies and the rest: changed on the game thread (and this user's own leave, which the
    // session may make on its receive thread); names also by the reader thread ----
    std::recursive_mutex stateMutex;
    std::map<uint64_t, LobbyCopy> lobbies;
    std::vector<uint64_t> lastList;
    // Never erased: a name handed out stays valid.
    std::map<uint64_t, std::string> names;
    std::map<std::string, int32_t> stats;
    std::set<std::string> achievements;
    std::map<std::string, std::string> richPresence;
    int32_t listCount = -1;
    std::vector<StringFilter> listFilters;
    HAuthTicket lastTicket = 0;
    std::set<HAuthTicket> tickets;
    ScreenshotHandle lastScreenshot = 0;
    std::map<ScreenshotHandle, std::string> screenshots;
    bool hookScreenshots = false;
    int32_t notificationPosition = 0;

    // ---- Peer-to-peer ----
    mutable std::mutex p2pMutex;
    int udp = -1;
    uint16_t udpPort = 0;
    std::map<uint64_t, uint16_t> portOf;
    std::map<uint16_t, uint64_t> idOf;
    std::set<uint64_t> sessions;
    std::set<uint64_t> coMembers;
    std::set<uint64_t> requested;
    std::deque<Datagram> waiting;  // in order of readyAt
    std::set<uint16_t> reportedSources;
    double loss = 0.0;
    double duplicate = 0.0;
    double reorder = 0.0;
    uint32_t delay = 0;
    double replay = 0.0;
    uint32_t replayMs = 0;
    // A capture for replay (CaptureForReplay): armed until the next datagram taken in starts it;
    // what it keeps waits in `captured` (in order of its time to arrive again) until then.
    bool captureArmed = false;
    bool capturing = false;
    uint32_t captureMs = 0;
    uint32_t captureUntil = 0;
    uint32_t captureStart = 0;
    uint32_t captureLaterMs = 0;
    uint32_t captureOverMs = 0;
    std::deque<Datagram> captured;
    std::mt19937 random;
    P2PStats p2pStats;

    // Keeps a datagram in arrival order of its ready time (ties in order of arrival).
    void Hold(Datagram datagram)
    {
        auto place = std::upper_bound(waiting.begin(), waiting.end(), datagram.readyAt,
                                      [](uint32_t ready, const Datagram& held) { return static_cast<int32_t>(ready - held.readyAt) < 0; });
        waiting.insert(place, std::move(datagram));
    }

    void Send(const Writer& message)
    {
        std::lock_guard<std::mutex> lock(sendMutex);
        if (tcp >= 0)
            WriteAll(tcp, message.Frame());
    }

    bool IsMember(const LobbyRecord& lobby) const { return Contains(lobby.members, self.ConvertToUint64()); }

    // The users this client shares a lobby with: their packets are taken without asking.
    void RefreshCoMembers()
    {
        std::set<uint64_t> members;
        {
            std::lock_guard<std::recursive_mutex> lock(stateMutex);
            for (const auto& [id, lobby] : lobbies) {
                if (IsMember(lobby.record))
                    members.insert(lobby.record.members.begin(), lobby.record.members.end());
            }
        }
        members.erase(self.ConvertToUint64());
        std::lock_guard<std::mutex> lock(p2pMutex);
        coMembers = std::move(members);
    }

    // Reader thread: users coming and going change where datagrams go at once.
    void TakeDirectory(const std::vector<uint8_t>& message)
    {
        Reader reader(message.data(), message.size());
        const Msg kind = reader.Kind();
        if (kind == Msg::UserOnline) {
            const uint64_t id = reader.U64();
            const uint16_t port = reader.U16();
            std::string userName = reader.Text();
            if (!reader.End() || port == 0) {
                std::fprintf(stderr, "Steam loopback: dropped a malformed user record from the broker\n");
                return;
            }
            {
                std::lock_guard<std::recursive_mutex> lock(stateMutex);
                names.emplace(id, userName);
            }
            std::lock_guard<std::mutex> lock(p2pMutex);
            auto old = portOf.find(id);
            if (old != portOf.end())
                idOf.erase(old->second);
            portOf[id] = port;
            idOf[port] = id;
        } else if (kind == Msg::UserGone) {
            const uint64_t id = reader.U64();
            if (!reader.End()) {
                std::fprintf(stderr, "Steam loopback: dropped a malformed user record from the broker\n");
                return;
            }
            std::lock_guard<std::mutex> lock(p2pMutex);
            auto old = portOf.find(id);
            if (old != portOf.end()) {
                idOf.erase(old->second);
                portOf.erase(old);
            }
        }
    }

    void ReadBroker(FrameAssembler assembler)
    {
        std::vector<uint8_t> buffer(65536);
        std::vector<uint8_t> message;
        for (;;) {
            while (assembler.Next(message)) {
                TakeDirectory(message);
                std::lock_guard<std::mutex> lock(inboxMutex);
                inbox.push_back(std::move(message));
            }
            if (assembler.Broken())
                break;
            const ssize_t got = recv(tcp, buffer.data(), buffer.size(), 0);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            assembler.Add(buffer.data(), static_cast<size_t>(got));
        }
        std::lock_guard<std::mutex> lock(inboxMutex);
        lost = true;
    }

    // Game thread, in RunFrame: one message from the broker.
    void Apply(const std::vector<uint8_t>& message);

    // Peer-to-peer, under p2pMutex: takes in every datagram that has arrived.
    void Pump();
    // Under p2pMutex: the first datagram of the channel that is ready to be read.
    std::deque<Datagram>::iterator FindReady(int channel);

    void Reset()
    {
        std::lock_guard<std::recursive_mutex> lock(stateMutex);
        lobbies.clear();
        lastList.clear();
        listFilters.clear();
        listCount = -1;
        stats.clear();
        achievements.clear();
        richPresence.clear();
        tickets.clear();
        screenshots.clear();
        lostReported = false;
        {
            std::lock_guard<std::mutex> inboxLock(inboxMutex);
            inbox.clear();
            lost = false;
        }
        std::lock_guard<std::mutex> p2p(p2pMutex);
        portOf.clear();
        idOf.clear();
        sessions.clear();
        coMembers.clear();
        requested.clear();
        waiting.clear();
        reportedSources.clear();
        captureArmed = capturing = false;
        captured.clear();
    }

    // Keeps a copy of a datagram taken in while a capture runs.
    void Capture(uint64_t from, uint32_t channel, const uint8_t* payload, size_t size, uint32_t now)
    {
        if (captureArmed) {
            captureArmed = false;
            capturing = true;
            captureStart = now;
            captureUntil = now + captureMs;
        }
        if (!capturing)
            return;
        if (!Reached(now, captureUntil) && captured.size() < kMaxCaptured) {
            Datagram copy;
            copy.from = from;
            copy.channel = channel;
            // The capture's stretch of time, played again over its own length or another.
            const uint64_t into = now - captureStart;
            copy.readyAt = captureStart + captureLaterMs + static_cast<uint32_t>(into * captureOverMs / captureMs);
            copy.payload.assign(payload, payload + size);
            captured.push_back(std::move(copy));
            ++p2pStats.captured;
        } else if (Reached(now, captureUntil)) {
            capturing = false;
        }
    }

    // The captured datagrams whose time has come join the ones waiting to be read, as datagrams
    // arriving now would.
    void ReleaseCaptured(uint32_t now)
    {
        while (!captured.empty() && Reached(now, captured.front().readyAt)) {
            if (waiting.size() < kMaxWaiting) {
                ++p2pStats.replayedCaptured;
                Hold(std::move(captured.front()));
            } else {
                ++p2pStats.overflow;
            }
            captured.pop_front();
        }
    }
};

void LoopbackBackend::State::Apply(const std::vector<uint8_t>& message)
{
    Reader reader(message.data(), message.size());
    const Msg kind = reader.Kind();
    bool known = true;
    switch (kind) {
    case Msg::UserOnline:
        break;  // taken by the reader thread
    case Msg::UserGone: {
        const uint64_t id = reader.U64();
        bool hadSession;
        {
            std::lock_guard<std::mutex> lock(p2pMutex);
            hadSession = sessions.erase(id) != 0;
            requested.erase(id);
        }
        if (hadSession) {
            P2PSessionConnectFail_t fail;
            fail.m_steamIDRemote = CSteamID(id);
            fail.m_eP2PSessionError = k_EP2PSessionErrorTimeout;
            SteamStandIn::PostCallback(fail);
        }
        break;
    }
    case Msg::LobbyState: {
        LobbyRecord record;
        if (!reader.Lobby(record) || !reader.End())
            break;
        {
            std::lock_guard<std::recursive_mutex> lock(stateMutex);
            LobbyCopy& copy = lobbies[record.id];
            // A lobby this user is in changes by its own messages only; a record from a list or
            // a data request could be older than this user's own writes.
            if (!IsMember(copy.record))
                copy.record = std::move(record);
        }
        RefreshCoMembers();
        break;
    }
    case Msg::LobbyData: {
        const uint64_t lobby = reader.U64();
        std::string key = reader.Text();
        std::string value = reader.Text();
        if (!reader.End())
            break;
        std::lock_guard<std::recursive_mutex> lock(stateMutex);
        auto it = lobbies.find(lobby);
        if (it != lobbies.end() && it->second.record.data[key] != value)
            it->second.record.data[key] = value;
        break;
    }
    case Msg::LobbyMemberData: {
        const uint64_t lobby = reader.U64();
        const uint64_t member = reader.U64();
        std::string key = reader.Text();
        std::string value = reader.Text();
        if (!reader.End())
            break;
        std::lock_guard<std::recursive_mutex> lock(stateMutex);
        auto it = lobbies.find(lobby);
        if (it != lobbies.end()) {
            std::string& held = it->second.record.memberData[member][key];
            if (held != value)
                held = value;
        }
        break;
    }
    case Msg::LobbyMembers: {
        const uint64_t lobby = reader.U64();
        const uint32_t limit = reader.U32();
        const uint32_t count = reader.U32();
        std::vector<uint64_t> members;
        for (uint32_t i = 0; reader.Ok() && i < count; ++i)
            members.push_back(reader.U64());
        if (!reader.End())
            break;
        {
            std::lock_guard<std::recursive_mutex> lock(stateMutex);
            LobbyRecord& record = lobbies[lobby].record;
            record.id = lobby;
            record.memberLimit = limit;
            record.members = std::move(members);
        }
        RefreshCoMembers();
        break;
    }
    case Msg::LobbyCreated: {
        const SteamAPICall_t call = reader.U64();
        LobbyCreated_t created;
        created.m_eResult = reader.I32();
        created.m_ulSteamIDLobby = reader.U64();
        if (!reader.End())
            break;
        SteamStandIn::PostCallResult(call, created);
        SteamStandIn::PostCallback(created);
        break;
    }
    case Msg::LobbyEntered: {
        const SteamAPICall_t call = reader.U64();
        LobbyEnter_t entered;
        entered.m_ulSteamIDLobby = reader.U64();
        entered.m_EChatRoomEnterResponse = reader.U32();
        if (!reader.End())
            break;
        SteamStandIn::PostCallResult(call, entered);
        SteamStandIn::PostCallback(entered);
        break;
    }
    case Msg::LobbyChatUpdate: {
        LobbyChatUpdate_t update;
        update.m_ulSteamIDLobby = reader.U64();
        update.m_ulSteamIDUserChanged = reader.U64();
        update.m_ulSteamIDMakingChange = reader.U64();
        update.m_rgfChatMemberStateChange = reader.U32();
        if (reader.End())
            SteamStandIn::PostCallback(update);
        break;
    }
    case Msg::LobbyDataUpdate: {
        LobbyDataUpdate_t update;
        update.m_ulSteamIDLobby = reader.U64();
        update.m_ulSteamIDMember = reader.U64();
        update.m_bSuccess = reader.U8();
        if (reader.End())
            SteamStandIn::PostCallback(update);
        break;
    }
    case Msg::LobbyChatMsg: {
        LobbyChatMsg_t chat;
        chat.m_ulSteamIDLobby = reader.U64();
        chat.m_ulSteamIDUser = reader.U64();
        chat.m_iChatID = reader.U32();
        chat.m_eChatEntryType = reader.U8();
        std::string bytes = reader.Text();
        if (!reader.End())
            break;
        {
            std::lock_guard<std::recursive_mutex> lock(stateMutex);
            auto& entries = lobbies[chat.m_ulSteamIDLobby].chat;
            ChatEntry& entry = entries[chat.m_iChatID];
            entry.user = chat.m_ulSteamIDUser;
            entry.type = chat.m_eChatEntryType;
            entry.bytes.assign(bytes.begin(), bytes.end());
            while (entries.size() > kChatKept)
                entries.erase(entries.begin());
        }
        SteamStandIn::PostCallback(chat);
        break;
    }
    case Msg::LobbyList: {
        const SteamAPICall_t call = reader.U64();
        const uint32_t count = reader.U32();
        std::vector<uint64_t> list;
        for (uint32_t i = 0; reader.Ok() && i < count; ++i)
            list.push_back(reader.U64());
        if (!reader.End())
            break;
        LobbyMatchList_t result;
        result.m_nLobbiesMatching = count;
        {
            std::lock_guard<std::recursive_mutex> lock(stateMutex);
            lastList = std::move(list);
        }
        SteamStandIn::PostCallResult(call, result);
        SteamStandIn::PostCallback(result);
        break;
    }
    default:
        known = false;
        break;
    }
    // The directory messages are checked by the reader thread; anything else that did not read
    // whole is dropped, and said.
    if (!known || (kind != Msg::UserOnline && kind != Msg::UserGone && !reader.End()))
        std::fprintf(stderr, "Steam loopback: dropped a malformed message (kind %u, %zu bytes) from the broker\n",
                     static_cast<unsigned>(kind), message.size());
}

void LoopbackBackend::State::Pump()
{
    if (udp < 0)
        return;
    uint8_t buffer[65536];
    for (;;) {
        sockaddr_in from{};
        socklen_t fromSize = sizeof from;
        const ssize_t got = recvfrom(udp, buffer, sizeof buffer, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return;
        auto sender = idOf.end();
        if (from.sin_family == AF_INET && ntohl(from.sin_addr.s_addr) == kLoopbackAddress)
            sender = idOf.find(ntohs(from.sin_port));
        if (sender == idOf.end() || got < static_cast<ssize_t>(kHeaderSize) || std::memcmp(buffer, kMark, 4) != 0) {
            ++p2pStats.receiveErrors;
            const uint16_t port = ntohs(from.sin_port);
            // Said once per source, so that a flood cannot flood the log too.
            if (reportedSources.size() < 256 && reportedSources.insert(port).second) {
                if (sender == idOf.end())
                    std::fprintf(stderr, "Steam loopback: dropped a datagram from port %u, which no user registered\n", port);
                else
                    std::fprintf(stderr, "Steam loopback: dropped a malformed datagram (%zd bytes) from user %llu\n", got,
                                 static_cast<unsigned long long>(sender->second));
            }
            continue;
        }
        const uint64_t id = sender->second;
        if (sessions.count(id) == 0 && coMembers.count(id) == 0) {
            ++p2pStats.refused;
            if (requested.insert(id).second) {
                P2PSessionRequest_t request;
                request.m_steamIDRemote = CSteamID(id);
                SteamStandIn::PostCallback(request);
            }
            continue;
        }
        std::uniform_real_distribution<double> chance(0.0, 1.0);
        uint32_t channel = 0;
        for (int i = 0; i < 4; ++i)
            channel |= uint32_t(buffer[4 + i]) << (8 * i);
        Capture(id, channel, buffer + kHeaderSize, static_cast<size_t>(got) - kHeaderSize, NowMs());
        // A copy of what went over the wire, sent again later from the sender's address, as a
        // party that can send from there would: whether or not the original gets through.
        if (replay > 0.0 && chance(random) < replay && waiting.size() < kMaxWaiting) {
            ++p2pStats.replayed;
            Datagram copy;
            copy.from = id;
            copy.channel = channel;
            copy.readyAt = NowMs() + delay + std::uniform_int_distribution<uint32_t>(50, std::max<uint32_t>(50, replayMs))(random);
            copy.payload.assign(buffer + kHeaderSize, buffer + got);
            Hold(std::move(copy));
        }
        if (loss > 0.0 && chance(random) < loss) {
            ++p2pStats.lost;
            continue;
        }
        ++p2pStats.received;
        int copies = 1;
        if (duplicate > 0.0 && chance(random) < duplicate) {
            ++p2pStats.duplicated;
            copies = 2;
        }
        for (int copy = 0; copy < copies; ++copy) {
            if (waiting.size() >= kMaxWaiting) {
                ++p2pStats.overflow;
                break;
            }
            Datagram datagram;
            datagram.from = id;
            datagram.channel = channel;
            datagram.readyAt = NowMs() + delay;
            if (reorder > 0.0 && chance(random) < reorder) {
                // Held back long enough for later datagrams to overtake it.
                ++p2pStats.reordered;
                std::uniform_int_distribution<uint32_t> hold(5, 40);
                datagram.readyAt += hold(random);
            }
            datagram.payload.assign(buffer + kHeaderSize, buffer + got);
            Hold(std::move(datagram));
        }
    }
}

std::deque<Datagram>::iterator LoopbackBackend::State::FindReady(int channel)
{
    Pump();
    const uint32_t now = NowMs();
    ReleaseCaptured(now);
    for (auto it = waiting.begin(); it != waiting.end(); ++it) {
        if (!Reached(now, it->readyAt))
            break;
        if (it->channel == static_cast<uint32_t>(channel))
            return it;
    }
    return waiting.end();
}

LoopbackBackend::LoopbackBackend() : m_state(new State) {}

LoopbackBackend::~LoopbackBackend()
{
    Shutdown();
    delete m_state;
}

bool LoopbackBackend::Init()
{
    State& s = *m_state;
    if (s.started)
        return true;
    const uint32_t brokerPort = EnvNumber("QV_STEAM_BROKER", 0);
    if (brokerPort == 0 || brokerPort > 65535)
        return false;
    s.Reset();
    s.name = EnvText("QV_STEAM_USER", "Player");
    s.language = EnvText("QV_STEAM_LANGUAGE", "english");
    s.appId = EnvNumber("QV_STEAM_APPID", 0);
    s.loss = EnvFraction("QV_STEAM_P2P_LOSS");
    s.duplicate = EnvFraction("QV_STEAM_P2P_DUPLICATE");
    s.reorder = EnvFraction("QV_STEAM_P2P_REORDER");
    s.delay = EnvNumber("QV_STEAM_P2P_DELAY", 0);
    s.replay = EnvFraction("QV_STEAM_P2P_REPLAY");
    s.replayMs = EnvNumber("QV_STEAM_P2P_REPLAY_MS", 3000);
    s.random.seed(EnvNumber("QV_STEAM_P2P_SEED", static_cast<uint32_t>(getpid()) * 2654435761u ^ NowMs()));
    s.p2pStats = P2PStats();

    // The datagram socket first: the broker registers its port with this user's id.
    s.udp = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in local = LoopbackAddress(0);
    socklen_t localSize = sizeof local;
    const int bufferSize = 4 << 20;
    if (s.udp < 0 || bind(s.udp, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        getsockname(s.udp, reinterpret_cast<sockaddr*>(&local), &localSize) != 0) {
        Shutdown();
        return false;
    }
    setsockopt(s.udp, SOL_SOCKET, SO_RCVBUF, &bufferSize, sizeof bufferSize);
    s.udpPort = ntohs(local.sin_port);

    s.tcp = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in broker = LoopbackAddress(static_cast<uint16_t>(brokerPort));
    const int one = 1;
    const timeval waitLimit{10, 0};
    if (s.tcp < 0 || connect(s.tcp, reinterpret_cast<sockaddr*>(&broker), sizeof broker) != 0) {
        Shutdown();
        return false;
    }
    setsockopt(s.tcp, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    setsockopt(s.tcp, SOL_SOCKET, SO_RCVTIMEO, &waitLimit, sizeof waitLimit);
    s.Send(Writer(Msg::Hello).U32(EnvNumber("QV_STEAM_ACCOUNT", 0)).Text(s.name).U16(s.udpPort));

    // The broker answers Welcome (or Refused) before anything else.
    FrameAssembler assembler;
    std::vector<uint8_t> message;
    uint8_t buffer[4096];
    bool welcomed = false;
    while (!welcomed) {
        if (assembler.Next(message)) {
            Reader reader(message.data(), message.size());
            if (reader.Kind() != Msg::Welcome)
                break;
            s.self = CSteamID(reader.U64());
            const uint32_t count = reader.U32();
            for (uint32_t i = 0; reader.Ok() && i < count; ++i) {
                std::string stat = reader.Text();
                s.stats[stat] = reader.I32();
            }
            welcomed = reader.End() && s.self.IsValid();
            if (!welcomed)
                break;
            continue;
        }
        if (assembler.Broken())
            break;
        const ssize_t got = recv(s.tcp, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        assembler.Add(buffer, static_cast<size_t>(got));
    }
    if (!welcomed) {
        std::fprintf(stderr, "Steam loopback: the broker on port %u did not welcome \"%s\"\n", brokerPort, s.name.c_str());
        Shutdown();
        return false;
    }
    const timeval noLimit{0, 0};
    setsockopt(s.tcp, SOL_SOCKET, SO_RCVTIMEO, &noLimit, sizeof noLimit);
    {
        std::lock_guard<std::recursive_mutex> lock(s.stateMutex);
        s.names[s.self.ConvertToUint64()] = s.name;
    }
    s.started = true;
    s.reader = std::thread([&s, pending = std::move(assembler)]() mutable { s.ReadBroker(std::move(pending)); });
    return true;
}

void LoopbackBackend::Shutdown()
{
    State& s = *m_state;
    if (s.tcp >= 0)
        shutdown(s.tcp, SHUT_RDWR);
    if (s.reader.joinable())
        s.reader.join();
    {
        std::lock_guard<std::mutex> lock(s.sendMutex);
        if (s.tcp >= 0)
            close(s.tcp);
        s.tcp = -1;
    }
    {
        std::lock_guard<std::mutex> lock(s.p2pMutex);
        if (s.udp >= 0)
            close(s.udp);
        s.udp = -1;
        s.udpPort = 0;
    }
    s.started = false;
    s.self = CSteamID();
    s.Reset();
}

void LoopbackBackend::RunFrame()
{
    State& s = *m_state;
    std::deque<std::vector<uint8_t>> arrived;
    bool lost;
    {
        std::lock_guard<std::mutex> lock(s.inboxMutex);
        arrived.swap(s.inbox);
        lost = s.lost;
    }
    for (const auto& message : arrived)
        s.Apply(message);
    if (lost && !s.lostReported) {
        s.lostReported = true;
        std::fprintf(stderr, "Steam loopback: the broker connection of \"%s\" is lost\n", s.name.c_str());
        IPCFailure_t failure;
        failure.m_eFailureType = k_EFailurePipeFail;
        SteamStandIn::PostCallback(failure);
    }
}

P2PStats LoopbackBackend::GetP2PStats() const
{
    std::lock_guard<std::mutex> lock(m_state->p2pMutex);
    return m_state->p2pStats;
}

uint16_t LoopbackBackend::GetP2PPort() const
{
    std::lock_guard<std::mutex> lock(m_state->p2pMutex);
    return m_state->udpPort;
}

// ---- User, friends, utilities, statistics, screenshots, apps ------------------------------------

bool LoopbackBackend::BLoggedOn() { return m_state->started; }

CSteamID LoopbackBackend::GetSteamID() { return m_state->self; }

HAuthTicket LoopbackBackend::GetAuthSessionTicket(void* ticket, int maxTicket, uint32_t* ticketLength)
{
    // A ticket names the user and carries 16 random bytes; nothing checks it on this machine.
    State& s = *m_state;
    uint8_t bytes[28] = {'Q', 'V', 'L', 'B'};
    const uint64_t id = s.self.ConvertToUint64();
    for (int i = 0; i < 8; ++i)
        bytes[4 + i] = static_cast<uint8_t>(id >> (8 * i));
    std::random_device entropy;
    for (int i = 12; i < 28; ++i)
        bytes[i] = static_cast<uint8_t>(entropy());
    if (ticketLength != nullptr)
        *ticketLength = 0;
    if (!s.started || ticket == nullptr || maxTicket < static_cast<int>(sizeof bytes))
        return k_HAuthTicketInvalid;
    std::memcpy(ticket, bytes, sizeof bytes);
    if (ticketLength != nullptr)
        *ticketLength = sizeof bytes;
    std::lock_guard<std::recursive_mutex> lock(s.stateMutex);
    s.tickets.insert(++s.lastTicket);
    return s.lastTicket;
}

void LoopbackBackend::CancelAuthTicket(HAuthTicket ticket)
{
    std::lock_guard<std::recursive_mutex> lock(m_state->stateMutex);
    m_state->tickets.erase(ticket);
}

const char* LoopbackBackend::GetPersonaName() { return m_state->name.c_str(); }

const char* LoopbackBackend::GetFriendPersonaName(CSteamID user)
{
    std::lock_guard<std::recursive_mutex> lock(m_state->stateMutex);
    auto it = m_state->names.find(user.ConvertToUint64());
    return it != m_state->names.end() ? it->second.c_str() : kEmpty;
}

// Nobody is a friend, blocked or ignored on the loopback.
bool LoopbackBackend::HasFriend(CSteamID, int) { return false; }

uint32_t LoopbackBackend::GetUserRestrictions() { return k_nUserRestrictionNone; }

bool LoopbackBackend::SetRichPresence(const char* key, const char* value)
{
    if (key == nullptr)
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_state->stateMutex);
    m_state->richPresence[key] = value != nullptr ? value : "";
    return true;
}

bool LoopbackBackend::InviteUserToGame(CSteamID user, const char*)
{
    std::lock_guard<std::mutex> lock(m_state->p2pMutex);
    return m_state->portOf.count(user.ConvertToUint64()) != 0;
}

AppId_t LoopbackBackend::GetAppID() { return m_state->appId; }

void LoopbackBackend::SetOverlayNotificationPosition(ENotificationPosition position)
{
    m_state->notificationPosition = position;
}

bool LoopbackBackend::RequestCurrentStats() { return m_state->started; }

bool LoopbackBackend::SetAchievement(const char* name)
{
    if (name == nullptr || !m_state->started)
        return false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_state->stateMutex);
        m_state->achievements.insert(name);
    }
    m_state->Send(Writer(Msg::SetAchievement).Text(name));
    return true;
}

// Every statistic exists and starts at 0; the broker keeps the values by user name.
bool LoopbackBackend::GetStat(const char* name, int32_t* value)
{
    if (name == nullptr || value == nullptr || !m_state->started)
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_state->stateMutex);
    auto it = m_state->stats.find(name);
    *value = it != m_state->stats.end() ? it->second : 0;
    return true;
}

bool LoopbackBackend::SetStat(const char* name, int32_t value)
{
    if (name == nullptr || !m_state->started)
        return false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_state->stateMutex);
        m_state->stats[name] = value;
    }
    m_state->Send(Writer(Msg::SetStat).Text(name).I32(value));
    return true;
}

ScreenshotHandle LoopbackBackend::WriteScreenshot(void* rgb, uint32_t size, int width, int height)
{
    if (rgb == nullptr || width <= 0 || height <= 0 || uint64_t(size) != uint64_t(width) * uint64_t(height) * 3)
        return INVALID_SCREENSHOT_HANDLE;
    std::lock_guard<std::recursive_mutex> lock(m_state->stateMutex);
    m_state->screenshots[++m_state->lastScreenshot] = std::string();
    return m_state->lastScreenshot;
}

bool LoopbackBackend::SetLocation(ScreenshotHandle screenshot, const char* location)
{
    std::lock_guard<std::recursive_mutex> lock(m_state->stateMutex);
    auto it = m_state->screenshots.find(screenshot);
    if (it == m_state->screenshots.end() || location == nullptr)
        return false;
    it->second = location;
    return true;
}

void LoopbackBackend::HookScreenshots(bool hook) { m_state->hookScreenshots = hook; }

const char* LoopbackBackend::GetCurrentGameLanguage() { return m_state->language.c_str(); }

// ---- Matchmaking ---------------------------------------------------------------------------------

SteamAPICall_t LoopbackBackend::CreateLobby(ELobbyType type, int maxMembers)
{
    if (!m_state->started)
        return k_uAPICallInvalid;
    const SteamAPICall_t call = SteamStandIn::NewCallHandle();
    m_state->Send(Writer(Msg::CreateLobby).U64(call).U32(static_cast<uint32_t>(type)).U32(static_cast<uint32_t>(std::max(maxMembers, 0))));
    return call;
}

SteamAPICall_t LoopbackBackend::JoinLobby(CSteamID lobby)
{
    if (!m_state->started)
        return k_uAPICallInvalid;
    const SteamAPICall_t call = SteamStandIn::NewCallHandle();
    m_state->Send(Writer(Msg::JoinLobby).U64(call).U64(lobby.ConvertToUint64()));
    return call;
}

void LoopbackBackend::LeaveLobby(CSteamID lobby)
{
    State& s = *m_state;
    if (!s.started)
        return;
    {
        std::lock_guard<std::recursive_mutex> lock(s.stateMutex);
        auto it = s.lobbies.find(lobby.ConvertToUint64());
        if (it != s.lobbies.end()) {
            auto& members = it->second.record.members;
            members.erase(std::remove(members.begin(), members.end(), s.self.ConvertToUint64()), members.end());
        }
    }
    s.RefreshCoMembers();
    s.Send(Writer(Msg::LeaveLobby).U64(lobby.ConvertToUint64()));
}

void LoopbackBackend::SetLobbyGameServer(CSteamID lobby, uint32_t ip, uint16_t port, CSteamID server)
{
    if (m_state->started)
        m_state->Send(Writer(Msg::SetGameServer).U64(lobby.ConvertToUint64()).U32(ip).U16(port).U64(server.ConvertToUint64()));
}

void LoopbackBackend::AddRequestLobbyListResultCountFilter(int maxResults)
{
    std::lock_guard<std::recursive_mutex> lock(m_state->stateMutex);
    m_state->listCount = maxResults;
}

void LoopbackBackend::AddRequestLobbyListStringFilter(const char* key, const char* value, ELobbyComparison comparison)
{
    if (key == nullptr)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_state->stateMutex);
    m_state->listFilters.push_back({key, value != nullptr ? value : "", comparison});
}

// Every lobby is near on one machine.
void LoopbackBackend::AddRequestLobbyListDistanceFilter(ELobbyDistanceFilter) {}

SteamAPICall_t LoopbackBackend::RequestLobbyList()
{
    State& s = *m_state;
    if (!s.started)
        return k_uAPICallInvalid;
    const SteamAPICall_t call = SteamStandIn::NewCallHandle();
    Writer request(Msg::RequestList);
    {
        std::lock_guard<std::recursive_mutex> lock(s.stateMutex);
        request.U64(call).U32(s.listCount < 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(s.listCount));
        request.U32(static_cast<uint32_t>(s.listFilters.size()));
        for (const StringFilter& filter : s.listFilters)
            request.Text(filter.key).Text(filter.value).I32(filter.comparison);
        s.listFilters.clear();
        s.listCount = -1;
    }
    s.Send(request);
    return call;
}

bool LoopbackBackend::RequestLobbyData(CSteamID lobby)
{
    if (!m_state->started || !lobby.IsValid())
        return false;
    m_state->Send(Writer(Msg::RequestData).U64(lobby.ConvertToUint64()));
    return true;
}

CSteamID LoopbackBackend::GetLobbyByIndex(int index)
{
    std::lock_guard<std::recursive_mutex> lock(m_state->stateMutex);
    const auto& list = m_state->lastList;
    return index >= 0 && static_cast<size_t>(index) < list.size() ? CSteamID(list[static_cast<size_t>(index)]) : CSteamID();
}

const char* LoopbackBackend::GetLobbyData(CSteamID lobby, const char* key)
{
    if (key == nullptr)
        return kEmpty;
    std::lock_guard<std::recursive_mutex> lock(m_state->stateMutex);
    auto it = m_state->lobbies.find(lobby.ConvertToUint64());
    if (it == m_state->lobbies.end())
        return kEmpty;
    auto value = it->second.record.data.find(key);
    return value != it->second.record.data.end() ? value->second.c_str() : kEmpty;
}

bool LoopbackBackend::SetLobbyData(CSteamID lobby, const char* key, const char* value)
{
    State& s = *m_state;
    if (key == nullptr || !s.started)
        return false;
    const std::string text = value != nullptr ? value : "";
    {
        std::lock_guard<std::recursive_mutex> lock(s.stateMutex);
        auto it = s.lobbies.find(lobby.ConvertToUint64());
        // Only the owner writes lobby data.
        if (it == s.lobbies.end() || it->second.record.members.empty() || it->second.record.members[0] != s.self.ConvertToUint64())
            return false;
        std::string& held = it->second.record.data[key];
        if (held != text)
            held = text;
    }
    s.Send(Writer(Msg::SetLobbyData).U64(lobby.ConvertToUint64()).Text(key).Text(text));
    return true;
}

bool LoopbackBackend::SendLobbyChatMsg(CSteamID lobby, const void* data, int size)
{
    State& s = *m_state;
    if (!s.started || data == nullptr || size <= 0 || static_cast<uint32_t>(size) > kMaxChatBytes)
        return false;
    {
        std::lock_guard<std::recursive_mutex> lock(s.stateMutex);
        auto it = s.lobbies.find(lobby.ConvertToUint64());
        if (it == s.lobbies.end() || !s.IsMember(it->second.record))
            return false;
    }
    s.Send(Writer(Msg::SendChat).U64(lobby.ConvertToUint64()).Bytes(data, static_cast<uint32_t>(size)));
    return true;
}

int LoopbackBackend::GetLobbyChatEntry(CSteamID lobby, int chatId, CSteamID* user, void* data, int size, EChatEntryType* type)
{
    SteamBackend::GetLobbyChatEntry(lobby, chatId, user, data, size, type);
    std::lock_guard<std::recursive_mutex> lock(m_state->stateMutex);
    auto it = m_state->lobbies.find(lobby.ConvertToUint64());
    if (it == m_state->lobbies.end())
        return 0;
    auto entry = it->second.chat.find(static_cast<uint32_t>(chatId));
    if (entry == it->second.chat.end())
        return 0;
    if (user != nullptr)
        *user = CSteamID(entry->second.user);
    if (type != nullptr)
        *type = static_cast<EChatEntryType>(entry->second.type);
    const int copied = data != nullptr ? std::min(size, static_cast<int>(entry->second.bytes.size())) : 0;
    if (copied > 0)
        std::memcpy(data, entry->second.bytes.data(), static_cast<size_t>(copied));
    return std::max(copied, 0);
}

int LoopbackBackend::GetNumLobbyMembers(CSteamID lobby)
{
    std::lock_guard<std::recursive_mutex> lock(m_state->stateMutex);
    auto it = m_state->lobbies.find(lobby.ConvertToUint64());
    return it != m_state->lobbies.end() ? static_cast<int>(it->second.record.members.size()) : 0;
}

bool LoopbackBackend::SetLobbyMemberLimit(CSteamID lobby, int limit)
{
    State& s = *m_state;
    if (!s.started || limit < 0)
        return false;
    {
        std::lock_guard<std::recursive_mutex> lock(s.stateMutex);
        auto it = s.lobbies.find(lobby.ConvertToUint64());
        if (it == s.lobbies.end() || it->second.record.members.empty() || it->second.record.members[0] != s.self.ConvertToUint64())
            return false;
        it->second.record.memberLimit = static_cast<uint32_t>(limit);
    }
    s.Send(Writer(Msg::SetMemberLimit).U64(lobby.ConvertToUint64()).U32(static_cast<uint32_t>(limit)));
    return true;
}

int LoopbackBackend::GetLobbyMemberLimit(CSteamID lobby)
{
    std::lock_guard<std::recursive_mutex> lock(m_state->stateMutex);
    auto it = m_state->lobbies.find(lobby.ConvertToUint64());
    return it != m_state->lobbies.end() ? static_cast<int>(it->second.record.memberLimit) : 0;
}

CSteamID LoopbackBackend::GetLobbyMemberByIndex(CSteamID lobby, int index)
{
    std::lock_guard<std::recursive_mutex> lock(m_state->stateMutex);
    auto it = m_state->lobbies.find(lobby.ConvertToUint64());
    if (it == m_state->lobbies.end() || index < 0 || static_cast<size_t>(index) >= it->second.record.members.size())
        return CSteamID();
    return CSteamID(it->second.record.members[static_cast<size_t>(index)]);
}

const char* LoopbackBackend::GetLobbyMemberData(CSteamID lobby, CSteamID member, const char* key)
{
    if (key == nullptr)
        return kEmpty;
    std::lock_guard<std::recursive_mutex> lock(m_state->stateMutex);
    auto it = m_state->lobbies.find(lobby.ConvertToUint64());
    if (it == m_state->lobbies.end())
        return kEmpty;
    auto values = it->second.record.memberData.find(member.ConvertToUint64());
    if (values == it->second.record.memberData.end())
        return kEmpty;
    auto value = values->second.find(key);
    return value != values->second.end() ? value->second.c_str() : kEmpty;
}

void LoopbackBackend::SetLobbyMemberData(CSteamID lobby, const char* key, const char* value)
{
    State& s = *m_state;
    if (key == nullptr || !s.started)
        return;
    const std::string text = value != nullptr ? value : "";
    {
        std::lock_guard<std::recursive_mutex> lock(s.stateMutex);
        auto it = s.lobbies.find(lobby.ConvertToUint64());
        if (it == s.lobbies.end() || !s.IsMember(it->second.record))
            return;
        std::string& held = it->second.record.memberData[s.self.ConvertToUint64()][key];
        if (held != text)
            held = text;
    }
    s.Send(Writer(Msg::SetMemberData).U64(lobby.ConvertToUint64()).Text(key).Text(text));
}

// ---- Peer-to-peer ----------------------------------------------------------------------------------

bool LoopbackBackend::SendP2PPacket(CSteamID remote, const void* data, uint32_t size, EP2PSend, int channel)
{
    State& s = *m_state;
    if ((data == nullptr && size != 0) || size > kMaxPayload)
        return false;
    std::vector<uint8_t> datagram(kHeaderSize + size);
    std::memcpy(datagram.data(), kMark, 4);
    for (int i = 0; i < 4; ++i)
        datagram[4 + i] = static_cast<uint8_t>(static_cast<uint32_t>(channel) >> (8 * i));
    if (size != 0)
        std::memcpy(datagram.data() + kHeaderSize, data, size);
    std::lock_guard<std::mutex> lock(s.p2pMutex);
    auto port = s.portOf.find(remote.ConvertToUint64());
    if (s.udp < 0 || port == s.portOf.end())
        return false;
    // Sending opens the session: the remote's packets are taken from now on.
    s.sessions.insert(remote.ConvertToUint64());
    s.requested.erase(remote.ConvertToUint64());
    const sockaddr_in to = LoopbackAddress(port->second);
    ssize_t sent;
    do {
        sent = sendto(s.udp, datagram.data(), datagram.size(), MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    } while (sent < 0 && errno == EINTR);
    return sent == static_cast<ssize_t>(datagram.size());
}

bool LoopbackBackend::IsP2PPacketAvailable(uint32_t* size, int channel)
{
    State& s = *m_state;
    if (size != nullptr)
        *size = 0;
    std::lock_guard<std::mutex> lock(s.p2pMutex);
    auto ready = s.FindReady(channel);
    if (ready == s.waiting.end())
        return false;
    if (size != nullptr)
        *size = static_cast<uint32_t>(ready->payload.size());
    return true;
}

bool LoopbackBackend::ReadP2PPacket(void* data, uint32_t size, uint32_t* received, CSteamID* remote, int channel)
{
    State& s = *m_state;
    if (received != nullptr)
        *received = 0;
    std::lock_guard<std::mutex> lock(s.p2pMutex);
    auto ready = s.FindReady(channel);
    if (ready == s.waiting.end())
        return false;
    const uint32_t copied = std::min(size, static_cast<uint32_t>(ready->payload.size()));
    if (copied != 0 && data != nullptr)
        std::memcpy(data, ready->payload.data(), copied);
    if (received != nullptr)
        *received = data != nullptr ? copied : 0;
    if (remote != nullptr)
        *remote = CSteamID(ready->from);
    s.waiting.erase(ready);
    return true;
}

bool LoopbackBackend::AcceptP2PSessionWithUser(CSteamID remote)
{
    std::lock_guard<std::mutex> lock(m_state->p2pMutex);
    if (!m_state->started)
        return false;
    m_state->sessions.insert(remote.ConvertToUint64());
    m_state->requested.erase(remote.ConvertToUint64());
    return true;
}

bool LoopbackBackend::CloseP2PSessionWithUser(CSteamID remote)
{
    State& s = *m_state;
    std::lock_guard<std::mutex> lock(s.p2pMutex);
    if (!s.started)
        return false;
    const uint64_t id = remote.ConvertToUint64();
    s.sessions.erase(id);
    s.requested.erase(id);
    s.waiting.erase(std::remove_if(s.waiting.begin(), s.waiting.end(), [id](const Datagram& held) { return held.from == id; }), s.waiting.end());
    return true;
}

bool LoopbackBackend::GetP2PSessionState(CSteamID remote, P2PSessionState_t* state)
{
    State& s = *m_state;
    if (state != nullptr)
        *state = P2PSessionState_t();
    std::lock_guard<std::mutex> lock(s.p2pMutex);
    const uint64_t id = remote.ConvertToUint64();
    auto port = s.portOf.find(id);
    if (s.sessions.count(id) == 0 || port == s.portOf.end())
        return false;
    if (state != nullptr) {
        state->m_bConnectionActive = 1;
        state->m_nRemoteIP = kLoopbackAddress;
        state->m_nRemotePort = port->second;
    }
    return true;
}

P2PStats CurrentP2PStats()
{
    auto* loopback = dynamic_cast<LoopbackBackend*>(&SteamStandIn::Backend());
    return loopback != nullptr ? loopback->GetP2PStats() : P2PStats();
}

void LoopbackBackend::CaptureForReplay(uint32_t captureMs, uint32_t laterMs, uint32_t overMs)
{
    std::lock_guard<std::mutex> lock(m_state->p2pMutex);
    m_state->captureArmed = true;
    m_state->capturing = false;
    m_state->captureMs = captureMs != 0 ? captureMs : 1;
    m_state->captureLaterMs = laterMs;
    m_state->captureOverMs = overMs != 0 ? overMs : captureMs;
}

void CaptureForReplay(uint32_t captureMs, uint32_t laterMs, uint32_t overMs)
{
    if (auto* loopback = dynamic_cast<LoopbackBackend*>(&SteamStandIn::Backend()))
        loopback->CaptureForReplay(captureMs, laterMs, overMs);
}

}  // namespace Loopback
