// Hosting and joining a legacy LAN game: the authentication record (which archives peers compare,
// the version text), hosting's password, port and players, the host's settings, the connection
// agent's states on a stepped clock over sessions the test completes (each refusal's message, the
// host's names read from the refusal into the shipped message box's table, the 30,000 ms search,
// the cancel), and without a transport the no-network message. Over the loopback transport: a host found by its port in this process,
// and joiners in other processes refused for a wrong password and a full game, then admitted.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/FrontEnd/LobbyLAN.h"
#include "Source/Engine/Network/ChatMsg.h"
#include "Source/Engine/Menus/Multiplayer/ConnectionAgent.h"
#include "Source/Engine/Menus/Multiplayer/MultiplayerConnect.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/Archive.h"
#include "Source/FileIO/ArchiveManager.h"
#include "Source/FileIO/MD5.h"
#include "Source/NetworkSession/source/NetException.h"
#include "Source/NetworkSession/source/Session.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/UserInterface/Table.h"
#include "tests/Support/LegacyFrontEndKit.h"
#include "tests/Support/Net/LoopbackDirectPlay.h"
#include "tests/Support/ScopedOption.h"
#include "tests/Support/TestSupport.h"
#include "tests/Support/TraceLog.h"
#include "tests/Support/Waiting.h"
#include "tools/bigtool/BigWriter.h"

// The C library's list of environment entries, ended by a null pointer; the cross-process test
// copies it for the joiner it starts.
extern char** environ;

namespace {

// Characters from 128 up become one '?' each, so texts that differ only in such characters compare
// as equal.
std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out.push_back(c < 128 ? static_cast<char>(c) : '?');
    return out;
}

// Whether the connection's message box was asked for with that text.
bool Shown(const std::wstring& text) { return QvTest::TraceLog::Has("MultiplayerConnect: " + Narrow(text)); }

// A session whose connection the test completes, as the transport's connect-complete message
// does, with the host's reply data.
class CompletedSession : public Net::Session {
public:
    // The optional counter goes up here and down in the destructor, so a test can see when the
    // agent destroys its session. It is not owned and must outlive every session that was given
    // it.
    explicit CompletedSession(int* alive = nullptr) : m_alive(alive)
    {
        if (m_alive != nullptr)
            ++*m_alive;
    }
    ~CompletedSession() override
    {
        if (m_alive != nullptr)
            --*m_alive;
    }
    // The status and the reply reach the session before this returns, without a thread or a wait;
    // the agent notices them at its next Update.
    void Complete(int32_t status, std::vector<uint8_t> reply = {})
    {
        // The message only points at the reply, so the bytes are kept in the session for as long
        // as it lives.
        m_reply = std::move(reply);
        DPNMSG_CONNECT_COMPLETE complete = {};
        complete.hResultCode = status;
        // An empty reply is sent as a null pointer with the size 0.
        complete.pvApplicationReplyData = m_reply.empty() ? nullptr : m_reply.data();
        complete.dwApplicationReplyDataSize = static_cast<DWORD>(m_reply.size());
        Callback(DPN_MSGID_CONNECT_COMPLETE, &complete);
    }
    // Puts the session into status 1, the one under which the agent keeps connecting.
    void Pending()
    {
        DPNMSG_CONNECT_COMPLETE complete = {};
        complete.hResultCode = 1;
        Callback(DPN_MSGID_CONNECT_COMPLETE, &complete);
    }

private:
    int* m_alive;
    std::vector<uint8_t> m_reply;
};

// What a join asked for.
struct JoinAsked {
    int calls = 0;
    GUID application = {};
    uint16_t port = 0;
    std::wstring password;
    std::wstring player;
    // Borrowed: the agent owns the session. After a refusal, a cancel or the end of the agent this
    // pointer must not be used.
    CompletedSession* session = nullptr;
};

// Joins go to a session the test completes.
class ScriptedJoins {
public:
    // Replaces the maker for the whole program with one that writes into this object, so the
    // object must stay where it is while installed: copying is ruled out, and the destructor puts
    // the old maker back.
    explicit ScriptedJoins(int* alive = nullptr)
    {
        ConnectionAgent::Maker() = [this, alive](const GUID& application, const Net::Authentication&, const Net::Address& host,
                                                 const wchar_t* password, const Net::PlayerDescription& player) {
            ++asked.calls;
            asked.application = application;
            // Only the port is wanted; the text of the address is dropped.
            std::wstring url;
            host.GetURL(url, asked.port);
            // A join without a password is recorded as an empty text.
            asked.password = password != nullptr ? password : L"";
            asked.player = player.name;
            auto session = std::make_unique<CompletedSession>(alive);
            // Made pending before the agent gets it, so that its first look finds status 1 rather
            // than a finished connection.
            session->Pending();
            // The plain pointer is taken first, since the move below leaves this one empty.
            asked.session = session.get();
            return std::unique_ptr<Net::Session>(std::move(session));
        };
    }
    ~ScriptedJoins() { ConnectionAgent::RestoreMaker(); }
    ScriptedJoins(const ScriptedJoins&) = delete;
    ScriptedJoins& operator=(const ScriptedJoins&) = delete;

    JoinAsked asked;
};

// Lays the names end to end as wide characters, each closed by a zero except, when asked, the
// last. With four-byte characters, {"Odd"} without its terminator gives 12 bytes.
std::vector<uint8_t> Packed(const std::vector<std::wstring>& names, bool terminateLast)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < names.size(); ++i) {
        std::wstring name = names[i];
        const bool terminated = i + 1 < names.size() || terminateLast;
        const size_t count = name.size() + (terminated ? 1 : 0);
        const size_t at = bytes.size();
        bytes.resize(at + count * sizeof(wchar_t));
        // c_str() has a zero after the last character, so copying one character more than the
        // name's size stays within the text.
        std::memcpy(bytes.data() + at, name.c_str(), count * sizeof(wchar_t));
    }
    return bytes;
}

// ---- the authentication record ----

TEST(LegacyAuthentication, AnArchiveIsLeftOutWhenItsOneTableIsLocaleSpeechOrMusicOrItIsTheRules)
{
    using MultiplayerConnect::ArchiveTable;
    // A table here is its name and then its alias, the reverse of the pairs that Mount takes. The
    // cases show that locale is known by its alias, and speech and music by the table's name, both
    // whatever the capitals: a table named Voices with the alias speech stays in.
    struct Case {
        const char* name;
        const char* file;
        std::vector<ArchiveTable> tables;
        bool leftOut;
    } cases[] = {
        {"only the locale table", "English.big", {{"English", "locale"}}, true},
        {"the locale alias in capitals", "English.big", {{"English", "LOCALE"}}, true},
        {"only the speech table", "Speech.big", {{"qv2speech", "speech"}}, true},
        {"only the music table", "Music.big", {{"QV2MUSIC", "music"}}, true},
        {"the speech table and another", "Speech.big", {{"QV2Speech", "speech"}, {"Extra", "data"}}, false},
        {"the locale table and another", "English.big", {{"English", "locale"}, {"Extra", "data"}}, false},
        {"one data table", "Mod.big", {{"ModData", "data"}}, false},
        {"a table named otherwise, aliased speech", "Voices.big", {{"Voices", "speech"}}, false},
        {"the rules archive, whatever it holds", "Data\\MyGAMERULES.big", {{"Rules", "data"}, {"More", "data"}}, true},
        {"no table", "Empty.big", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rules archive goes by its file name, in any capitals and with other text before it,
        // and is left out even with several tables.
        EXPECT_EQ(MultiplayerConnect::ArchiveLeftOut(c.file, c.tables), c.leftOut);
    }
}

TEST(LegacyAuthentication, TheVersionTextIsTheLocalisedFormatFilledWithTwoAndOne)
{
    // Only the first two %d are filled, with 2 and then 1; %% becomes a single %, and any further
    // %d or another placeholder such as %s stays as written.
    struct Case {
        const wchar_t* localised;
        std::wstring text;
    } cases[] = {
        {L"", L"Quorvane2 v2.1"},
        {L"Release %d.%d", L"Release 2.1"},
        {L"%d%% of %d, %s", L"2% of 1, %s"},
        {L"%d %d %d", L"2 1 %d"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MultiplayerConnect::VersionTextFrom(c.localised), c.text) << Narrow(c.localised);
    // The limit applies to the localised text before filling: 200 characters are kept, and 201
    // fall back to the built-in text.
    EXPECT_EQ(MultiplayerConnect::VersionTextFrom(std::wstring(201, L'x')), L"Quorvane2 v2.1") << "longer than 200";
    EXPECT_EQ(MultiplayerConnect::VersionTextFrom(std::wstring(200, L'x')), std::wstring(200, L'x'));
    // 190 letters and five %d make exactly 200. Two of them shrink to one digit each, and the
    // other three stay: 190 + 2 + 6 = 198.
    EXPECT_EQ(MultiplayerConnect::VersionTextFrom(std::wstring(190, L'x') + L"%d%d%d%d%d").size(), 198u);
}

class LegacyMountedArchives : public ::testing::Test {
protected:
    // A fresh manager for each test, so only the archives mounted by that test are listed.
    void SetUp() override { ArchiveManager::Startup(); }
    void TearDown() override { ArchiveManager::Shutdown(); }

    // An archive of the archive tool with one file per table {alias, name}.
    uint32_t Mount(const char* file, const std::vector<std::pair<std::string, std::string>>& tables)
    {
        BigTool::BigWriter writer;
        std::string error;
        // Each table's one file holds the table's name, so archives with different tables have
        // different contents.
        for (const auto& [alias, name] : tables) {
            const int toc = writer.AddTOC(alias, name);
            EXPECT_TRUE(writer.AddFile(toc, "which.txt", std::vector<uint8_t>(name.begin(), name.end()),
                                       BigTool::Storage::Stored, &error))
                << error;
        }
        const std::string path = m_root / file;
        BigTool::WriteOptions options;
        // The record lists archives by this display name and not by file name, hence a text that
        // differs from the file's.
        options.displayName = std::string("UI ") + file;
        EXPECT_TRUE(writer.Write(path, options, &error)) << error;
        std::string windows = path;
        // The manager is given the path with backslashes.
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        return ArchiveManager::Instance()->LoadArchive(windows.c_str(), "");
    }

    // Removed with the fixture, which is after TearDown has shut the manager down and closed the
    // archives.
    QvTest::TempDir m_root;
};

TEST_F(LegacyMountedArchives, TheRecordHoldsTheBuildDigestThenEveryArchivePeersShareInTheManagersOrder)
{
    // Registers the loopback transport for as long as it lives; without it the agent would end at
    // once with the no-network message.
    LoopbackDirectPlay::Registration registration;
    // Of the five, three are left out: the locale and music archives for their one table, and the
    // rules for the file name. Speech stays because it has a second table, and Mod because its one
    // table is plain data.
    const uint32_t locale = Mount("English.big", {{"locale", "English"}});
    const uint32_t speech = Mount("Speech.big", {{"speech", "QV2Speech"}, {"data", "SpeechData"}});
    const uint32_t music = Mount("Music.big", {{"music", "QV2Music"}});
    const uint32_t rules = Mount("GameRules.big", {{"data", "Rules"}});
    const uint32_t mod = Mount("Mod.big", {{"data", "ModData"}});
    for (uint32_t key : {locale, speech, music, rules, mod})
        ASSERT_NE(key, ArchiveManager::InvalidArchiveID);
    std::vector<const Archive*> listed;
    // The expected names and digests are gathered in the order the manager lists them, which need
    // not be the order of mounting.
    ArchiveManager::Instance()->ListArchives(listed);
    std::vector<std::wstring> shared;
    std::vector<std::vector<uint8_t>> digests;
    for (const Archive* archive : listed)
        if (archive == ArchiveManager::Instance()->GetArchive(speech) || archive == ArchiveManager::Instance()->GetArchive(mod)) {
            shared.push_back(archive->GetUIName());
            std::vector<uint8_t> digest(16);
            archive->GetMD5Hash(digest.data());
            digests.push_back(digest);
        }
    ASSERT_EQ(shared.size(), 2u);

    ScriptedJoins joins;
    ConnectionAgent agent(L"127.0.0.1", 2302, L"", L"Ada");
    // With a known port the first update already joins, and by then the record has been built.
    agent.Update(16);
    ASSERT_EQ(joins.asked.calls, 1);
    const Net::Authentication& record = agent.GetAuthentication();
    std::vector<std::wstring> expected = {L"Quorvane2 v2.1"};
    expected.insert(expected.end(), shared.begin(), shared.end());
    EXPECT_EQ(record.GetNames(), expected);
    ASSERT_EQ(record.GetHashes().size(), 3u);
    unsigned char build[16];
    // A fresh authenticator gives the digest of this build, which has to come before those of the
    // archives.
    Authenticator().GetHash(build);
    EXPECT_EQ(std::memcmp(record.GetHashes()[0].digest, build, 16), 0) << "the build digest first";
    // The build digest takes the first place, so archive i has its digest at i + 1.
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(std::memcmp(record.GetHashes()[i + 1].digest, digests[i].data(), 16), 0) << i;
}

// ---- hosting ----

class LegacyHosting : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Records what hosting asked for and opens no real session. The parameters hide the fields
        // of the same names, hence this-> on the fields.
        MultiplayerConnect::Maker() = [this](const Net::Authentication& authentication, const Net::SessionDescription& description,
                                             const Net::PlayerDescription& player, uint16_t port) {
            ++hosted;
            names = authentication.GetNames();
            this->description = description;
            this->player = player.name;
            this->port = port;
            auto session = std::make_unique<CompletedSession>();
            last = session.get();
            return std::unique_ptr<Net::Session>(std::move(session));
        };
    }
    void TearDown() override { MultiplayerConnect::RestoreMaker(); }

    int hosted = 0;
    std::vector<std::wstring> names;
    Net::SessionDescription description;
    std::wstring player;
    // Starts at 1, which no case expects, so a maker that was never called cannot pass for port 0.
    uint16_t port = 1;
    CompletedSession* last = nullptr;
};

TEST_F(LegacyHosting, TheSessionHasTheLowerCasedPasswordSixPlayersAndThePortOptionWithinRange)
{
    struct Case {
        const char* name;
        const char* option;
        const wchar_t* password;
        uint16_t port;
        std::wstring stored;
    };
    // The cases keep only a pointer to the text, so the string has to outlive them.
    static const std::wstring longPassword(300, L'P');
    // Anything but a whole number from 0 to 65535 counts as no port. The large values guard
    // against wrapping: 70000 cut to 16 bits would be 4464, and 4294967298 cut to 32 bits would be
    // 2. The password is lower-cased and cut to 255 characters, and a null one becomes empty.
    const Case cases[] = {
        {"no port option", nullptr, L"SeCReT", 0, L"secret"},
        {"a port", "2302", L"secret", 2302, L"secret"},
        {"the highest port", "65535", nullptr, 65535, L""},
        {"a port above 65535", "70000", L"A", 0, L"a"},
        {"a port far above", "4294967298", L"A", 0, L"a"},
        {"a negative port", "-1", L"A", 0, L"a"},
        {"a word", "many", L"A", 0, L"a"},
        {"digits then a word", "23x", L"A", 0, L"a"},
        {"a long password", nullptr, longPassword.c_str(), 0, std::wstring(255, L'p')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QvTest::Option> option;
        // Holds the option for this one case; it goes at the end of the round, so the next case
        // starts without it.
        if (c.option != nullptr)
            option = std::make_unique<QvTest::Option>("port", c.option);
        for (bool visible : {true, false}) {
            std::unique_ptr<Net::Session> session = MultiplayerConnect::HostServer(L"Friday", c.password, L"Ada", visible);
            ASSERT_NE(session, nullptr);
            // The caller gets the very session that the maker made.
            EXPECT_EQ(session.get(), last);
            EXPECT_EQ(session->IsVisible(), visible);
            EXPECT_EQ(port, c.port);
            EXPECT_EQ(description.password, c.stored);
            EXPECT_EQ(description.sessionName, L"Friday");
            EXPECT_EQ(description.maxPlayers, 6u);
            EXPECT_EQ(std::memcmp(&description.application, &MultiplayerConnect::DirectApplicationId(), sizeof(GUID)), 0)
                << "no lobby: the direct identifier";
            EXPECT_EQ(player, L"Ada");
            ASSERT_FALSE(names.empty());
            EXPECT_EQ(names.front(), L"Quorvane2 v2.1");
        }
    }
}

TEST_F(LegacyHosting, ALobbyWithABackEndHostsUnderTheLobbysIdentifier)
{
    Lobby lobby;
    SetApplicationLobby(&lobby);
    // The lobby alone is not enough: first it has no back end and the direct identifier is used,
    // then it gets one and the identifier changes.
    for (bool backEnd : {false, true}) {
        SCOPED_TRACE(backEnd);
        if (backEnd)
            lobby.SetNetwork(new LobbyLAN([] { return std::unique_ptr<LobbyLAN::Lister>(); }));
        ASSERT_NE(MultiplayerConnect::HostServer(L"Friday", nullptr, L"Ada", true), nullptr);
        const GUID& expected = backEnd ? MultiplayerConnect::LobbyApplicationId() : MultiplayerConnect::DirectApplicationId();
        EXPECT_EQ(std::memcmp(&description.application, &expected, sizeof(GUID)), 0);
    }
    // Were the two the same, the comparisons above would prove nothing.
    EXPECT_NE(std::memcmp(&MultiplayerConnect::LobbyApplicationId(), &MultiplayerConnect::DirectApplicationId(), sizeof(GUID)), 0);
    // The global points at a lobby on this stack, so it is cleared before the return.
    SetApplicationLobby(nullptr);
}

// No transport is registered here, unlike in the other fixtures, so both hosting and joining fail
// before a session exists.
TEST(LegacyHostingWithoutTransport, HostingAndJoiningFromAnyCallerShowTheNoNetworkTextAndGiveNoSession)
{
    const std::wstring noNetwork = Net::ENoNetwork().GetMessage();
    {
        QvTest::TraceLog log;
        EXPECT_EQ(MultiplayerConnect::HostServer(L"Friday", L"pw", L"Ada", true), nullptr);
        EXPECT_TRUE(Shown(noNetwork)) << QvTest::TraceLog::All();
    }
    // A known port would be joined and port 0 searched for; without a transport either way ends in
    // the first update with the same text.
    for (uint16_t port : {uint16_t(2302), uint16_t(0)}) {
        SCOPED_TRACE(port);
        QvTest::TraceLog log;
        ConnectionAgent agent(L"127.0.0.1", port, L"pw", L"Ada");
        EXPECT_TRUE(agent.Update(16));
        EXPECT_EQ(agent.GetState(), ConnectionAgent::State_Finished);
        EXPECT_EQ(agent.GetResult(), nullptr);
        EXPECT_TRUE(Shown(noNetwork)) << QvTest::TraceLog::All();
    }
    EXPECT_EQ(MultiplayerConnect::EnumSession(), nullptr);
}

TEST(LegacyHostSettings, TheHostIsPlayerZeroNamedNoNameInAMultiplayerGame)
{
    // Starts from a skirmish, so that the change to a multiplayer game can be seen.
    GameSettings::Replace(MD5Hash())->setGameRubric(GameSettings::GR_SKIRMISH);
    MultiplayerCommon::HostSetSettings(MD5Hash());
    GameSettings* settings = GameSettings::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->getGameRubric(), GameSettings::GR_MULTIPLAYER);
    EXPECT_EQ(settings->getPlayerType(0), GameSettings::PST_Human);
    EXPECT_EQ(settings->slot(0).name, L"NoName");
    EXPECT_EQ(settings->slot(0).hostId, 0u);
    // The settings are global, so they are removed for the next test.
    GameSettings::Shutdown();
}

// ---- the connection agent ----

class LegacyAgent : public ::testing::Test {
protected:
    // Every agent test needs a transport registered, even where the sessions are scripted, since
    // an agent without one finishes at once.
    LoopbackDirectPlay::Registration registration;
    QvTest::TraceLog log;
};

TEST_F(LegacyAgent, StatusOneKeepsConnectingZeroHandsTheSessionOverNegativeEndsWithItsMessage)
{
    struct Case {
        const char* name;
        int32_t status;
        bool session;
        std::wstring message;
    } cases[] = {
        {"connected", 0, true, L""},
        {"wrong password", ConnectionAgent::kInvalidPassword, false, Net::EInvalidPassword().GetMessage()},
        {"full", ConnectionAgent::kSessionFull, false, Net::ESessionFull().GetMessage()},
        {"invalid address", ConnectionAgent::kInvalidAddress, false, Net::EInvalidAddress().GetMessage()},
        {"another refusal", static_cast<int32_t>(0x80158390u), false, Net::EHostNotFound().GetMessage()},
        {"a failure", -1, false, Net::EHostNotFound().GetMessage()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's log covers all the cases, so a message from the case before would
        // otherwise count for this one.
        QvTest::TraceLog::Clear();
        int alive = 0;
        {
            // The block ends the agent and the result before the count of living sessions is
            // checked for zero.
            ScriptedJoins joins(&alive);
            ConnectionAgent agent(L"127.0.0.1", 2302, L"PassWORD", L"Ada");
            EXPECT_EQ(ConnectionAgent::Instance(), &agent);
            EXPECT_EQ(agent.GetState(), ConnectionAgent::State_Start);
            EXPECT_FALSE(agent.Update(16));
            EXPECT_EQ(agent.GetState(), ConnectionAgent::State_Connect) << "a known port is joined at once";
            ASSERT_EQ(joins.asked.calls, 1);
            EXPECT_EQ(joins.asked.password, L"password");
            EXPECT_EQ(joins.asked.player, L"Ada");
            EXPECT_EQ(joins.asked.port, 2302);
            // Five whole seconds with status 1 change nothing.
            for (int step = 0; step < 5; ++step)
                EXPECT_FALSE(agent.Update(1000)) << "status 1 keeps connecting";
            // The session is still alive here; the update that follows either hands it over or
            // destroys it, so it is not touched afterwards.
            joins.asked.session->Complete(c.status);
            EXPECT_TRUE(agent.Update(16));
            EXPECT_EQ(agent.GetState(), ConnectionAgent::State_Finished);
            EXPECT_TRUE(agent.Update(16)) << "finished stays finished";
            // Ownership passes to the caller, so a second call gives null even after a success.
            std::unique_ptr<Net::Session> result = agent.GetResult();
            EXPECT_EQ(result != nullptr, c.session);
            // One session lives only when it was handed over; after a refusal the agent has
            // destroyed it before the result is asked for.
            EXPECT_EQ(alive, c.session ? 1 : 0) << "a refused session is destroyed";
            if (!c.message.empty()) {
                EXPECT_TRUE(Shown(c.message)) << QvTest::TraceLog::All();
            } else {
                EXPECT_FALSE(QvTest::TraceLog::Has("MultiplayerConnect: "));
            }
            EXPECT_EQ(agent.GetResult(), nullptr) << "handed over once";
        }
        EXPECT_EQ(alive, 0);
        EXPECT_EQ(ConnectionAgent::Instance(), nullptr);
    }
}

// The agent over the shipped message box: a refusal of the authentication lists the names in
// the box's table of differing archives.
class LegacyAgentRefusal : public LegacyFrontEndKit::ScreensTest {
protected:
    void SetUp() override
    {
        LegacyFrontEndKit::ScreensTest::SetUp();
        // The box has to be loaded before any agent is refused, since the refusal fills the table
        // of this same screen.
        mBox = Load<UI::ErrorMessage>("ErrorMessage", "ErrorMessage");
        ASSERT_NE(mBox, nullptr);
        Manager().Flush();
    }
    // The table's rows as (this installation's, the host's) texts.
    std::vector<std::pair<std::wstring, std::wstring>> Rows() const
    {
        std::vector<std::pair<std::wstring, std::wstring>> rows;
        UI::InterfaceElement* frame = mBox->GetMoreInfoChild("codename_frameMods");
        auto* table = frame != nullptr ? dynamic_cast<UI::Table*>(frame->FindNamedElement("tableMods")) : nullptr;
        // Without the frame or the table there are no rows, and a cell of another kind gives an
        // empty text, so a changed screen shows as a failed comparison rather than a crash.
        for (unsigned int r = 0; table != nullptr && r < table->GetRowCount(); ++r) {
            std::wstring texts[2];
            for (unsigned int column = 0; column < 2; ++column)
                if (auto* cell = dynamic_cast<UI::TextTableCell*>(table->GetRow(r)->GetCellAt(column)))
                    texts[column] = cell->Button()->Text().GetText();
            rows.emplace_back(texts[0], texts[1]);
        }
        return rows;
    }

    LoopbackDirectPlay::Registration registration;
    QvTest::TraceLog log;
    UI::ErrorMessage* mBox = nullptr;
};

TEST_F(LegacyAgentRefusal, TheHostsNamesAreReadFromTheRefusalWithinItsSize)
{
    const std::wstring missing = L"(missing)";
    // lacking holds the names that only the host has. The version text is on both sides and so
    // never belongs there.
    struct Case {
        const char* name;
        std::vector<uint8_t> reply;
        std::vector<std::wstring> lacking;
    } cases[] = {
        {"terminated names", Packed({L"Quorvane2 v2.1", L"HostMod"}, true), {L"HostMod"}},
        {"the last one unterminated", Packed({L"Quorvane2 v2.1", L"Cut"}, false), {L"Cut"}},
        {"a broken last character", [] {
             std::vector<uint8_t> bytes = Packed({L"Odd"}, false);
             // With four-byte characters, three of them and one byte more make 13 bytes. The odd
             // byte is no whole character, and its X must not turn up in the table.
             bytes.push_back('X');
             return bytes;
         }(), {L"Odd"}},
        {"no data", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedJoins joins;
        ConnectionAgent agent(L"127.0.0.1", 2302, nullptr, L"Ada");
        agent.Update(16);
        // The refusal carries the reply, which the agent reads at the update below.
        joins.asked.session->Complete(ConnectionAgent::kRejected, c.reply);
        EXPECT_TRUE(agent.Update(16));
        EXPECT_EQ(agent.GetResult(), nullptr);
        ASSERT_TRUE(mBox->IsActive()) << "the table of differing archives is shown";
        const std::vector<std::wstring> local = agent.GetAuthentication().GetNames();
        ASSERT_FALSE(local.empty());
        // This installation's names on the left, each once; the host's on the right.
        std::vector<std::wstring> lacking, ours;
        // A row with the missing text on the left is a name that only the host has; any other row
        // holds one of this installation's names.
        for (const auto& [left, right] : Rows()) {
            EXPECT_EQ(right.find(L'X'), std::wstring::npos) << "nothing read past the whole characters";
            if (left == missing)
                lacking.push_back(right);
            else
                ours.push_back(left);
            // Searching backwards from position 0 only matches at the start, so this asks whether
            // the name begins with the version's prefix.
            if (right.rfind(L"Quorvane2", 0) == 0) {
                EXPECT_EQ(left, right) << "the version is the same";
            }
        }
        EXPECT_EQ(lacking, c.lacking);
        // The whole lists are compared, so every local name must be there once, in the record's
        // order.
        EXPECT_EQ(ours, local);
        // Accepting closes the box, so that the next case finds it active only through its own
        // refusal.
        LegacyFrontEndKit::ScreensTest::Click(*mBox->Root(), "m_btnAccept");
    }
}

TEST_F(LegacyAgent, WithoutAPortTheHostIsSearchedForMoreThan30000MsThenNotFound)
{
    // The agent is always made with port 0, so the option alone decides: a valid one is joined
    // directly, while 70000 or a word leaves the port at 0 and starts the search.
    struct Case {
        const char* name;
        const char* option;
        uint16_t port;
    } cases[] = {
        {"no option", nullptr, 0},
        {"a port option above 65535", "70000", 0},
        {"a port option of letters", "many", 0},
        {"a port option in range", "2302", 2302},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QvTest::TraceLog::Clear();
        std::unique_ptr<QvTest::Option> option;
        if (c.option != nullptr)
            option = std::make_unique<QvTest::Option>("port", c.option);
        ScriptedJoins joins;
        // An address where no host of this identifier answers.
        ConnectionAgent agent(L"127.0.0.1", 0, nullptr, L"Ada");
        EXPECT_EQ(agent.GetPort(), c.port);
        // Zero milliseconds move the agent out of its start state without using up any of the
        // search time.
        agent.Update(0);
        if (c.port != 0) {
            EXPECT_EQ(agent.GetState(), ConnectionAgent::State_Connect);
            continue;
        }
        EXPECT_EQ(agent.GetState(), ConnectionAgent::State_EnumHost);
        // 20000 + 10000 makes exactly 30000, which still searches; one more millisecond ends it.
        EXPECT_FALSE(agent.Update(20000));
        EXPECT_FALSE(agent.Update(10000)) << "30000 ms in total is not more";
        EXPECT_EQ(agent.GetElapsed(), 30000u);
        EXPECT_TRUE(agent.Update(1));
        EXPECT_EQ(agent.GetResult(), nullptr);
        // The search never led to a join, so the message comes from the time limit and not from a
        // refused connection.
        EXPECT_EQ(joins.asked.calls, 0);
        EXPECT_TRUE(Shown(Net::EHostNotFound().GetMessage())) << QvTest::TraceLog::All();
    }
}

TEST_F(LegacyAgent, TheWaitsCancelStopsALiveAgentAtOnceAndNothingAfterItFinished)
{
    int alive = 0;
    ScriptedJoins joins(&alive);
    {
        ConnectionAgent agent(L"127.0.0.1", 2302, nullptr, L"Ada");
        agent.Update(16);
        ASSERT_EQ(alive, 1);
        // The cancel is a static handler that finds the agent through Instance(); the element it
        // is given may be null.
        ConnectionAgent::OnCancel(nullptr);
        EXPECT_EQ(agent.GetState(), ConnectionAgent::State_Finished);
        // Checked before the next Update, so it is the cancel itself that destroys the session.
        EXPECT_EQ(alive, 0) << "its session destroyed";
        EXPECT_TRUE(agent.Update(16));
        EXPECT_EQ(agent.GetResult(), nullptr);
    }
    {
        ConnectionAgent agent(L"127.0.0.1", 2302, nullptr, L"Ada");
        agent.Update(16);
        joins.asked.session->Complete(0);
        EXPECT_TRUE(agent.Update(16));
        // The agent has already finished with a session, and a late cancel must not take it away.
        ConnectionAgent::OnCancel(nullptr);
        EXPECT_NE(agent.GetResult(), nullptr) << "a finished agent keeps its session";
    }
    // With no agent alive the cancel does nothing.
    ConnectionAgent::OnCancel(nullptr);
    EXPECT_EQ(ConnectionAgent::Instance(), nullptr);
    EXPECT_EQ(alive, 0);
}

// ---- over the loopback transport ----

uint16_t PortOf(const Net::Session& session)
{
    // Where hosting is given port 0, this is how the tests learn the port the host really got.
    std::wstring url;
    uint16_t port = 0;
    session.GetHostAddress().GetURL(url, port);
    return port;
}

// Updates the agent as the lobby screen does each frame until it finishes.
std::unique_ptr<Net::Session> RunToTheEnd(ConnectionAgent& agent)
{
    // The agent is given the real time between two calls, so its 30000 ms search limit runs out
    // well inside the 60 seconds waited here, and the agent's own message comes before this wait
    // gives up.
    auto last = std::chrono::steady_clock::now();
    const bool finished = QvTest::Eventually([&] {
        const auto now = std::chrono::steady_clock::now();
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count();
        last = now;
        return agent.Update(static_cast<unsigned int>(ms));
    }, std::chrono::seconds(60));
    EXPECT_TRUE(finished);
    return agent.GetResult();
}

TEST(LegacyAgentOverLoopback, AHostWithoutAKnownPortIsFoundAndJoined)
{
    LoopbackDirectPlay::Registration registration;
    ASSERT_TRUE(registration.Registered());
    std::unique_ptr<Net::Session> host = MultiplayerConnect::HostServer(L"Friday", L"Secret", L"Host", true);
    ASSERT_NE(host, nullptr);
    // Port 0 makes the agent search. The password differs from the host's only in its capitals,
    // and both sides lower-case theirs, so it is accepted.
    ConnectionAgent agent(L"127.0.0.1", 0, L"SECRET", L"Ada");
    agent.Update(0);
    EXPECT_EQ(agent.GetState(), ConnectionAgent::State_EnumHost);
    std::unique_ptr<Net::Session> joined = RunToTheEnd(agent);
    ASSERT_NE(joined, nullptr);
    // The search has put the host's port into the agent.
    EXPECT_EQ(agent.GetPort(), PortOf(*host));
    EXPECT_EQ(joined->GetConnectResult(), 0);
    // The host may learn of the new player a little later than the joiner does, so the count is
    // waited for.
    EXPECT_TRUE(QvTest::Eventually([&] { return host->GetNumberPlayer() == 2; }));
}

// The joiner of the cross-process case, in this program started again: joins the port it is given
// with the password and exits with what it saw.
TEST(LegacyAgentOverLoopback, ChildJoiner)
{
    const char* port = std::getenv("QV_LEGACY_AGENT_PORT");
    const char* password = std::getenv("QV_LEGACY_AGENT_PASSWORD");
    const char* expect = std::getenv("QV_LEGACY_AGENT_EXPECT");
    // An ordinary run sets none of these and skips the test; only the case below starts it with
    // all three.
    if (port == nullptr || password == nullptr || expect == nullptr)
        GTEST_SKIP() << "run by AJoinerInAnotherProcessIsRefusedForAWrongPasswordOrAFullGameThenJoins";
    // A registration holds for one process, so the joiner needs its own.
    LoopbackDirectPlay::Registration registration;
    QvTest::TraceLog log;
    // Widens byte by byte, which is enough for the plain ASCII passwords the parent passes.
    const std::wstring wide(password, password + std::strlen(password));
    ConnectionAgent agent(L"127.0.0.1", static_cast<uint16_t>(std::atoi(port)), wide.c_str(), L"Joiner");
    std::unique_ptr<Net::Session> joined = RunToTheEnd(agent);
    const std::string expected = expect;
    if (expected == "joined") {
        ASSERT_NE(joined, nullptr);
        EXPECT_EQ(joined->GetConnectResult(), 0);
        // The host and this joiner.
        EXPECT_TRUE(QvTest::Eventually([&] { return joined->GetNumberPlayer() == 2; }));
    } else {
        EXPECT_EQ(joined, nullptr);
        const std::wstring message =
            expected == "password" ? Net::EInvalidPassword().GetMessage() : Net::ESessionFull().GetMessage();
        EXPECT_TRUE(Shown(message)) << QvTest::TraceLog::All();
    }
}

TEST(LegacyAgentOverLoopback, AJoinerInAnotherProcessIsRefusedForAWrongPasswordOrAFullGameThenJoins)
{
    LoopbackDirectPlay::Registration registration;
    ASSERT_TRUE(registration.Registered());
    std::unique_ptr<Net::Session> open = MultiplayerConnect::HostServer(L"Friday", L"Secret", L"Host", true);
    ASSERT_NE(open, nullptr);
    // A game of two whose second place a player of this process takes.
    Net::SessionDescription full;
    full.sessionName = L"Full";
    // Built directly rather than through HostServer, which would give the game six places.
    full.maxPlayers = 2;
    full.application = MultiplayerConnect::ApplicationId();
    Net::PlayerDescription host;
    host.name = L"Host";
    auto crowded = std::make_unique<Net::Session>(Net::Authentication(), full, host, 0);
    std::unique_ptr<Net::Address> crowdedAddress = Net::Address::Create(L"127.0.0.1", PortOf(*crowded));
    Net::PlayerDescription second;
    second.name = L"Second";
    // Stays alive to the end of the test: were it destroyed, its place would be free again and the
    // game no longer full.
    Net::Session taken(MultiplayerConnect::ApplicationId(), Net::Authentication(), crowdedAddress.get(), nullptr, second);
    // 1 means still connecting, so any other value is an answer; the next line requires it to be a
    // success.
    ASSERT_TRUE(QvTest::Eventually([&] { return taken.GetConnectResult() != 1; }));
    ASSERT_EQ(taken.GetConnectResult(), 0);
    // The host must have counted the second player before a joiner tries, or the joiner could
    // still find a place.
    ASSERT_TRUE(QvTest::Eventually([&] { return crowded->GetNumberPlayer() == 2; }));
    char self[4096] = {};
    // readlink adds no terminating zero; leaving the last byte of a zeroed buffer unused supplies
    // it.
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    // Two sessions serve the three cases. The port chooses between them, and the expected word
    // tells the joiner which outcome to check.
    struct Case {
        const char* name;
        uint16_t port;
        const char* password;
        const char* expect;
    } cases[] = {
        {"a wrong password", PortOf(*open), "wrong", "password"},
        {"a full game", PortOf(*crowded), "", "full"},
        {"the password in capitals", PortOf(*open), "SECRET", "joined"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> environment;
        // The joiner gets everything this process has, since a new environment replaces the old
        // one entirely, with the three settings added at the end.
        for (char** entry = environ; *entry != nullptr; ++entry)
            environment.emplace_back(*entry);
        environment.push_back("QV_LEGACY_AGENT_PORT=" + std::to_string(c.port));
        environment.push_back(std::string("QV_LEGACY_AGENT_PASSWORD=") + c.password);
        environment.push_back(std::string("QV_LEGACY_AGENT_EXPECT=") + c.expect);
        // The pointers lead into the strings above, so no entry may be added or changed from here
        // until the program has been started.
        std::vector<char*> envp;
        for (std::string& entry : environment)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        // The filter keeps the new process to the joiner's test; otherwise it would run this test
        // too and start further processes.
        std::string filter = "--gtest_filter=LegacyAgentOverLoopback.ChildJoiner";
        char* argv[] = {self, filter.data(), nullptr};
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, self, nullptr, nullptr, argv, envp.data()), 0);
        int status = -1;
        // Polls without blocking, so that a joiner that hangs fails the test. 90 seconds is more
        // than the 60 the joiner gives its own agent.
        ASSERT_TRUE(QvTest::Eventually([&] { return waitpid(child, &status, WNOHANG) == child; }, std::chrono::seconds(90)));
        // The joiner checks its outcome itself; its exit code 0 means that all its expectations
        // held.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "joiner status " << status;
    }
    EXPECT_EQ(crowded->GetNumberPlayer(), 2u) << "nobody joined the full game";
}

}  // namespace
