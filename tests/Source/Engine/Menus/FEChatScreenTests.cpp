// The front end's chat window over the demo data's screen file and texts, a lobby back-end that
// keeps the local status word and records what is sent, and a scripted Steam client that names
// the players and records invitations: channels as tabs with their welcome line and player counts,
// the chat line editor driven key by key through the input (shown line, cursor, command, target),
// the wire texts sent for each command, what received lines show (and what they never show), the
// local status word, muting, and the chat commands' telemetry posted to the HTTP fixture.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/Menus/FEChatScreen.h"
#include "Source/Engine/Menus/MenuFactory.h"
#include "Source/Engine/Network/NetworkFuncs.h"
#include "Source/Engine/Network/PyrelInterface.h"
#include "Source/Engine/region.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/CoreInput.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/LuaUserInterface.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/TemplateControls.h"
#include "Source/UserInterface/TextInput.h"
#include "VRK3/Private/VRK.SDL.h"
#include "src/Foreign/ZRVHTTP/Src/ZRVHTTP.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "tests/Source/UserInterface/UIKit.h"
#include "tests/Support/HttpFixture.h"
#include "tests/Support/Net/LobbyTestKit.h"
#include "tests/Support/Net/SteamLobbyWorld.h"
#include "tests/Support/PyrelKit.h"
#include "tests/Support/StandInRecorder.h"
#include "tests/Support/TestSupport.h"
#include "tests/Support/Waiting.h"

namespace {

using SteamLobbyKit::UserId;

// Reads one file of the source tree's data folder as raw bytes; binary mode keeps line ends as
// they are on disk. A file that cannot be opened gives an empty string rather than a failure here,
// so a wrong path shows up only later, when the written copy is used.
std::string Repository(const std::string& relative)
{
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/data/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Narrow(const std::wstring& text) { return LobbyKit::Narrow(text.c_str()); }

// A lobby back-end that keeps the local player's status word.
class StatusNetwork : public LobbyKit::ScriptedNetwork {
public:
    // The base class logs into the fixture's own vector, which must therefore outlive this object;
    // Sent() picks the chat lines out of that same log.
    explicit StatusNetwork(std::vector<std::string>* calls) : ScriptedNetwork(calls) {}
    unsigned int PlayerGetStatus() override { return status; }
    // The word replaces the old one whole, so keeping the other bits is up to the caller; this is
    // what the status tests measure. The second argument plays no part.
    void PlayerSetStatus(unsigned int word, bool) override { status = word; }
    unsigned int status = 0;
};

// The Steam client: the local user, the players' names, and the invitations it is asked to offer.
class ChatWorld : public SteamLobbyKit::LobbyWorld {
public:
    // Each invitation becomes one string, the user's id, a space and the connect text, for example
    // "76561198000000005 +connect_lobby 1234567890123", so a test can compare the entire list at
    // once.
    bool InviteUserToGame(CSteamID user, const char* connect) override
    {
        invites.push_back(std::to_string(user.ConvertToUint64()) + " " + connect);
        return true;
    }
    std::vector<std::string> invites;
};

constexpr unsigned long long kGame = 9001;  // the entered game lobby's channel
constexpr unsigned long long kRoom = 9002;  // a chat room

// Keys beyond the typed characters, by the marks the tables type them with.
constexpr wchar_t kTab = L'\t', kBack = L'\b', kEnter = L'\n', kUp = L'\u2191', kDown = L'\u2193', kLeft = L'\u2190',
                  kRight = L'\u2192', kHome = L'\u21E4', kEnd = L'\u21E5', kDelete = L'\u2326', kEscape = L'\u238B';

// Builds the real chat screen over scripted surroundings. Tests act on it from two sides, through
// Type() as the keyboard and through ReceiveMessage and its neighbours as the lobby, and read the
// results back through Lines(), Sent() and the screen's own accessors.
class FEChat : public UIKit::Fixture {
protected:
    // SDL is started once for the whole suite and not for each test; the rest of the engine is
    // brought up and taken down around every single test.
    static void SetUpTestSuite() { VRK::SDL::Init(); }
    static void TearDownTestSuite() { VRK::SDL::Quit(); }
    void SetUp() override
    {
        UIKit::Fixture::SetUp();
        CmdLine::Shutdown();
        CoreInput::startup();
        CoreInput::i()->Update(true);
        CoreInput::i()->RegionCBSet(&Region::CoreEvent);
        ASSERT_TRUE(regStartup());
        AppObj::Initialize();
        AppObj::Instance()->Request(AppObj::Request_None);
        // The profile folder is redirected into the temporary directory before Init and
        // ProfileCreate run, so the profile "Ada" belongs to this test alone. TearDown puts the
        // default folder back because the setting is static and would otherwise carry over.
        PlayerProfileMan::s_profilesFolder = WindowsForm(m_documents / "Profiles");
        ASSERT_TRUE(PlayerProfileMan::Instance()->Init());
        ASSERT_TRUE(PlayerProfileMan::Instance()->ProfileCreate(L"Ada"));
        ASSERT_TRUE(PlayerProfileMan::Instance()->SetCurrentProfile(std::wstring(L"Ada")));
        // The demo data's own screen, style and settings files are copied into the fixture's data
        // folder, so the tests run against the layout as it ships with the demo data. Element
        // names such as lstBoxChat and lblPlayerCount must exist in that layout.
        for (const char* file : {"FEChatScreen.lua", "DemoStyles.lua", "UISettings.lua"})
            Write(std::string("UI/NewUI/") + file, Repository(std::string("ui/newui/") + file));
        UI::StyleSheet::Create("data:ui\\newui\\UISettings.lua");
        // The alias below is given the folder with backslashes, so the slashes of the path are
        // turned first.
        std::string folder = Path("locale");
        for (char& c : folder)
            c = c == '/' ? '\\' : c;
        for (const char* table : {"chat.dat", "chatcommands.dat", "chatchannels.dat", "keys.dat"})
            Write(std::string("locale/") + table, Repository(std::string("Locale/English/") + table));
        // The alias has to exist before the TxtLoad calls, since they name their tables through
        // "LOCALE:". TearDown removes it again by the same pair of names.
        FilePath::AddAlias("locale", "hd chat locale", 100, FilePathHD::Create(folder.c_str(), SM_ReadWrite), false);
        Localizer::Initialize();
        for (const char* table : {"LOCALE:chat.dat", "LOCALE:chatcommands.dat", "LOCALE:chatchannels.dat", "LOCALE:keys.dat"})
            ASSERT_TRUE(Localizer::TxtLoad(table)) << table;

        // Ada is the local user. Cy has a name here but is not among the players OpenGameChannel
        // adds, which makes him the player who is known to Steam yet not listed in the channel.
        world.self = kAda;
        world.names = {{kAda, "Ada"}, {kAnn, "Ann"}, {kBob, "Bob"}, {kBo, "Bo"}, {kCy, "Cy"}};
        SteamStandIn::InstallBackend(&world);
        NetworkFuncs::Shutdown();
        NetworkFuncs::Startup();
        // The fixture keeps this raw pointer only to read and set the status word and never
        // deletes the object itself. Once SetNetwork(nullptr) has been called it must no longer be
        // used.
        network = new StatusNetwork(&calls);
        AppObj::Instance()->GetLobby()->SetNetwork(network);

        // Install has to precede LoadScreen: the screen is made from the class name passed there,
        // and without the factory's hooks Find() would have no chat screen to return.
        UI::MenuFactory::Install();
        UI::NewUIScreenManager::Create();
        m = UI::NewUIScreenManager::i();
        m->LoadScreen("data:UI\\NewUI\\FEChatScreen.lua", "FEChatScreen", "FEChatScreen", true);
        m->Flush();
        screen = UI::FEChatScreen::Find();
        ASSERT_NE(screen, nullptr) << "the factory makes the chat screen from its class name";
        ASSERT_NE(screen->Input(), nullptr);
    }
    // Takes things down roughly in reverse. The screens go first, while the lobby, the texts and
    // the input they may use still exist, and the global hooks are reset so that the next fixture
    // does not inherit them.
    void TearDown() override
    {
        UI::NewUIScreenManager::Destroy();
        UI::g_screenHooks = UI::ScreenHooks{};
        AppObj::Instance()->GetLobby()->SetNetwork(nullptr);
        // The same restart as in SetUp, the other way round: the layer is shut down while the
        // scripted client is still installed, and started again only after that client is gone, so
        // nothing keeps a pointer to this fixture's world.
        NetworkFuncs::Shutdown();
        SteamStandIn::InstallBackend(nullptr);
        NetworkFuncs::Startup();
        Localizer::Shutdown();
        FilePath::RemoveAlias("locale", "hd chat locale");
        PlayerProfileMan::Shutdown();
        PlayerProfileMan::s_profilesFolder = PlayerProfileMan::kDefaultProfilesFolder;
        AppObj::Instance()->Request(AppObj::Request_None);
        CmdLine::Shutdown();
        regShutdown();
        CoreInput::shutdown();
        UIKit::Fixture::TearDown();
    }
    // Turns every slash into a backslash, so "a/Profiles" becomes "a\\Profiles" in source
    // notation; text without slashes comes back unchanged.
    static std::string WindowsForm(std::string path)
    {
        for (char& c : path)
            c = c == '/' ? '\\' : c;
        return path;
    }
    // Expectations fetch their wording by id from the loaded tables, so rewording a text in the
    // demo data does not break a test while showing the wrong id does.
    static std::wstring Text(int id)
    {
        return Localizer::GetString(id);
    }
    // The game lobby's channel with Ann, Bob and Bo, and the local player Ada.
    void OpenGameChannel(unsigned int annStatus = 0)
    {
        screen->JoinChatChannel(L"$4996", kGame, true);
        screen->AddPlayerToChannel(kGame, kAda, L"Ada", 0);
        screen->AddPlayerToChannel(kGame, kAnn, L"Ann", annStatus);
        screen->AddPlayerToChannel(kGame, kBob, L"Bob", 0);
        screen->AddPlayerToChannel(kGame, kBo, L"Bo", 0);
    }
    // Keys typed into the chat input as the keyboard brings them: characters on the US layout
    // (capitals, '<', '>' and ':' with shift), and the marked keys.
    void Type(const std::wstring& keys)
    {
        UI::NewTextInput* input = screen->Input();
        for (wchar_t c : keys) {
            // A new event for each character, so that the shift of one key does not stick to the
            // next.
            UI::EventInfo info;
            switch (c) {
            case kTab: info.key = 9; break;
            case kBack: info.key = 8; break;
            case kEnter: info.key = 13; break;
            case kUp: info.key = 38; break;
            case kDown: info.key = 40; break;
            case kLeft: info.key = 37; break;
            case kRight: info.key = 39; break;
            case kHome: info.key = 36; break;
            case kEnd: info.key = 35; break;
            case kDelete: info.key = 46; break;
            case kEscape: info.key = 27; break;
            case L'/': info.key = 191; break;
            case L'<': info.key = 188, info.modifier = UI::KM_Shift; break;
            case L'>': info.key = 190, info.modifier = UI::KM_Shift; break;
            case L'=': info.key = 187; break;
            case L':': info.key = 186, info.modifier = UI::KM_Shift; break;
            // The full stop shares key 190 with '>' above; only the missing shift tells them
            // apart.
            case L'.': info.key = 190; break;
            default:
                if (c >= L'a' && c <= L'z')
                    info.key = static_cast<uint32_t>(c - L'a' + L'A');
                else if (c >= L'A' && c <= L'Z')
                    info.key = static_cast<uint32_t>(c), info.modifier = UI::KM_Shift;
                else
                    info.key = static_cast<uint32_t>(c);
            }
            // The event goes straight to the input's handler, without focus or an event queue in
            // between, so the tests check the result as soon as Type() returns.
            input->HandleEvent(UI::EV_KeyPressed, info);
        }
    }
    // The lines of a channel, in order.
    std::vector<std::wstring> Lines(unsigned long long channel) const
    {
        std::vector<std::wstring> lines;
        UI::FEChatScreen::Channel* open = screen->FindChannel(channel);
        auto* list = open != nullptr ? dynamic_cast<UI::NewListBox*>(open->page->FindNamedElement("lstBoxChat")) : nullptr;
        if (list == nullptr)
            return lines;
        for (UI::ListBoxItem* row : list->Items())
            if (auto* label = dynamic_cast<UI::NewTextLabel*>(row->FindNamedElement("m_lblText")))
                lines.push_back(label->Text().GetText());
        return lines;
    }
    // Gives an empty string when there is no line, so a comparison with a real text fails cleanly
    // where back() on an empty vector would be undefined.
    std::wstring LastLine(unsigned long long channel) const
    {
        const std::vector<std::wstring> lines = Lines(channel);
        return lines.empty() ? std::wstring() : lines.back();
    }
    // Keeps the log entries that start with "ChatSend ", in order. Such an entry is the channel id
    // followed by the wire text, for example "ChatSend 9001 /hhello all"; other calls to the
    // back-end stay out of the comparison.
    std::vector<std::string> Sent() const
    {
        std::vector<std::string> sent;
        for (const std::string& call : calls)
            if (call.rfind("ChatSend ", 0) == 0)
                sent.push_back(call);
        return sent;
    }
    // Builds the expected line with the formatter of the user interface itself, so a test pins the
    // text id and its arguments and not the wording. The second argument stays empty for texts
    // that only name a player.
    static std::wstring Format(int id, const std::wstring& a, const std::wstring& b = L"")
    {
        return UI::FormatTexts(Localizer::GetString(id), {a, b}, 4096);
    }

    // The ids need more than 32 bits, so one that is cut short anywhere on its way to a target, a
    // wire text or an event fails the comparison.
    static constexpr unsigned long long kAda = 76561198000000005ull;
    static constexpr unsigned long long kAnn = 76561198000000006ull;
    static constexpr unsigned long long kBob = 76561198000000007ull;
    static constexpr unsigned long long kBo = 76561198000000008ull;
    static constexpr unsigned long long kCy = 76561198000000009ull;

    QvTest::TempDir m_documents;
    ChatWorld world;
    StatusNetwork* network = nullptr;
    // The network object holds a pointer to this log. TearDown detaches that object before the
    // fixture's members are destroyed.
    std::vector<std::string> calls;
    UI::NewUIScreenManager* m = nullptr;
    UI::FEChatScreen* screen = nullptr;
};

// ---- channels ----

TEST_F(FEChat, EachChannelIsATabWithItsWelcomeLineAndPlayerCount)
{
    ASSERT_NE(screen->Root(), nullptr);
    EXPECT_FALSE(screen->Root()->GetVisible()) << "hidden while no channel is open";
    screen->JoinChatChannel(L"$4996", kGame, true);
    screen->JoinChatChannel(L"Veterans", kRoom, false);
    // Joining an id that is already open adds no tab and leaves the first title standing, which is
    // why the table below still expects "Veterans".
    screen->JoinChatChannel(L"Veterans again", kRoom, false);
    ASSERT_EQ(screen->Channels().size(), 2u) << "one tab per channel id";
    EXPECT_TRUE(screen->Root()->GetVisible());
    struct Case {
        unsigned long long id;
        const wchar_t* title;
        uint8_t type;
    };
    // The third argument of JoinChatChannel decides the type, 1 for the game lobby and 0 for a
    // room. The title given as "$4996" is a reference into the text tables and must come out as
    // "Game lobby", both on the tab and in the welcome line.
    const Case cases[] = {{kGame, L"Game lobby", 1}, {kRoom, L"Veterans", 0}};
    for (const Case& c : cases) {
        UI::FEChatScreen::Channel* channel = screen->FindChannel(c.id);
        ASSERT_NE(channel, nullptr) << c.id;
        EXPECT_EQ(channel->page->m_tabText, c.title);
        EXPECT_EQ(channel->page->m_customData, c.id);
        EXPECT_EQ(channel->type, c.type);
        EXPECT_EQ(Lines(c.id), std::vector<std::wstring>{L"Welcome to " + std::wstring(c.title) + L"."});
    }
    screen->AddPlayerToChannel(kRoom, kAnn, L"Ann", 0);
    screen->AddPlayerToChannel(kRoom, kBob, L"Bob", 0);
    // Bob is entered twice and Cy goes to channel 77, which is not open. Of the four calls only
    // two count, hence "Players: 2" below.
    screen->AddPlayerToChannel(kRoom, kBob, L"Bob", 0);
    screen->AddPlayerToChannel(77, kCy, L"Cy", 0);
    // Looks the channel up without a null check, so it may only be called for channels that are
    // open.
    auto count = [&](unsigned long long id) {
        auto* label = dynamic_cast<UI::NewTextLabel*>(screen->FindChannel(id)->page->FindNamedElement("lblPlayerCount"));
        return label != nullptr ? label->Text().GetText() : std::wstring(L"(no label)");
    };
    EXPECT_EQ(count(kRoom), L"Players: 2");
    EXPECT_EQ(count(kGame), L"Players: 0");
    EXPECT_EQ(LastLine(kRoom), Format(5506, L"Bob")) << "a joined line per player, once";
    screen->RemovePlayerFromChannel(kRoom, kBob);
    EXPECT_EQ(count(kRoom), L"Players: 1");
    EXPECT_EQ(LastLine(kRoom), Format(5507, L"Bob"));
    screen->RemovePlayerFromChannel(kRoom, kCy);
    screen->RemovePlayerFromChannel(12345, kAnn);
    EXPECT_EQ(count(kRoom), L"Players: 1") << "unknown players and channels change nothing";

    // Leaving the selected one of two channels selects the first tab; leaving the last hides the
    // window; the local player leaving a channel closes it.
    auto* tabs = dynamic_cast<UI::TabControl*>(screen->FindNamedElement("m_chatTabControl"));
    ASSERT_NE(tabs, nullptr);
    tabs->SelectTab(1);
    screen->LeaveChatChannel(kRoom);
    ASSERT_EQ(screen->Channels().size(), 1u);
    EXPECT_EQ(tabs->SelectedPage(), screen->FindChannel(kGame)->page);
    EXPECT_TRUE(screen->Root()->GetVisible());
    // Ada was never added to this channel, whose count is 0, and the channel closes all the same:
    // what decides is that the id is the local user's, not that the player is listed.
    screen->RemovePlayerFromChannel(kGame, kAda);
    EXPECT_TRUE(screen->Channels().empty());
    EXPECT_FALSE(screen->Root()->GetVisible());
}

// The demo table names the shared chat room every player enters (its tab shows the name, not the
// reference) and the game list's distance choices.
TEST_F(FEChat, TheSharedChatRoomAndTheDistanceChoicesHaveTheirTexts)
{
    screen->JoinChatChannel(L"$4995", kRoom, false);
    UI::FEChatScreen::Channel* room = screen->FindChannel(kRoom);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->page->m_tabText, L"Main chat room");
    struct Case {
        const char* id;
        const wchar_t* text;
    } const cases[] = {{"$4963", L"Close by"}, {"$4964", L"Nearby"}, {"$4965", L"Far"}, {"$4966", L"Worldwide"}};
    for (const Case& c : cases) {
        // Cleared for each case, so a failed conversion compares as an empty string and not as the
        // text of the case before.
        wchar_t text[256] = {};
        EXPECT_TRUE(Localizer::ConvertLocIDToLocalized(c.id, text, 256)) << c.id;
        EXPECT_EQ(std::wstring(text), c.text) << c.id;
    }
}

TEST_F(FEChat, LeavingTheSelectedFirstTabShowsTheOtherChannel)
{
    screen->JoinChatChannel(L"One", kGame, true);
    screen->JoinChatChannel(L"Two", kRoom, false);
    auto* tabs = dynamic_cast<UI::TabControl*>(screen->FindNamedElement("m_chatTabControl"));
    ASSERT_NE(tabs, nullptr);
    // With the first tab selected, the remaining page takes index 0 as well. The selected index
    // therefore says little, and the test compares the page, its visibility and the screen's
    // SelectedChannel().
    tabs->SelectTab(0);
    screen->LeaveChatChannel(kGame);
    ASSERT_EQ(screen->Channels().size(), 1u);
    EXPECT_EQ(tabs->SelectedPage(), screen->FindChannel(kRoom)->page);
    EXPECT_TRUE(screen->FindChannel(kRoom)->page->GetVisible());
    EXPECT_EQ(screen->SelectedChannel(), screen->FindChannel(kRoom));
}

TEST_F(FEChat, TheLocalPlayerEnteringAChannelIsReportedOnce)
{
    // The recorder is set up before the channel is joined, so an event raised too early, on
    // joining or on Ann's entry, would be counted too.
    QvTest::StandInRecorder recorder;
    screen->JoinChatChannel(L"$4996", kGame, true);
    screen->AddPlayerToChannel(kGame, kAnn, L"Ann", 0);
    EXPECT_EQ(recorder.count("GorvathRaiseEvent chat_lobby_entered"), 0u) << "another player";
    screen->AddPlayerToChannel(kGame, kAda, L"Ada", 0);
    screen->AddPlayerToChannel(kGame, kAda, L"Ada", 0);
    EXPECT_EQ(recorder.count("GorvathRaiseEvent chat_lobby_entered"), 1u);
    // The event's fields are recorded as separate, indented entries and are counted apart from its
    // name. The type 1 is that of a game lobby channel, and the player is the one who entered.
    EXPECT_EQ(recorder.count("  chat_type=1"), 1u);
    EXPECT_EQ(recorder.count("  chat_playerid=" + std::to_string(kAda)), 1u);
}

// ---- the editor ----

TEST_F(FEChat, ALineStopsAt255Characters)
{
    OpenGameChannel();
    // The 45 characters beyond the limit are dropped as they are typed. The limit applies to the
    // message alone: the text sent below is "/h" and all 255 characters, 257 in total.
    Type(std::wstring(300, L'a'));
    EXPECT_EQ(screen->ShownLine(), std::wstring(255, L'a'));
    EXPECT_EQ(screen->CursorPosition(), 255);
    Type(L"\n");
    EXPECT_EQ(Sent(), std::vector<std::string>{"ChatSend " + std::to_string(kGame) + " /h" + std::string(255, 'a')});
}

TEST_F(FEChat, TypedKeysGiveTheShownLineCursorCommandAndTarget)
{
    OpenGameChannel();
    const std::wstring white = UI::FEChatScreen::c_defaultChatColor;
    const std::wstring grey = UI::FEChatScreen::c_autoCompleteColor;
    const std::wstring whisper = UI::FEChatScreen::c_confirmedWhisperColor;
    const std::wstring invite = UI::FEChatScreen::c_confirmedInviteColor;
    // Confirming a name replaces "/w bo" altogether: the command word leaves the line and the tag,
    // the full name, "]: " and the white tag take its place. The command and the target therefore
    // have to be read from Command() and TargetId(), not from the line.
    const std::wstring confirmedWhisper = whisper + L"Bob]: " + white;
    // The cursor counts characters of the shown line, colour tags included. A target of 0 means
    // that no player matches; a grey proposal already sets the target, before the name is
    // confirmed.
    struct Case {
        const wchar_t* keys;
        std::wstring shown;
        int cursor;
        UI::FEChatScreen::ChatCommandType command;
        unsigned long long target;
    };
    // A colour tag is 10 characters long. In "/w bo" the cursor is at 3 + 10 + 2 = 15, while the
    // proposed "Bob" reaches to 16. "hi <c=ff0000>x" ends at 3 + 10 + 1 = 14; the first Backspace
    // takes the x and the second the whole tag, leaving "hi " and cursor 3. Two steps left from
    // behind the tag go from 13 to 3 and then to 2. Command words match by exact case, so
    // "/Whisper" is none.
    const Case cases[] = {
        {L"hello", L"hello", 5, UI::FEChatScreen::CCT_None, 0},
        {L"/", L"/", 1, UI::FEChatScreen::CCT_None, 0},
        {L"/w", L"/w", 2, UI::FEChatScreen::CCT_Whisper, 0},
        {L"/whisper", L"/whisper", 8, UI::FEChatScreen::CCT_Whisper, 0},
        {L"/Whisper", L"/Whisper", 8, UI::FEChatScreen::CCT_None, 0},
        {L"/Whisper x", L"/Whisper x", 10, UI::FEChatScreen::CCT_None, 0},
        {L"/w ", L"/w " + white, 3 + 10, UI::FEChatScreen::CCT_Whisper, 0},
        // A proposal shows grey; the cursor stays in what was typed.
        {L"/w bo", L"/w " + grey + L"Bob", 3 + 10 + 2, UI::FEChatScreen::CCT_Whisper, kBob},
        {L"/w bo\t", confirmedWhisper, static_cast<int>(confirmedWhisper.size()), UI::FEChatScreen::CCT_Whisper, kBob},
        {L"/w bo\tword", confirmedWhisper + L"word", static_cast<int>(confirmedWhisper.size()) + 4,
         UI::FEChatScreen::CCT_Whisper, kBob},
        // A space after a name that matches exactly confirms it.
        {L"/w bob hi", confirmedWhisper + L"hi", static_cast<int>(confirmedWhisper.size()) + 2, UI::FEChatScreen::CCT_Whisper,
         kBob},
        {L"/i ann\t", invite + L"Ann]: " + white, static_cast<int>((invite + L"Ann]: " + white).size()),
         UI::FEChatScreen::CCT_Invite, kAnn},
        // Down goes on to the next match and wraps; Up at the first row proposes nothing new.
        {L"/w b\u2193", L"/w " + grey + L"Bo", 3 + 10 + 1, UI::FEChatScreen::CCT_Whisper, kBo},
        {L"/w b\u2193\u2193", L"/w " + grey + L"Bob", 3 + 10 + 1, UI::FEChatScreen::CCT_Whisper, kBob},
        {L"/w a\u2191", L"/w " + grey + L"Ada", 3 + 10 + 1, UI::FEChatScreen::CCT_Whisper, kAda},
        {L"/w zz", L"/w " + white + L"zz", 3 + 10 + 2, UI::FEChatScreen::CCT_Whisper, 0},
        // A space as the name's first character goes to the separator.
        {L"/w  bo", L"/w  " + grey + L"Bob", 4 + 10 + 2, UI::FEChatScreen::CCT_Whisper, kBob},
        // The fixed part cannot be deleted or entered.
        {L"/w bo\t\b\b", confirmedWhisper, static_cast<int>(confirmedWhisper.size()), UI::FEChatScreen::CCT_Whisper, kBob},
        {L"/w bo\tab\u21E4x", confirmedWhisper + L"xab", static_cast<int>(confirmedWhisper.size()) + 1,
         UI::FEChatScreen::CCT_Whisper, kBob},
        {L"/w bo\tab\u2190\u2190\u2190\u2190", confirmedWhisper + L"ab", static_cast<int>(confirmedWhisper.size()),
         UI::FEChatScreen::CCT_Whisper, kBob},
        // Backspace out of a name takes the name back to the command word.
        {L"/w bo\b\b\b", L"/w", 2, UI::FEChatScreen::CCT_Whisper, 0},
        {L"/w\b\b", L"", 0, UI::FEChatScreen::CCT_None, 0},
        // Colour and style tags typed into the message.
        {L"hi <c=ff0000>x", L"hi <c=ff0000>x", 14, UI::FEChatScreen::CCT_None, 0},
        {L"hi <c=ff0000>x\b\b", L"hi ", 3, UI::FEChatScreen::CCT_None, 0},
        {L"hi <c=ff0000>\u2190\u2190", L"hi <c=ff0000>", 2, UI::FEChatScreen::CCT_None, 0},
        {L"a <q>b", L"a <q>b", 6, UI::FEChatScreen::CCT_None, 0},
        {L"a <b>c", L"a <b>c", 6, UI::FEChatScreen::CCT_None, 0},
        {L"abc\u2190\u2190\u2326", L"ac", 1, UI::FEChatScreen::CCT_None, 0},
        {L"abc\u21E4\u2192x\u21E5y", L"axbcy", 5, UI::FEChatScreen::CCT_None, 0},
        {L"/w bo\u238B", L"", 0, UI::FEChatScreen::CCT_None, 0},
    };
    for (const Case& c : cases) {
        // One screen serves all rows, so each starts from a cleared line; the channel and its
        // players stay as they are.
        screen->ClearChatText();
        Type(c.keys);
        const std::string keys = Narrow(c.keys);
        EXPECT_EQ(Narrow(screen->ShownLine()), Narrow(c.shown)) << keys;
        // The input must hold the very same text, tags included, since the cursor positions are
        // counted in it.
        EXPECT_EQ(screen->Input()->GetRealText(), screen->ShownLine()) << keys << ": the input shows the line";
        EXPECT_EQ(screen->CursorPosition(), c.cursor) << keys;
        EXPECT_EQ(screen->Command(), c.command) << keys;
        EXPECT_EQ(screen->TargetId(), c.target) << keys;
    }
    // No row contains Enter, so confirming a name with Tab or leaving with Escape must not send
    // anything either.
    EXPECT_TRUE(Sent().empty()) << "typing sends nothing";
}

TEST_F(FEChat, TypedTagsAreSegmentsOfTheirOwn)
{
    OpenGameChannel();
    struct Case {
        const wchar_t* keys;
        std::vector<int32_t> kinds;
    };
    // "<q>" is no known tag and stays text, though the line is then held in two text segments. An
    // unfinished "<c=ff" has a kind of its own until its closing bracket comes. "/w " already
    // holds a colour and an empty name waiting for input, whereas "/afk " takes no name and goes
    // on to plain text. After confirmation no command segment is left.
    const Case cases[] = {
        {L"hi <c=ff0000>x", {UI::ChatSubStrInfo::K_Text, UI::ChatSubStrInfo::K_Colour, UI::ChatSubStrInfo::K_Text}},
        {L"<b>bold", {UI::ChatSubStrInfo::K_Style, UI::ChatSubStrInfo::K_Text}},
        {L"a <q>b", {UI::ChatSubStrInfo::K_Text, UI::ChatSubStrInfo::K_Text}},
        {L"a <c=ff", {UI::ChatSubStrInfo::K_Text, UI::ChatSubStrInfo::K_TagTyping}},
        {L"/w ", {UI::ChatSubStrInfo::K_Command, UI::ChatSubStrInfo::K_Separator, UI::ChatSubStrInfo::K_Colour,
                  UI::ChatSubStrInfo::K_Name}},
        {L"/w bo\t", {UI::ChatSubStrInfo::K_Colour, UI::ChatSubStrInfo::K_NameConfirmed, UI::ChatSubStrInfo::K_Separator,
                      UI::ChatSubStrInfo::K_Colour, UI::ChatSubStrInfo::K_Text}},
        {L"/afk ", {UI::ChatSubStrInfo::K_Command, UI::ChatSubStrInfo::K_Separator, UI::ChatSubStrInfo::K_Text}},
    };
    for (const Case& c : cases) {
        screen->ClearChatText();
        Type(c.keys);
        std::vector<int32_t> kinds;
        for (const UI::ChatSubStrInfo& segment : screen->Segments())
            kinds.push_back(segment.kind);
        EXPECT_EQ(kinds, c.kinds) << Narrow(c.keys);
    }
}

TEST_F(FEChat, ReplyCompletesToTheLastCorrespondentAtOnce)
{
    OpenGameChannel();
    Type(L"/r ");
    EXPECT_EQ(Narrow(screen->ShownLine()), Narrow(L"/r " + std::wstring(UI::FEChatScreen::c_defaultChatColor)))
        << "without an earlier whisper the reply waits for a name";
    screen->ClearChatText();
    // This is the wire form of a whisper: "w", the id of the addressee, "/h" and the message.
    // Because it is addressed to the local player, its sender becomes the one that "/r" answers.
    screen->ReceiveMessage(LobbyChat_Channel, kGame, kAnn, L"Ann", (L"w" + std::to_wstring(kAda) + L"/hpsst").c_str(), false);
    EXPECT_EQ(screen->LastCorrespondent(), kAnn);
    Type(L"/r ");
    EXPECT_EQ(Narrow(screen->ShownLine()),
              Narrow(std::wstring(UI::FEChatScreen::c_confirmedWhisperColor) + L"Ann]: " + UI::FEChatScreen::c_defaultChatColor));
    EXPECT_EQ(screen->TargetId(), kAnn);
    // The reply goes out with the letter "r" in place of "w", followed by Ann's id, so the
    // receiving side can tell an answer from a first whisper.
    Type(L"ok\n");
    EXPECT_EQ(Sent(), std::vector<std::string>{"ChatSend " + std::to_string(kGame) + " r" + std::to_string(kAnn) + "/hok"});
}

TEST_F(FEChat, TheHelpMenuOpensOnASlashAndItsItemsTypeTheirCommand)
{
    OpenGameChannel();
    EXPECT_FALSE(screen->HelpMenuShown());
    Type(L"/");
    EXPECT_TRUE(screen->HelpMenuShown());
    Type(L"\b");
    EXPECT_FALSE(screen->HelpMenuShown()) << "Backspace to an empty line closes it";
    Type(L"/");
    Type(L"\u238B");
    EXPECT_FALSE(screen->HelpMenuShown());
    auto* item = screen->FindNamedElement("contextHelpWhisper");
    ASSERT_NE(item, nullptr);
    // The click handler is static and gets the clicked element alone, so it is called here
    // directly, without a mouse event. Afterwards the editor stands where typing "/w " would leave
    // it, with an empty name segment at the end.
    UI::FEChatScreen::OnContextHelpItemClicked(item);
    EXPECT_EQ(screen->Command(), UI::FEChatScreen::CCT_Whisper);
    EXPECT_EQ(screen->Segments().back().kind, UI::ChatSubStrInfo::K_Name) << "the command is completed, a name is next";
    EXPECT_FALSE(screen->HelpMenuShown());
}

// ---- sending ----

TEST_F(FEChat, EachCommandSendsItsWireTextOrOnlyALine)
{
    OpenGameChannel();
    const std::string game = std::to_string(kGame);
    struct Case {
        const wchar_t* keys;
        std::vector<std::string> sent;
        std::wstring line;  // the channel's last line afterwards ("" for the welcome or joined lines)
    };
    // The wire text is a letter and the target id for commands, then "/h" and the message with its
    // tags as typed; an invitation adds ":" and the lobby, as in "i<Ann's id>:9001/hcome".
    // Refusals send nothing and appear as an ordinary said line, text 5501, with text 5598 in the
    // place of the speaker. "/whisper bob two words" needs no Tab because the exact name followed
    // by a space confirms itself.
    const Case cases[] = {
        {L"hello all\n", {"ChatSend " + game + " /hhello all"}, L""},
        {L"/w bo\tword\n", {"ChatSend " + game + " w" + std::to_string(kBob) + "/hword"}, L""},
        {L"/whisper bob two words\n", {"ChatSend " + game + " w" + std::to_string(kBob) + "/htwo words"}, L""},
        {L"/i ann\tcome <c=ff0000>now\n",
         {"ChatSend " + game + " i" + std::to_string(kAnn) + ":" + game + "/hcome <c=ff0000>now"}, L""},
        {L"/r x\n", {}, Format(5501, Text(5598), Text(4089))},
        {L"/w zz hi\n", {}, Format(5501, Text(5598), Text(4067))},
        {L"/Whisper bob hi\n", {}, Text(5525)},
        {L"/nothing\n", {}, Text(5525)},
        {L"\n", {}, L""},
    };
    for (const Case& c : cases) {
        calls.clear();
        screen->ClearChatText();
        // Sending does not add the player's own line to the window. It appears when the message
        // arrives through ReceiveMessage, as the rows with Ada as sender show in the receiving
        // test.
        const size_t before = Lines(kGame).size();
        Type(c.keys);
        EXPECT_EQ(Sent(), c.sent) << Narrow(c.keys);
        if (!c.line.empty())
            EXPECT_EQ(Narrow(LastLine(kGame)), Narrow(c.line)) << Narrow(c.keys);
        else
            EXPECT_EQ(Lines(kGame).size(), before) << Narrow(c.keys) << ": no line of its own";
        // This holds for the refused commands as well: after Enter the next line starts empty
        // whatever became of the last one.
        EXPECT_TRUE(screen->Segments().empty()) << Narrow(c.keys) << ": the line is cleared";
        EXPECT_EQ(screen->Command(), UI::FEChatScreen::CCT_None);
    }
}

TEST_F(FEChat, AnInvitationNeedsTheGameLobbyChannel)
{
    screen->JoinChatChannel(L"Veterans", kRoom, false);
    screen->AddPlayerToChannel(kRoom, kAnn, L"Ann", 0);
    // Ann is listed and her name is confirmed, so the only thing missing is a game lobby to invite
    // her to; the room was joined with type 0. The refusal uses text 4066, not the 4067 of an
    // unknown name.
    Type(L"/i ann\tcome\n");
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Narrow(LastLine(kRoom)), Narrow(Format(5501, Text(5598), Text(4066))));
}

TEST_F(FEChat, TheAwayCommandTogglesTheAwayBitAndSaysSo)
{
    OpenGameChannel();
    // A second bit is set beforehand to show that only the away bit 0x1 changes: 0x2 becomes 0x3,
    // and the short form "/a" brings it back to 0x2.
    network->status = 0x2;
    Type(L"/afk\n");
    EXPECT_EQ(network->status, 0x3u);
    EXPECT_EQ(Narrow(LastLine(kGame)), Narrow(Text(5526)));
    Type(L"/a\n");
    EXPECT_EQ(network->status, 0x2u);
    EXPECT_EQ(Narrow(LastLine(kGame)), Narrow(Text(5527)));
    EXPECT_TRUE(Sent().empty()) << "nothing is sent";
}

TEST_F(FEChat, WhisperingAnAwayPlayerSaysSoFirst)
{
    // Ann enters with the away bit set. The whisper is sent nevertheless, and the notice is the
    // last line because the whisper itself is not shown on sending.
    OpenGameChannel(0x1);
    Type(L"/w ann\thi\n");
    EXPECT_EQ(Sent(), std::vector<std::string>{"ChatSend " + std::to_string(kGame) + " w" + std::to_string(kAnn) + "/hhi"});
    EXPECT_EQ(Narrow(LastLine(kGame)), Narrow(Format(5524, L"Ann")));
}

TEST_F(FEChat, ThePlayerStatusIsSetClearedOrToggledInTheLobby)
{
    struct Case {
        unsigned int before, bits;
        int32_t change;
        unsigned int after;
    };
    // Change 0 sets the bits, 1 clears them and 2 toggles them, with the others kept: 0x5 with 0x2
    // set is 0x7, 0x7 with 0x2 cleared is 0x5, and 0x3 with 0x1 toggled is 0x2. Setting or
    // clearing never flips a bit, so clearing 0x2 in 0x4 leaves 0x4. The unknown change 9 leaves
    // the word alone.
    const Case cases[] = {{0x0, 0x2, 0, 0x2}, {0x5, 0x2, 0, 0x7}, {0x7, 0x2, 1, 0x5}, {0x4, 0x2, 1, 0x4},
                          {0x2, 0x1, 2, 0x3}, {0x3, 0x1, 2, 0x2}, {0x3, 0x4, 9, 0x3}};
    for (const Case& c : cases) {
        network->status = c.before;
        UI::FEChatScreen::ChangePlayerStatus(c.bits, static_cast<UI::ChatUI::PlayerStatusChangeType>(c.change));
        EXPECT_EQ(network->status, c.after) << c.before << " " << c.bits << " " << c.change;
    }
    AppObj::Instance()->GetLobby()->SetNetwork(nullptr);
    // The pointer is dropped together with the back-end, so nothing later in the test can reach
    // the detached object.
    network = nullptr;
    UI::FEChatScreen::ChangePlayerStatus(0x2, UI::ChatUI::PlayerStatus_Set);  // without a back-end: nothing, no crash
}

TEST_F(FEChat, APlayersCommandLineIsBuiltForListedPlayersOnly)
{
    OpenGameChannel();
    const std::wstring white = UI::FEChatScreen::c_defaultChatColor;
    struct Case {
        UI::FEChatScreen::ChatCommandType command;
        unsigned long long player;
        std::wstring shown;   // empty: the line stays empty
        std::wstring line;    // the channel's last line when the player is not listed
    };
    // The built line ends in one fixed space after the white tag, unlike a name confirmed by hand.
    // Cy is refused although Steam knows his name, because only players listed in the channel
    // count; the player 0 gets a text of its own, 4068.
    const Case cases[] = {
        {UI::FEChatScreen::CCT_Whisper, kAnn, std::wstring(UI::FEChatScreen::c_confirmedWhisperColor) + L"Ann]: " + white + L" ", L""},
        {UI::FEChatScreen::CCT_Invite, kBob, std::wstring(UI::FEChatScreen::c_confirmedInviteColor) + L"Bob]: " + white + L" ", L""},
        {UI::FEChatScreen::CCT_Whisper, kCy, L"", Format(5501, Text(5598), Text(4067))},
        {UI::FEChatScreen::CCT_Invite, 0, L"", Format(5501, Text(5598), Text(4068))},
    };
    for (const Case& c : cases) {
        screen->ClearChatText();
        screen->ConstructChatCommand(c.command, c.player);
        EXPECT_EQ(Narrow(screen->ShownLine()), Narrow(c.shown)) << c.player;
        if (!c.line.empty()) {
            EXPECT_EQ(Narrow(LastLine(kGame)), Narrow(c.line)) << c.player;
        }
    }
    calls.clear();
    // "hi" is typed behind the fixed space, and the wire text must still read "/hhi", not "/h hi".
    screen->ConstructChatCommand(UI::FEChatScreen::CCT_Whisper, kAnn);
    Type(L"hi\n");
    EXPECT_EQ(Sent(), std::vector<std::string>{"ChatSend " + std::to_string(kGame) + " w" + std::to_string(kAnn) + "/hhi"})
        << "the fixed space is no part of the message";
}

// ---- receiving ----

TEST_F(FEChat, ReceivedLinesShowOnlyWhenTheyConcernTheLocalPlayer)
{
    OpenGameChannel();
    const std::wstring ada = std::to_wstring(kAda), cy = std::to_wstring(kCy), game = std::to_wstring(kGame);
    struct Case {
        unsigned long long sender;
        const wchar_t* name;
        std::wstring text;
        std::wstring shown;  // empty: nothing shown
    };
    const std::wstring longText(400, L'x');
    // A whisper, reply or invitation shows if it is addressed to Ada, or if Ada sent it, and then
    // under the addressee's name, here Bob. The prefix must be complete: a letter, digits only
    // that fit 64 bits, for an invitation ":" and the lobby, then "/h". The 23-digit id is beyond
    // the 64-bit maximum of 20 digits, and in the row ending in "hidden" the slash before the h is
    // missing.
    const Case cases[] = {
        {kAnn, L"Ann", L"/hhello", Format(5501, L"Ann", L"hello")},
        {kAnn, L"Ann", L"w" + ada + L"/hpsst", Format(5502, L"Ann", L"psst")},
        {kAnn, L"Ann", L"r" + ada + L"/hsure", Format(5504, L"Ann", L"sure")},
        {kAnn, L"Ann", L"w" + cy + L"/hnot for you", L""},
        {kAda, L"Ada", L"w" + std::to_wstring(kBob) + L"/hmine", Format(5503, L"Bob", L"mine")},
        {kAnn, L"Ann", L"i" + ada + L":" + game + L"/hjoin us", Format(5508, L"Ann", L"join us")},
        // Malformed prefixes never show.
        {kAnn, L"Ann", L"w/hno id", L""},
        {kAnn, L"Ann", L"w99999999999999999999999/hbeyond 64 bits", L""},
        {kAnn, L"Ann", L"w12ab/hletters", L""},
        {kAnn, L"Ann", L"w" + ada, L""},
        {kAnn, L"Ann", L"w" + ada + L"hidden", L""},
        {kAnn, L"Ann", L"i" + ada + L"/hno lobby", L""},
        // A line without any prefix shows whole.
        {kAnn, L"Ann", L"hello", Format(5501, L"Ann", L"hello")},
    };
    for (const Case& c : cases) {
        const std::vector<std::wstring> before = Lines(kGame);
        screen->ReceiveMessage(LobbyChat_Channel, kGame, c.sender, c.name, c.text.c_str(), false);
        const std::vector<std::wstring> after = Lines(kGame);
        if (c.shown.empty()) {
            EXPECT_EQ(after.size(), before.size()) << Narrow(c.text);
        } else {
            // Asserted and not merely expected, because the next line looks at the last element.
            ASSERT_EQ(after.size(), before.size() + 1) << Narrow(c.text);
            EXPECT_EQ(Narrow(after.back()), Narrow(c.shown)) << Narrow(c.text);
        }
    }
    // A line over 255 characters is cut.
    screen->ReceiveMessage(LobbyChat_Channel, kGame, kAnn, L"Ann", (L"/h" + longText).c_str(), false);
    const std::wstring cut = LastLine(kGame);
    // Counts only the x's, and bounds them between 1 and 255, so the check does not depend on the
    // name and punctuation around the message or on whether the "/h" counts towards the limit.
    const size_t xs = static_cast<size_t>(std::count(cut.begin(), cut.end(), L'x'));
    EXPECT_GT(xs, 0u);
    EXPECT_LE(xs, 255u);
    const size_t count = Lines(kGame).size();
    screen->ReceiveMessage(LobbyChat_Channel, 4242, kAnn, L"Ann", L"/hlost", false);
    screen->ReceiveMessage(LobbyChat_Channel, kGame, kAnn, nullptr, nullptr, false);
    // The comparison is "at least" because the call with null texts may or may not add a line;
    // what matters is that no line is lost and nothing crashes.
    EXPECT_GE(Lines(kGame).size(), count) << "unknown channels and missing texts do no harm";
}

TEST_F(FEChat, ALineOnAHiddenChannelFlashesItsTab)
{
    OpenGameChannel();
    screen->JoinChatChannel(L"Veterans", kRoom, false);
    UI::FEChatScreen::Channel* game = screen->FindChannel(kGame);
    UI::FEChatScreen::Channel* room = screen->FindChannel(kRoom);
    ASSERT_TRUE(game->page->m_tabButton != nullptr && room->page->m_tabButton != nullptr);
    ASSERT_FALSE(game->page->GetVisible()) << "the channel joined last is shown";
    screen->ReceiveMessage(LobbyChat_Channel, kRoom, kAnn, L"Ann", L"/hhere", false);
    EXPECT_EQ(room->page->m_tabButton->m_flashCount, 0) << "the shown channel does not flash";
    screen->ReceiveMessage(LobbyChat_Channel, kGame, kAnn, L"Ann", L"/hover here", false);
    EXPECT_NE(game->page->m_tabButton->m_flashCount, 0);
    // A whisper between other players reaches the hidden channel as well, but adds no line there,
    // so the last one is still the line said before.
    screen->ReceiveMessage(LobbyChat_Channel, kGame, kAnn, L"Ann", (L"w" + std::to_wstring(kCy) + L"/hnot shown").c_str(), false);
    EXPECT_EQ(Narrow(LastLine(kGame)), Narrow(Format(5501, L"Ann", L"over here")));
}

TEST_F(FEChat, AnInvitationToTheLocalPlayerIsOfferedByThePlatform)
{
    OpenGameChannel();
    const std::wstring ada = std::to_wstring(kAda);
    screen->ReceiveMessage(LobbyChat_Channel, kGame, kAnn, L"Ann", (L"w" + ada + L"/hpsst").c_str(), false);
    EXPECT_TRUE(world.invites.empty()) << "a whisper offers nothing";
    screen->ReceiveMessage(LobbyChat_Channel, kGame, kAnn, L"Ann", (L"i" + std::to_wstring(kBob) + L":77/hyou").c_str(), false);
    EXPECT_TRUE(world.invites.empty()) << "an invitation of another player offers nothing";
    screen->ReceiveMessage(LobbyChat_Channel, kGame, kAnn, L"Ann", (L"i" + ada + L":1234567890123/hcome").c_str(), false);
    // The offer goes to the local user's own id, with the lobby taken from the message. The lobby
    // number is chosen larger than 32 bits so that a shortened one would be noticed.
    EXPECT_EQ(world.invites, std::vector<std::string>{std::to_string(kAda) + " +connect_lobby 1234567890123"});
    // The whisper above has already made Ann the last correspondent, so this checks that neither
    // invitation changes that, including the one addressed to Bob.
    EXPECT_EQ(screen->LastCorrespondent(), kAnn);
}

TEST_F(FEChat, AMutedSendersLinesAreDroppedUntilUnmuted)
{
    OpenGameChannel();
    // No Enter follows: mute and unmute take no message, so the confirmed name completes the
    // command and it takes effect on Tab.
    Type(L"/m ann\t");
    EXPECT_EQ(screen->MuteList(), std::vector<unsigned long long>{kAnn}) << "mute is carried out on confirming the name";
    EXPECT_EQ(Narrow(LastLine(kGame)), Narrow(Format(5522, L"Ann")));
    // The mute is also kept as bit 0x1 of the player's local status in the channel's panel, next
    // to the screen's own list; both have to agree.
    EXPECT_EQ(screen->SelectedPanel()->GetPlayerLocalStatus(kAnn) & 1u, 1u);
    const size_t count = Lines(kGame).size();
    screen->ReceiveMessage(LobbyChat_Channel, kGame, kAnn, L"Ann", L"/hcan you hear me", false);
    EXPECT_EQ(Lines(kGame).size(), count);
    Type(L"/u ann\t");
    EXPECT_TRUE(screen->MuteList().empty());
    // The notice is the last line right after unmuting, so what Ann said in the meantime was
    // dropped and not held back for later.
    EXPECT_EQ(Narrow(LastLine(kGame)), Narrow(Format(5523, L"Ann")));
    screen->ReceiveMessage(LobbyChat_Channel, kGame, kAnn, L"Ann", L"/hnow?", false);
    EXPECT_EQ(Narrow(LastLine(kGame)), Narrow(Format(5501, L"Ann", L"now?")));
    EXPECT_TRUE(Sent().empty()) << "muting is local";
    // Player 0 stands for nobody and is answered with a notice of its own.
    screen->HandleMute(0, true);
    EXPECT_EQ(Narrow(LastLine(kGame)), Narrow(Text(5528)));
}

TEST_F(FEChat, APlayerEnteringOrLeavingAGameIsAnnouncedOutsideTheGameLobby)
{
    screen->JoinChatChannel(L"Veterans", kRoom, false);
    screen->AddPlayerToChannel(kRoom, kAnn, L"Ann", 0);
    struct Case {
        const char* status;
        std::wstring line;  // empty: no new line
        unsigned int word;
    };
    // The rows build on each other. Bit 0x4 means in a game, and a line appears only when it
    // changes: 0 to 4 announces entering, 4 to 6 keeps the bit and says nothing, 6 to 0 announces
    // leaving. Empty or unreadable text counts as 0. The word itself is stored each time, line or
    // no line.
    const Case cases[] = {{"4", Format(5520, L"Ann"), 4}, {"6", L"", 6}, {"0", Format(5521, L"Ann"), 0},
                          {"", L"", 0},                  {"x", L"", 0}, {"2", L"", 2}};
    for (const Case& c : cases) {
        // The status is put into the scripted lobby first, because the update call carries no
        // value and the screen has to fetch it from there.
        world.lobbies[kRoom].memberData[kAnn]["status"] = c.status;
        const size_t before = Lines(kRoom).size();
        screen->LobbyDataUpdated(kRoom, kAnn, L"Ann");
        if (c.line.empty())
            EXPECT_EQ(Lines(kRoom).size(), before) << c.status;
        else
            EXPECT_EQ(Narrow(LastLine(kRoom)), Narrow(c.line)) << c.status;
        EXPECT_EQ(screen->FindChannel(kRoom)->panel->GetLobbyPlayerStatus(kAnn), c.word) << c.status;
    }
    // Steam reports a change of the lobby's own data with the lobby's id in the member's place;
    // that and an update for a channel that is not open must pass without effect.
    screen->LobbyDataUpdated(kRoom, kRoom, L"");
    screen->LobbyDataUpdated(31337, kAnn, L"Ann");
}

// ---- telemetry ----

// The chat commands carried out are posted to the online service as "chat_command" events with
// the command's name, the sender, the target and the message; a line said to the channel is not.
TEST_F(FEChat, CarriedOutCommandsArePostedAsTelemetry)
{
    namespace Kit = QvTest::PyrelKit;
    // The server is declared before the client and so outlives it, since the client posts to it.
    QvTest::HttpFixture server;
    Kit::SignedInClient client(server);
    ASSERT_TRUE(client.SignIn());

    OpenGameChannel();
    Type(L"hello\n");
    Type(L"/w bo\tsee <c=ff0000>this\n");
    Type(L"/afk\n");
    // The events raised by the typed lines are collected and go out as a bundle with this call, so
    // the server's records are read only afterwards.
    ASSERT_FALSE(client.Send().empty()) << "a bundle was posted";
    std::vector<std::vector<std::string>> events;
    for (const QvTest::HttpRecord& record : Kit::Bundles(server)) {
        rapidjson::Document bundle;
        const std::string text = Kit::Inflate(record.body);
        ASSERT_FALSE(bundle.Parse(text.c_str()).HasParseError()) << text.substr(0, 200);
        for (const rapidjson::Value& item : bundle["game_events"].GetArray()) {
            // Other events share the bundle, such as the one for Ada entering the game channel,
            // and are passed over.
            if (std::string(item["Event_string"].GetString()) != "chat_command")
                continue;
            std::vector<std::string> fields;
            for (auto it = item.MemberBegin(); it != item.MemberEnd(); ++it) {
                const std::string key = it->name.GetString();
                // The name is already known and the time differs from run to run, so neither goes
                // into the compared fields.
                if (key == "Event_string" || key == "time_timeoffset")
                    continue;
                // Ids arrive as 64-bit numbers and are turned into text; a value of another type
                // stays "?" and so matches none of the expected values.
                std::string value = "?";
                if (it->value.IsString())
                    value = it->value.GetString();
                else if (it->value.IsUint64())
                    value = std::to_string(it->value.GetUint64());
                fields.push_back(key + "=" + value);
            }
            events.push_back(fields);
        }
    }
    ASSERT_EQ(events.size(), 2u) << "two commands carried out; the said line is no command";
    // Field names are matched by their beginning, as they carry a further ending. The value starts
    // after the first '=', so a message that contains one itself, like "see <c=ff0000>this", is
    // still compared in full.
    const auto has = [](const std::vector<std::string>& fields, const std::string& prefix, const std::string& value) {
        for (const std::string& field : fields)
            if (field.rfind(prefix, 0) == 0 && field.substr(field.find('=') + 1) == value)
                return true;
        return false;
    };
    EXPECT_TRUE(has(events[0], "chat_command_", "Whisper"));
    EXPECT_TRUE(has(events[0], "chat_senderid_", std::to_string(kAda)));
    EXPECT_TRUE(has(events[0], "chat_targetid_", std::to_string(kBob)));
    EXPECT_TRUE(has(events[0], "chat_text_", "see <c=ff0000>this"));
    // The event carries the command's own name, "afk" or "Whisper", not the word that was typed;
    // the whisper above was entered as "/w". A command without a target reports the id 0.
    EXPECT_TRUE(has(events[1], "chat_command_", "afk"));
    EXPECT_TRUE(has(events[1], "chat_targetid_", "0"));
}

}  // namespace
