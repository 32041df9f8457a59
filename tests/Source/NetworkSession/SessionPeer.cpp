// One peer of the multi-process session tests: a Steam user on the loopback stand-in (the
// environment names the broker and the user) that hosts or joins a game lobby, runs a Steam
// session over it and reports what happens on standard output, one line each:
//   ID <own id>, LOBBY <lobby id>, LISTED <lobby id> <name>, READY, CHAT <from> <text>,
//   JOINED <id>, LEFT <id>, DISCONNECTED <id>, HOST <id>, DATA <from> <index> <length> <ok>,
//   REMOVED (this peer was removed), MANAGER (the link manager is on), ERROR <text>.
// Commands on standard input, one per line: "chat <text>", "send <count>" (reliable data messages
// of mixed sizes to every other player, numbered from 0, in bursts), "manager" (the link manager
// on, as when the match starts), "quit".
// Usage: sessionpeer host <max players> | sessionpeer join
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Compat/Steam/steam_api.h"
#include "Source/Engine/Network/NetworkFuncs.h"
#include "Source/NetworkSession/source/NetException.h"
#include "Source/NetworkSession/source/SteamSession.h"
#include "Source/SteamLobby/SteamPeer.h"
#include "VRK3/Private/Emu/Win/VRK.WinThread.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Say(const char* format, ...)
{
    // One write per line: the session's threads trace while the main thread speaks.
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// The session's traces, for a failed case to show.
void TraceToOutput(const char** pieces, uint32_t count, uint32_t)
{
    std::string line;
    for (uint32_t i = 0; i < count; ++i)
        line += pieces[i];
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    Say("TRACE %s", line.c_str());
}

unsigned long long U(uint64_t id) { return static_cast<unsigned long long>(id); }

// The lobby screens' part: lists and chat reported.
class Events : public SteamEvent {
public:
    void OnClearServerList() override {}
    void OnServerAdded(unsigned long long lobby) override { listed.push_back(lobby); }
    void OnServerListFinished() override { listFinished = true; }
    void OnServerUpdated(unsigned long long) override {}
    void OnChatRoomAdded(unsigned long long) override {}
    void OnChatRoomConnected(unsigned long long, const char*, bool) override {}
    void OnChatRoomUserChanged(unsigned long long, unsigned long long, unsigned int) override {}
    void OnLobbyDataUpdated(unsigned long long, unsigned long long, const wchar_t*) override {}
    void OnChat(SteamLobbyChatType, unsigned long long, unsigned long long user, const char*, const char* text, bool) override
    {
        Say("CHAT %llu %s", user, text);
    }
    void OnLobbyEntryReturned(unsigned long long) override {}
    void OnLobbyMemberJoined(unsigned long long, unsigned long long) override {}
    void OnLobbyMemberLeft(unsigned long long, unsigned long long) override {}

    std::vector<unsigned long long> listed;
    bool listFinished = false;
};

class Joiner {
public:
    void Join(CSteamID lobby) { m_result.Set(NetworkFuncs::JoinLobby(lobby), this, &Joiner::OnEntered); }
    void OnEntered(LobbyEnter_t* entered, bool failure)
    {
        done = true;
        ok = !failure && entered->m_EChatRoomEnterResponse == k_EChatRoomEnterResponseSuccess;
    }
    bool done = false;
    bool ok = false;

private:
    CCallResult<Joiner, LobbyEnter_t> m_result;
};

// Message i: a size from 1 to 1200 bytes that depends on i, each byte a function of i and place.
std::vector<uint8_t> MessageBytes(uint32_t index)
{
    std::vector<uint8_t> bytes(8 + (index * 7919u) % 1193u);
    std::memcpy(bytes.data(), &index, 4);
    for (size_t k = 4; k < bytes.size(); ++k)
        bytes[k] = static_cast<uint8_t>(index * 31u + k);
    return bytes;
}

bool MessageIsWhole(const std::vector<uint8_t>& bytes, uint32_t& index)
{
    if (bytes.size() < 8)
        return false;
    std::memcpy(&index, bytes.data(), 4);
    return bytes == MessageBytes(index);
}

void Pump()
{
    SteamAPI_RunCallbacks();
    usleep(2000);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: sessionpeer host <max players> | sessionpeer join\n");
        return 2;
    }
    const bool hosting = std::strcmp(argv[1], "host") == 0;
    // As the application's start does, before any thread of the porting layer.
    VRK::PrepareMainThread();
    dbOutputHandlerAdd(TraceToOutput);
    if (!NetworkFuncs::Startup()) {
        Say("ERROR no Steam");
        return 1;
    }
    const uint64_t self = NetworkFuncs::GetSteamID();
    Say("ID %llu", U(self));
    Events events;
    SteamPeer peer;
    peer.Initialize("Quorvane", "1", &events);
    Net::Authentication authentication;
    Net::PlayerDescription player;
    player.name = L"Peer";
    std::unique_ptr<Net::SteamSession> session;
    CSteamID lobby;
    try {
        if (hosting) {
            SteamLobbySessionDesc settings;
            settings.SetParam("name", "Game");
            settings.SetParam("maxplayers", argc > 2 ? argv[2] : "8");
            peer.SessionHost(settings);
            while (peer.GetLobbyID() == 0)
                Pump();
            lobby = CSteamID(peer.GetLobbyID());
            Net::SteamSessionDescription description;
            description.sessionName = L"Game";
            description.maxPlayers = static_cast<uint32_t>(std::atoi(argc > 2 ? argv[2] : "8"));
            session = std::make_unique<Net::SteamSession>(authentication, lobby, description, player, &peer);
        } else {
            while (events.listed.empty()) {
                events.listFinished = false;
                peer.SessionGetList(3, 1);
                while (!events.listFinished)
                    Pump();
            }
            lobby = CSteamID(events.listed.front());
            SteamLobbySessionDesc desc;
            peer.SessionGetDesc(lobby.ConvertToUint64(), desc);
            Say("LISTED %llu %s", U(lobby.ConvertToUint64()), desc.FindParam("name") ? desc.FindParam("name") : "");
            Joiner joiner;
            joiner.Join(lobby);
            while (!joiner.done)
                Pump();
            if (!joiner.ok) {
                Say("ERROR join refused");
                return 1;
            }
            peer.SetLobbyID(lobby.ConvertToUint64());
            session = std::make_unique<Net::SteamSession>(0u, authentication, lobby, L"", player, &peer);
        }
    } catch (const std::exception& failure) {
        Say("ERROR %s", failure.what());
        return 1;
    }
    Say("LOBBY %llu", U(lobby.ConvertToUint64()));
    Say("READY");

    fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK);
    std::string input;
    uint32_t toSend = 0;
    uint32_t nextToSend = 0;
    std::map<uint64_t, uint32_t> expected;
    for (;;) {
        Pump();
        char buffer[512];
        const ssize_t got = read(0, buffer, sizeof buffer);
        if (got > 0)
            input.append(buffer, static_cast<size_t>(got));
        for (size_t end; (end = input.find('\n')) != std::string::npos;) {
            const std::string line = input.substr(0, end);
            input.erase(0, end + 1);
            if (line == "quit")
                return 0;
            if (line == "manager") {
                session->SetGameStarted(true);
                session->SwitchSXManager(true);
                Say("MANAGER");
            } else if (line.rfind("chat ", 0) == 0) {
                std::string text = line.substr(5);
                peer.ChatMessage(lobby.ConvertToUint64(), text);
            } else if (line.rfind("send ", 0) == 0) {
                toSend += static_cast<uint32_t>(std::atoi(line.c_str() + 5));
            }
        }
        // Bursts of 150, more than a send window holds.
        for (int i = 0; i < 150 && nextToSend < toSend; ++i, ++nextToSend) {
            const std::vector<uint8_t> bytes = MessageBytes(nextToSend);
            session->Broadcast(bytes.data(), static_cast<uint32_t>(bytes.size()), Net::PacketType::Data, Net::SendMode::Reliable,
                               Net::SendPriority::Normal);
        }
        Net::Message message;
        while (session->GetMessageA(message)) {
            switch (message.kind) {
            case Net::Message::Data: {
                uint32_t index = 0;
                const bool whole = MessageIsWhole(message.data, index);
                const bool inOrder = whole && index == expected[message.playerId];
                if (whole)
                    expected[message.playerId] = index + 1;
                Say("DATA %llu %u %zu %d", U(message.playerId), index, message.data.size(), inOrder ? 1 : 0);
                break;
            }
            case Net::Message::PlayerCreated: Say("JOINED %llu", U(message.playerId)); break;
            case Net::Message::PlayerDestroyed:
                if (message.playerId == self)
                    Say("REMOVED");
                else
                    Say("LEFT %llu", U(message.playerId));
                break;
            case Net::Message::PlayerDisconnected: Say("DISCONNECTED %llu", U(message.playerId)); break;
            case Net::Message::HostMigrated: Say("HOST %llu", U(message.playerId)); break;
            default: break;
            }
        }
    }
}
