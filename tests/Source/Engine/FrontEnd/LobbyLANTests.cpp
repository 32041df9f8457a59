// The LAN lobby over a scripted enumerator and a virtual clock: the session ids, announcing,
// re-announcing and forgetting sessions, restarting the enumeration, the 1412-byte answer a host
// publishes and how a listed session is described; and the real enumerator on this platform.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/FrontEnd/LobbyLAN.h"
#include "Source/NetworkSession/source/NetAddress.h"
#include "Source/NetworkSession/source/Session.h"
#include "tests/Support/Net/LobbyTestKit.h"

namespace {

// One test's world, shared by reference with the finder and the clock callback. A LobbyLAN made
// from it reads it on later calls, so it must be declared before that LobbyLAN and outlive it.
// Changes to a field take effect at the next Think without further wiring. Times are in
// milliseconds.
struct Scripted {
    uint64_t now = 10000;
    int finders = 0;
    bool canFind = true;
    std::vector<Net::DP8SessionInfo> found;
};

class ScriptedFinder : public LobbyLAN::Finder {
public:
    explicit ScriptedFinder(Scripted& s) : m_s(s) {}
    void GetSessionList(std::vector<Net::DP8SessionInfo>& sessions) const override
    {
        // Appends to the caller's list instead of replacing it, and reads the script at the moment
        // of the call, so a finder made before a test changed the list still reports the new one.
        sessions.insert(sessions.end(), m_s.found.begin(), m_s.found.end());
    }

private:
    Scripted& m_s;
};

std::unique_ptr<LobbyLAN> MakeLAN(Scripted& s)
{
    return std::make_unique<LobbyLAN>(
        [&s]() -> std::unique_ptr<LobbyLAN::Finder> {
            // A refused enumerator is not counted, so the counter gives successful creations,
            // including the one made by the constructor.
            if (!s.canFind)
                return nullptr;
            ++s.finders;
            return std::make_unique<ScriptedFinder>(s);
        },
        [&s] { return s.now; });
}

// Builds an instance whose 16 bytes are chosen for the id: bytes 8 to 14 hold their own index and
// byte 15 holds the last argument. Read little-endian, 0x99 there gives 0x990E0D0C0B0A0908. The
// first argument sits in byte 0, outside the id, and tells apart two instances that share one.
Net::DP8SessionInfo Found(uint8_t first, uint8_t last, const wchar_t* name = L"Game")
{
    Net::DP8SessionInfo info;
    uint8_t bytes[16] = {};
    bytes[0] = first;
    for (int i = 8; i < 16; ++i)
        bytes[i] = static_cast<uint8_t>(i);
    bytes[15] = last;
    std::memcpy(&info.instance, bytes, 16);
    info.sessionName = name;
    return info;
}

// Empties the queue into "type:top byte" strings. The id is rebuilt from the first eight data
// bytes, lowest first, and shifted right by 56, which leaves the last byte given to Found: a
// session made with 7 prints as "1:7" and "3:7".
std::vector<std::string> Drain(LobbyLAN& lan)
{
    std::vector<std::string> out;
    BufferMessage m;
    while (lan.NextMessage(m)) {
        uint64_t id = 0;
        for (size_t i = 0; i < 8 && i < m.data.size(); ++i)
            id |= static_cast<uint64_t>(m.data[i]) << (8 * i);
        out.push_back(std::to_string(m.type) + ":" + std::to_string(id >> 56));
    }
    EXPECT_EQ(m.type, 0) << "an empty queue leaves an empty message";
    return out;
}

TEST(LobbyLANSessions, TheIdIsTheLastEightBytesOfTheInstance)
{
    const Net::DP8SessionInfo a = Found(1, 0x99), b = Found(2, 0x99);
    EXPECT_EQ(LobbyLAN::SessionId(a), 0x990E0D0C0B0A0908ull);
    EXPECT_EQ(LobbyLAN::SessionId(a), LobbyLAN::SessionId(b));
    Scripted s;
    auto lan = MakeLAN(s);
    s.found = {a, b};
    lan->Think();
    ASSERT_EQ(lan->Entries().size(), 1u) << "ids equal in their last 8 bytes are one session";
    // Byte 0 of the instance is the low byte of Data1 on a little-endian machine, so 2 identifies
    // the second of the two reports.
    EXPECT_EQ(lan->Entries()[0].info.instance.Data1 & 0xFF, 2u) << "the later report replaced the first";
}

TEST(LobbyLANSessions, ASessionSeenOnceIsAnnouncedThenForgottenSilently)
{
    Scripted s;
    auto lan = MakeLAN(s);
    s.found = {Found(0, 7)};
    lan->Think();
    EXPECT_EQ(Drain(*lan), (std::vector<std::string>{"1:7", "3:7"}));
    s.found.clear();
    // Stops just short of the limit first: 11999 is 1999 ms after the announcement, 12000 is
    // exactly 2000 and still silent, and 12001 is the first time that announces again.
    s.now += 1999;
    lan->Think();
    s.now += 1;
    lan->Think();
    EXPECT_EQ(Drain(*lan), (std::vector<std::string>{})) << "not re-announced at exactly 2000 ms";
    s.now += 1;
    lan->Think();
    EXPECT_EQ(Drain(*lan), (std::vector<std::string>{"1:7", "3:7"}));
    // Measured from the report at 10000, not from the repeated announcement at 12001: announcing a
    // session does not prolong its life, a new report does.
    s.now = 10000 + 3999;
    lan->Think();
    EXPECT_EQ(lan->Entries().size(), 1u);
    s.now = 10000 + 4000;
    lan->Think();
    EXPECT_TRUE(lan->Entries().empty()) << "4000 ms without a report";
    EXPECT_TRUE(Drain(*lan).empty()) << "no message for a removed session";
}

TEST(LobbyLANSessions, LiveSessionsAreReannouncedInTheirFirstSeenOrder)
{
    Scripted s;
    auto lan = MakeLAN(s);
    s.found = {Found(0, 5)};
    lan->Think();
    s.now += 1000;
    // The newcomer is reported ahead of the known session, yet the messages of 5 still come first,
    // because the order is that of first sight and not of the latest report.
    s.found = {Found(0, 6), Found(0, 5)};
    lan->Think();
    EXPECT_EQ(Drain(*lan), (std::vector<std::string>{"1:5", "3:5", "1:6", "3:6"}));
    for (int i = 0; i < 10; ++i) {
        // Steps of 500 ms cannot hit 2001, so the first step past the 2000 ms limit is 2500 ms
        // after the last announcement. The loop ends at 16000, just in time for the second repeat
        // of 6.
        s.now += 500;
        lan->Think();
    }
    // 5 was announced at 10000, 12500, 15000; 6 at 11000, 13500, 16000.
    EXPECT_EQ(Drain(*lan), (std::vector<std::string>{"1:5", "3:5", "1:6", "3:6", "1:5", "3:5", "1:6", "3:6"}));
    s.found.clear();
    s.now = 5;
    lan->Think();
    EXPECT_EQ(lan->Entries().size(), 0u) << "a clock that went back forgets sessions seen in its future";
}

TEST(LobbyLANSessions, TheEnumeratorRestartsEvery8001MillisecondsAndMayBeMissing)
{
    Scripted s;
    auto lan = MakeLAN(s);
    EXPECT_EQ(s.finders, 1);
    // The clock has not moved since construction, yet this Think creates a second enumerator. The
    // 8001 ms period counts from this restart at 10000, so 18000 is too early and 18001 creates
    // the third.
    lan->Think();
    EXPECT_EQ(s.finders, 2) << "no restart has happened yet at construction";
    s.now += 8000;
    lan->Think();
    EXPECT_EQ(s.finders, 2);
    s.now += 1;
    lan->Think();
    EXPECT_EQ(s.finders, 3);
    s.canFind = false;
    s.now += 8001;
    lan->Think();
    // A failed restart leaves no enumerator at all; the one made at 18001 is not kept as a
    // fallback.
    EXPECT_FALSE(lan->HasFinder());
    s.found = {Found(0, 1)};
    s.now += 10;
    lan->Think();
    EXPECT_TRUE(Drain(*lan).empty()) << "without an enumerator nothing is listed";
    s.canFind = true;
    // Asking for the list creates an enumerator at once, although only 10 ms have passed since the
    // failed attempt. The next Think then lists the session with its two messages, types 1 and 3.
    lan->SessionList(true, 0);
    EXPECT_TRUE(lan->HasFinder());
    lan->Think();
    EXPECT_EQ(Drain(*lan).size(), 2u);
    // Joining drops both the enumerator and the entries gathered so far, so the list must be
    // requested again afterwards.
    lan->SessionJoin(L"x");
    EXPECT_FALSE(lan->HasFinder());
    EXPECT_TRUE(lan->Entries().empty());
}

class PublishingSession : public Net::Session {
public:
    Net::Address GetHostAddress() const override { return Net::Address(); }
};

TEST(LobbyLANAnswer, TheHostsAnswerIsReadBackAsTheListedDescription)
{
    struct Case {
        const char* what;
        std::wstring map;
        const wchar_t* maxPlayers;
        std::wstring mapBack;
        const wchar_t* maxBack;
    };
    const std::wstring long64(64, L'M');
    // Player counts travel in one byte: 300 is 0x12C, of which 0x2C, or 44, remains. Text that is
    // no number becomes 0. A map name of exactly 64 characters fills its field with no room for a
    // terminator, so reading it back has to stop at the field's end.
    const Case cases[] = {
        {"short map", L"Rift \u00e9", L"6", L"Rift \u00e9", L"6"},
        {"300 players in one byte", L"Rift", L"300", L"Rift", L"44"},
        {"64 characters without terminator", long64, L"8", long64, L"8"},
        {"longer map cut at 64", long64 + L"tail", L"x", long64, L"0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scripted s;
        auto lan = MakeLAN(s);
        PublishingSession session;
        LobbySessionDesc d;
        d.SetParam("map", c.map.c_str());
        d.SetParam("gamemode", L"Deathmatch");
        d.SetParam("passwordtxt", L"pw");
        d.SetParam("maxplayers", c.maxPlayers);
        d.SetParam("numplayers", L"2");
        lan->SessionHost(d, &session);
        EXPECT_TRUE(session.IsVisible());
        const std::vector<uint8_t> bytes = session.GetEnumResponseData();
        ASSERT_EQ(bytes.size(), 1412u);
        // The map name opens the answer, four bytes to a character, so byte 0 is its first letter
        // and byte 1 is zero for these names.
        EXPECT_EQ(bytes[0], 'R' == c.map[0] ? 'R' : 'M');
        EXPECT_EQ(bytes[1], 0) << "UTF-32 little-endian";
        EXPECT_EQ(bytes[384], 2);
        EXPECT_EQ(bytes[385], 1);
        EXPECT_EQ(bytes[386], 2);
        EXPECT_EQ(bytes[388], 'p');

        Net::DP8SessionInfo info = Found(0, 0xF0);
        // Bytes 8 to 11 are the id's low half, now 0x800A0908. As a signed 32-bit number that is
        // -2146825976, the text expected under "id".
        info.instance.Data4[3] = 0x80;  // byte 11: the id's low 32 bits are negative
        info.responseData = bytes;
        // The enumerator's own counts, 1 of 99, deliberately disagree with the published answer,
        // so the checks below can tell which source was used.
        info.currentPlayers = 1;
        info.maxPlayers = 99;
        info.roundTripMs = 35;
        info.hasPassword = true;
        s.found = {info};
        lan->SessionList(true, 0);
        lan->Think();
        LobbySessionDesc back;
        // A successful description replaces the old contents: this entry must be gone, which the
        // count of 12 and the fixed order of names confirm.
        back.SetParam("stale", L"1");
        ASSERT_TRUE(lan->SessionGetDescription(LobbyLAN::SessionId(info), back));
        const char* order[] = {"url", "port", "name", "password", "numplayers", "maxplayers", "ping", "id", "map", "gamemode",
                               "passwordtxt", "version"};
        ASSERT_EQ(back.GetParamCount(), 12u);
        for (unsigned i = 0; i < 12; ++i)
            EXPECT_STREQ(back.GetName(i), order[i]);
        // The host address was left at its default in the report, which reads as "Unknown" and
        // port 0.
        EXPECT_STREQ(back.FindParam("url"), L"Unknown");
        EXPECT_STREQ(back.FindParam("port"), L"0");
        EXPECT_STREQ(back.FindParam("password"), L"1");
        EXPECT_STREQ(back.FindParam("ping"), L"35");
        EXPECT_EQ(back.FindParam("map"), c.mapBack);
        EXPECT_STREQ(back.FindParam("maxplayers"), c.maxBack) << "the answer's count wins";
        EXPECT_STREQ(back.FindParam("numplayers"), L"2");
        EXPECT_STREQ(back.FindParam("passwordtxt"), L"pw");
        EXPECT_STREQ(back.FindParam("version"), L"2.1");
        EXPECT_STREQ(back.FindParam("id"), std::to_wstring(static_cast<int32_t>(LobbyLAN::SessionId(info) & 0xFFFFFFFFu)).c_str());
        EXPECT_EQ(back.FindParam("id")[0], L'-');
    }
}

TEST(LobbyLANAnswer, AnAnswerOfAnotherLengthIsIgnoredAndUnknownIdsAreNotDescribed)
{
    Scripted s;
    auto lan = MakeLAN(s);
    Net::DP8SessionInfo info = Found(0, 3, L"Odd");
    // One byte short of 1412. The answer is then disregarded as a whole, and the description comes
    // from the enumerator's fields alone: 8 parameters instead of 12, without map, gamemode,
    // passwordtxt and version.
    info.responseData.assign(1411, 0x41);
    info.currentPlayers = 3;
    info.maxPlayers = 4;
    // The address bytes 0A 00 00 0A read the same from either end, so this value checks the dotted
    // text but not the byte order.
    info.hostAddress = *Net::Address::Create(CSteamID(), 0x0A00000Au, 2300);
    s.found = {info};
    lan->Think();
    LobbySessionDesc d;
    d.SetParam("kept", L"1");
    EXPECT_FALSE(lan->SessionGetDescription(12345, d));
    EXPECT_STREQ(d.FindParam("kept"), L"1") << "left as it was";
    ASSERT_TRUE(lan->SessionGetDescription(LobbyLAN::SessionId(info), d));
    EXPECT_EQ(d.GetParamCount(), 8u);
    EXPECT_STREQ(d.FindParam("url"), L"10.0.0.10");
    EXPECT_STREQ(d.FindParam("port"), L"2300");
    EXPECT_STREQ(d.FindParam("name"), L"Odd");
    EXPECT_STREQ(d.FindParam("maxplayers"), L"4");
    EXPECT_EQ(d.FindParam("version"), nullptr);
}

TEST(LobbyLANThroughTheLobby, AnnouncedSessionsReachTheReceiverDescribed)
{
    Scripted s;
    Lobby lobby;
    // The lobby takes ownership of the back-end, hence the release. The script is declared before
    // the lobby, so it is still alive when the lobby destroys the back-end that refers to it.
    lobby.SetNetwork(MakeLAN(s).release());
    LobbyKit::EventLog log;
    lobby.SetEventCallback(&log);
    s.found = {Found(0, 9, L"Night")};
    // Think makes the back-end queue its messages and Update delivers them to the receiver. With
    // the calls swapped, the log would still be empty at the check.
    lobby.Think();
    lobby.Update();
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].rfind("added ", 0), 0u);
    EXPECT_NE(log.lines[0].find("Night"), std::string::npos);
    EXPECT_EQ(log.lines[1].rfind("updated ", 0), 0u);
}

TEST(LobbyLANOnThisPlatform, NoEnumeratorCanBeMadeSoTheListStaysEmpty)
{
    // The default constructor supplies the platform's own enumerator factory and clock. Without an
    // enumerator, requesting the list and thinking are harmless and queue nothing.
    LobbyLAN lan;
    EXPECT_FALSE(lan.HasFinder());
    lan.SessionList(true, 1);
    lan.Think();
    BufferMessage m;
    EXPECT_FALSE(lan.NextMessage(m));
    EXPECT_EQ(lan.ChatGetStatus(), 2);
    EXPECT_FALSE(lan.IsSteamLobby());
    EXPECT_FALSE(lan.RoomLeave());
    EXPECT_EQ(lan.GetLobbyID(), 0u);
}

}  // namespace
