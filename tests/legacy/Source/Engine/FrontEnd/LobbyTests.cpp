// The legacy lobby and its back-ends: the lobby without a back-end, forwarding and delivery; the
// LAN back-end's list, messages, descriptions and its 388-byte answer, also hosted and listed over
// the loopback transport, by a second lobby in this process and by one in another process; the Steam back-end's conversions, published keys, descriptions, the
// peer's events and the lobby chat over a scripted Steam client.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Compat/Steam/SteamBackend.h"
#include "Compat/Steam/steam_api.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/FrontEnd/LobbyLAN.h"
#include "Source/Engine/FrontEnd/LobbySteam.h"
#include "Source/Engine/Menus/Multiplayer/MultiplayerConnect.h"
#include "Source/NetworkSession/source/Session.h"
#include "Source/SteamLobby/SteamFuncs.h"
#include "tests/Support/Net/LoopbackDirectPlay.h"
#include "tests/Support/Net/SteamBrokerKit.h"
#include "tests/Support/Net/SteamLobbyWorld.h"
#include "tests/Support/Waiting.h"

namespace {

std::string Narrow(const wchar_t* text)
{
    std::string out;
    for (const wchar_t* c = text; c != nullptr && *c != L'\0'; ++c)
        out.push_back(*c < 128 ? static_cast<char>(*c) : '?');
    return out;
}

std::string Param(const LobbySessionDesc& description, const char* name)
{
    const wchar_t* value = description.FindParam(name);
    return value != nullptr ? Narrow(value) : "<none>";
}

// Every event as a line of text.
class Receiver : public LobbyEvent {
public:
    void OnLobbyPlayerConnect(const wchar_t* name, bool) override { lines.push_back("connect " + Narrow(name)); }
    void OnLobbyPlayerDisconnect(const wchar_t* name) override { lines.push_back("disconnect " + Narrow(name)); }
    void OnLobbyPlayerChanged(const wchar_t* name) override { lines.push_back("changed " + Narrow(name)); }
    void OnLobbyChat(LobbyChatType type, const wchar_t* from, const wchar_t* text) override
    {
        lines.push_back("chat " + std::to_string(type) + " " + Narrow(from) + ": " + Narrow(text));
        wideText = text;
    }
    void OnLobbyChatConnectResult(bool ok, unsigned long) override { lines.push_back(ok ? "chat ok" : "chat failed"); }
    void OnLobbySessionAdded(const LobbySessionDesc& description, unsigned long long id) override
    {
        lines.push_back("added " + std::to_string(id) + " " + Param(description, "name"));
        last = description;
    }
    void OnLobbySessionAddedDirect(const LobbySessionDesc& description, unsigned long long id) override
    {
        lines.push_back("direct " + std::to_string(id) + " " + Param(description, "name"));
        last = description;
    }
    void OnLobbySessionDeleted(unsigned long long id) override { lines.push_back("deleted " + std::to_string(id)); }
    void OnLobbySessionUpdated(unsigned long long id) override { lines.push_back("updated " + std::to_string(id)); }
    void OnLobbyRoomAdded(unsigned long long) override {}
    void OnLobbyRoomJoinedResult(LobbyRoomType, bool) override {}
    void OnLobbyDisconnected(const wchar_t*) override {}

    std::vector<std::string> lines;
    LobbySessionDesc last;
    std::wstring wideText;
};

// A LAN list the test fills.
class FakeLister : public LobbyLAN::Lister {
public:
    explicit FakeLister(std::vector<Net::SessionInfo>* found) : m_found(found) {}
    size_t Count() const override { return m_found->size(); }
    void GetSessionList(std::vector<Net::SessionInfo>& sessions) const override
    {
        sessions.insert(sessions.end(), m_found->begin(), m_found->end());
    }

private:
    std::vector<Net::SessionInfo>* m_found;
};

Net::SessionInfo Found(const wchar_t* name, std::vector<uint8_t> response = {})
{
    Net::SessionInfo info;
    info.sessionName = name;
    info.roundTripMs = 35;
    info.maxPlayers = 8;
    info.currentPlayers = 1;
    info.hasPassword = true;
    info.responseData = std::move(response);
    return info;
}

std::vector<std::string> Drain(LobbyNetwork& network)
{
    std::vector<std::string> out;
    BufferMessage message;
    while (network.GetMessage(message)) {
        uint32_t id = 0;
        EXPECT_TRUE(message.ReadId(id));
        out.push_back(std::to_string(message.type) + ":" + std::to_string(id));
    }
    EXPECT_EQ(message.type, 0);
    EXPECT_TRUE(message.data.empty());
    return out;
}

// ---- the lobby ----

TEST(LegacyLobby, WithoutABackEndEveryCallIsFalseOrNothing)
{
    Lobby lobby;
    Receiver receiver;
    lobby.SetEventCallback(&receiver);
    LobbySessionDesc description;
    description.SetParam("name", L"kept");
    lobby.SessionGetList();
    lobby.RefreshPlayers();
    lobby.Think();
    lobby.Update();
    lobby.SessionHost(nullptr, description);
    EXPECT_FALSE(lobby.SessionUpdate(1));
    lobby.SessionUpdated(1);
    EXPECT_FALSE(lobby.SessionGetDescription(0, description));
    EXPECT_EQ(Param(description, "name"), "kept");
    lobby.ChatConnect("me");
    lobby.ChatSendMessage(LobbyChat_Channel, L"", L"hello");
    EXPECT_FALSE(lobby.HasChat());
    EXPECT_TRUE(receiver.lines.empty());
    LobbySessionDesc hosted;
    lobby.GetHostLobbySessionDesc(hosted);
    EXPECT_EQ(hosted.GetParamCount(), 0u);
    // The chat line reaches the receiver whatever the back-end; a peer's text is handed on as it is.
    lobby.ChatReceiveMessage(LobbyChat_Whisper, L"Bob", L"50%s %n");
    EXPECT_EQ(receiver.lines, std::vector<std::string>{"chat 1 Bob: 50%s %n"});
    lobby.SetEventCallback(nullptr);
    lobby.ChatReceiveMessage(LobbyChat_Channel, L"Bob", L"nobody hears");
    EXPECT_EQ(receiver.lines.size(), 1u);
}

TEST(LegacyLobby, QueuedSessionsReachTheReceiverAsDescriptionsThenChanges)
{
    std::vector<Net::SessionInfo> found = {Found(L"First"), Found(L"Second")};
    auto* lan = new LobbyLAN([&] { return std::make_unique<FakeLister>(&found); });
    Lobby lobby;
    Receiver receiver;
    lobby.SetNetwork(lan);
    lobby.SetEventCallback(&receiver);
    lobby.Think();
    lobby.Update();
    EXPECT_EQ(receiver.lines, (std::vector<std::string>{"added 0 First", "updated 0", "added 1 Second", "updated 1"}));
    // A session the back-end can no longer describe is not announced; its change still is.
    found.push_back(Found(L"Third"));
    lan->Think();
    lan->SessionListStop();
    receiver.lines.clear();
    lobby.Update();
    EXPECT_EQ(receiver.lines, std::vector<std::string>{"updated 2"});
    // The Steam form of delivery: the described session handed over directly.
    lobby.SessionGetList();
    lobby.Think();
    receiver.lines.clear();
    lobby.SessionUpdated(1);
    lobby.SessionUpdated(1ull << 32 | 1);
    EXPECT_EQ(receiver.lines, std::vector<std::string>{"direct 1 Second"});
}

// ---- the LAN back-end ----

TEST(LegacyLobbyLAN, TwoSessionsFoundAtOnceQueueOneThreeForEachInIndexOrder)
{
    std::vector<Net::SessionInfo> found;
    int made = 0;
    LobbyLAN lan([&] {
        ++made;
        return std::make_unique<FakeLister>(&found);
    });
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(lan.IsListing());
    lan.Think();
    EXPECT_TRUE(Drain(lan).empty());
    found = {Found(L"A"), Found(L"B")};
    lan.Think();
    EXPECT_EQ(Drain(lan), (std::vector<std::string>{"1:0", "3:0", "1:1", "3:1"}));
    found.push_back(Found(L"C"));
    lan.Think();
    EXPECT_EQ(Drain(lan), (std::vector<std::string>{"1:2", "3:2"}));
    // A shorter list replaces the local one without a message.
    found.resize(1);
    lan.Think();
    EXPECT_TRUE(Drain(lan).empty());
    EXPECT_EQ(lan.Sessions().size(), 1u);
    // Listing again starts over with an empty list and a new enumerator.
    lan.SessionList();
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(lan.Sessions().empty());
    lan.Think();
    EXPECT_EQ(Drain(lan), (std::vector<std::string>{"1:0", "3:0"}));
    lan.SessionJoin(L"A");
    EXPECT_FALSE(lan.IsListing());
    EXPECT_TRUE(lan.Sessions().empty());
    lan.Think();
    EXPECT_TRUE(Drain(lan).empty());
    // A session layer that refuses an enumerator leaves nothing to list.
    LobbyLAN refused([] { return std::unique_ptr<LobbyLAN::Lister>(); });
    EXPECT_FALSE(refused.IsListing());
    refused.Think();
    EXPECT_TRUE(Drain(refused).empty());
}

TEST(LegacyLobbyLAN, DescriptionsReadTheAnswerOnlyWhenItHasItsSize)
{
    EnumInfo answer;
    answer.map = L"2P_Ring";
    answer.gameMode = L"Deathmatch";
    answer.currentPlayers = 3;
    answer.maxPlayers = 6;
    std::vector<uint8_t> good = answer.Encode();
    std::vector<uint8_t> short_ = good;
    short_.pop_back();
    std::vector<uint8_t> long_ = good;
    long_.push_back(0);
    struct Case {
        const char* name;
        std::vector<uint8_t> response;
        const char* map;
        const char* mode;
        const char* version;
        const char* players;
        const char* maxPlayers;
    } cases[] = {
        {"this edition's answer", good, "2P_Ring", "Deathmatch", "2.1", "3", "6"},
        {"one byte short", short_, "<none>", "<none>", "<none>", "1", "8"},
        {"one byte long", long_, "<none>", "<none>", "<none>", "1", "8"},
        {"no answer", {}, "<none>", "<none>", "<none>", "1", "8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Net::SessionInfo> found = {Found(L"Game", c.response)};
        LobbyLAN lan([&] { return std::make_unique<FakeLister>(&found); });
        lan.Think();
        LobbySessionDesc description;
        description.SetParam("stale", L"x");
        ASSERT_TRUE(lan.SessionGetDescription(0, description));
        EXPECT_EQ(Param(description, "stale"), "<none>");
        // The session's address cannot be read: the fallback.
        EXPECT_EQ(Param(description, "url"), "Unknown");
        EXPECT_EQ(Param(description, "port"), "0");
        EXPECT_EQ(Param(description, "name"), "Game");
        EXPECT_EQ(Param(description, "password"), "1");
        EXPECT_EQ(Param(description, "ping"), "35");
        EXPECT_EQ(Param(description, "id"), "0");
        EXPECT_EQ(Param(description, "map"), c.map);
        EXPECT_EQ(Param(description, "gamemode"), c.mode);
        EXPECT_EQ(Param(description, "version"), c.version);
        EXPECT_EQ(Param(description, "numplayers"), c.players);
        EXPECT_EQ(Param(description, "maxplayers"), c.maxPlayers);
        // Ids beyond the list or with an upper half are not described.
        EXPECT_FALSE(lan.SessionGetDescription(1, description));
        EXPECT_FALSE(lan.SessionGetDescription(1ull << 32, description));
    }
}

TEST(LegacyLobbyLAN, TheAnswerHoldsUtf32TextsTheVersionAndTheCountsInItsBytes)
{
    const std::wstring map64(64, L'M');
    struct Case {
        const char* name;
        std::wstring map, mode;
        std::wstring mapBack, modeBack;
    } cases[] = {
        {"short texts", L"Ring", L"DM", L"Ring", L"DM"},
        {"a 64-character map fills its field", map64, L"DM", map64, L"DM"},
        {"longer texts are cut to their fields", map64 + L"XYZ", std::wstring(40, L'g'), map64, std::wstring(32, L'g')},
        {"characters beyond the basic plane", L"\U0001F680 base", L"\u00e9", L"\U0001F680 base", L"\u00e9"},
        {"empty", L"", L"", L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnumInfo info;
        info.map = c.map;
        info.gameMode = c.mode;
        info.currentPlayers = 2;
        info.maxPlayers = 4;
        const std::vector<uint8_t> bytes = info.Encode();
        ASSERT_EQ(bytes.size(), 388u);
        EXPECT_EQ(bytes[384], 2);
        EXPECT_EQ(bytes[385], 1);
        EXPECT_EQ(bytes[386], 2);
        EXPECT_EQ(bytes[387], 4);
        // The first character little-endian at the field's start.
        if (!c.map.empty()) {
            const uint32_t first = static_cast<uint32_t>(c.map[0]);
            EXPECT_EQ(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24, first);
        }
        // The map field is zero past the text and does not run into the mode field.
        for (size_t i = std::min<size_t>(c.map.size(), 64) * 4; i < 256; ++i)
            ASSERT_EQ(bytes[i], 0) << i;
        EnumInfo back;
        ASSERT_TRUE(EnumInfo::Decode(bytes, back));
        EXPECT_EQ(back.map, c.mapBack);
        EXPECT_EQ(back.gameMode, c.modeBack);
        EXPECT_EQ(back.versionMajor, 2);
        EXPECT_EQ(back.versionMinor, 1);
    }
}

TEST(LegacyLobbyLAN, APeersAnswerIsReadWithinItsFieldsWithBadCharactersReplaced)
{
    std::vector<uint8_t> bytes(388, 0);
    auto put = [&](size_t at, uint32_t unit) {
        for (int b = 0; b < 4; ++b)
            bytes[at + static_cast<size_t>(b)] = static_cast<uint8_t>(unit >> (8 * b));
    };
    // The map: 'A', a surrogate, a value beyond Unicode, 'B', a zero, then 'C' that is not read.
    put(0, 'A');
    put(4, 0xD800);
    put(8, 0x110000);
    put(12, 'B');
    put(20, 'C');
    // The mode fills its field without a terminator; the version bytes follow it.
    for (size_t i = 0; i < 32; ++i)
        put(256 + 4 * i, 'm');
    bytes[384] = 3;
    bytes[385] = 7;
    EnumInfo info;
    ASSERT_TRUE(EnumInfo::Decode(bytes, info));
    EXPECT_EQ(info.map, std::wstring(L"A\uFFFD\uFFFDB"));
    EXPECT_EQ(info.gameMode, std::wstring(32, L'm'));
    std::vector<Net::SessionInfo> found = {Found(L"Odd", bytes)};
    LobbyLAN lan([&] { return std::make_unique<FakeLister>(&found); });
    lan.Think();
    LobbySessionDesc description;
    ASSERT_TRUE(lan.SessionGetDescription(0, description));
    EXPECT_EQ(Param(description, "version"), "3.7");
    EXPECT_EQ(Param(description, "numplayers"), "0");
    bytes.resize(10);
    EXPECT_FALSE(EnumInfo::Decode(bytes, info));
}

// Hosting and listing over the loopback transport: one lobby hosts a session and publishes its
// answer, another lobby's LAN back-end finds it through the session layer's enumerator.
TEST(LegacyLobbyLAN, AHostedSessionIsListedByAnotherLobbyWithItsMapAndPlayers)
{
    LoopbackDirectPlay::Registration registration;
    ASSERT_TRUE(registration.Registered());
    Net::SessionDescription sessionDesc;
    sessionDesc.sessionName = L"Loop game";
    sessionDesc.password = L"secret";
    sessionDesc.maxPlayers = 4;
    // The identifier a lobby's enumerator looks for while the lobby has no back-end yet.
    sessionDesc.application = MultiplayerConnect::ApplicationId();
    Net::PlayerDescription player;
    player.name = L"Host";
    Net::Session session(Net::Authentication(), sessionDesc, player, 0);

    Lobby host;
    host.SetNetwork(new LobbyLAN);
    LobbySessionDesc description;
    description.SetParam("map", L"2P_Ring");
    description.SetParam("gamemode", L"Deathmatch");
    description.SetParam("numplayers", 2);
    description.SetParam("maxplayers", 4);
    description.SetParam("name", L"overwritten");
    host.SessionHost(&session, description);
    LobbySessionDesc stored;
    host.GetHostLobbySessionDesc(stored);
    EXPECT_EQ(Param(stored, "name"), "Loop game");
    EXPECT_EQ(Param(stored, "password"), "1");
    EXPECT_EQ(Param(stored, "map"), "2P_Ring");
    EXPECT_NE(Param(stored, "url"), "<none>");
    EXPECT_NE(Param(stored, "port"), "0");
    EXPECT_FALSE(dynamic_cast<LobbyLAN*>(host.GetNetwork())->IsListing());

    Lobby joiner;
    auto* lan = new LobbyLAN;
    joiner.SetNetwork(lan);
    ASSERT_TRUE(lan->IsListing());
    Receiver receiver;
    joiner.SetEventCallback(&receiver);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (receiver.lines.empty() && std::chrono::steady_clock::now() < deadline) {
        joiner.Think();
        joiner.Update();
    }
    ASSERT_EQ(receiver.lines, (std::vector<std::string>{"added 0 Loop game", "updated 0"}));
    EXPECT_EQ(Param(receiver.last, "map"), "2P_Ring");
    EXPECT_EQ(Param(receiver.last, "gamemode"), "Deathmatch");
    EXPECT_EQ(Param(receiver.last, "numplayers"), "2");
    EXPECT_EQ(Param(receiver.last, "maxplayers"), "4");
    EXPECT_EQ(Param(receiver.last, "version"), "2.1");
    EXPECT_EQ(Param(receiver.last, "password"), "1");
    EXPECT_EQ(Param(receiver.last, "port"), Param(stored, "port"));
}

// The lister of the two-process case, in this program started again: a lobby whose LAN back-end
// finds the session its parent hosts (the kit's host on port QV_LEGACY_LAN_HOST, reached as a
// LAN's broadcast would reach it) and reads the host's answer: name, map, mode, players.
TEST(LegacyLobbyLANOtherProcess, ListsAndDescribesTheSessionItsParentHosts)
{
    const char* hostPort = std::getenv("QV_LEGACY_LAN_HOST");
    if (hostPort == nullptr)
        GTEST_SKIP() << "run by LegacyLobbyLAN.AHostedSessionIsListedByAnotherProcesssLobbyWithItsMapAndPlayers";
    LoopbackDirectPlay::Registration registration;
    ASSERT_TRUE(registration.Registered());
    LoopbackDirectPlay::AddHostOfAnotherProcess(static_cast<uint16_t>(std::atoi(hostPort)));
    Lobby lister;
    auto* lan = new LobbyLAN;
    lister.SetNetwork(lan);
    ASSERT_TRUE(lan->IsListing()) << "no enumeration started";
    Receiver receiver;
    lister.SetEventCallback(&receiver);
    QvTest::Eventually(
        [&] {
            lister.Think();
            lister.Update();
            return receiver.lines.size() >= 2;
        },
        std::chrono::seconds(30));
    LoopbackDirectPlay::ForgetHostsOfOtherProcesses();
    ASSERT_EQ(receiver.lines, (std::vector<std::string>{"added 0 Far game", "updated 0"}));
    const struct {
        const char* key;
        std::string value;
    } keys[] = {{"map", "4P_Skirmish"}, {"gamemode", "Deathmatch"}, {"numplayers", "3"}, {"maxplayers", "4"},
                {"version", "2.1"},     {"password", "0"},          {"port", hostPort}};
    for (const auto& k : keys)
        EXPECT_EQ(Param(receiver.last, k.key), k.value) << k.key;
    LobbySessionDesc described;
    ASSERT_TRUE(lister.SessionGetDescription(0, described));
    EXPECT_EQ(Param(described, "name"), "Far game");
    EXPECT_EQ(Param(described, "map"), "4P_Skirmish");
}

// A session hosted in this process is listed by a lobby in another: this program started again
// (the case above), given the port the host's transport took (any free one, so that runs side by
// side do not meet), exits with its verdict; the host answers from here.
TEST(LegacyLobbyLAN, AHostedSessionIsListedByAnotherProcesssLobbyWithItsMapAndPlayers)
{
    LoopbackDirectPlay::Registration registration;
    ASSERT_TRUE(registration.Registered());
    Net::SessionDescription sessionDesc;
    sessionDesc.sessionName = L"Far game";
    sessionDesc.maxPlayers = 4;
    sessionDesc.application = MultiplayerConnect::ApplicationId();
    Net::PlayerDescription player;
    player.name = L"Host";
    Net::Session session(Net::Authentication(), sessionDesc, player, 0);
    Lobby host;
    host.SetNetwork(new LobbyLAN);
    LobbySessionDesc description;
    description.SetParam("map", L"4P_Skirmish");
    description.SetParam("gamemode", L"Deathmatch");
    description.SetParam("numplayers", 3);
    description.SetParam("maxplayers", 4);
    host.SessionHost(&session, description);
    LobbySessionDesc stored;
    host.GetHostLobbySessionDesc(stored);
    const std::string port = Param(stored, "port");
    ASSERT_NE(port, "<none>");
    ASSERT_NE(port, "0");
    const uint32_t answeredBefore = LoopbackDirectPlay::EnumResponsesSent();

    const pid_t child = SteamBrokerKit::StartThisProgram("LegacyLobbyLANOtherProcess.*", {"QV_LEGACY_LAN_HOST=" + port});
    ASSERT_GT(child, 0) << "the lister's program did not start";
    int status = -1;
    const bool ended = QvTest::Eventually(
        [&] {
            if (waitpid(child, &status, WNOHANG) == child)
                return true;
            host.Think();
            host.Update();
            return false;
        },
        std::chrono::seconds(90));
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the lister did not finish";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the lister's status " << status;
    EXPECT_GT(LoopbackDirectPlay::EnumResponsesSent(), answeredBefore) << "the answer did not come from this process";
}

// ---- the Steam back-end ----

TEST(LegacyLobbySteamText, ConversionsCutAtAWholeCharacterAndReplaceBadOnes)
{
    using LobbySteamText::StringQV2ToSteam;
    using LobbySteamText::StringSteamToQV2;
    EXPECT_EQ(StringQV2ToSteam(L"Ring \u00e9\u20ac\U0001F680"), "Ring \xC3\xA9\xE2\x82\xAC\xF0\x9F\x9A\x80");
    EXPECT_EQ(StringQV2ToSteam(nullptr), "");
    EXPECT_EQ(StringSteamToQV2("Ring \xC3\xA9\xE2\x82\xAC\xF0\x9F\x9A\x80"), std::wstring(L"Ring \u00e9\u20ac\U0001F680"));
    EXPECT_EQ(StringSteamToQV2(static_cast<const char*>(nullptr)), L"");
    // 1,023 bytes at most: 1,022 ASCII letters leave no room for a two-byte letter.
    struct Cut {
        const char* name;
        std::wstring text;
        size_t bytes;
    } cuts[] = {
        {"ASCII", std::wstring(2000, L'a'), 1023},
        {"two-byte letters", std::wstring(600, L'\u00e9'), 1022},
        {"a two-byte letter at the edge", std::wstring(1022, L'a') + L"\u00e9", 1022},
        {"a four-byte letter at the edge", std::wstring(1020, L'a') + L"\U0001F680", 1020},
        {"fits exactly", std::wstring(1019, L'a') + L"\U0001F680", 1023},
    };
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.name);
        const std::string out = StringQV2ToSteam(c.text.c_str());
        EXPECT_EQ(out.size(), c.bytes);
        // Decoding gives back a prefix of the text: no sequence was split.
        const std::wstring back = StringSteamToQV2(out);
        EXPECT_EQ(back, c.text.substr(0, back.size()));
        EXPECT_EQ(back.find(L'\uFFFD'), std::wstring::npos);
    }
    EXPECT_EQ(StringSteamToQV2(std::string(3000, 'w')).size(), 1023u);
    struct Bad {
        const char* name;
        std::string bytes;
        std::wstring text;
    } bad[] = {
        {"a lone continuation", "a\x80" "b", L"a\uFFFDb"},
        {"a sequence cut by the end", "a\xE2\x82", L"a\uFFFD"},
        {"a sequence cut by a letter", "\xE2\x82z", L"\uFFFDz"},
        {"an overlong form", "\xC0\xAF", L"\uFFFD\uFFFD"},
        {"a surrogate", "\xED\xA0\x80", L"\uFFFD"},
        {"beyond Unicode", "\xF4\x90\x80\x80", L"\uFFFD"},
    };
    for (const Bad& c : bad) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StringSteamToQV2(c.bytes), c.text);
    }
    const wchar_t surrogate[] = {L'x', static_cast<wchar_t>(0xDC00), 0};
    EXPECT_EQ(StringQV2ToSteam(surrogate), "x\xEF\xBF\xBD");
}

TEST(LegacyLobbySteamText, OptionsPublishTheirNamesInOneKeyAndAreSplitAtTheBar)
{
    LobbySessionDesc description;
    description.SetParam("name", L"Caf\u00e9");
    description.SetParam("opt_resources", L"High");
    description.SetParam("map", L"2P_Ring");
    description.SetParam("opt_victory", L"Capital ships");
    SteamLobbySessionDesc steam;
    steam.SetParam("stale", "x");
    LobbySteamText::ConvertDescToSteamDesc(description, steam);
    ASSERT_EQ(steam.GetParamCount(), 3u);
    EXPECT_STREQ(steam.FindParam("name"), "Caf\xC3\xA9");
    EXPECT_STREQ(steam.FindParam("map"), "2P_Ring");
    // Peers read the option's name alone.
    EXPECT_STREQ(steam.FindParam("CK_GameTypeOption"), "opt_victory");
    EXPECT_EQ(steam.FindParam("stale"), nullptr);

    struct Split {
        const char* name;
        std::wstring combined;
        std::string optionName;
        std::wstring value;
    } splits[] = {
        {"name and value", L"opt_victory|Capital ships", "opt_victory", L"Capital ships"},
        {"the first bar splits", L"a|b|c", "a", L"b|c"},
        {"no bar: the name alone", L"opt_victory", "opt_victory", L""},
        {"an empty name", L"|v", "", L"v"},
        {"parts cut to 255", std::wstring(300, L'n') + L"|" + std::wstring(300, L'v'), std::string(255, 'n'), std::wstring(255, L'v')},
    };
    for (const Split& c : splits) {
        SCOPED_TRACE(c.name);
        std::string name;
        std::wstring value;
        LobbySteamText::SteamSplitCombinedOption(c.combined, name, value);
        EXPECT_EQ(name, c.optionName);
        EXPECT_EQ(value, c.value);
    }
}

class World : public SteamLobbyKit::LobbyWorld {
public:
    bool SendLobbyChatMsg(CSteamID lobby, const void* data, int size) override
    {
        sent.emplace_back(lobby.ConvertToUint64(), std::string(static_cast<const char*>(data), static_cast<size_t>(size)));
        return true;
    }
    std::vector<std::pair<uint64_t, std::string>> sent;
};

class LegacyLobbySteam : public testing::Test {
protected:
    void SetUp() override
    {
        SteamStandIn::InstallBackend(&world);
        ASSERT_TRUE(SteamFuncs::Startup());
        SetApplicationLobby(&lobby);
        steam = new LobbySteam;
        lobby.SetNetwork(steam);
        lobby.SetEventCallback(&receiver);
        world.calls.clear();
    }
    void TearDown() override
    {
        lobby.SetNetwork(nullptr);
        SetApplicationLobby(nullptr);
        SteamFuncs::Shutdown();
        SteamStandIn::InstallBackend(nullptr);
    }
    void Created(uint64_t id)
    {
        LobbyCreated_t created;
        created.m_eResult = k_EResultOK;
        created.m_ulSteamIDLobby = id;
        SteamStandIn::PostCallResult(world.lastCall, created);
        SteamAPI_RunCallbacks();
    }

    World world;
    Lobby lobby;
    Receiver receiver;
    LobbySteam* steam = nullptr;
};

TEST_F(LegacyLobbySteam, HostingPublishesTheConvertedKeys)
{
    LobbySessionDesc description;
    description.SetParam("name", L"Caf\u00e9");
    description.SetParam("map", L"2P_Ring");
    description.SetParam("gamemode", L"Deathmatch");
    description.SetParam("numplayers", 2);
    description.SetParam("maxplayers", 4);
    description.SetParam("opt_victory", L"Capital ships");
    steam->SessionHost(description, nullptr);
    EXPECT_EQ(world.Calls("create "), std::vector<std::string>{"create 2 4"});
    Created(SteamLobbyKit::LobbyId(9));
    const SteamLobbySessionDesc& hosted = steam->Peer()->GetHostedDesc();
    EXPECT_STREQ(hosted.FindParam("map"), "2P_Ring");
    EXPECT_STREQ(hosted.FindParam("CK_GameTypeOption"), "opt_victory");
    EXPECT_EQ(hosted.FindParam("opt_victory"), nullptr);
    const auto& data = world.lobbies[SteamLobbyKit::LobbyId(9)].data;
    EXPECT_EQ(data.count("name") ? data.at("name") : "", "Caf\xC3\xA9");
    EXPECT_EQ(data.count("map") ? data.at("map") : "", "2P_Ring");
    EXPECT_EQ(data.count("numplayers") ? data.at("numplayers") : "", "2");
    EXPECT_EQ(steam->GetLobbyID(), SteamLobbyKit::LobbyId(9));
}

TEST_F(LegacyLobbySteam, ListedLobbiesReachTheReceiverDescribedThroughBothServerEvents)
{
    const uint64_t id = SteamLobbyKit::LobbyId(3);
    world.lobbies[id].data = {{"name", "Caf\xC3\xA9"}, {"url", "10.0.0.2"}, {"port", "6112"}, {"map", "2P_Ring"},
                              {"gamemode", "DM"}, {"numplayers", "1"}, {"maxplayers", "4"}};
    lobby.SessionGetList();
    EXPECT_EQ(world.Calls("list").size(), 1u);
    world.DeliverList({id});
    ASSERT_EQ(receiver.lines, std::vector<std::string>{"direct " + std::to_string(id) + " Caf?"});
    EXPECT_EQ(receiver.last.FindParam("name"), std::wstring(L"Caf\u00e9"));
    EXPECT_EQ(Param(receiver.last, "url"), "10.0.0.2");
    EXPECT_EQ(Param(receiver.last, "port"), "6112");
    EXPECT_EQ(Param(receiver.last, "maxplayers"), "4");
    EXPECT_TRUE(lobby.SessionUpdate(id));
    EXPECT_FALSE(lobby.SessionUpdate(SteamLobbyKit::LobbyId(4)));
    receiver.lines.clear();
    LobbySteam::Dispatch dispatch(*steam);
    dispatch.OnServerUpdated(id);
    dispatch.OnServerAdded(id);
    dispatch.OnServerUpdated(SteamLobbyKit::LobbyId(4));
    EXPECT_EQ(receiver.lines, (std::vector<std::string>{"direct " + std::to_string(id) + " Caf?", "direct " + std::to_string(id) + " Caf?"}));
    // Without the application's lobby the events go nowhere.
    SetApplicationLobby(nullptr);
    receiver.lines.clear();
    dispatch.OnServerAdded(id);
    dispatch.OnChat(SteamLobbyChatType_Normal, "x", "y");
    EXPECT_TRUE(receiver.lines.empty());
}

TEST_F(LegacyLobbySteam, ChatConnectsSendsTheTextWithItsTerminatorAndDeliversTheKind)
{
    EXPECT_FALSE(lobby.HasChat());
    lobby.ChatConnect("Alice");
    EXPECT_TRUE(lobby.HasChat());
    std::wstring name;
    steam->PlayerGetName(name);
    EXPECT_EQ(name, L"Alice");
    lobby.ChatSendMessage(LobbyChat_Whisper, L"Bob", L"gl \u00e9");
    ASSERT_EQ(world.sent.size(), 1u);
    EXPECT_EQ(world.sent[0].second, std::string("gl \xC3\xA9\0", 6));
    LobbySteam::Dispatch dispatch(*steam);
    struct Case {
        int steamType;
        const char* from;
        const char* text;
        std::string line;
    } cases[] = {
        {1, "Bob", "psst", "chat 1 Bob: psst"},
        {0, "Bob", "all", "chat 0 Bob: all"},
        {2, "Bob", "%s%n", "chat 0 Bob: %s%n"},
        {1, nullptr, nullptr, "chat 1 : "},
    };
    for (const Case& c : cases) {
        receiver.lines.clear();
        dispatch.OnChat(static_cast<SteamLobbyChatType>(c.steamType), c.from, c.text);
        EXPECT_EQ(receiver.lines, std::vector<std::string>{c.line});
    }
    // This edition's peer keeps no members: the list only empties.
    std::vector<std::wstring> names;
    names.push_back(L"stale");
    steam->PlayerGetList(names);
    EXPECT_TRUE(names.empty());
}

}  // namespace
