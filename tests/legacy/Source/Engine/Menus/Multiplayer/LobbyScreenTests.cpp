// The legacy lobby screen loaded from its shipped description over a scripted lobby back-end: the
// games table's rows, cells and colours from the lobby's events, the filter, the games that cannot
// be joined, sorting by a title, refreshing, the game information popup, joining (with a password
// through the create-game dialog) and hosting without a transport; the statistics screen's way
// back to it after a LAN or Steam game; the screen drawn with rows against references/.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/FrontEnd/ChatUI.h"
#include "Source/Engine/FrontEnd/GameSetup.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/FrontEnd/LobbyLAN.h"
#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/Multiplayer/ConnectionAgent.h"
#include "Source/Engine/Menus/Multiplayer/CreateGameScreen.h"
#include "Source/Engine/Menus/Multiplayer/GameFilter.h"
#include "Source/Engine/Menus/Multiplayer/GameInfoScreen.h"
#include "Source/Engine/Menus/Multiplayer/LobbyScreen.h"
#include "Source/Engine/Menus/Statistics.h"
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/Table.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/Support/LegacyFrontEndKit.h"
#include "tests/Support/TestProgram.h"

namespace LegacyLobbyScreenTests {

using UI::LobbyScreen;
using UI::LobbyScreenView;

// Converts character by character, which keeps plain ASCII texts only. That is enough for the
// texts compared here and lets them be written as narrow literals.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// A back-end whose descriptions the test sets and whose requests it records.
class ScriptedBackEnd : public LobbyNetwork {
public:
    // Keeps a reference to the list of calls, so that list must outlive the back-end. In the
    // fixture it is a member declared before the lobby, and is therefore destroyed after it.
    explicit ScriptedBackEnd(std::vector<std::string>& calls) : m_calls(calls) {}
    // The answers of SessionGetDescription, by session id. Changing an entry tells the screen
    // nothing: the test must also call the screen's OnLobbySessionUpdated.
    std::map<unsigned long long, LobbySessionDesc> sessions;
    std::wstring player = L"Ada";
    bool roomJoins = true;

    void Think() override {}
    // Resets the message and reports that there is none. As Think does nothing either, lobby
    // events reach the screen only where a test calls its OnLobby methods itself.
    bool GetMessage(BufferMessage& message) override { return message = BufferMessage(), false; }
    void SessionList() override { m_calls.push_back("SessionList"); }
    void SessionListStop() override { m_calls.push_back("SessionListStop"); }
    void SessionJoin(const wchar_t* text) override { m_calls.push_back("SessionJoin " + Narrow(text)); }
    void SessionHost(const LobbySessionDesc&, Net::Session*) override { m_calls.push_back("SessionHost"); }
    void SessionCancel() override { m_calls.push_back("SessionCancel"); }
    void SessionEnableJoin(bool) override {}
    void SessionChangeSettings(const LobbySessionDesc&, Net::Session*) override {}
    // An unknown id returns false and leaves the caller's description as it was.
    bool SessionGetDescription(unsigned long long id, LobbySessionDesc& description) override
    {
        auto it = sessions.find(id);
        if (it == sessions.end())
            return false;
        description = it->second;
        return true;
    }
    void SessionStarted() override {}
    bool SessionCreateVisible() override { return false; }
    // Only records the request. A new description arrives when the test changes the sessions map
    // and reports the update.
    bool SessionUpdate(unsigned long long id) override
    {
        m_calls.push_back("SessionUpdate " + std::to_string(id));
        return false;
    }
    void RoomList() override {}
    bool RoomGetDescription(unsigned int, LobbyRoomDesc&) override { return false; }
    bool RoomJoinTitle() override { return false; }
    // The return value answers the request only; whether the room was really entered is told to
    // the screen later, by the test calling OnLobbyRoomJoinedResult.
    bool RoomJoin(unsigned int room) override
    {
        m_calls.push_back("RoomJoin " + std::to_string(room));
        return roomJoins;
    }
    bool RoomLeave() override { return m_calls.push_back("RoomLeave"), true; }
    bool RoomLeaveTitle() override { return false; }
    void PlayerUpdateList() override {}
    void PlayerGetList(std::vector<std::wstring>&) override {}
    bool PlayerGetDescription(const wchar_t*, LobbyPlayerDesc&) override { return false; }
    void PlayerGetName(std::wstring& name) override { name = player; }
    void PlayerChangeSettings() override {}
    // The room goes into the record as its number, so expected entries such as "ViewingRoom 1"
    // depend on the enumerators' values.
    void PlayerSetViewingRoom(LobbyRoomType room) override { m_calls.push_back("ViewingRoom " + std::to_string(room)); }
    void PlayerSetPlaying(bool) override {}
    int ChatGetStatus() override { return 2; }
    void ChatConnect(const char*) override {}
    void ChatDisconnect() override {}
    void ChatSend(LobbyChatType, const wchar_t*, const wchar_t*) override {}
    unsigned long long GetLobbyID() override { return 0; }

private:
    std::vector<std::string>& m_calls;
};

struct Game {
    std::vector<std::pair<const char*, const wchar_t*>> params;
};

// Opens the shipped lobby screen over a ScriptedBackEnd for each test. Tests play the lobby's part
// by calling the screen's event methods, act as the player by clicking named elements, and then
// read the table's cells, the agent and the recorded calls.
class LegacyLobbyScreen : public LegacyFrontEndKit::ScreensTest {
protected:
    void SetUp() override
    {
        LegacyFrontEndKit::ScreensTest::SetUp();
        std::vector<const MD5Hash*> sets;
        // The default game mode is the display name of a rule set that is really loaded. Games
        // with an unknown mode are listed as disabled and cannot be joined, so without any rule
        // set the joining tests would have nothing to join.
        GameRulesLibrary::Instance()->GetAllGameRuleSets(sets);
        ASSERT_FALSE(sets.empty());
        mRules = GameRulesLibrary::Instance()->GetDescription(*sets[0])->displayName;
        Load<UI::ErrorMessage>("ErrorMessage", "ErrorMessage");
        Load<UI::WaitMessage>("WaitMessage", "WaitMessage");
        mCreate = Load<UI::CreateGameScreen>("CreateGameScreen", "CreateGameScreen");
        mInfo = Load<UI::GameInfoScreen>("GameInfoScreen", "GameInfoScreen");
        mFilters = Load<UI::GameFilterScreen>("GameFilterScreen", "GameFilterScreen");
        mScreen = Load<LobbyScreen>("LobbyScreen", "LobbyScreen");
        ASSERT_NE(mScreen, nullptr);
        mBackEnd = new ScriptedBackEnd(mCalls);
        // The fixture never deletes the back-end itself. SetNetwork takes it over, and a test that
        // makes the lobby drop or replace it sets mBackEnd to null afterwards. The back-end has to
        // be in place before Show, because activating the screen already sends it requests.
        mLobby.SetNetwork(mBackEnd);
        SetApplicationLobby(&mLobby);
        mScreen->SetPreviousScreen("NewMainMenu");
        Manager().Flush();
        LobbyScreen::Show(false);
        Manager().Flush();
        ASSERT_TRUE(Manager().IsActive("LobbyScreen"));
        // Opening the screen has recorded calls of its own. They are dropped here so that a test
        // can compare the whole list with what it caused itself.
        mCalls.clear();
    }
    // The screens are deactivated and flushed while the lobby and its back-end still exist, since
    // leaving the lobby screen can still reach them. Only then is the lobby withdrawn and its
    // network removed.
    void TearDown() override
    {
        ConnectionAgent::RestoreMaker();
        Manager().DeactivateAllScreens();
        Manager().Flush();
        SetApplicationLobby(nullptr);
        mLobby.SetNetwork(nullptr);
        LegacyFrontEndKit::ScreensTest::TearDown();
    }

    // A joinable game on the LAN unless the parameters say otherwise.
    LobbySessionDesc Description(std::initializer_list<std::pair<const char*, const wchar_t*>> params, bool defaults = true)
    {
        LobbySessionDesc description;
        if (defaults) {
            description.SetParam("gamemode", mRules.c_str());
            description.SetParam("url", L"10.0.0.2");
        }
        for (const auto& [name, value] : params)
            description.SetParam(name, value);
        return description;
    }
    // The lobby reports the game (and knows its description).
    void Announce(unsigned long long id, const LobbySessionDesc& description)
    {
        // The description is stored before the event is sent, so the back-end and the announcement
        // agree. Tests that need the two to differ write to the map or call the screen's event
        // directly.
        mBackEnd->sessions[id] = description;
        mScreen->OnLobbySessionAdded(description, id);
    }
    // Asked of the view on each call and not kept, because SetIsLanGame changes which of the two
    // tables is in use.
    UI::Table* Games() const { return mScreen->GetView()->GetGamesTable(); }
    unsigned int Rows() const { return Games() != nullptr ? Games()->GetRowCount() : 0u; }
    // Gives null for a row or cell that does not exist or a cell without its label, which lets
    // Text and Red report the lack instead of crashing. The table itself must exist.
    UI::NewTextLabel* Cell(unsigned int row, unsigned int cell) const
    {
        UI::TableRow* r = Games()->GetRow(row);
        UI::TableCell* c = r != nullptr ? r->GetCellAt(cell) : nullptr;
        return c != nullptr ? dynamic_cast<UI::NewTextLabel*>(c->FindNamedElement("lblDefaultCell")) : nullptr;
    }
    std::string Text(unsigned int row, unsigned int cell) const
    {
        UI::NewTextLabel* label = Cell(row, cell);
        return label != nullptr ? Narrow(label->Text().GetText()) : "<none>";
    }
    std::vector<std::string> Column(unsigned int cell) const
    {
        std::vector<std::string> texts;
        for (unsigned int row = 0; row < Rows(); ++row)
            texts.push_back(Text(row, cell));
        return texts;
    }
    // One channel is enough, as the two colours expected here are a white and a grey. -1 stands
    // for a cell without a label and cannot be mistaken for a colour.
    int Red(unsigned int row, unsigned int cell) const { return Cell(row, cell) != nullptr ? Cell(row, cell)->Text().color.r : -1; }
    // The element must exist: the name is looked up and used without a check.
    bool Enabled(const char* name) const { return mScreen->FindNamedElement(name)->GetEnabled(); }
    // A failed ASSERT leaves only this helper. The test is marked as failed but goes on with its
    // next line.
    void Select(unsigned int row) { ASSERT_TRUE(Games()->SelectRow(row)); }
    // Reads the value in the first row of the popup's list, which is where the game's name stands.
    std::string InfoName() const
    {
        auto* list = dynamic_cast<UI::NewListBox*>(mInfo->FindNamedElement("listBoxInfo"));
        UI::ListBoxItem* item = list != nullptr ? list->GetListBoxItem(0) : nullptr;
        auto* value = item != nullptr ? dynamic_cast<UI::NewTextLabel*>(item->FindNamedElement("optionValue")) : nullptr;
        return value != nullptr ? Narrow(value->Text().GetText()) : "<none>";
    }

    std::wstring mRules;
    std::vector<std::string> mCalls;
    ScriptedBackEnd* mBackEnd = nullptr;
    Lobby mLobby;
    LobbyScreen* mScreen = nullptr;
    UI::CreateGameScreen* mCreate = nullptr;
    UI::GameInfoScreen* mInfo = nullptr;
    UI::GameFilterScreen* mFilters = nullptr;
};

// The position of a case in the table gives both its session id (100 plus the index) and the row
// it must land in, so a new case can be put anywhere without renumbering.
TEST_F(LegacyLobbyScreen, EachListedGameIsARowInSessionOrderWithItsSixCellsAndItsColour)
{
    struct Case {
        const char* what;
        LobbySessionDesc description;
        std::vector<std::string> cells;
        std::string rowName;
        bool enabled;
    };
    // A count needs both numbers: with "6x" or with no maximum the cell stays empty. A count that
    // is too long is cut to 16 characters, so 2147483647/2147483647 shows as "2147483647/21474".
    // The names with percent signs must come out unchanged.
    const Case cases[] = {
        {"a full game", Description({{"name", L"Ann"}, {"map", L"Rock"}, {"numplayers", L"2"}, {"maxplayers", L"6"},
                                     {"ping", L"40"}, {"version", L"v2.1"}}),
         {"Ann", "Rock", Narrow(mRules), "2/6", "40", "v2.1"}, "Ann", true},
        {"an unknown game mode", Description({{"name", L"Bo"}, {"gamemode", L"Nobody's rules"}, {"numplayers", L"1"}, {"maxplayers", L"2"}}),
         {"Bo", "", "Nobody's rules", "1/2", "", ""}, "Bo", false},
        {"no host address", Description({{"name", L"Cy"}, {"url", L"0.0.0.0"}}), {"Cy", "", Narrow(mRules), "", "", ""}, "Cy", false},
        {"an empty host address", Description({{"name", L"Di"}, {"url", L""}}), {"Di", "", Narrow(mRules), "", "", ""}, "Di", false},
        {"no game mode", Description({{"name", L"Ed"}, {"url", L"10.0.0.3"}}, false), {"Ed", "", "", "", "", ""}, "Ed", false},
        {"a count missing", Description({{"name", L"Fay"}, {"numplayers", L"3"}}), {"Fay", "", Narrow(mRules), "", "", ""}, "Fay", true},
        {"numbers that are not numbers", Description({{"name", L"Gus"}, {"numplayers", L"2"}, {"maxplayers", L"6x"}, {"ping", L"fast"}}),
         {"Gus", "", Narrow(mRules), "", "", ""}, "Gus", true},
        {"a count too wide for the cell", Description({{"name", L"Hal"}, {"numplayers", L"2147483647"}, {"maxplayers", L"2147483647"}}),
         {"Hal", "", Narrow(mRules), "2147483647/21474", "", ""}, "Hal", true},
        {"a name that reads as a format", Description({{"name", L"%s%n%d"}, {"map", L"%S"}}), {"%s%n%d", "%S", Narrow(mRules), "", "", ""},
         "%s%n%d", true},
        {"no name", Description({{"map", L"Rock"}}), {"", "Rock", Narrow(mRules), "", "", ""}, "unknown", true},
    };
    // Announced from the last to the first: the rows follow the session ids.
    for (size_t i = sizeof(cases) / sizeof(cases[0]); i-- > 0;)
        Announce(100 + i, cases[i].description);
    // Stops the test on a wrong row count, since the loop below uses the row number as an index
    // into the cases.
    ASSERT_EQ(Rows(), sizeof(cases) / sizeof(cases[0]));
    for (unsigned int row = 0; row < Rows(); ++row) {
        const Case& c = cases[row];
        // The row's frame carries the session id as its custom data, which is how a row is traced
        // back to its game. Its name is the game's name, or "unknown" when there is none.
        EXPECT_EQ(Games()->GetRow(row)->Frame()->m_customData, 100u + row) << c.what;
        EXPECT_EQ(Games()->GetRow(row)->Frame()->GetName(), c.rowName) << c.what;
        for (unsigned int cell = 0; cell < LobbyScreenView::kCells; ++cell) {
            EXPECT_EQ(Text(row, cell), c.cells[cell]) << c.what << ", cell " << cell;
            // A cell given a value takes the game's colour (enabled white, disabled 0.5 grey).
            if (!c.cells[cell].empty()) {
                // Half of 255 is 127.5, which is cut to 127.
                EXPECT_EQ(Red(row, cell), c.enabled ? 255 : 127) << c.what << ", cell " << cell;
            }
        }
    }
}

TEST_F(LegacyLobbyScreen, TheListFollowsTheLobbysAnnouncementsUpdatesAndDeletions)
{
    Announce(7, Description({{"name", L"Ann"}}));
    // Announced again: the listed description stays.
    mScreen->OnLobbySessionAdded(Description({{"name", L"Other"}}), 7);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Ann"}));
    // An update takes the lobby's description.
    mBackEnd->sessions[7] = Description({{"name", L"Ann2"}});
    // The event carries only the id, so the screen has to fetch the description from the back-end.
    // This is why the map is changed first.
    mScreen->OnLobbySessionUpdated(7);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Ann2"}));
    // An update of a game never announced lists nothing.
    mBackEnd->sessions[8] = Description({{"name", L"Bo"}});
    mScreen->OnLobbySessionUpdated(8);
    // The back-end knows game 8, but the screen never had it announced, so game 7 stays the only
    // row.
    EXPECT_EQ(Rows(), 1u);
    // A game announced directly is listed; one listed keeps its description.
    mScreen->OnLobbySessionAddedDirect(Description({{"name", L"Cy"}}), 9);
    mScreen->OnLobbySessionAddedDirect(Description({{"name", L"Ann3"}}), 7);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Ann2", "Cy"}));
    mScreen->OnLobbySessionDeleted(7);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Cy"}));
}

TEST_F(LegacyLobbyScreen, TheFilterKeepsTheMatchingGamesAndTheLanFlagSwitchesTables)
{
    Announce(1, Description({{"name", L"Ann"}, {"map", L"Rock"}}));
    Announce(2, Description({{"name", L"Bo"}, {"map", L"Sand"}}));
    // The click handler is static and is called directly with no element. It opens the filter
    // screen, whose accept then brings the filter back to the lobby's view.
    LobbyScreen::OnFiltersClicked(nullptr);
    Manager().Flush();
    ASSERT_TRUE(Manager().IsActive("GameFilterScreen"));
    UI::GameFilter filter;
    filter.SetMapFilter(L"sa");
    mFilters->SetGameFilter(filter);
    Click(*mFilters->Root(), "btnAccept");
    // "sa" occurs in "Sand" but not in "Rock", so only the second game stays.
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Bo"}));
    EXPECT_EQ(mScreen->GetView()->GetFilter().MapFilter(), L"sa");

    EXPECT_TRUE(mScreen->FindNamedElement("frmRootGame")->GetVisible());
    EXPECT_FALSE(mScreen->FindNamedElement("frmRootGameLAN")->GetVisible());
    // Changes the table, the frame and the subtitle together. Games() returns the LAN table from
    // here on, so the other table has to be looked up by name to see that it was emptied as well.
    mScreen->SetIsLanGame(true);
    EXPECT_EQ(Games(), mScreen->FindNamedElement("tableGamesLAN"));
    EXPECT_TRUE(mScreen->FindNamedElement("frmRootGameLAN")->GetVisible());
    EXPECT_TRUE(mScreen->FindNamedElement("txtLblSUBTITLELAN")->GetVisible());
    EXPECT_FALSE(mScreen->FindNamedElement("frmRootGame")->GetVisible());
    EXPECT_FALSE(mScreen->FindNamedElement("txtLblSUBTITLE")->GetVisible());
    EXPECT_EQ(Rows(), 0u) << "both tables cleared";
    EXPECT_EQ(dynamic_cast<UI::Table*>(mScreen->FindNamedElement("tableGames"))->GetRowCount(), 0u);
}

TEST_F(LegacyLobbyScreen, ATitleSortsItsColumnsTextAndTheVersionColumnHasNoSortTitle)
{
    Announce(1, Description({{"name", L"Cy"}, {"map", L"delta"}, {"version", L"b"}}));
    Announce(2, Description({{"name", L"Ann"}, {"map", L"Alpha"}, {"version", L"c"}}));
    Announce(3, Description({{"name", L"Bo"}, {"map", L"charlie"}, {"version", L"a"}}));
    Click(*mScreen->Root(), "TableTitleMap");
    const std::vector<std::string> maps = Column(1);
    // Either direction is accepted, as the test is about the column being in order and not about
    // which way the first click sorts. The name expected in the first row follows from the
    // direction found.
    EXPECT_TRUE(maps == (std::vector<std::string>{"Alpha", "charlie", "delta"}) ||
                maps == (std::vector<std::string>{"delta", "charlie", "Alpha"}))
        << maps[0] << " " << maps[1] << " " << maps[2];
    // The rows moved whole.
    EXPECT_EQ(Text(0, 0), maps[0] == "Alpha" ? "Ann" : "Cy");
    Click(*mScreen->Root(), "TableTitleGameHost");
    const std::vector<std::string> hosts = Column(0);
    EXPECT_TRUE(hosts == (std::vector<std::string>{"Ann", "Bo", "Cy"}) || hosts == (std::vector<std::string>{"Cy", "Bo", "Ann"}));
    // Each title's custom data is the number of the column it sorts, so the order of this list
    // must match the columns from 0 to 4.
    const char* titles[5] = {"TableTitleGameHost", "TableTitleMap", "TableTitleGameMode", "TableTitlePlayers", "TableTitlePing"};
    for (unsigned int column = 0; column < 5; ++column)
        EXPECT_EQ(mScreen->FindNamedElement(titles[column])->m_customData, column);
    // The version column has no title: nothing over it to read or click.
    EXPECT_EQ(mScreen->FindNamedElement("lblTitleVersion"), nullptr);
    const UI::Table* table = dynamic_cast<UI::Table*>(mScreen->FindNamedElement("tableGames"));
    ASSERT_NE(table, nullptr);
    // The table has one column more than there are sort titles: the sixth is the version.
    ASSERT_EQ(table->GetColumnCount(), 6u);
}

TEST_F(LegacyLobbyScreen, RefreshEmptiesTheTableAtOnceAndJoinAndInfoWaitForARow)
{
    Announce(1, Description({{"name", L"Ann"}}));
    // The buttons follow the table on the screen's update. The test selects nothing itself: an
    // announced game and one frame are enough to enable both.
    mScreen->Update(16);
    EXPECT_TRUE(Enabled("txtBtnJOINGAME"));
    EXPECT_TRUE(Enabled("txtBtnGAMEINFO"));
    Click(*mScreen->Root(), "txtBtnREFRESH");
    EXPECT_EQ(Rows(), 0u);
    EXPECT_TRUE(mScreen->Doc().Shown().empty());
    // Checked before any further frame: the refresh disables both buttons itself and does not
    // leave that to the next update.
    EXPECT_FALSE(Enabled("txtBtnJOINGAME"));
    EXPECT_FALSE(Enabled("txtBtnGAMEINFO"));
    // SetUp cleared the record and announcing a game adds nothing to it, so the refresh made
    // exactly one request.
    EXPECT_EQ(mCalls, (std::vector<std::string>{"SessionList"}));
    mScreen->Update(16);
    EXPECT_FALSE(Enabled("txtBtnJOINGAME"));
    Announce(1, Description({{"name", L"Ann"}}));
    mScreen->Update(16);
    EXPECT_TRUE(Enabled("txtBtnJOINGAME"));
    EXPECT_TRUE(Enabled("txtBtnGAMEINFO"));
}

// Ids 1 to 5 give rows 0 to 4. The first two games cannot be joined, for their mode and for their
// address; the other three differ only in whether their port can be used.
TEST_F(LegacyLobbyScreen, AGameThatCannotBeJoinedIsNotJoinedAndAJoinableOneStartsTheAgent)
{
    Announce(1, Description({{"name", L"Ann"}, {"gamemode", L"Nobody's rules"}}));
    Announce(2, Description({{"name", L"Bo"}, {"url", L"0.0.0.0"}}));
    Announce(3, Description({{"name", L"Cy"}, {"port", L"6112"}}));
    Announce(4, Description({{"name", L"Di"}, {"port", L"61x2"}}));
    Announce(5, Description({{"name", L"Ed"}, {"port", L"70000"}}));
    // Nothing selected: nothing happens.
    Click(*mScreen->Root(), "txtBtnJOINGAME");
    EXPECT_EQ(mScreen->Agent(), nullptr);
    // Both ways to join are tried on each row, the button and the double click, as neither may get
    // round the check.
    for (unsigned int row : {0u, 1u}) {
        Select(row);
        Click(*mScreen->Root(), "txtBtnJOINGAME");
        LobbyScreen::OnRowDoubleClicked(Games()->GetRow(row)->Frame(), 0, 0, 1);
        EXPECT_EQ(mScreen->Agent(), nullptr) << row;
    }
    Select(2);
    LobbyScreen::OnRowDoubleClicked(Games()->GetRow(2)->Frame(), 0, 0, 1);
    ASSERT_NE(mScreen->Agent(), nullptr);
    EXPECT_EQ(mScreen->Agent()->GetPort(), 6112);
    // A port that is no number, or that does not fit 16 bits, is searched for.
    Select(3);
    Click(*mScreen->Root(), "txtBtnJOINGAME");
    ASSERT_NE(mScreen->Agent(), nullptr);
    // The agent from row 2 had port 6112, so the 0 also shows that a new agent took its place.
    // "61x2" is refused whole and not read as 61.
    EXPECT_EQ(mScreen->Agent()->GetPort(), 0);
    Select(4);
    Click(*mScreen->Root(), "txtBtnJOINGAME");
    ASSERT_NE(mScreen->Agent(), nullptr);
    // Cutting 70000 to 16 bits would give 4464, a wrong port that looks valid. The value is
    // dropped instead, and 0 means the port is searched for.
    EXPECT_EQ(mScreen->Agent()->GetPort(), 0) << "70000";
    // Without a lobby name nobody joins.
    mBackEnd->player.clear();
    // The screen is left and entered again after the player's name was emptied, so that the join
    // below is tried in a lobby entered without a name.
    mScreen->OnActivate(false);
    mScreen->OnActivate(true);
    Announce(3, Description({{"name", L"Cy"}, {"port", L"6112"}}));
    Select(0);
    Click(*mScreen->Root(), "txtBtnJOINGAME");
    EXPECT_EQ(mScreen->Agent(), nullptr);
}

TEST_F(LegacyLobbyScreen, APasswordGameAsksThroughTheCreateGameDialogAndJoinsWithTheTypedPassword)
{
    Announce(5, Description({{"name", L"Ann"}, {"password", L"1"}, {"port", L"6112"}}));
    Select(0);
    Click(*mScreen->Root(), "txtBtnJOINGAME");
    // The click alone starts no agent. It is made when the dialog is accepted, with the typed
    // password and the port from the game's description.
    EXPECT_EQ(mScreen->Agent(), nullptr);
    ASSERT_TRUE(Manager().IsActive("CreateGameScreen"));
    auto* password = dynamic_cast<UI::NewTextInput*>(mCreate->FindNamedElement("txtPassword"));
    ASSERT_NE(password, nullptr);
    password->SetText(L"secret", false);
    Click(*mCreate->Root(), "btnAccept");
    ASSERT_NE(mScreen->Agent(), nullptr);
    EXPECT_EQ(mScreen->Agent()->GetPassword(), L"secret");
    EXPECT_EQ(mScreen->Agent()->GetPort(), 6112);
    // The dialog's handlers were let go: its next accept joins nothing more.
    mScreen->OnActivate(false);
    EXPECT_EQ(mScreen->Agent(), nullptr);
    Click(*mCreate->Root(), "btnAccept");
    EXPECT_EQ(mScreen->Agent(), nullptr);
}

TEST_F(LegacyLobbyScreen, AnUpdateReachesTheInfoPopupOnlyWhileItIsOnTop)
{
    Announce(4, Description({{"name", L"Ann"}, {"maxplayers", L"4"}}));
    Announce(6, Description({{"name", L"Bo"}}));
    Select(0);
    Click(*mScreen->Root(), "txtBtnGAMEINFO");
    ASSERT_TRUE(Manager().IsActive("GameInfoScreen"));
    // The screen remembers which game the popup shows. Updates are matched against this id, so
    // game 6 changes its own row but not the popup.
    EXPECT_EQ(mScreen->InfoSession(), 4u);
    EXPECT_EQ(InfoName(), "Ann");
    // Opening the popup also asks the back-end for fresh data on that game. What is known already
    // is shown at once, and the answer comes in later as an update.
    EXPECT_NE(std::find(mCalls.begin(), mCalls.end(), "SessionUpdate 4"), mCalls.end());
    mBackEnd->sessions[4] = Description({{"name", L"Ann2"}});
    mScreen->OnLobbySessionUpdated(4);
    EXPECT_EQ(InfoName(), "Ann2");
    // Another game's update leaves the popup.
    mBackEnd->sessions[6] = Description({{"name", L"Bo2"}});
    mScreen->OnLobbySessionUpdated(6);
    EXPECT_EQ(InfoName(), "Ann2");
    // Under another popup the info screen keeps what it shows.
    UI::ErrorMessage::Show(L"on top", UI::ErrorMessage::BTN_Accept | UI::ErrorMessage::BTN_Text, nullptr);
    Manager().Flush();
    // The message now lies over the info popup, which is still open. The next update must
    // therefore reach the table and pass the popup by.
    ASSERT_EQ(Manager().GetTopLevelScreen()->GetName(), "ErrorMessage");
    mBackEnd->sessions[4] = Description({{"name", L"Ann3"}});
    mScreen->OnLobbySessionUpdated(4);
    EXPECT_EQ(InfoName(), "Ann2");
    EXPECT_EQ(Text(0, 0), "Ann3") << "the table takes it";
}

TEST_F(LegacyLobbyScreen, HostingWithoutATransportShowsTheErrorAndStaysInTheLobby)
{
    Click(*mScreen->Root(), "txtBtnHOSTGAME");
    ASSERT_TRUE(Manager().IsActive("CreateGameScreen"));
    auto* name = dynamic_cast<UI::NewTextInput*>(mCreate->FindNamedElement("txtGameName"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(Narrow(name->Text().GetText()), "Ada") << "the player's lobby name";
    Click(*mCreate->Root(), "btnAccept");
    EXPECT_TRUE(Manager().IsActive("ErrorMessage"));
    EXPECT_FALSE(Manager().IsActive("GameSetup"));
    // The listing is not stopped when hosting fails, so the player returns to a lobby that is
    // still being filled.
    EXPECT_EQ(std::find(mCalls.begin(), mCalls.end(), "SessionListStop"), mCalls.end()) << "the list goes on";
}

TEST_F(LegacyLobbyScreen, ADirectJoinWithoutATransportEndsInTheErrorAndNoSession)
{
    Announce(3, Description({{"name", L"Cy"}, {"port", L"6112"}}));
    Select(0);
    Click(*mScreen->Root(), "txtBtnJOINGAME");
    ASSERT_NE(mScreen->Agent(), nullptr);
    // The agent runs from the screen's frames until it gives up (a bounded number of frames).
    for (int frame = 0; frame < 1000 && mScreen->Agent() != nullptr; ++frame) {
        // The agent advances only with the screen's updates. The limit of 1000 frames makes an
        // agent that never ends fail the test instead of hanging it.
        mScreen->Update(16);
        Manager().Flush();
    }
    EXPECT_EQ(mScreen->Agent(), nullptr);
    EXPECT_EQ(mScreen->Session(), nullptr);
    EXPECT_TRUE(Manager().IsActive("ErrorMessage"));
    EXPECT_TRUE(Manager().IsActive("LobbyScreen"));
    EXPECT_EQ(std::find(mCalls.begin(), mCalls.end(), "ViewingRoom 2"), mCalls.end()) << "no game entered";
}

TEST_F(LegacyLobbyScreen, BackLeavesTheRoomAndActivationAsksForTheListInTheGamesRoom)
{
    mScreen->OnActivate(false);
    mCalls.clear();
    mScreen->OnActivate(true);
    // The order counts: the screen first says that it is viewing the games room and then asks for
    // the list.
    EXPECT_EQ(mCalls, (std::vector<std::string>{"ViewingRoom 1", "SessionList"}));
    // A room to join on activation: the list waits for the room.
    mScreen->OnActivate(false);
    mCalls.clear();
    mScreen->SetRoomID(3);
    mScreen->SetJoinRoom(true);
    mScreen->OnActivate(true);
    mScreen->OnPostActivate(true);
    // With a room still to be joined, activation asks for that room and nothing else; the viewing
    // room and the list are left for later.
    EXPECT_EQ(mCalls, (std::vector<std::string>{"RoomJoin 3"}));
    mScreen->OnLobbyRoomJoinedResult(LobbyRoom_Games, true);
    // The result clears the request to join, so a later activation would not ask for the room
    // again.
    EXPECT_FALSE(mScreen->JoinRoom());
    mCalls.clear();
    Click(*mScreen->Root(), "txtBtnBACK");
    // Back leaves the room before it stops the list, each of them once.
    EXPECT_EQ(mCalls, (std::vector<std::string>{"RoomLeave", "SessionListStop"}));
}

TEST_F(LegacyLobbyScreen, TheLobbysChatRoomAndDisconnectEventsReachTheChatAndTheErrorMessage)
{
    // Both values of the flag add the player to the chat; only a disconnect takes the name out
    // again.
    mScreen->OnLobbyPlayerConnect(L"Bo", true);
    mScreen->OnLobbyPlayerConnect(L"Cy", false);
    UI::ChatUI* chat = mScreen->Chat();
    EXPECT_GE(chat->FindPlayerIndex(L"Bo"), 0);
    EXPECT_GE(chat->FindPlayerIndex(L"Cy"), 0);
    mScreen->OnLobbyPlayerDisconnect(L"Bo");
    EXPECT_LT(chat->FindPlayerIndex(L"Bo"), 0);
    // A failed room join: message 3, its accept back to the previous screen.
    mScreen->OnLobbyRoomJoinedResult(LobbyRoom_Title, false);
    EXPECT_FALSE(Manager().IsActive("ErrorMessage")) << "only the games room counts";
    mScreen->OnLobbyRoomJoinedResult(LobbyRoom_Games, false);
    Manager().Flush();
    ASSERT_TRUE(Manager().IsActive("ErrorMessage"));
    EXPECT_EQ(Narrow(mScreen->GetMessage(LobbyScreen::LM_CouldNotJoinRoom)), "The room could not be joined.");
    // Accepting the message leads back to the previous screen set in SetUp, so the lobby screen is
    // closed and has to be activated again for the next part.
    UI::ErrorMessage::GetScreen()->Accept();
    Manager().Flush();
    EXPECT_FALSE(Manager().IsActive("LobbyScreen"));
    // The lobby lost: its back-end goes, message 2 and the reason show.
    Manager().ActivateScreen(mScreen, UI::eTransition);
    Manager().Flush();
    // The reason contains "%s", so the path to the message is also tried with a text that reads as
    // a format.
    mScreen->OnLobbyDisconnected(L"%s gone");
    Manager().Flush();
    EXPECT_EQ(mLobby.GetNetwork(), nullptr);
    // The lobby has let go of its network, so the pointer is cleared and must not be used for the
    // rest of the test.
    mBackEnd = nullptr;
    ASSERT_TRUE(Manager().IsActive("ErrorMessage"));
}

TEST_F(LegacyLobbyScreen, OnTheLanWithoutATransportTheLobbyScreenShowsAnEmptyList)
{
    // The LAN back-end's enumerator is refused by the session layer (no transport): it lists nothing.
    mLobby.SetNetwork(new LobbyLAN());
    // The scripted back-end was replaced by the LAN one. Announce and the recorded calls are of no
    // use from here on.
    mBackEnd = nullptr;
    // The screen was opened over the scripted back-end. It is closed first so that Show activates
    // it anew, this time as a LAN game.
    Manager().DeactivateScreen(mScreen);
    Manager().Flush();
    LobbyScreen::Show(true);
    Manager().Flush();
    ASSERT_TRUE(Manager().IsActive("LobbyScreen"));
    // Each frame runs the lobby before the screen. Several are needed to show that the refusal
    // neither lists a game nor raises an error message later on.
    for (int frame = 0; frame < 20; ++frame) {
        mLobby.Think();
        mLobby.Update();
        mScreen->Update(50);
    }
    EXPECT_TRUE(mScreen->IsLanGame());
    EXPECT_EQ(Games(), mScreen->FindNamedElement("tableGamesLAN"));
    EXPECT_EQ(Rows(), 0u);
    EXPECT_FALSE(Enabled("txtBtnJOINGAME"));
    EXPECT_FALSE(Manager().IsActive("ErrorMessage"));
}

TEST_F(LegacyLobbyScreen, AMissingColourArrayIsTheFatalReportNamingTheFile)
{
    // The report names GameRoom.lua although the file loaded here is Lobby.lua, so the expected
    // texts must keep that name.
    const struct {
        const char* missing;
        const char* report;
    } cases[] = {{"disabledGameColor", "GameRoom.lua doesn't have disabledGameColor"},
                 {"enabledGameColor", "GameRoom.lua doesn't have enabledGameColor"}};
    // Stays in scope for the whole loop, because both passes cause a fatal report.
    QvTest::FatalReportsExpected expected;
    for (const auto& c : cases) {
        // Writes the one array that is not under test, so each pass lacks exactly one. The stream
        // is a temporary and closes at the end of the statement, which puts the whole file on disk
        // before LoadScreen reads it.
        std::ofstream(mDocuments / "Lobby.lua") << "Lobby = { size = { 0, 0, 800, 600 }, "
                            << (std::string(c.missing) == "enabledGameColor" ? "disabledGameColor" : "enabledGameColor")
                            << " = { 1, 1, 1, 1 } }\n";
        ElementKit::FolderAlias alias("lobbytest", "lobby test file", mDocuments.Path());
        // Earlier reports are dropped so that the count below covers this pass alone.
        ElementKit::Reports().clear();
        auto* screen = dynamic_cast<LobbyScreen*>(Manager().LoadScreen("lobbytest:Lobby.lua", "Lobby", "LobbyScreen", true));
        // The screen is still handed back after the report, so the test has to unload it.
        // Otherwise the next pass would load a second screen under the same name.
        ASSERT_NE(screen, nullptr) << c.missing;
        EXPECT_EQ(ElementKit::CountReports(c.report), 1) << c.missing;
        Manager().UnloadScreen(screen);
        Manager().Flush();
    }
}

TEST_F(LegacyLobbyScreen, TheStatisticsOfALanOrSteamGameLeadBackToTheLobbyScreen)
{
    auto* stats = Load<UI::Statistics>("Stats", "Statistics");
    ASSERT_NE(stats, nullptr);
    // The multiplayer type is kept by the setup screen, so that screen must be loaded for the
    // statistics to set it.
    Load<UI::GameSetup>("GameSetup", "GameSetup");
    Manager().Flush();
    UI::GameSetup* setup = UI::GameSetup::Find();
    ASSERT_NE(setup, nullptr);
    const struct {
        UI::Statistics::LastGameRubric rubric;
        bool lan;
        int kind;
        bool cancelled;
    } cases[] = {{UI::Statistics::LGR_LanGame, true, 2, false}, {UI::Statistics::LGR_SteamLobbyGame, false, 1, true}};
    for (const auto& c : cases) {
        mCalls.clear();
        // Everything the rubric should set is given a wrong value first, including the opposite
        // LAN flag. The checks below can then pass only if SetLastGameRubric wrote the values
        // itself.
        mScreen->SetPreviousScreen("Elsewhere");
        mScreen->SetJoinRoom(true);
        mScreen->SetIsLanGame(!c.lan);
        stats->SetNextScreen("none");
        stats->SetLastGameRubric(c.rubric);
        EXPECT_EQ(stats->GetNextScreen(), "LobbyScreen") << c.kind;
        EXPECT_EQ(mScreen->IsLanGame(), c.lan) << c.kind;
        EXPECT_EQ(mScreen->GetPreviousScreen(), "NewMainMenu") << c.kind;
        EXPECT_EQ(mScreen->RoomID(), -1) << c.kind;
        EXPECT_FALSE(mScreen->JoinRoom()) << c.kind;
        EXPECT_EQ(setup->GetMultiplayerType(), c.kind);
        // Compares in both directions: the Steam game must cancel its session in the lobby, and
        // the LAN game must not.
        EXPECT_EQ(std::find(mCalls.begin(), mCalls.end(), "SessionCancel") != mCalls.end(), c.cancelled) << c.kind;
    }
}

TEST_F(LegacyLobbyScreen, TheScreenWithRowsMatchesItsReference)
{
    Announce(1, Description({{"name", L"Ann"}, {"map", L"Rock"}, {"numplayers", L"2"}, {"maxplayers", L"6"}, {"ping", L"40"},
                             {"version", L"v2.1"}}));
    // An unknown mode puts a row in the disabled colour into the picture, next to the two enabled
    // ones.
    Announce(2, Description({{"name", L"Bo"}, {"map", L"Sand"}, {"gamemode", L"Nobody's rules"}, {"numplayers", L"1"},
                             {"maxplayers", L"4"}, {"ping", L"95"}, {"version", L"v2.0"}}));
    Announce(3, Description({{"name", L"Cy"}, {"map", L"Ice"}, {"numplayers", L"3"}, {"maxplayers", L"3"}, {"version", L"v2.1"}}));
    // The picture includes a selected row, and the update brings the buttons in line with it
    // before anything is drawn.
    Select(0);
    mScreen->Update(16);
    // The comparison returns a text, and an empty one means that the picture matches its
    // reference.
    EXPECT_EQ(RglKit::CompareWithReference(Draw(), UIWindowKit::kFrameWidth, UIWindowKit::kFrameHeight, MENU_REFERENCES,
                                           "legacy_lobby_screen_games"),
              "");
}

}  // namespace LegacyLobbyScreenTests
