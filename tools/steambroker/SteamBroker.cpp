// The loopback Steam broker: serves the Steam stand-in's loopback back-end (Compat/Steam) for
// multiplayer tests and local games on one machine. It listens on TCP 127.0.0.1, hands out user
// ids, keeps lobbies (members in join order, member 0 the owner, member limits, lobby and member
// data, chat), lists lobbies, keeps statistics by user name, and tells every client where each
// user's peer-to-peer datagrams come from.
//
//   steambroker [--port N] [--port-file PATH]
//
// Port 0 (the default) takes a free port; the port is printed ("steambroker: port N") and, with
// --port-file, written to that file. A client that sends a malformed message, or that falls more
// than 16 MiB behind in reading, is disconnected; the broker goes on. SIGINT or SIGTERM ends it.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Compat/Steam/Loopback/BrokerWire.h"
#include "Compat/Steam/steam_api.h"

using namespace Loopback;

namespace {

constexpr size_t kMaxBehind = 16u << 20;
// Lobbies hold at most this many members whatever their limit says.
constexpr uint32_t kMaxMembers = 1000;
constexpr uint32_t kFirstAccount = 1000;
// The instance bits of a lobby id.
constexpr uint32_t kLobbyInstance = 0x40000;

volatile sig_atomic_t s_stop = 0;

void OnSignal(int) { s_stop = 1; }

struct Client {
    int fd = -1;
    FrameAssembler in;
    std::vector<uint8_t> out;
    uint64_t id = 0;
    std::string name;
    uint16_t port = 0;
    bool closing = false;
    // Where the connection comes from, to name a client before it has said who it is.
    std::string address;
};

struct Lobby {
    LobbyRecord record;
    uint32_t nextChat = 0;
    uint32_t serverIp = 0;
    uint16_t serverPort = 0;
    uint64_t server = 0;
};

class Broker {
public:
    explicit Broker(int listener) : m_listener(listener) {}
    void Run();

private:
    void Accept();
    void ReadFrom(Client& client);
    void WriteTo(Client& client);
    void Close(Client& client, const char* why);
    void Handle(Client& client, const std::vector<uint8_t>& message);
    bool HandleHello(Client& client, Reader& reader);

    void Send(Client& client, const Writer& message);
    void SendToMembers(const Lobby& lobby, const Writer& message);
    Client* Find(uint64_t id);
    Lobby* FindLobby(uint64_t id);
    bool IsMember(const Lobby& lobby, uint64_t id) const;
    bool IsOwner(const Lobby& lobby, uint64_t id) const;
    Writer MembersMessage(const Lobby& lobby) const;
    void RemoveMember(uint64_t lobbyId, uint64_t user, uint32_t change);
    bool Matches(const Lobby& lobby, const std::string& key, const std::string& value, int32_t comparison) const;

    int m_listener;
    std::map<int, Client> m_clients;
    std::map<uint64_t, int> m_byId;
    std::map<uint64_t, Lobby> m_lobbies;
    std::map<std::string, std::map<std::string, int32_t>> m_stats;
    std::map<std::string, std::set<std::string>> m_achievements;
    uint32_t m_nextAccount = kFirstAccount;
    uint32_t m_nextLobby = 1;
};

void Broker::Run()
{
    while (!s_stop) {
        std::vector<pollfd> polls;
        polls.push_back({m_listener, POLLIN, 0});
        for (auto& [fd, client] : m_clients)
            polls.push_back({fd, static_cast<short>(POLLIN | (client.out.empty() ? 0 : POLLOUT)), 0});
        if (poll(polls.data(), polls.size(), 500) < 0) {
            if (errno == EINTR)
                continue;
            std::perror("steambroker: poll");
            return;
        }
        if (polls[0].revents & POLLIN)
            Accept();
        for (size_t i = 1; i < polls.size(); ++i) {
            auto it = m_clients.find(polls[i].fd);
            if (it == m_clients.end())
                continue;
            if (polls[i].revents & (POLLIN | POLLHUP | POLLERR))
                ReadFrom(it->second);
            if (!it->second.closing && (polls[i].revents & POLLOUT))
                WriteTo(it->second);
        }
        for (auto it = m_clients.begin(); it != m_clients.end();) {
            if (it->second.closing) {
                close(it->first);
                it = m_clients.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void Broker::Accept()
{
    sockaddr_in from{};
    socklen_t fromSize = sizeof from;
    const int fd = accept4(m_listener, reinterpret_cast<sockaddr*>(&from), &fromSize, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0)
        return;
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    Client& client = m_clients[fd];
    client.fd = fd;
    char address[64];
    std::snprintf(address, sizeof address, "the client at port %u", static_cast<unsigned>(ntohs(from.sin_port)));
    client.address = address;
}

void Broker::ReadFrom(Client& client)
{
    uint8_t buffer[65536];
    for (;;) {
        const ssize_t got = recv(client.fd, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (got <= 0) {
            Close(client, nullptr);
            return;
        }
        client.in.Add(buffer, static_cast<size_t>(got));
    }
    std::vector<uint8_t> message;
    while (!client.closing && client.in.Next(message))
        Handle(client, message);
    if (!client.closing && client.in.Broken())
        Close(client, "a message of a bad length");
}

void Broker::WriteTo(Client& client)
{
    while (!client.out.empty()) {
        const ssize_t wrote = send(client.fd, client.out.data(), client.out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (wrote <= 0) {
            Close(client, nullptr);
            return;
        }
        client.out.erase(client.out.begin(), client.out.begin() + wrote);
    }
}

void Broker::Send(Client& client, const Writer& message)
{
    if (client.closing)
        return;
    const std::vector<uint8_t> frame = message.Frame();
    client.out.insert(client.out.end(), frame.begin(), frame.end());
    if (client.out.size() > kMaxBehind)
        Close(client, "too far behind in reading");
}

// The user's lobbies are left and every other client hears that the user is gone: first the
// user (so that peer-to-peer sessions with it fail), then each lobby's change.
void Broker::Close(Client& client, const char* why)
{
    if (client.closing)
        return;
    client.closing = true;
    client.out.clear();
    if (why != nullptr) {
        if (client.id != 0)
            std::fprintf(stderr, "steambroker: closed the connection of %s (%llu): %s\n", client.name.c_str(),
                         static_cast<unsigned long long>(client.id), why);
        else
            std::fprintf(stderr, "steambroker: closed the connection of %s: %s\n", client.address.c_str(), why);
    }
    if (client.id == 0)
        return;
    const uint64_t id = client.id;
    m_byId.erase(id);
    for (auto& [fd, other] : m_clients) {
        if (other.id != 0 && !other.closing)
            Send(other, Writer(Msg::UserGone).U64(id));
    }
    std::vector<uint64_t> lobbies;
    for (const auto& [lobbyId, lobby] : m_lobbies) {
        if (IsMember(lobby, id))
            lobbies.push_back(lobbyId);
    }
    for (uint64_t lobbyId : lobbies)
        RemoveMember(lobbyId, id, k_EChatMemberStateChangeLeft);
}

Client* Broker::Find(uint64_t id)
{
    auto it = m_byId.find(id);
    if (it == m_byId.end())
        return nullptr;
    auto client = m_clients.find(it->second);
    return client != m_clients.end() && !client->second.closing ? &client->second : nullptr;
}

Lobby* Broker::FindLobby(uint64_t id)
{
    auto it = m_lobbies.find(id);
    return it != m_lobbies.end() ? &it->second : nullptr;
}

bool Broker::IsMember(const Lobby& lobby, uint64_t id) const
{
    const auto& members = lobby.record.members;
    return std::find(members.begin(), members.end(), id) != members.end();
}

bool Broker::IsOwner(const Lobby& lobby, uint64_t id) const
{
    return !lobby.record.members.empty() && lobby.record.members[0] == id;
}

void Broker::SendToMembers(const Lobby& lobby, const Writer& message)
{
    for (uint64_t member : lobby.record.members) {
        if (Client* client = Find(member))
            Send(*client, message);
    }
}

Writer Broker::MembersMessage(const Lobby& lobby) const
{
    Writer message(Msg::LobbyMembers);
    message.U64(lobby.record.id).U32(lobby.record.memberLimit).U32(static_cast<uint32_t>(lobby.record.members.size()));
    for (uint64_t member : lobby.record.members)
        message.U64(member);
    return message;
}

void Broker::RemoveMember(uint64_t lobbyId, uint64_t user, uint32_t change)
{
    Lobby* lobby = FindLobby(lobbyId);
    if (lobby == nullptr || !IsMember(*lobby, user))
        return;
    auto& members = lobby->record.members;
    members.erase(std::remove(members.begin(), members.end(), user), members.end());
    lobby->record.memberData.erase(user);
    if (members.empty()) {
        m_lobbies.erase(lobbyId);
        return;
    }
    SendToMembers(*lobby, MembersMessage(*lobby));
    SendToMembers(*lobby, Writer(Msg::LobbyChatUpdate).U64(lobbyId).U64(user).U64(user).U32(change));
}

bool Broker::Matches(const Lobby& lobby, const std::string& key, const std::string& value, int32_t comparison) const
{
    auto it = lobby.record.data.find(key);
    const std::string held = it != lobby.record.data.end() ? it->second : std::string();
    if (comparison == k_ELobbyComparisonEqual)
        return held == value;
    if (comparison == k_ELobbyComparisonNotEqual)
        return held != value;
    const long long a = std::strtoll(held.c_str(), nullptr, 10);
    const long long b = std::strtoll(value.c_str(), nullptr, 10);
    switch (comparison) {
    case k_ELobbyComparisonEqualToOrLessThan: return a <= b;
    case k_ELobbyComparisonLessThan: return a < b;
    case k_ELobbyComparisonGreaterThan: return a > b;
    case k_ELobbyComparisonEqualToOrGreaterThan: return a >= b;
    default: return false;
    }
}

bool Broker::HandleHello(Client& client, Reader& reader)
{
    const uint32_t asked = reader.U32();
    std::string name = reader.Text();
    const uint16_t port = reader.U16();
    if (!reader.End() || port == 0 || name.empty())
        return false;
    uint32_t account = asked;
    if (account == 0) {
        while (m_byId.count(CSteamID(m_nextAccount, 1, k_EAccountTypeIndividual, k_EUniversePublic).ConvertToUint64()) != 0)
            ++m_nextAccount;
        account = m_nextAccount++;
    }
    const uint64_t id = CSteamID(account, 1, k_EAccountTypeIndividual, k_EUniversePublic).ConvertToUint64();
    if (m_byId.count(id) != 0) {
        Send(client, Writer(Msg::Refused).Text("account in use"));
        WriteTo(client);
        Close(client, "asked for an account in use");
        return true;
    }
    client.id = id;
    client.name = name;
    client.port = port;
    m_byId[id] = client.fd;
    Writer welcome(Msg::Welcome);
    const auto& stats = m_stats[name];
    welcome.U64(id).U32(static_cast<uint32_t>(stats.size()));
    for (const auto& [stat, value] : stats)
        welcome.Text(stat).I32(value);
    Send(client, welcome);
    const Writer online = Writer(Msg::UserOnline).U64(id).U16(port).Text(name);
    for (auto& [fd, other] : m_clients) {
        if (other.id == 0 || other.closing)
            continue;
        Send(client, Writer(Msg::UserOnline).U64(other.id).U16(other.port).Text(other.name));
        if (&other != &client)
            Send(other, online);
    }
    std::printf("steambroker: %s is %llu\n", name.c_str(), static_cast<unsigned long long>(id));
    std::fflush(stdout);
    return true;
}

void Broker::Handle(Client& client, const std::vector<uint8_t>& message)
{
    Reader reader(message.data(), message.size());
    const Msg kind = reader.Kind();
    bool good = true;
    if (client.id == 0) {
        good = kind == Msg::Hello && HandleHello(client, reader);
    } else {
        const uint64_t self = client.id;
        switch (kind) {
        case Msg::CreateLobby: {
            const uint64_t call = reader.U64();
            const uint32_t type = reader.U32();
            const uint32_t limit = reader.U32();
            if (!(good = reader.End() && type <= k_ELobbyTypeInvisible))
                break;
            const uint64_t lobbyId = CSteamID(m_nextLobby++, kLobbyInstance, k_EAccountTypeChat, k_EUniversePublic).ConvertToUint64();
            Lobby& lobby = m_lobbies[lobbyId];
            lobby.record.id = lobbyId;
            lobby.record.type = type;
            lobby.record.memberLimit = std::min(limit, kMaxMembers);
            lobby.record.members.push_back(self);
            Send(client, Writer(Msg::LobbyState).Lobby(lobby.record));
            Send(client, Writer(Msg::LobbyCreated).U64(call).I32(k_EResultOK).U64(lobby.record.id));
            break;
        }
        case Msg::JoinLobby: {
            const uint64_t call = reader.U64();
            const uint64_t lobbyId = reader.U64();
            if (!(good = reader.End()))
                break;
            Lobby* lobby = FindLobby(lobbyId);
            uint32_t response = k_EChatRoomEnterResponseSuccess;
            if (lobby == nullptr) {
                response = k_EChatRoomEnterResponseDoesntExist;
            } else if (!IsMember(*lobby, self)) {
                const uint32_t limit = lobby->record.memberLimit != 0 ? lobby->record.memberLimit : kMaxMembers;
                if (lobby->record.members.size() >= std::min(limit, kMaxMembers)) {
                    response = k_EChatRoomEnterResponseFull;
                } else {
                    // The members that were there learn the new list, then of the arrival.
                    const Writer change =
                        Writer(Msg::LobbyChatUpdate).U64(lobbyId).U64(self).U64(self).U32(k_EChatMemberStateChangeEntered);
                    lobby->record.members.push_back(self);
                    const Writer members = MembersMessage(*lobby);
                    for (uint64_t member : lobby->record.members) {
                        Client* other = member != self ? Find(member) : nullptr;
                        if (other != nullptr) {
                            Send(*other, members);
                            Send(*other, change);
                        }
                    }
                }
            }
            if (lobby != nullptr && response == k_EChatRoomEnterResponseSuccess)
                Send(client, Writer(Msg::LobbyState).Lobby(lobby->record));
            Send(client, Writer(Msg::LobbyEntered).U64(call).U64(lobbyId).U32(response));
            break;
        }
        case Msg::LeaveLobby: {
            const uint64_t lobbyId = reader.U64();
            if ((good = reader.End()))
                RemoveMember(lobbyId, self, k_EChatMemberStateChangeLeft);
            break;
        }
        case Msg::SetLobbyData: {
            const uint64_t lobbyId = reader.U64();
            std::string key = reader.Text();
            std::string value = reader.Text();
            if (!(good = reader.End()))
                break;
            Lobby* lobby = FindLobby(lobbyId);
            if (lobby == nullptr || !IsOwner(*lobby, self))
                break;
            lobby->record.data[key] = value;
            SendToMembers(*lobby, Writer(Msg::LobbyData).U64(lobbyId).Text(key).Text(value));
            SendToMembers(*lobby, Writer(Msg::LobbyDataUpdate).U64(lobbyId).U64(lobbyId).U8(1));
            break;
        }
        case Msg::SetMemberData: {
            const uint64_t lobbyId = reader.U64();
            std::string key = reader.Text();
            std::string value = reader.Text();
            if (!(good = reader.End()))
                break;
            Lobby* lobby = FindLobby(lobbyId);
            if (lobby == nullptr || !IsMember(*lobby, self))
                break;
            lobby->record.memberData[self][key] = value;
            SendToMembers(*lobby, Writer(Msg::LobbyMemberData).U64(lobbyId).U64(self).Text(key).Text(value));
            SendToMembers(*lobby, Writer(Msg::LobbyDataUpdate).U64(lobbyId).U64(self).U8(1));
            break;
        }
        case Msg::SetMemberLimit: {
            const uint64_t lobbyId = reader.U64();
            const uint32_t limit = reader.U32();
            if (!(good = reader.End()))
                break;
            Lobby* lobby = FindLobby(lobbyId);
            if (lobby == nullptr || !IsOwner(*lobby, self))
                break;
            lobby->record.memberLimit = std::min(limit, kMaxMembers);
            SendToMembers(*lobby, MembersMessage(*lobby));
            break;
        }
        case Msg::SetGameServer: {
            const uint64_t lobbyId = reader.U64();
            const uint32_t ip = reader.U32();
            const uint16_t port = reader.U16();
            const uint64_t server = reader.U64();
            if (!(good = reader.End()))
                break;
            Lobby* lobby = FindLobby(lobbyId);
            if (lobby != nullptr && IsOwner(*lobby, self)) {
                lobby->serverIp = ip;
                lobby->serverPort = port;
                lobby->server = server;
            }
            break;
        }
        case Msg::SendChat: {
            const uint64_t lobbyId = reader.U64();
            std::string bytes = reader.Text();
            if (!(good = reader.End() && !bytes.empty() && bytes.size() <= kMaxChatBytes))
                break;
            Lobby* lobby = FindLobby(lobbyId);
            if (lobby == nullptr || !IsMember(*lobby, self))
                break;
            SendToMembers(*lobby, Writer(Msg::LobbyChatMsg).U64(lobbyId).U64(self).U32(lobby->nextChat++).U8(k_EChatEntryTypeChatMsg).Text(bytes));
            break;
        }
        case Msg::RequestList: {
            const uint64_t call = reader.U64();
            const uint32_t limit = reader.U32();
            const uint32_t filters = reader.U32();
            struct Filter {
                std::string key, value;
                int32_t comparison;
            };
            std::vector<Filter> list;
            for (uint32_t i = 0; reader.Ok() && i < filters && i < 64; ++i) {
                Filter filter;
                filter.key = reader.Text();
                filter.value = reader.Text();
                filter.comparison = reader.I32();
                list.push_back(filter);
            }
            if (!(good = reader.End()))
                break;
            std::vector<uint64_t> found;
            for (const auto& [lobbyId, lobby] : m_lobbies) {
                if (found.size() >= limit)
                    break;
                if (lobby.record.type != k_ELobbyTypePublic && lobby.record.type != k_ELobbyTypeInvisible)
                    continue;
                const bool matches = std::all_of(list.begin(), list.end(), [&](const Filter& filter) {
                    return Matches(lobby, filter.key, filter.value, filter.comparison);
                });
                if (matches) {
                    found.push_back(lobbyId);
                    Send(client, Writer(Msg::LobbyState).Lobby(lobby.record));
                }
            }
            Writer result(Msg::LobbyList);
            result.U64(call).U32(static_cast<uint32_t>(found.size()));
            for (uint64_t lobbyId : found)
                result.U64(lobbyId);
            Send(client, result);
            break;
        }
        case Msg::RequestData: {
            const uint64_t lobbyId = reader.U64();
            if (!(good = reader.End()))
                break;
            Lobby* lobby = FindLobby(lobbyId);
            if (lobby != nullptr)
                Send(client, Writer(Msg::LobbyState).Lobby(lobby->record));
            Send(client, Writer(Msg::LobbyDataUpdate).U64(lobbyId).U64(lobbyId).U8(lobby != nullptr ? 1 : 0));
            break;
        }
        case Msg::SetStat: {
            std::string name = reader.Text();
            const int32_t value = reader.I32();
            if ((good = reader.End() && !name.empty()))
                m_stats[client.name][name] = value;
            break;
        }
        case Msg::SetAchievement: {
            std::string name = reader.Text();
            if ((good = reader.End() && !name.empty()))
                m_achievements[client.name].insert(name);
            break;
        }
        default:
            good = false;
            break;
        }
    }
    if (!good) {
        char why[80];
        std::snprintf(why, sizeof why, "a malformed message (kind %u, %zu bytes)", static_cast<unsigned>(kind), message.size());
        Close(client, why);
    }
}

int Listen(uint16_t port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 64) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

uint16_t BoundPort(int fd)
{
    sockaddr_in address{};
    socklen_t size = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

bool WritePortFile(const std::string& path, uint16_t port)
{
    const std::string temporary = path + ".part";
    FILE* file = std::fopen(temporary.c_str(), "w");
    if (file == nullptr)
        return false;
    std::fprintf(file, "%u\n", port);
    const bool written = std::fclose(file) == 0;
    return written && std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    unsigned long port = 0;
    std::string portFile;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--port" && i + 1 < argc) {
            char* end = nullptr;
            port = std::strtoul(argv[++i], &end, 10);
            if (*end != '\0' || port > 65535) {
                std::fprintf(stderr, "steambroker: bad port \"%s\"\n", argv[i]);
                return 2;
            }
        } else if (option == "--port-file" && i + 1 < argc) {
            portFile = argv[++i];
        } else {
            std::fprintf(stderr, "usage: steambroker [--port N] [--port-file PATH]\n");
            return 2;
        }
    }
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    const int listener = Listen(static_cast<uint16_t>(port));
    if (listener < 0) {
        std::perror("steambroker: listen");
        return 1;
    }
    const uint16_t bound = BoundPort(listener);
    if (!portFile.empty() && !WritePortFile(portFile, bound)) {
        std::fprintf(stderr, "steambroker: cannot write %s\n", portFile.c_str());
        return 1;
    }
    std::printf("steambroker: port %u\n", bound);
    std::fflush(stdout);
    Broker(listener).Run();
    close(listener);
    return 0;
}
