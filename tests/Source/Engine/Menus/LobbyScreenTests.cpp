// The lobby's screens over a scripted lobby back-end: the game filter's rules and its screen; the
// games document (announced, updated, deleted); the lobby screen over the demo data's screen file
// (rows shown and greyed, ageing, automatic refresh, distances, the wrong password, the disconnect
// reasons, a screen file without its colours); and the title room (rooms, back then disconnect).
// With the demo's create-game dialog and chat window loaded beside it: a password asked and
// answered through the dialog, a game hosted from the dialog's answer, lobby chat lines reaching
// the chat window, and Back closing the window with all its channels; every part of the
// multiplayer screens drawn whole, and the game list clear of the chat window. Over the Steam
// back-end and a scripted Steam client: the version column of games listed with their data and of
// games described when their data arrives. Localised texts come from string files the tests write,
// and the chat window's line formats and the version column's words from the demo data.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/FrontEnd/ChatUI.h"
#include "Source/Engine/FrontEnd/InputScript.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/FrontEnd/LobbySessionDesc.h"
#include "Source/Engine/FrontEnd/LobbySteam.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/FEChatScreen.h"
#include "Source/Engine/Menus/Multiplayer/ConnectionAgent.h"
#include "Source/Engine/Menus/Multiplayer/CreateGameScreen.h"
#include "Source/Engine/Menus/Multiplayer/GameFilter.h"
#include "Source/Engine/Menus/Multiplayer/LobbyScreen.h"
#include "Source/Engine/Menus/Multiplayer/LobbyTitleRoom.h"
#include "Source/Engine/Network/NetworkFuncs.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/Table.h"
#include "Source/UserInterface/TextInput.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "tests/Source/Engine/FrontEnd/FrontEndKit.h"
#include "tests/Source/UserInterface/UIKit.h"
#include "tests/Support/FakeWindow.h"
#include "tests/Support/Net/LobbyTestKit.h"
#include "tests/Support/Net/SteamLobbyWorld.h"
#include "tests/Support/RulesFixture.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

namespace {

using Params = std::vector<std::pair<const char*, const wchar_t*>>;

// Builds a description by setting the pairs in order. Params holds bare pointers, so a caller that
// passes the c_str() of a temporary string relies on that temporary lasting to the end of the full
// expression, which spans this whole call.
LobbySessionDesc Desc(const Params& params)
{
    LobbySessionDesc desc;
    for (const auto& [name, value] : params)
        desc.SetParam(name, value);
    return desc;
}

// ---- the filter ----

TEST(GameFilter, EachRuleAcceptsOrRejectsAGame)
{
    // The 600 filler characters put the word needle at offset 600, wholly behind the 511
    // characters that are compared, so the filter below has to miss a word that is really in the
    // name.
    const std::wstring longName = std::wstring(600, L'x') + L"needle";
    // One rule set on an otherwise cleared filter, the game it judges and the expected answer. The
    // setter is a plain function pointer, so the lambdas in the table cannot capture anything.
    struct Case {
        const char* what;
        void (*set)(UI::GameFilter&);
        Params game;
        bool passes;
    };
    // An active rule rejects a game that does not carry its parameter. The player rule is a lower
    // bound: with 6 set, a game for 4 fails while 6 and 8 pass. The ping rule is an upper bound:
    // with 100 set, 80 passes and 150 fails. Their off values differ too: ping is off at 0, but 0
    // players is still an active rule, which rejects a game that states no maximum, and only -1
    // turns it off.
    const Case cases[] = {
        {"a cleared filter passes anything", [](UI::GameFilter&) {}, {}, true},
        {"upper-case name filter, lower-case words", [](UI::GameFilter& f) { f.SetNameFilter(L"DEMO"); },
         {{"name", L"the demo night"}}, true},
        {"name filter, other name", [](UI::GameFilter& f) { f.SetNameFilter(L"demo"); }, {{"name", L"skirmish"}}, false},
        {"name filter, no name", [](UI::GameFilter& f) { f.SetNameFilter(L"demo"); }, {{"map", L"demo"}}, false},
        {"name filter, empty name", [](UI::GameFilter& f) { f.SetNameFilter(L"demo"); }, {{"name", L""}}, false},
        {"empty name filter, no name", [](UI::GameFilter& f) { f.SetNameFilter(L""); }, {}, true},
        {"map filter", [](UI::GameFilter& f) { f.SetMapFilter(L"Rock"); }, {{"map", L"rock fields"}}, true},
        {"map filter, other map", [](UI::GameFilter& f) { f.SetMapFilter(L"Rock"); }, {{"map", L"ice"}, {"name", L"rock"}}, false},
        {"mode filter", [](UI::GameFilter& f) { f.SetModeFilter(L"match"); }, {{"gamemode", L"Deathmatch"}}, true},
        {"mode filter, no mode", [](UI::GameFilter& f) { f.SetModeFilter(L"match"); }, {{"name", L"Deathmatch"}}, false},
        {"at least 6 players, 4", [](UI::GameFilter& f) { f.SetMaxPlayersFilter(6); }, {{"maxplayers", L"4"}}, false},
        {"at least 6 players, 8", [](UI::GameFilter& f) { f.SetMaxPlayersFilter(6); }, {{"maxplayers", L"8"}}, true},
        {"at least 6 players, 6", [](UI::GameFilter& f) { f.SetMaxPlayersFilter(6); }, {{"maxplayers", L"6"}}, true},
        {"at least 0 players, none said", [](UI::GameFilter& f) { f.SetMaxPlayersFilter(0); }, {}, false},
        {"players off", [](UI::GameFilter& f) { f.SetMaxPlayersFilter(-1); }, {{"maxplayers", L"2"}}, true},
        {"ping 100, 80", [](UI::GameFilter& f) { f.SetPingFilter(100.0f); }, {{"ping", L"80"}}, true},
        {"ping 100, 150", [](UI::GameFilter& f) { f.SetPingFilter(100.0f); }, {{"ping", L"150"}}, false},
        {"ping 100, none said", [](UI::GameFilter& f) { f.SetPingFilter(100.0f); }, {}, false},
        {"ping 0 is off", [](UI::GameFilter& f) { f.SetPingFilter(0.0f); }, {}, true},
        {"password filter, none said", [](UI::GameFilter& f) { f.SetPasswordFilter(1); }, {{"name", L"a"}}, false},
        {"password filter, a password", [](UI::GameFilter& f) { f.SetPasswordFilter(1); }, {{"password", L"1"}}, false},
        {"password filter, no password", [](UI::GameFilter& f) { f.SetPasswordFilter(1); }, {{"password", L"0"}}, true},
        {"distance and LAN do not filter",
         [](UI::GameFilter& f) {
             // Neither setting is held against a game, so even a description with no parameters
             // passes. The distance works through the list request instead: the distance test
             // further down sees it as the number in "SessionList 3".
             f.SetDistanceFilter(3);
             f.SetIsLanLobbyFilter(true);
         },
         {}, true},
    };
    for (const Case& c : cases) {
        // A new filter for each case keeps one case's rule from deciding the next one.
        UI::GameFilter filter;
        c.set(filter);
        EXPECT_EQ(filter.Test(Desc(c.game)), c.passes) << c.what;
    }
    // Both texts are cut to 511 characters before they are compared.
    UI::GameFilter filter;
    filter.SetNameFilter(L"needle");
    LobbySessionDesc far;
    far.SetParam("name", longName.c_str());
    EXPECT_FALSE(filter.Test(far));
    // The match ignores case and may start anywhere: the word begins at character 20 here and is
    // written in mixed case.
    EXPECT_TRUE(UI::StringFilterTest((std::wstring(20, L'y') + L"NeEdLe").c_str(), L"needle"));
    // A null text fails even against an empty filter, while the table above has an empty name
    // filter accept a game without a name. The two answers differ, and both are relied on.
    EXPECT_FALSE(UI::StringFilterTest(nullptr, L""));
}

// Each rule is first moved away from its off value, so a field that Clear forgot would keep what
// was set here and fail its check.
TEST(GameFilter, ClearTurnsEveryRuleOff)
{
    UI::GameFilter filter;
    filter.SetNameFilter(L"a");
    filter.SetMapFilter(L"b");
    filter.SetModeFilter(L"c");
    filter.SetMaxPlayersFilter(4);
    filter.SetPingFilter(20.0f);
    filter.SetDistanceFilter(2);
    filter.SetPasswordFilter(1);
    filter.SetIsLanLobbyFilter(true);
    filter.Clear();
    EXPECT_TRUE(filter.NameFilter().empty() && filter.MapFilter().empty() && filter.ModeFilter().empty());
    // Off is -1 and not 0 for the player count and the distance, because 0 means something for
    // both: a player rule of 0 rejects games that state no maximum, and distance 0 is the "Near"
    // entry of the distance list.
    EXPECT_EQ(filter.MaxPlayersFilter(), -1);
    EXPECT_EQ(filter.PingFilter(), -1.0f);
    EXPECT_EQ(filter.Distance(), -1);
    EXPECT_EQ(filter.PasswordFilter(), 0);
    EXPECT_FALSE(filter.IsLanLobby());
}

// ---- the document ----

TEST(LobbyScreenDoc, AGameShowsOnceAnnouncedAndUpdatedOrAddedDirectly)
{
    // Added is an announcement, which leaves a game pending; Direct puts it among the shown games
    // at once; Updated moves a pending game to the shown ones. Cleared acts on the whole document,
    // so the id paired with it is ignored.
    enum Op { Added, Direct, Updated, Deleted, Cleared };
    struct Case {
        const char* what;
        std::vector<std::pair<Op, unsigned long long>> ops;
        std::vector<unsigned long long> shown;
        std::vector<unsigned long long> pending;
    };
    // An id is in at most one of the two lists. Announcing 9 and then adding it directly leaves
    // pending empty, and announcing a game already shown does not send it back to pending. An
    // update for an id that was not announced is dropped, and deleting the unknown id 99 changes
    // nothing.
    const Case cases[] = {
        {"announced only", {{Added, 7}}, {}, {7}},
        {"announced then updated", {{Added, 7}, {Updated, 7}}, {7}, {}},
        {"updated without announcement", {{Updated, 7}}, {}, {}},
        {"added directly", {{Direct, 9}}, {9}, {}},
        {"announced, then added directly", {{Added, 9}, {Direct, 9}}, {9}, {}},
        {"shown, announced again stays shown", {{Direct, 9}, {Added, 9}}, {9}, {}},
        {"announced twice stays pending", {{Added, 4}, {Added, 4}}, {}, {4}},
        {"deleted from both", {{Added, 1}, {Direct, 2}, {Deleted, 1}, {Deleted, 2}, {Deleted, 99}}, {}, {}},
        {"ascending ids", {{Direct, 30}, {Direct, 10}, {Direct, 20}}, {10, 20, 30}, {}},
        {"cleared", {{Added, 1}, {Direct, 2}, {Cleared, 0}}, {}, {}},
    };
    for (const Case& c : cases) {
        UI::LobbyScreenDoc doc;
        for (const auto& [op, id] : c.ops) {
            // The temporary wide string made from the id lives until the end of this statement,
            // long enough for Desc to read the pointer.
            const LobbySessionDesc desc = Desc({{"name", std::to_wstring(id).c_str()}});
            switch (op) {
            case Added: doc.OnSessionAdded(id, desc); break;
            case Direct: doc.OnSessionAddedDirect(id, desc); break;
            case Updated: doc.OnSessionUpdated(id, desc); break;
            case Deleted: doc.OnSessionDeleted(id); break;
            case Cleared: doc.Clear(); break;
            }
        }
        std::vector<unsigned long long> shown, pending;
        for (const auto& entry : doc.Shown())
            shown.push_back(entry.first);
        for (const auto& entry : doc.Pending())
            pending.push_back(entry.first);
        // Whole vectors are compared, so the order counts as well as the content: ids added as 30,
        // 10, 20 have to come out as 10, 20, 30.
        EXPECT_EQ(shown, c.shown) << c.what;
        EXPECT_EQ(pending, c.pending) << c.what;
    }
}

// ---- the screens ----

const char* const kRules = "GameRulesName = \"Deathmatch\"\nDescription = \"Last fleet standing\"\n";

// Runs the lobby screens against a scripted back-end. A test puts messages in the back-end's
// queue, lobby->Update() carries them to the screen registered as the lobby's event receiver, and
// the requests the screens make come back as strings in calls. Screen changes are followed by
// m->Flush() before a test asks which screens are active.
class LobbyScreens : public FrontEndKit::Fixture {
protected:
    // No window is asked of the base fixture; the test that posts mouse messages makes its own
    // FakeWindow.
    LobbyScreens() : FrontEndKit::Fixture(FrontEndKit::Window::None) {}
    void SetUp() override
    {
        FrontEndKit::Fixture::SetUp();
        // A fatal assertion inside the base SetUp returns only from that function, so the failure
        // has to be checked for here before the rest is built on it.
        if (HasFatalFailure())
            return;
        StartApplication(false);
        // The screen files have to exist before the LoadScreen calls below and in the tests, which
        // read them through the data: path.
        ASSERT_NO_FATAL_FAILURE(WriteDemoScreens({"LobbyScreen.lua", "LobbyTitleRoom.lua", "GameFilterScreen.lua",
                                                  "ErrorMessage.lua", "WaitMessage.lua", "UIStringTable.lua",
                                                  "CreateGameScreen.lua"}));
        // A bare screen under the name ConnectionType gives the lobby's ways back a place to
        // arrive at; several tests check that it becomes active.
        Write("UI/NewUI/Plain.lua", "ConnectionType = { [1] = { type = 'Frame', name = 'm_frame', width = 10, height = 10 } }\n");
        // The texts the screens localise: reasons, the refused password, the distances, the lock.
        Write("locale/net.dat", "filerange 1000 1999\nrangestart 1000 1099\n1030 Host left\nrangeend\n"
                                "rangestart 1200 1299\n1202 Wrong password\n1208 Kicked\n1211 Banned\nrangeend\n");
        // These ids are what the tests read back: 4963, 4965 and 4966 become the three entries of
        // the distance list, and 4968 is the help tip on a locked game's icon.
        Write("locale/lobby.dat", "filerange 4000 4999\nrangestart 4900 4999\n4963 Near\n4965 Far\n4966 Worldwide\n"
                                  "4968 Password\nrangeend\n");
        std::string folder = Path("locale");
        // The alias is given the folder with backslashes, the separator the screen paths in this
        // file use as well.
        for (char& ch : folder)
            ch = ch == '/' ? '\\' : ch;
        // The alias has to stand before the TxtLoad calls, since their LOCALE: prefix is resolved
        // through it.
        FilePath::AddAlias("locale", "hd locale", 100, FilePathHD::Create(folder.c_str(), SM_ReadWrite), false);
        Localizer::Initialize();
        ASSERT_TRUE(Localizer::TxtLoad("LOCALE:net.dat"));
        ASSERT_TRUE(Localizer::TxtLoad("LOCALE:lobby.dat"));
        // The chat panel speaks for the current profile.
        ASSERT_NO_FATAL_FAILURE(StartProfiles());
        StartScreens();
        lobby = AppObj::Instance()->GetLobby();
        ASSERT_NE(lobby, nullptr);
        // The back-end records into calls, so it must not outlive this fixture; TearDown takes it
        // away from the lobby first. The tests don't delete it themselves after handing it over.
        network = new LobbyKit::ScriptedNetwork(&calls);
        lobby->SetNetwork(network);
        // The error box and the wait message are loaded once here, because the screens under test
        // bring them up by themselves and the tests look for them by name.
        m->LoadScreen("data:UI\\NewUI\\ErrorMessage.lua", "ErrorMessage", "ErrorMessage", true);
        m->LoadScreen("data:UI\\NewUI\\WaitMessage.lua", "WaitMessage", "WaitMessage", true);
        m->LoadScreen("data:UI\\NewUI\\Plain.lua", "ConnectionType", "UIScreen", true);
        m->Flush();
    }
    // Takes things down in the reverse order of their dependence. The event receiver is one of the
    // screens, so the lobby lets go of it before StopScreens, and the locale alias stays until the
    // localizer has shut down.
    void TearDown() override
    {
        lobby->SetEventCallback(nullptr);
        lobby->SetNetwork(nullptr);
        StopScreens();
        StopProfiles();
        Localizer::Shutdown();
        FilePath::RemoveAlias("locale", "hd locale");
        FrontEndKit::Fixture::TearDown();
    }

    // Loads the lobby screen together with the two screens it opens, the filter screen and the
    // create-game dialog, so that its buttons find them. Nothing is activated yet. The result is
    // null if the loaded screen is not a LobbyScreen, which callers have to check.
    UI::LobbyScreen* LoadLobby()
    {
        auto* screen = dynamic_cast<UI::LobbyScreen*>(m->LoadScreen("data:UI\\NewUI\\LobbyScreen.lua", "LobbyScreen", "LobbyScreen", true));
        m->LoadScreen("data:UI\\NewUI\\GameFilterScreen.lua", "GameFilterScreen", "GameFilterScreen", true);
        m->LoadScreen("data:UI\\NewUI\\CreateGameScreen.lua", "CreateGameScreen", "CreateGameScreen", true);
        m->Flush();
        return screen;
    }
    // The lobby screen shown for a LAN (or a Steam) lobby, its first list request made.
    UI::LobbyScreen* ShowLan(bool lan = true)
    {
        UI::LobbyScreen* screen = LoadLobby();
        if (screen == nullptr)
            return nullptr;
        // Show activates the loaded lobby screen in the chosen mode, and the activation is also
        // what registers it as the lobby's event receiver and sends the first list request.
        UI::LobbyScreen::Show(lan);
        m->Flush();
        return screen;
    }
    // The same path with the LAN flag off, for tests that need what only the Steam mode shows,
    // such as the distance button.
    UI::LobbyScreen* ShowSteam() { return ShowLan(false); }
    // The LAN list showing one game, id 3, locked by the password "Secret".
    UI::LobbyScreen* ShowLockedGame()
    {
        UI::LobbyScreen* screen = ShowLan();
        if (screen == nullptr)
            return nullptr;
        // Joinable says password "0"; setting the parameter again replaces that. "password" only
        // marks the game as locked, while "passwordtxt" holds the text that the player's answer is
        // compared with.
        LobbySessionDesc locked = Joinable(L"locked");
        locked.SetParam("password", L"1");
        locked.SetParam("passwordtxt", L"Secret");
        Announce(3, locked, true);
        return screen;
    }
    // A game the back-end knows; announced (type 1) and, when asked, updated (type 3), then pumped.
    void Announce(unsigned long long id, const LobbySessionDesc& desc, bool update)
    {
        // The queued messages carry only the id, so the description has to be in the back-end's
        // table before lobby->Update() delivers them and the screen looks the game up.
        network->sessions[id] = desc;
        network->queue.push_back(BufferMessage::WithId(BufferMessage::SessionAdded, id));
        if (update)
            network->queue.push_back(BufferMessage::WithId(BufferMessage::SessionUpdated, id));
        // One pump delivers both messages in the order queued, so the game is pending when its
        // update arrives. In the reverse order the update would be dropped and the game would stay
        // hidden.
        lobby->Update();
    }
    static std::wstring Cell(UI::Table* table, unsigned int row, unsigned int column)
    {
        UI::TableRow* r = table->GetRow(row);
        UI::TableCell* cell = r != nullptr ? r->GetCellAt(column) : nullptr;
        auto* label = cell != nullptr ? dynamic_cast<UI::NewTextLabel*>(cell->FindNamedElement("lblDefaultCell")) : nullptr;
        return label != nullptr ? label->Text().GetText() : L"<none>";
    }
    std::wstring BoxText()
    {
        UI::ErrorMessage* box = UI::ErrorMessage::GetScreen();
        auto* label = box != nullptr ? dynamic_cast<UI::NewTextLabel*>(box->FindNamedElement("m_lblErrorMessage")) : nullptr;
        return label != nullptr ? label->Text().GetText() : L"<none>";
    }
    // Presses the box's accept and flushes, so that whatever the accept leads to, such as a return
    // to another screen, has happened when this returns.
    void AcceptBox()
    {
        if (UI::ErrorMessage* box = UI::ErrorMessage::GetScreen())
            box->Accept();
        m->Flush();
    }
    // Counts exact matches, so "SessionList 2" does not take in "SessionListStop" or a request at
    // another distance. Tests clear calls first when they want only the requests of one step.
    int Calls(const std::string& call) const
    {
        int n = 0;
        for (const std::string& c : calls)
            n += c == call ? 1 : 0;
        return n;
    }
    // A game that meets each condition for an enabled row: 1 of 4 players, an address, no
    // password, and rules that are known as long as the test has a RulesFixture for "Deathmatch".
    // Tests change one parameter at a time from here.
    static LobbySessionDesc Joinable(const wchar_t* name, const wchar_t* players = L"1")
    {
        return Desc({{"name", name}, {"map", L"Rock fields"}, {"gamemode", L"Deathmatch"}, {"numplayers", players},
                     {"maxplayers", L"4"}, {"version", L"1.2"}, {"url", L"10.0.0.5"}, {"port", L"6112"}, {"password", L"0"}});
    }

    Lobby* lobby = nullptr;
    // The same object the lobby holds, kept for scripting it. Once the lobby drops its back-end
    // this pointer must not be used, which is why tests that go on afterwards set it to null or to
    // a new one.
    LobbyKit::ScriptedNetwork* network = nullptr;
    // The back-end's log of requests, one string for each call with its argument, for example
    // "RoomJoin 7".
    std::vector<std::string> calls;
};

TEST_F(LobbyScreens, AGameOnlyAnnouncedStaysHiddenAndAnUpdatedOneShowsItsCells)
{
    // Makes "Deathmatch" known rules for the length of the test. Without it the row would be
    // greyed and the enabled check below would fail.
    QvTest::RulesFixture rules(kRules, "Deathmatch", false);
    UI::LobbyScreen* screen = ShowLan();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(m->IsActive("LobbyScreen"));
    // The receiver is compared as a LobbyEvent pointer, so the cast applies whatever offset that
    // base has inside the screen.
    EXPECT_EQ(lobby->GetEventCallback(), static_cast<LobbyEvent*>(screen));
    EXPECT_GE(Calls("SessionList 2"), 1) << "the list is asked for at the distance 2 of the load";
    // Each list request goes with one choice of viewing room, so equal counts show that selecting
    // the current distance in the list box did not send a request of its own.
    EXPECT_EQ(Calls("SessionList 2"), Calls("PlayerSetViewingRoom 1")) << "showing the distance asks for nothing more";
    EXPECT_GE(Calls("PlayerSetViewingRoom 1"), 1);
    UI::Table* table = screen->View().GetTable();
    ASSERT_NE(table, nullptr);

    // Without an update the game stays in the document's pending part, and the table is filled
    // only from the shown part.
    Announce(5, Joinable(L"only announced"), false);
    EXPECT_EQ(table->GetRowCount(), 0u);
    Announce(6, Joinable(L"demo"), true);
    ASSERT_EQ(table->GetRowCount(), 1u);
    EXPECT_EQ(Cell(table, 0, 0), L"demo");
    EXPECT_EQ(Cell(table, 0, 1), L"Rock fields");
    EXPECT_EQ(Cell(table, 0, 2), L"Deathmatch");
    // Column 3 joins two parameters: numplayers "1" and maxplayers "4" give "1/4".
    EXPECT_EQ(Cell(table, 0, 3), L"1/4");
    EXPECT_EQ(Cell(table, 0, 4), L"1.2");
    EXPECT_EQ(table->GetRow(0)->Frame()->GetName(), "demo");
    ASSERT_NE(screen->View().StateAt(0), nullptr);
    EXPECT_TRUE(screen->View().StateAt(0)->enabled);
    EXPECT_EQ(screen->View().StateAt(0)->maxPlayers, 4);

    // Two games of one name are two rows; rows keep their place and new ones go last.
    Announce(2, Joinable(L"demo"), true);
    ASSERT_EQ(table->GetRowCount(), 2u);
    // Game 6 came first and keeps row 0 although game 2 has the lower id. The table goes by
    // arrival, unlike the document, which lists its games by ascending id. The frame's
    // m_customData holds the id that tells two games of one name apart.
    EXPECT_EQ(table->GetRow(0)->Frame()->m_customData, 6u);
    EXPECT_EQ(table->GetRow(1)->Frame()->m_customData, 2u);
    // A deleted game leaves the document; its row ages out like any other.
    network->queue.push_back(BufferMessage::WithId(BufferMessage::SessionDeleted, 6));
    lobby->Update();
    // Only the document has lost game 6 at this point; the row count of 2 checked below shows that
    // its row is still there.
    EXPECT_TRUE(screen->Doc().Shown().count(6) == 0);
    // An update of an unknown id changes nothing.
    screen->OnLobbySessionUpdated(12345);
    EXPECT_EQ(table->GetRowCount(), 2u);
}

TEST_F(LobbyScreens, RowsAreGreyedWhenFullWithoutKnownRulesOrWithoutAnAddress)
{
    QvTest::RulesFixture rules(kRules, "Deathmatch", false);
    UI::LobbyScreen* screen = ShowLan();
    ASSERT_NE(screen, nullptr);
    struct Case {
        const char* what;
        // Parameters that replace those of the joinable game; a null value means the parameter is
        // left out altogether, which is a different case from an empty one.
        Params change;
        bool enabled;
    };
    // Each change breaks one condition for joining, except the last: a player count that is not a
    // number does not count as full, so "lots" of 4 stays enabled.
    const Case cases[] = {
        {"joinable", {}, true},
        {"full", {{"numplayers", L"4"}}, false},
        {"unknown rules", {{"gamemode", L"Capture"}}, false},
        {"empty address", {{"url", L""}}, false},
        {"no address", {{"url", nullptr}}, false},
        {"any address", {{"url", L"0.0.0.0"}}, false},
        {"non-numeric players", {{"numplayers", L"lots"}}, true},
    };
    UI::Table* table = screen->View().GetTable();
    // The id is raised before each use, so the table's cases get 101, 102 and so on. The end of
    // the test depends on this: 102 is the full game.
    unsigned long long id = 100;
    for (const Case& c : cases) {
        LobbySessionDesc desc;
        const LobbySessionDesc base = Joinable(L"game");
        // The description is rebuilt parameter by parameter because a null change has to leave its
        // parameter out; setting it afterwards could only give it another value.
        for (const auto& p : base.Params()) {
            bool dropped = false;
            for (const auto& [name, value] : c.change)
                dropped = dropped || (value == nullptr && p.name == name);
            if (!dropped)
                desc.SetParam(p.name.c_str(), p.value.c_str());
        }
        for (const auto& [name, value] : c.change)
            if (value != nullptr)
                desc.SetParam(name, value);
        Announce(++id, desc, true);
        // Rows of earlier cases stay in the table, so the row is looked up by id and not assumed
        // to be the first.
        const int row = screen->View().RowOf(id);
        ASSERT_GE(row, 0) << c.what;
        EXPECT_EQ(screen->View().StateAt(static_cast<unsigned int>(row))->enabled, c.enabled) << c.what;
        auto* label = dynamic_cast<UI::NewTextLabel*>(table->GetRow(static_cast<unsigned int>(row))->GetCellAt(0)->FindNamedElement("lblDefaultCell"));
        ASSERT_NE(label, nullptr);
        // Red is 255 for an enabled row and 127 for a greyed one, the values that the two colours
        // of the demo's screen file come to.
        EXPECT_EQ(label->Text().color.r, c.enabled ? 255 : 127) << c.what << ": the colour of the screen file";
    }
    // A description without the player counts gets an empty row and is never joinable.
    Announce(++id, Desc({{"name", L"no counts"}}), true);
    ASSERT_GE(screen->View().RowOf(id), 0);
    EXPECT_FALSE(screen->View().StateAt(static_cast<unsigned int>(screen->View().RowOf(id)))->enabled);
    EXPECT_EQ(Cell(table, static_cast<unsigned int>(screen->View().RowOf(id)), 0), L"");
    // An over-long name is cut in its cell.
    Announce(++id, Joinable(std::wstring(5000, L'n').c_str()), true);
    // A name of 5000 characters shows as 255 in its cell.
    EXPECT_EQ(Cell(table, static_cast<unsigned int>(screen->View().RowOf(id)), 0).size(), 255u);

    // The join button does nothing for a greyed row.
    table->SelectRow(static_cast<unsigned int>(screen->View().RowOf(102)));
    screen->JoinSelected();
    EXPECT_FALSE(screen->Joining());
    EXPECT_FALSE(screen->IsBusy());
}

// A player picks a game by clicking anywhere on its row: the press and the click go through core
// input and the screens' routing as a real click does, on the text of each column in turn, and
// the row clicked becomes the chosen one (the cells hand the mouse to their row).
TEST_F(LobbyScreens, AClickOnAnyCellOfAGameChoosesItsRow)
{
    QvTest::FakeWindow window{UIKit::kW, UIKit::kH};
    QvTest::RulesFixture rules(kRules, "Deathmatch", false);
    UI::LobbyScreen* screen = ShowLan();
    ASSERT_NE(screen, nullptr);
    Announce(6, Joinable(L"alpha"), true);
    // The second game is locked so that the lock icon in its players column is visible and can be
    // clicked as well.
    LobbySessionDesc locked = Joinable(L"beta");
    locked.SetParam("password", L"1");
    Announce(7, locked, true);
    UI::Table* table = screen->View().GetTable();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->GetRowCount(), 2u);
    m->SetWindowSize(UIKit::kW, UIKit::kH);
    // The click positions are worked out from the elements' pixel rectangles, so the window size
    // has to be set and the layout brought up to date first.
    m->FlushTextAndLayout();
    struct Case {
        unsigned int row, column;
        const char* element;
    };
    // The rows alternate, 1, 0, 1, 0, 1, 0, so each click has to move the selection; a click that
    // went nowhere would leave the other row selected and be noticed. The case with CellIcon
    // clicks the lock instead of the text.
    const Case cases[] = {{1, 0, "lblDefaultCell"}, {0, 1, "lblDefaultCell"}, {1, 2, "lblDefaultCell"},
                          {0, 3, "lblDefaultCell"}, {1, 3, "CellIcon"},       {0, 4, "lblDefaultCell"}};
    for (const Case& c : cases) {
        UI::TableCell* cell = table->GetRow(c.row)->GetCellAt(c.column);
        ASSERT_NE(cell, nullptr);
        UI::InterfaceElement* target = cell->FindNamedElement(c.element);
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(target->GetVisible()) << c.element;
        const Rect_i rect = target->CalcAbsoluteRectPixels();
        ASSERT_GT(rect.width, 0);
        // Packs the centre of the element the way Windows mouse messages carry a position, x in
        // the low 16 bits and y in the high 16. The point 100, 50 becomes 50 * 65536 + 100 =
        // 3276900.
        const long long at = static_cast<long long>(uint32_t(uint16_t(rect.x + rect.width / 2)) |
                                                    uint32_t(uint16_t(rect.y + rect.height / 2)) << 16);
        // Mouse move, left button down and left button up, in that order, each handled in a frame
        // of its own so that the element is under the pointer before it is pressed. The flag 1
        // sent with the press says that the left button is held.
        for (const unsigned message : {0x200u, 0x201u, 0x202u}) {
            ASSERT_TRUE(InputScriptPost::Post(message, message == 0x201u ? 1u : 0u, at));
            CoreInput::i()->Update(true);
            regUpdate(0.016f);
            m->Flush();
        }
        SCOPED_TRACE("row " + std::to_string(c.row) + ", column " + std::to_string(c.column) + ", " + c.element);
        ASSERT_NE(table->GetSelectedRow(), nullptr);
        EXPECT_EQ(table->GetSelectedRow(), table->GetRow(c.row));
    }
}

TEST_F(LobbyScreens, RowsAgeOutAt6000MsAndRefreshEvery2500MsUnlessReleasedBusyOrBoxed)
{
    QvTest::RulesFixture rules(kRules, "Deathmatch", false);
    UI::LobbyScreen* screen = ShowLan();
    ASSERT_NE(screen, nullptr);
    UI::Table* table = screen->View().GetTable();
    Announce(1, Joinable(L"a"), true);
    Announce(2, Joinable(L"b"), true);
    ASSERT_EQ(table->GetRowCount(), 2u);
    // Row 0 is game 1, the one that is going to age out, so the test can follow what becomes of
    // the selection.
    table->SelectRow(0);
    calls.clear();

    screen->Update(2400);
    EXPECT_EQ(Calls("SessionList 2"), 0);
    // 2400 + 100 reaches 2500 ms exactly, which is enough for a refresh, and the refresh sets the
    // clock back to 0. Both rows are now 2500 ms old.
    screen->Update(100);
    EXPECT_EQ(Calls("SessionList 2"), 1) << "a refresh at 2500 ms";
    EXPECT_EQ(screen->RefreshClock(), 0u);
    EXPECT_EQ(screen->View().SavedSelection(), 1u) << "the refresh keeps the selected game's id";
    // Game 2 comes back at once, game 1 does not: only game 1 ages out.
    Announce(2, Joinable(L"b"), true);
    screen->Update(3400);
    EXPECT_EQ(table->GetRowCount(), 2u);
    screen->Update(100);
    ASSERT_EQ(table->GetRowCount(), 1u) << "6000 ms without an update";
    EXPECT_EQ(table->GetRow(0)->Frame()->m_customData, 2u);
    EXPECT_EQ(table->GetSelectedRow(), nullptr) << "the selection went with its row";
    // When the game comes back the saved selection returns.
    Announce(1, Joinable(L"a"), true);
    ASSERT_EQ(table->GetRowCount(), 2u);
    ASSERT_NE(table->GetSelectedRow(), nullptr);
    EXPECT_EQ(table->GetSelectedRow()->Frame()->m_customData, 1u);

    // Released: no row ages and no refresh happens.
    UI::LobbyScreen::OnRefreshClicked(nullptr);
    EXPECT_FALSE(screen->AutoRefresh());
    auto* check = dynamic_cast<UI::NewButton*>(screen->FindNamedElement("txtBtnREFRESH_Check"));
    ASSERT_NE(check, nullptr);
    EXPECT_FALSE(check->IsPressed()) << "the check mark follows the toggle";
    calls.clear();
    // Ten steps of 5000 ms make 50000 ms, far past both the 6000 ms age limit and the 2500 ms
    // refresh time, so either would have shown if it still ran.
    for (int i = 0; i < 10; ++i)
        screen->Update(5000);
    EXPECT_EQ(table->GetRowCount(), 2u);
    EXPECT_EQ(Calls("SessionList 2"), 0);
    UI::LobbyScreen::OnRefreshClicked(nullptr);
    EXPECT_TRUE(check->IsPressed());

    // Busy (the focus elsewhere) or an error box on show: no refresh.
    screen->OnFocus(false);
    screen->Update(3000);
    EXPECT_EQ(Calls("SessionList 2"), 0);
    screen->OnFocus(true);
    UI::ErrorMessage::Show(L"boxed", 3, nullptr, nullptr);
    m->Flush();
    screen->Update(100);
    EXPECT_EQ(Calls("SessionList 2"), 0);
    AcceptBox();
    // A refresh on a step of only 100 ms shows that time which passed before the box was closed
    // still counts: the refresh was held back, not started over.
    screen->Update(100);
    EXPECT_EQ(Calls("SessionList 2"), 1);
}

TEST_F(LobbyScreens, TheDistanceListOffersNearFarAndWorldwide)
{
    UI::LobbyScreen* screen = ShowLan();
    ASSERT_NE(screen, nullptr);
    auto* list = dynamic_cast<UI::NewListBox*>(screen->FindNamedElement("listDistances"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItemCount(), 3);
    // The index in the list is not the distance: entry 1 stands for distance 2 and entry 2 for
    // distance 3, and distance 1 is not offered. The handler has to go through the value stored in
    // the item.
    const struct {
        int index;
        int distance;
        const wchar_t* text;
    } items[] = {{0, 0, L"Near"}, {1, 2, L"Far"}, {2, 3, L"Worldwide"}};
    EXPECT_EQ(screen->View().Filter().Distance(), 2);
    // The lobby starts at distance 2, which is the second entry, so index 1 is selected and not
    // index 2.
    EXPECT_EQ(list->GetSelectedIndex(), 1) << "the item of the distance at activation";
    for (const auto& item : items) {
        UI::ListBoxItem* row = list->GetListBoxItem(item.index);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->m_customData3, item.distance);
        EXPECT_EQ(row->m_customDataWString, item.text);
        calls.clear();
        // Called as the list box would call it, with the index chosen. It stores the item's
        // distance in the filter and asks once for the list at that distance.
        UI::LobbyScreen::OnChooseDistance(list, item.index);
        EXPECT_EQ(screen->View().Filter().Distance(), item.distance);
        EXPECT_EQ(Calls("SessionList " + std::to_string(item.distance)), 1);
    }
    // The subtitle of each mode and the elements only one mode shows.
    EXPECT_FALSE(screen->FindNamedElement("btnDistances")->m_visible);
    EXPECT_TRUE(screen->FindNamedElement("txtLblSUBTITLELAN")->m_visible);
    // Switches the shown screen to the Steam mode without activating it again, which has to update
    // both the elements and the filter's LAN flag.
    screen->SetIsLanGame(false);
    EXPECT_TRUE(screen->FindNamedElement("btnDistances")->m_visible);
    EXPECT_FALSE(screen->View().Filter().IsLanLobby());
    EXPECT_EQ(dynamic_cast<UI::NewTextLabel*>(screen->FindNamedElement("txtLblSUBTITLE"))->Text().GetText(), L"Steam games");
}

TEST_F(LobbyScreens, AWrongPasswordIsToldBeforeAnyConnection)
{
    QvTest::RulesFixture rules(kRules, "Deathmatch", false);
    UI::LobbyScreen* screen = ShowLockedGame();
    ASSERT_NE(screen, nullptr);
    UI::Table* table = screen->View().GetTable();
    ASSERT_EQ(table->GetRowCount(), 1u);
    // The lock sits in column 3, the one with the player counts, and is visible for a game whose
    // password parameter is "1".
    auto* lock = table->GetRow(0)->GetCellAt(3)->FindNamedElement("CellIcon");
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->m_visible);
    EXPECT_EQ(lock->GetHelpTip(), L"Password");
    table->SelectRow(0);
    // A locked game is not joined directly: the dialog opens, the screen turns busy and no
    // connection agent exists until the answer has been checked.
    screen->JoinSelected();
    m->Flush();
    EXPECT_TRUE(screen->IsBusy()) << "the password is asked for";
    EXPECT_TRUE(m->IsActive("CreateGameScreen"));
    EXPECT_FALSE(screen->Joining());

    // The comparison minds upper and lower case: "secret" is refused and only "Secret" goes on to
    // connect.
    const struct {
        const wchar_t* typed;
        bool refused;
    } cases[] = {{L"wrong", true}, {L"secret", true}, {L"Secret", false}};
    for (const auto& c : cases) {
        // Drops the connection attempt left by the step before, so that Joining() speaks only for
        // this answer.
        screen->SetAgent(nullptr);
        // Hands the answer over directly, without the dialog; the way through the dialog has a
        // test of its own further down.
        screen->JoinWithPassword(c.typed);
        m->Flush();
        EXPECT_EQ(m->IsActive("ErrorMessage"), c.refused);
        EXPECT_EQ(screen->Joining(), !c.refused) << "no connection is tried with a refused password";
        if (c.refused) {
            EXPECT_EQ(BoxText(), L"Wrong password");
            AcceptBox();
        }
    }
    screen->SetAgent(nullptr);
    // Without a player name nothing is joined.
    lobby->SetNetwork(nullptr);
    screen->DoJoinGame(3, L"", false);
    EXPECT_FALSE(screen->Joining());
}

TEST_F(LobbyScreens, DisconnectReasonsShowTheirStrings)
{
    UI::LobbyScreen* screen = ShowLan();
    ASSERT_NE(screen, nullptr);
    // Reasons 1, 2 and 3 give the strings 1208, 1211 and 1030 of the file written in SetUp. Only
    // the low byte decides: 0x0102 ends in 0x02 and reads as 2, "Banned". An unknown reason such
    // as 9 still brings up the box, with no text.
    const struct {
        unsigned short reason;
        const wchar_t* text;
    } cases[] = {{1, L"Kicked"}, {2, L"Banned"}, {3, L"Host left"}, {0x0102, L"Banned"}, {9, L""}};
    for (const auto& c : cases) {
        // The reason is only stored here; the box comes at the next Update, even one of 0 ms,
        // which also clears the stored reason so that it is told once.
        screen->SessionDisconnectReason(c.reason);
        screen->Update(0);
        m->Flush();
        EXPECT_EQ(screen->PendingDisconnectReason(), 0);
        ASSERT_TRUE(m->IsActive("ErrorMessage")) << c.reason;
        EXPECT_EQ(BoxText(), c.text) << c.reason;
        AcceptBox();
        EXPECT_FALSE(m->IsActive("ErrorMessage"));
        EXPECT_TRUE(m->IsActive("LobbyScreen")) << "the box's accept only releases it";
    }
    // The back-end's disconnect removes it and leads back to the connection type screen.
    screen->OnLobbyDisconnected(L"timed out");
    m->Flush();
    EXPECT_EQ(lobby->GetNetwork(), nullptr);
    EXPECT_EQ(BoxText(), L"The lobby connection was lost.\ntimed out");
    // The lobby has let go of its back-end, so the fixture's pointer to it is cleared too.
    network = nullptr;
    AcceptBox();
    EXPECT_FALSE(m->IsActive("LobbyScreen"));
    EXPECT_TRUE(m->IsActive("ConnectionType"));
}

TEST_F(LobbyScreens, AScreenFileWithoutAGameColourLeavesOnlyThisScreenClosed)
{
    // Each colour is required on its own, and a colour with only two numbers counts as not given:
    // the third file has both names but is reported like the first.
    const struct {
        const char* file;
        const char* report;
    } cases[] = {
        {"LobbyScreen = { enabledGameColor = { 1, 1, 1, 1 }, [1] = { type = 'Frame', name = 'frmRootGame', width = 10, height = 10 } }\n",
         "GameRoom.lua doesn't have disabledGameColor"},
        {"LobbyScreen = { disabledGameColor = { 1, 1, 1, 1 }, [1] = { type = 'Frame', name = 'frmRootGame', width = 10, height = 10 } }\n",
         "GameRoom.lua doesn't have enabledGameColor"},
        {"LobbyScreen = { disabledGameColor = { 1, 1 }, enabledGameColor = { 1, 1, 1, 1 } }\n",
         "GameRoom.lua doesn't have disabledGameColor"},
    };
    // Fatal reports are expected for as long as this object lives; the loop counts them and reads
    // their text.
    const QvTest::FatalReportsExpected expected;
    for (const auto& c : cases) {
        Write("UI/NewUI/Broken.lua", c.file);
        const uint32_t before = dbFatalReportCount();
        auto* screen = dynamic_cast<UI::LobbyScreen*>(m->LoadScreen("data:UI\\NewUI\\Broken.lua", "LobbyScreen", "LobbyScreen", true));
        m->Flush();
        ASSERT_NE(screen, nullptr) << c.report;
        // Exactly one report for each load, so a bad colour is neither passed over nor reported
        // twice.
        EXPECT_EQ(dbFatalReportCount(), before + 1) << c.report;
        char text[256] = {};
        ASSERT_TRUE(dbFatalReportText(before + 1, text, sizeof text));
        EXPECT_NE(std::string(text).find(c.report), std::string::npos) << text;
        EXPECT_FALSE(screen->IsUsable());
        // Show refuses an unusable screen. The direct activation that follows goes round that
        // check, so the screen also has to close itself at its first Update.
        UI::LobbyScreen::Show(true);
        m->Flush();
        EXPECT_FALSE(m->IsActive("LobbyScreen")) << c.report;
        m->ActivateScreen(screen, UI::ST_Add);
        m->Flush();
        screen->Update(3000);
        m->Flush();
        EXPECT_FALSE(m->IsActive("LobbyScreen")) << "an activation closes it again at its first frame";
        // The unusable screen did not register for lobby events in its short activation, and the
        // next check shows that it asked for no list, though it was given 3000 ms, more than a
        // refresh needs.
        EXPECT_EQ(lobby->GetEventCallback(), nullptr);
        EXPECT_EQ(Calls("SessionList 2"), 0);
        // The next case loads a screen of the same name from the same file, so this one has to be
        // gone first.
        m->UnloadScreen(screen);
        m->Flush();
    }
    // The program goes on: the other screens still show.
    m->ActivateScreen("ConnectionType", UI::ST_Add);
    m->Flush();
    EXPECT_TRUE(m->IsActive("ConnectionType"));
}

TEST_F(LobbyScreens, TheFilterScreenEditsTheListsFilterOnAcceptOnly)
{
    UI::LobbyScreen* screen = ShowLan();
    ASSERT_NE(screen, nullptr);
    UI::GameFilter& filter = screen->View().Filter();
    filter.SetNameFilter(L"demo");
    filter.SetMaxPlayersFilter(6);
    filter.SetPasswordFilter(1);
    filter.SetPingFilter(50.0f);
    UI::LobbyScreen::OnFiltersClicked(nullptr);
    m->Flush();
    auto* filters = dynamic_cast<UI::GameFilterScreen*>(m->FindScreen("GameFilterScreen", false));
    ASSERT_NE(filters, nullptr);
    ASSERT_TRUE(m->IsActive("GameFilterScreen"));
    // The filter screen works on the list's own filter object and not on a copy, so accepting
    // changes the list directly.
    EXPECT_EQ(filters->GetGameFilter(), &filter);
    auto input = [&](const char* name) { return dynamic_cast<UI::NewTextInput*>(filters->FindNamedElement(name)); };
    ASSERT_NE(input("txtInputNameFilter"), nullptr);
    EXPECT_EQ(input("txtInputNameFilter")->Text().GetText(), L"demo");
    EXPECT_EQ(input("txtInputMaxPlayersFilter")->Text().GetText(), L"6");
    auto* password = dynamic_cast<UI::NewButton*>(filters->FindNamedElement("PasswordFilter"));
    ASSERT_NE(password, nullptr);
    EXPECT_TRUE(password->IsPressed());

    // Clear empties only the input fields. The filter behind them keeps "demo" until the accept,
    // so a player who leaves without accepting loses nothing.
    filters->Clear();
    EXPECT_EQ(input("txtInputNameFilter")->Text().GetText(), L"");
    EXPECT_FALSE(password->IsPressed());
    EXPECT_EQ(filter.NameFilter(), L"demo") << "Clear changes the filter only on accept";

    // An empty field turns the rule off with -1. Otherwise leading blanks are skipped and the
    // number is read up to the first other character: " 12x" gives 12. Text without a number gives
    // 0, which is not off: it still rejects games that state no maximum.
    const struct {
        const wchar_t* players;
        int filter;
    } cases[] = {{L"", -1}, {L"abc", 0}, {L"8", 8}, {L" 12x", 12}, {L"-3", -3}};
    for (const auto& c : cases) {
        UI::LobbyScreen::OnFiltersClicked(nullptr);
        m->Flush();
        input("txtInputMaxPlayersFilter")->SetText(c.players, false);
        input("txtInputMapFilter")->SetText(L"rock", false);
        // Cleared just before the accept, so the one request counted below is the accept's own.
        calls.clear();
        UI::GameFilterScreen::OnAcceptClicked(nullptr);
        m->Flush();
        EXPECT_EQ(filter.MaxPlayersFilter(), c.filter);
        EXPECT_EQ(filter.MapFilter(), L"rock");
        EXPECT_EQ(filter.PingFilter(), -1.0f) << "accepting turns the round-trip test off";
        // With the handlers released, the next opening starts from none. Were they kept, later
        // rounds of this loop would run the accept more than once and ask for the list more than
        // once.
        EXPECT_EQ(filters->AcceptHandlerCount(), 0u) << "the lobby's accept releases the handlers";
        EXPECT_EQ(Calls("SessionList 2"), 1) << "the list is asked for again";
        EXPECT_FALSE(m->IsActive("GameFilterScreen"));
    }
}

TEST_F(LobbyScreens, AFailedLanJoinEndsInTheSessionsBoxAndRefreshesTheList)
{
    QvTest::RulesFixture rules(kRules, "Deathmatch", false);
    UI::LobbyScreen* screen = ShowLan();
    ASSERT_NE(screen, nullptr);
    Announce(8, Joinable(L"demo"), true);
    UI::Table* table = screen->View().GetTable();
    ASSERT_EQ(table->GetRowCount(), 1u);
    table->SelectRow(0);
    UI::LobbyScreen::OnJoinGameClicked(nullptr);
    ASSERT_TRUE(screen->Joining()) << "no password: joined at once";
    calls.clear();
    // The session layer cannot make LAN sessions here: the agent ends with its error box.
    for (int frame = 0; frame < 400 && screen->Joining(); ++frame) {
        screen->Update(50);
        m->Flush();
    }
    EXPECT_FALSE(screen->Joining());
    EXPECT_TRUE(m->IsActive("ErrorMessage"));
    EXPECT_GE(Calls("SessionList 2"), 1) << "a failed LAN join asks for the list again";
    EXPECT_TRUE(m->IsActive("LobbyScreen"));
    AcceptBox();
}

TEST_F(LobbyScreens, LobbyEventsReachTheChatPanelWhichShowsOnlyWithLobbyChat)
{
    UI::LobbyScreen* screen = ShowLan();
    ASSERT_NE(screen, nullptr);
    UI::ChatUI* chat = screen->Chat();
    ASSERT_NE(chat, nullptr);
    ASSERT_NE(chat->Root(), nullptr);
    EXPECT_FALSE(chat->Root()->m_visible) << "the scripted back-end reports chat status 2";
    // Players are counted whatever the flag says: one is added with false and one with true, and
    // both are in the list.
    screen->OnLobbyPlayerConnect(L"Bea", false);
    screen->OnLobbyPlayerConnect(L"Cyd", true);
    EXPECT_EQ(chat->NumLobbyPlayers(), 2);
    screen->OnLobbyPlayerDisconnect(L"Bea");
    EXPECT_EQ(chat->NumLobbyPlayers(), 1);
    // Indices close up after a removal: Cyd was second and is found at 0 once Bea has left.
    EXPECT_EQ(chat->FindPlayerIndex(L"Cyd"), 0);
    screen->AddChatMessages({L"carried over", L"second line"});
    std::vector<std::wstring> lines;
    chat->SaveChatMessages(lines, UI::ChatUI::ChatList_Current);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], L"carried over");
    EXPECT_EQ(lines.back(), L"second line");

    // A back-end with lobby chat shows the panel at the next activation.
    m->DeactivateScreen(screen);
    m->Flush();
    // The chat status is looked at when the screen is activated, so it is changed while the screen
    // is closed and takes effect with the next Show.
    network->chatStatus = 1;
    UI::LobbyScreen::Show(true);
    m->Flush();
    EXPECT_TRUE(chat->Root()->m_visible);
    lines.clear();
    chat->SaveChatMessages(lines, UI::ChatUI::ChatList_Current);
    EXPECT_TRUE(lines.empty()) << "each activation starts the panel afresh";
}

// ---- the title room ----

TEST_F(LobbyScreens, TheTitleRoomListsRoomsButNotRoomZero)
{
    UI::LobbyScreen* lobbyScreen = LoadLobby();
    ASSERT_NE(lobbyScreen, nullptr);
    // The title room is loaded beside the lobby screen, because joining a room hands over to that
    // screen.
    auto* room = dynamic_cast<UI::LobbyTitleRoom*>(m->LoadScreen("data:UI\\NewUI\\LobbyTitleRoom.lua", "LobbyTitleRoom", "LobbyTitleRoom", true));
    ASSERT_NE(room, nullptr);
    m->ActivateScreen(room, UI::ST_Add);
    m->Flush();
    // Activation itself asks to enter the title room and puts up the wait message, which stays
    // until the result for that room comes in.
    EXPECT_GE(Calls("RoomJoinTitle"), 1);
    EXPECT_EQ(lobby->GetEventCallback(), static_cast<LobbyEvent*>(room));
    EXPECT_TRUE(m->IsActive("WaitMessage"));
    room->OnLobbyRoomJoinedResult(LobbyRoom_Games, true);
    EXPECT_TRUE(m->IsActive("WaitMessage")) << "only the title room's result counts";
    room->OnLobbyRoomJoinedResult(LobbyRoom_Title, true);
    m->Flush();
    EXPECT_FALSE(m->IsActive("WaitMessage"));
    // The rooms are asked for only after the title room was entered, and the viewing room is then
    // 0, the title room's own, where a game list uses 1.
    EXPECT_EQ(Calls("RoomList"), 1);
    EXPECT_EQ(Calls("PlayerSetViewingRoom 0"), 1);

    UI::Table* rooms = room->Rooms();
    ASSERT_NE(rooms, nullptr);
    // Room 0 gets no row, and neither does 0x100000000, whose low 32 bits are zero. So after 0, 7,
    // 0x100000000 and 9 the table holds two rows, 7 and 9.
    const struct {
        unsigned long long id;
        unsigned int rows;
    } cases[] = {{0, 0}, {7, 1}, {0x100000000ull, 1}, {9, 2}};
    for (const auto& c : cases) {
        room->OnLobbyRoomAdded(c.id);
        EXPECT_EQ(rooms->GetRowCount(), c.rows) << c.id;
    }
    EXPECT_EQ(rooms->GetSelectedIndex(), 0) << "the first row appended is selected";
    EXPECT_TRUE(room->FindNamedElement("txtBtnJOINLOBBY")->m_visible);
    EXPECT_EQ(Cell(rooms, 1, 1), L"0");

    // Joining the selected room: the lobby screen joins it on activation.
    calls.clear();
    // Joining takes the selected row, which is the first one appended, room 7. The title room only
    // passes the id on; the request to join goes out when the lobby screen is activated.
    UI::LobbyTitleRoom::OnJoinClicked(nullptr);
    m->Flush();
    EXPECT_TRUE(m->IsActive("LobbyScreen"));
    EXPECT_EQ(lobbyScreen->RoomID(), 7);
    EXPECT_EQ(lobbyScreen->GetPreviousScreen(), "LobbyTitleRoom");
    EXPECT_EQ(Calls("RoomJoin 7"), 1);
    EXPECT_EQ(Calls("SessionList 2"), 0) << "the list waits for the room";
    EXPECT_TRUE(m->IsActive("WaitMessage"));
    // The successful result for the games room ends the waiting, clears the wish to join and sends
    // the list request that was held back.
    lobbyScreen->OnLobbyRoomJoinedResult(LobbyRoom_Games, true);
    m->Flush();
    EXPECT_FALSE(lobbyScreen->JoinRoom());
    EXPECT_EQ(Calls("SessionList 2"), 1);
    EXPECT_FALSE(m->IsActive("WaitMessage"));
}

TEST_F(LobbyScreens, TheTitleRoomsChatLinesGoToItsPanel)
{
    auto* room = dynamic_cast<UI::LobbyTitleRoom*>(m->LoadScreen("data:UI\\NewUI\\LobbyTitleRoom.lua", "LobbyTitleRoom", "LobbyTitleRoom", true));
    ASSERT_NE(room, nullptr);
    m->ActivateScreen(room, UI::ST_Add);
    m->Flush();
    room->OnLobbyRoomJoinedResult(LobbyRoom_Title, true);
    // A channel line with ids of 0 and no sender goes to the panel as it is, with no name put in
    // front.
    room->OnLobbyChat(LobbyChat_Channel, 0, 0, nullptr, L"system line");
    room->OnLobbyPlayerConnect(L"Bea", true);
    EXPECT_EQ(room->Chat()->NumLobbyPlayers(), 1);
    std::vector<std::wstring> lines;
    room->Chat()->SaveChatMessages(lines, UI::ChatUI::ChatList_Current);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), L"system line");
    // A failed entry drops the back-end and offers the way back.
    room->OnLobbyRoomJoinedResult(LobbyRoom_Title, false);
    m->Flush();
    EXPECT_EQ(lobby->GetNetwork(), nullptr);
    EXPECT_EQ(BoxText(), L"The lobby could not be entered.");
    AcceptBox();
    EXPECT_FALSE(m->IsActive("LobbyTitleRoom"));
    EXPECT_TRUE(m->IsActive("ConnectionType"));
}

TEST_F(LobbyScreens, TheTitleRoomsBackThenDisconnectReturnsWithoutABox)
{
    auto* room = dynamic_cast<UI::LobbyTitleRoom*>(m->LoadScreen("data:UI\\NewUI\\LobbyTitleRoom.lua", "LobbyTitleRoom", "LobbyTitleRoom", true));
    ASSERT_NE(room, nullptr);
    const struct {
        bool back;
        bool box;
    } cases[] = {{true, false}, {false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.back ? "back" : "lost");
        // The disconnect at the end of the first round took the back-end away, so the second round
        // needs a new one.
        if (lobby->GetNetwork() == nullptr) {
            network = new LobbyKit::ScriptedNetwork(&calls);
            lobby->SetNetwork(network);
        }
        // The first round ends on this screen. It is closed here, so that finding it active at the
        // end of the second round proves a new return.
        m->DeactivateScreen("ConnectionType");
        m->ActivateScreen(room, UI::ST_Add);
        m->Flush();
        calls.clear();
        if (c.back) {
            // Back only asks the chat to disconnect and marks the room as leaving; the screen
            // closes when the back-end's disconnect arrives. Because of that mark the disconnect
            // counts as wanted and brings up no box.
            UI::LobbyTitleRoom::OnBackClicked(nullptr);
            EXPECT_EQ(Calls("ChatDisconnect"), 1);
            EXPECT_TRUE(room->IsLeaving());
        }
        room->OnLobbyDisconnected(L"bye");
        m->Flush();
        EXPECT_EQ(lobby->GetNetwork(), nullptr);
        EXPECT_EQ(m->IsActive("ErrorMessage"), c.box);
        if (c.box) {
            EXPECT_EQ(BoxText(), L"The lobby connection was lost.\nbye");
            AcceptBox();
        }
        EXPECT_FALSE(m->IsActive("LobbyTitleRoom"));
        EXPECT_TRUE(m->IsActive("ConnectionType"));
    }
}

// ---- the create-game dialog and the chat window beside the lobby screen ----

// Another opener of the create-game dialog, to see that the lobby's accept was released.
int g_otherAccepts = 0;
void OtherAccept(UI::InterfaceElement*) { ++g_otherAccepts; }

TEST_F(LobbyScreens, APasswordIsAskedThroughTheCreateGameDialogAndCheckedBeforeJoining)
{
    QvTest::RulesFixture rules(kRules, "Deathmatch", false);
    UI::LobbyScreen* screen = ShowLockedGame();
    ASSERT_NE(screen, nullptr);
    UI::Table* table = screen->View().GetTable();
    ASSERT_EQ(table->GetRowCount(), 1u);
    // The dialog that LoadLobby loaded. It stays loaded for the whole test, and its handlers must
    // not pile up from one opening to the next.
    UI::CreateGameScreen* dialog = UI::CreateGameScreen::Find();
    ASSERT_NE(dialog, nullptr);
    UI::InterfaceElement* accept = dialog->FindNamedElement("btnAccept");
    UI::InterfaceElement* cancel = dialog->FindNamedElement("btnCancel");
    auto* typed = dynamic_cast<UI::NewTextInput*>(dialog->FindNamedElement("txtPassword"));
    ASSERT_NE(accept, nullptr);
    ASSERT_NE(cancel, nullptr);
    ASSERT_NE(typed, nullptr);

    // The empty answer is refused like a wrong one. The last case types the right password but
    // cancels, and so sees neither a refusal nor a join.
    const struct {
        const wchar_t* typed;
        bool cancelled;
        bool refused;
    } cases[] = {
        {L"wrong", false, true}, {L"secret", false, true}, {L"", false, true},
        {L"Secret", false, false}, {L"Secret", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(LobbyKit::Narrow(c.typed) + (c.cancelled ? " cancelled" : ""));
        screen->SetAgent(nullptr);
        table->SelectRow(0);
        UI::LobbyScreen::OnJoinGameClicked(nullptr);
        m->Flush();
        ASSERT_TRUE(m->IsActive("CreateGameScreen")) << "the locked game's password is asked for";
        EXPECT_FALSE(dialog->IsCreateMode());
        EXPECT_EQ(dialog->GetGameName(), L"locked");
        // The dialog is told which screen it came from, so both its accept and its cancel can
        // bring the lobby screen back.
        EXPECT_EQ(dialog->ReturnScreen(), "LobbyScreen");
        EXPECT_TRUE(screen->IsBusy()) << "no refresh while the player types";
        typed->SetText(c.typed, false);
        if (c.cancelled)
            UI::CreateGameScreen::OnCancelClicked(cancel);
        else
            UI::CreateGameScreen::OnAcceptClicked(accept);
        m->Flush();
        EXPECT_FALSE(m->IsActive("CreateGameScreen"));
        EXPECT_TRUE(m->IsActive("LobbyScreen"));
        EXPECT_FALSE(screen->IsBusy()) << "the list refreshes again";
        EXPECT_EQ(m->IsActive("ErrorMessage"), c.refused);
        EXPECT_EQ(screen->Joining(), !c.refused && !c.cancelled) << "no connection is tried with a refused password";
        if (c.refused) {
            EXPECT_EQ(BoxText(), L"Wrong password");
            AcceptBox();
        }
        // The dialog answers its next opener alone.
        g_otherAccepts = 0;
        screen->SetAgent(nullptr);
        // Opens the same dialog for another user with its own handler. One accept must then give
        // exactly one call, and no join or refusal from the lobby, whose handler would otherwise
        // still answer.
        UI::CreateGameScreen::ShowJoin(L"elsewhere", L"", &OtherAccept, "ConnectionType");
        m->Flush();
        UI::CreateGameScreen::OnAcceptClicked(accept);
        m->Flush();
        EXPECT_EQ(g_otherAccepts, 1);
        EXPECT_FALSE(screen->Joining());
        EXPECT_FALSE(m->IsActive("ErrorMessage"));
        // Takes OtherAccept off again, so the next round starts with no handler left over.
        dialog->DisconnectSlots();
    }
}

TEST_F(LobbyScreens, HostOpensTheCreateGameDialogWhoseAnswerIsHosted)
{
    // Rules a new game can be set up with.
    QvTest::RulesFixture rules(std::string(kRules) + "GameSetupOptions = {}\n", "Deathmatch", false);
    UI::LobbyScreen* screen = ShowLan();
    ASSERT_NE(screen, nullptr);
    UI::CreateGameScreen* dialog = UI::CreateGameScreen::Find();
    ASSERT_NE(dialog, nullptr);
    auto* gameName = dynamic_cast<UI::NewTextInput*>(dialog->FindNamedElement("txtGameName"));
    ASSERT_NE(gameName, nullptr);
    // Starts without any game settings, so that finding an instance later can only come from
    // hosting.
    GameSettings::Shutdown();

    // The unnamed game comes first, while there are still no settings: its accept closes the
    // dialog and must leave them uncreated.
    const struct {
        const wchar_t* name;
        bool hosted;
    } cases[] = {{L"", false}, {L"Ada's game", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(LobbyKit::Narrow(c.name));
        UI::LobbyScreen::OnHostGameClicked(nullptr);
        m->Flush();
        ASSERT_TRUE(m->IsActive("CreateGameScreen"));
        EXPECT_TRUE(dialog->IsCreateMode());
        // The proposed name has to appear anew at each opening, so the empty name typed in the
        // first round must not remain in the field.
        EXPECT_EQ(dialog->GetGameName(), L"me") << "the player's name is proposed";
        EXPECT_EQ(dialog->GetGameRules(), L"Deathmatch");
        gameName->SetText(c.name, false);
        UI::CreateGameScreen::OnAcceptClicked(dialog->FindNamedElement("btnAccept"));
        m->Flush();
        EXPECT_FALSE(m->IsActive("CreateGameScreen"));
        if (c.hosted) {
            // The chosen rules are set up for the new game, then the session layer, which cannot
            // host on this platform, says so; the player stays in the lobby.
            ASSERT_NE(GameSettings::Instance(), nullptr);
            unsigned char set[16], chosen[16];
            GameSettings::Instance()->getGameRules().GetValue(set);
            rules.Rules().GetValue(chosen);
            // The ids are compared as vectors because comparing two plain arrays would compare
            // their addresses and not their 16 bytes.
            EXPECT_EQ(std::vector<unsigned char>(set, set + 16), std::vector<unsigned char>(chosen, chosen + 16));
            EXPECT_TRUE(m->IsActive("ErrorMessage"));
            EXPECT_NE(BoxText(), L"");
            AcceptBox();
        } else {
            EXPECT_EQ(GameSettings::Instance(), nullptr) << "an unnamed game is not hosted";
            EXPECT_FALSE(m->IsActive("ErrorMessage"));
        }
        EXPECT_TRUE(m->IsActive("LobbyScreen"));
        EXPECT_FALSE(m->IsActive("GameSetup"));
    }
    // The settings are global and would otherwise be left for the tests that follow.
    GameSettings::Shutdown();
}

// The lobby screen with the demo's chat window loaded beside it.
class LobbyWithChatWindow : public LobbyScreens {
protected:
    void SetUp() override
    {
        LobbyScreens::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(WriteDemoScreens({"FEChatScreen.lua", "DemoStyles.lua", "UISettings.lua"}));
        // The styles are created before the chat window's file is loaded.
        UI::StyleSheet::Create("data:ui\\newui\\UISettings.lua");
        // The window's line formats; the fixture's own texts hold the other ranges.
        Write("locale/chat.dat", FrontEndKit::DemoData("Locale/English/chat.dat"));
        ASSERT_TRUE(Localizer::TxtLoad("LOCALE:chat.dat"));
        m->LoadScreen("data:UI\\NewUI\\FEChatScreen.lua", "FEChatScreen", "FEChatScreen", true);
        m->Flush();
        chat = UI::FEChatScreen::Find();
        ASSERT_NE(chat, nullptr);
    }
    void TearDown() override
    {
        LobbyScreens::TearDown();
        // The hooks are global, so what a run with the chat window left in them is put back to the
        // defaults for the tests that follow, once the screens are gone.
        UI::g_screenHooks = UI::ScreenHooks{};
    }
    // Every line of a channel's panel, in order.
    std::vector<std::wstring> Lines(unsigned long long channel) const
    {
        std::vector<std::wstring> lines;
        UI::FEChatScreen::Channel* open = chat->FindChannel(channel);
        if (open != nullptr && open->panel != nullptr) {
            open->panel->SaveChatMessages(lines, UI::ChatUI::ChatList_Second);
            open->panel->SaveChatMessages(lines, UI::ChatUI::ChatList_Current);
        }
        return lines;
    }

    UI::FEChatScreen* chat = nullptr;
};

TEST_F(LobbyWithChatWindow, LobbyChatLinesReachTheChatWindowsChannel)
{
    UI::LobbyScreen* screen = ShowLan();
    ASSERT_NE(screen, nullptr);
    chat->JoinChatChannel(L"Veterans", 5, false);
    ASSERT_NE(chat->FindChannel(5), nullptr);
    // The text after "/h" is what a player sees: "/hhello all" shows as "hello all". A line for
    // channel 6, which was not joined, must not turn up in channel 5, and neither must the two
    // lines that start with w.
    const struct {
        unsigned long long channel;
        const wchar_t* text;
        const wchar_t* shown;  // null: no new line on channel 5
    } cases[] = {
        {5, L"/hhello all", L"hello all"},
        {6, L"/hnobody listens", nullptr},
        {5, L"w/hmalformed whisper", nullptr},
        {5, L"w12/hfor someone else", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(LobbyKit::Narrow(c.text));
        // The count is taken again for each case, because lines of earlier cases remain in the
        // panel.
        const size_t before = Lines(5).size();
        // As the back-end delivers it: through the lobby to its receiver, the lobby screen.
        lobby->ChatReceiveMessage(LobbyChat_Channel, c.channel, 7, L"Bob", c.text);
        const std::vector<std::wstring> after = Lines(5);
        if (c.shown == nullptr) {
            EXPECT_EQ(after.size(), before);
        } else {
            ASSERT_EQ(after.size(), before + 1);
            // The line is searched for the name and the text and not compared whole, since the
            // format around them comes from the demo's chat.dat.
            EXPECT_NE(after.back().find(L"Bob"), std::wstring::npos);
            EXPECT_NE(after.back().find(c.shown), std::wstring::npos);
        }
    }
}

TEST_F(LobbyWithChatWindow, BackClosesTheChatWindowAndLeavesEveryChannel)
{
    UI::LobbyScreen* screen = ShowLan();
    ASSERT_NE(screen, nullptr);
    // Back returns to the screen stored as the previous one, so it is set here to one that is
    // loaded.
    screen->SetPreviousScreen("ConnectionType");
    chat->JoinChatChannel(L"Veterans", 5, false);
    chat->JoinChatChannel(L"Rookies", 6, false);
    // The chat window is made active by itself, so that closing it has to be something Back does.
    m->ActivateScreen(chat, UI::ST_Add);
    m->Flush();
    ASSERT_TRUE(m->IsActive("FEChatScreen"));
    ASSERT_EQ(chat->Channels().size(), 2u);
    calls.clear();
    UI::LobbyScreen::OnBackClicked(nullptr);
    m->Flush();
    EXPECT_FALSE(m->IsActive("FEChatScreen"));
    EXPECT_TRUE(chat->Channels().empty()) << "every channel left";
    EXPECT_EQ(chat->FindChannel(5), nullptr);
    EXPECT_FALSE(m->IsActive("LobbyScreen"));
    EXPECT_TRUE(m->IsActive("ConnectionType"));
    EXPECT_EQ(Calls("ChatDisconnect"), 1);
    EXPECT_GE(Calls("SessionListStop"), 1);
    // The next lobby line finds no channel and does no harm.
    lobby->ChatReceiveMessage(LobbyChat_Channel, 5, 7, L"Bob", L"/hlate");
    EXPECT_TRUE(chat->Channels().empty());
}

// Every part the demo's multiplayer screens show lies inside the content area of each frame it is
// in (inside the frame's margins), so none is cut, and every text inside its element, drawn with
// the demo's fonts at each window size from the fixture's 640 x 480 up: the dialogs, the game
// list, the title room, the game setup and the chat window with a channel open. None lets the
// backdrop's title show through it or cuts it.
TEST_F(LobbyWithChatWindow, TheMultiplayerScreensDrawEveryPartWhole)
{
    UI::LobbyScreen* lobbyScreen = ShowLan();
    ASSERT_NE(lobbyScreen, nullptr);
    // A game in the list and a channel in the chat window give both screens their content, so rows
    // and panels are measured too and not only empty frames.
    Announce(6, Joinable(L"demo"), true);
    chat->JoinChatChannel(L"Veterans", 5, false);
    ASSERT_NO_FATAL_FAILURE(WriteDemoScreens({"ConnectionType.lua", "DirectConnection.lua", "GameInfoScreen.lua", "GameSetup.lua",
                                              "PlayerSetup.lua", "Background.lua"}));
    ASSERT_NO_FATAL_FAILURE(UseDemoFonts());
    // The backdrop carries the title that the other screens are checked against, so it is loaded
    // first and kept through the loop.
    UI::NewUIScreen* backdrop = m->LoadScreen("data:UI\\NewUI\\Background.lua", "Background", "UIScreen", true);
    m->Flush();
    ASSERT_NE(backdrop, nullptr);
    // The file and the screen are listed apart because one file can hold several screens:
    // DirectConnection.lua gives both DirectConnection and IPConnect. ConnectionType is loaded
    // here from the demo's file and not from the fixture's ten-by-ten frame.
    const struct {
        const char* file;
        const char* screen;
        const char* kind;  // null: loaded already
    } screens[] = {
        {"ConnectionType.lua", "ConnectionType", "UIScreen"},
        {"DirectConnection.lua", "DirectConnection", "UIScreen"},
        {"DirectConnection.lua", "IPConnect", "UIScreen"},
        {"LobbyScreen.lua", "LobbyScreen", nullptr},
        {"GameFilterScreen.lua", "GameFilterScreen", nullptr},
        {"CreateGameScreen.lua", "CreateGameScreen", nullptr},
        {"LobbyTitleRoom.lua", "LobbyTitleRoom", "LobbyTitleRoom"},
        {"GameInfoScreen.lua", "GameInfoScreen", "GameInfoScreen"},
        {"GameSetup.lua", "GameSetup", "UIScreen"},
        {"PlayerSetup.lua", "PlayerSetup", "UIScreen"},
        {"FEChatScreen.lua", "FEChatScreen", nullptr},
        {"ErrorMessage.lua", "ErrorMessage", nullptr},
        {"WaitMessage.lua", "WaitMessage", nullptr},
    };
    for (const auto& entry : screens) {
        SCOPED_TRACE(entry.screen);
        UI::NewUIScreen* screen = entry.kind == nullptr
                                      ? m->FindScreen(entry.screen, false)
                                      : m->LoadScreen((std::string("data:UI\\NewUI\\") + entry.file).c_str(), entry.screen, entry.kind, true);
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->Root(), nullptr);
        // The checks run again at each window size, because the layout is worked out from the size
        // and a part that fits in one can be cut in another.
        AtEachWindowSize(
            [&] {
                FrontEndKit::ExpectDrawnWhole(screen, 1);
                EXPECT_EQ(FrontEndKit::TitleHidden(screen, backdrop), "");
            },
            UIKit::kW);
    }
}

// The game list under the chat window with a channel open: Back, the list with a game in it, its
// buttons and the distances lie clear of the window.
TEST_F(LobbyWithChatWindow, TheGameListLiesClearOfTheChatWindow)
{
    QvTest::RulesFixture rules(kRules, "Deathmatch", false);
    // Shown for Steam and not for LAN, because the distance button is hidden in the LAN mode and
    // could not be checked there.
    UI::LobbyScreen* screen = ShowSteam();
    ASSERT_NE(screen, nullptr);
    Announce(6, Joinable(L"demo"), true);
    chat->JoinChatChannel(L"Veterans", 5, false);
    UI::InterfaceElement* window = chat->FindNamedElement("m_frmChatWindow");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(FrontEndKit::Shown(window));
    // The area the window covers, in the same screen coordinates as the parts that are compared
    // with it below.
    const Rect_i covered = FrontEndKit::ScreenRect(window);
    std::vector<UI::InterfaceElement*> parts;
    for (const char* name : {"m_btnBack", "txtLblSUBTITLE", "tableGames", "txtBtnJOINGAME", "txtBtnHOSTGAME", "txtBtnFILTERS",
                             "txtBtnREFRESH", "txtBtnREFRESH_Check", "btnDistances", "listDistances"}) {
        UI::InterfaceElement* e = screen->FindNamedElement(name);
        ASSERT_NE(e, nullptr) << name;
        parts.push_back(e);
    }
    ASSERT_EQ(screen->View().GetTable()->GetRowCount(), 1u);
    // The game's row and the entries of the distance list have no fixed names to look up, so they
    // are added through the table and the list box that hold them.
    parts.push_back(screen->View().GetTable()->GetRow(0)->Frame());
    auto* distances = dynamic_cast<UI::NewListBox*>(screen->FindNamedElement("listDistances"));
    ASSERT_NE(distances, nullptr);
    ASSERT_EQ(distances->Items().size(), 3u);
    for (UI::ListBoxItem* item : distances->Items())
        parts.push_back(item);
    for (UI::InterfaceElement* e : parts) {
        SCOPED_TRACE(e->GetName());
        EXPECT_TRUE(FrontEndKit::Shown(e));
        // Being clear of the chat window is not enough: a part could also avoid it by being cut
        // off by its own frame, so that is ruled out first.
        EXPECT_EQ(FrontEndKit::ClippedBy(e), "");
        EXPECT_FALSE(FrontEndKit::Overlap(FrontEndKit::ScreenRect(e), covered))
            << FrontEndKit::Describe(FrontEndKit::ScreenRect(e)) << " under the chat window " << FrontEndKit::Describe(covered);
    }
}

// The lobby screen over the Steam back-end and a scripted Steam client, with the demo data's
// in-game texts (the version column's two words among them).
class SteamLobbyList : public LobbyScreens {
protected:
    void SetUp() override
    {
        LobbyScreens::SetUp();
        if (HasFatalFailure())
            return;
        Write("locale/ingame.dat", FrontEndKit::DemoData("Locale/English/ingame.dat"));
        ASSERT_TRUE(Localizer::TxtLoad("LOCALE:ingame.dat")) << "the demo's in-game texts load";
        // The scripted client is installed before the network functions are started again, so
        // their startup already finds it.
        SteamStandIn::InstallBackend(&world);
        NetworkFuncs::Shutdown();
        NetworkFuncs::Startup();
        network = nullptr;
        // Replaces the scripted back-end of the base fixture. The base's network pointer was set
        // to null just before, since it no longer names the lobby's back-end; tests here script
        // the game world instead.
        lobby->SetNetwork(new LobbySteam(lobby));
    }
    // The Steam back-end goes first, while the client it talks to is still installed. The network
    // functions are then restarted without that client, so the base TearDown runs on the same
    // ground as in the other tests.
    void TearDown() override
    {
        if (lobby != nullptr)
            lobby->SetNetwork(nullptr);
        NetworkFuncs::Shutdown();
        SteamStandIn::InstallBackend(nullptr);
        NetworkFuncs::Startup();
        LobbyScreens::TearDown();
    }
    // The row of the game with this lobby id; -1 when it is not listed.
    static int RowOf(UI::Table* table, uint64_t id)
    {
        for (unsigned int i = 0; i < table->GetRowCount(); ++i)
            if (table->GetRow(i)->Frame()->m_customData == id)
                return static_cast<int>(i);
        return -1;
    }

    // The installed client works on this object by address, so TearDown has to uninstall it before
    // the fixture is destroyed.
    SteamLobbyKit::LobbyWorld world;
};

// A listed game's version cell says whether its host has this installation's data, whether the
// list found the game with its data or before it (its data asked for and arriving as an update).
TEST_F(SteamLobbyList, TheVersionCellTellsWhetherTheHostHasOurDataHoweverTheGameWasDescribed)
{
    QvTest::RulesFixture rules(kRules, "Deathmatch", false);
    UI::LobbyScreen* screen = ShowSteam();
    ASSERT_NE(screen, nullptr);
    ASSERT_FALSE(world.Calls("list").empty()) << "the list is asked for";
    UI::Table* table = screen->View().GetTable();
    ASSERT_NE(table, nullptr);
    // Two ways for a game to be described, each with matching and with other data. The version
    // word must depend on the data alone and not on the way the description arrived.
    const struct {
        const char* what;
        bool dataWithTheList;
        bool ourData;
        const wchar_t* version;
    } cases[] = {
        {"listed with its data, our data", true, true, L"Same"},
        {"listed with its data, other data", true, false, L"Different"},
        {"described by its data's update, our data", false, true, L"Same"},
        {"described by its data's update, other data", false, false, L"Different"},
    };
    std::vector<uint64_t> ids;
    uint32_t n = 40;
    for (const auto& c : cases) {
        const uint64_t id = SteamLobbyKit::LobbyId(++n);
        ids.push_back(id);
        auto& data = world.lobbies[id].data;
        // "hash0" decides the version cell: the digest of this installation's archives gives
        // "Same", and 32 times the letter F gives "Different". The name is left out at first and
        // added below only for games that come with their data.
        data = {{"url", "10.0.0.5"}, {"map", "Rock fields"}, {"gamemode", "Deathmatch"}, {"numplayers", "1"}, {"maxplayers", "4"},
                {"password", "0"}, {"hash0", c.ourData ? LobbyKit::LocalArchiveDigest() : std::string(32, 'F')}};
        if (c.dataWithTheList)
            data["name"] = c.what;
    }
    world.calls.clear();
    world.DeliverList(ids);
    // The name is the only value that differs between a described game and one not yet described,
    // so the two games without it are the ones whose data is asked for.
    EXPECT_EQ(world.Calls("data? ").size(), 2u) << "the games listed without their data have it asked for";
    for (size_t i = 0; i < std::size(cases); ++i) {
        if (cases[i].dataWithTheList)
            continue;
        world.lobbies[ids[i]].data["name"] = cases[i].what;
        LobbyDataUpdate_t update;
        // Steam reports a change of the lobby's own data by giving the lobby's id as the member
        // too; a different member id would mean that one player's data had changed.
        update.m_ulSteamIDLobby = update.m_ulSteamIDMember = ids[i];
        update.m_bSuccess = 1;
        SteamStandIn::PostCallback(update);
        // Steam's callbacks run only inside this call, so the back-end hears of the update here.
        // The lobby->Update() after the loop then brings the games to the screen.
        SteamAPI_RunCallbacks();
    }
    lobby->Update();
    ASSERT_EQ(table->GetRowCount(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const int row = RowOf(table, ids[i]);
        ASSERT_GE(row, 0);
        // The name cell holds the case's own description, which proves that the row found by id is
        // filled from that game's data and not from a neighbour's.
        EXPECT_EQ(LobbyKit::Narrow(Cell(table, static_cast<unsigned int>(row), 0).c_str()), cases[i].what);
        EXPECT_EQ(Cell(table, static_cast<unsigned int>(row), 3), L"1/4");
        EXPECT_EQ(Cell(table, static_cast<unsigned int>(row), 4), cases[i].version);
    }
}

}  // namespace
