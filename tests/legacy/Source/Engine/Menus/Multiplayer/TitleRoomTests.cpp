// The legacy connection type screen and title room loaded from their shipped descriptions over a
// scripted lobby back-end: the choices with the back-end each installs and drops, the shipped lobby
// screen each prepares and shows, the rooms listed and selected, the chat and disconnect handlers; and the
// in-game receiver ending a running game with result code 5 and the reason.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Compat/Steam/SteamBackend.h"
#include "Compat/Steam/steam_api.h"
#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/FrontEnd/ChatUI.h"
#include "Source/Engine/FrontEnd/GameResult.h"
#include "Source/Engine/FrontEnd/GameSetup.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/FrontEnd/LobbyLAN.h"
#include "Source/Engine/FrontEnd/LobbySteam.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/Multiplayer/ConnectionTypeScreen.h"
#include "Source/Engine/Menus/Multiplayer/LobbyScreen.h"
#include "Source/Engine/Menus/Multiplayer/LobbyTitleRoom.h"
#include "Source/SteamLobby/SteamFuncs.h"
#include "Source/UserInterface/Controls.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "tests/Support/LegacyFrontEndKit.h"
#include "tests/Support/Net/LobbyWireKit.h"

namespace LegacyTitleRoomTests {

using UI::ConnectionTypeScreen;
using UI::LobbyScreen;
using UI::LobbyTitleRoom;

using LobbyKit::Wire;

// A back-end with rooms the test lays out; its chat disconnect queues the lobby's disconnect.
class RoomsNetwork : public LobbyNetwork {
public:
    void Think() override {}
    // Messages leave in the order they were queued. With an empty queue the caller's message is
    // reset to a default one before false is returned, so no earlier content stays in it.
    bool GetMessage(BufferMessage& message) override
    {
        if (queue.empty())
            return message = BufferMessage(), false;
        // The copy has to come before the pop, because pop_front destroys the element that front
        // refers to.
        message = queue.front();
        queue.pop_front();
        return true;
    }
    void SessionList() override {}
    void SessionListStop() override {}
    void SessionJoin(const wchar_t*) override {}
    void SessionHost(const LobbySessionDesc&, Net::Session*) override {}
    void SessionCancel() override {}
    void SessionEnableJoin(bool) override {}
    void SessionChangeSettings(const LobbySessionDesc&, Net::Session*) override {}
    bool SessionGetDescription(unsigned long long, LobbySessionDesc&) override { return false; }
    void SessionStarted() override {}
    bool SessionCreateVisible() override { return false; }
    bool SessionUpdate(unsigned long long) override { return false; }
    void RoomList() override { calls.push_back("room list"); }
    // A linear search over the laid-out rooms. An id that is not among them gives false and leaves
    // the description untouched, which is how room 3 counts as unknown in the room list test.
    bool RoomGetDescription(unsigned int room, LobbyRoomDesc& description) override
    {
        for (const auto& r : rooms)
            if (r.first == room)
                return description = r.second, true;
        return false;
    }
    // push_back returns nothing, so the comma expression logs the call first and then supplies the
    // result. The other logged requests that return a bool use the same form.
    bool RoomJoinTitle() override { return calls.push_back("join title"), true; }
    // The room a lobby screen asks for; the request cannot be made.
    bool RoomJoin(unsigned int room) override { return calls.push_back("join room " + std::to_string(room)), false; }
    bool RoomLeave() override { return true; }
    bool RoomLeaveTitle() override { return calls.push_back("leave title"), true; }
    void PlayerUpdateList() override { calls.push_back("players"); }
    void PlayerGetList(std::vector<std::wstring>&) override {}
    bool PlayerGetDescription(const wchar_t*, LobbyPlayerDesc&) override { return false; }
    void PlayerGetName(std::wstring& name) override { name = L"Ada"; }
    void PlayerChangeSettings() override {}
    void PlayerSetViewingRoom(LobbyRoomType room) override { calls.push_back("viewing " + std::to_string(room)); }
    void PlayerSetPlaying(bool) override {}
    int ChatGetStatus() override { return 1; }
    void ChatConnect(const char*) override {}
    // The message is queued rather than delivered here, so the lobby's listener hears of it in a
    // later Lobby::Update and not inside this call.
    void ChatDisconnect() override
    {
        calls.push_back("chat disconnect");
        queue.push_back(Wire(BufferMessage::Disconnected).Text(L"bye", false).message);
    }
    void ChatSend(LobbyChatType, const wchar_t*, const wchar_t*) override {}
    unsigned long long GetLobbyID() override { return 0; }

    // Room id with its description. The description's values are the name, then the number of
    // games, then the number shown in the table's last column: Beta with 0 and 4 fills the cells
    // "Beta", "0" and "4".
    std::vector<std::pair<unsigned int, LobbyRoomDesc>> rooms;
    std::deque<BufferMessage> queue;
    // Log of the requests in call order. Tests compare the whole vector, so logging one more
    // method here changes their expected lists, and they clear it before the step they look at.
    std::vector<std::string> calls;
};

// The Steam client with the signed-on user's persona name.
class PersonaWorld : public SteamBackend {
public:
    bool Init() override { return true; }
    // The pointer leads into the persona string, so it holds just until that string is next
    // changed.
    const char* GetPersonaName() override { return persona.c_str(); }
    std::string persona;
};

class LegacyMultiplayerEntry : public LegacyFrontEndKit::ScreensTest {
protected:
    void SetUp() override
    {
        LegacyFrontEndKit::ScreensTest::SetUp();
        SetApplicationLobby(&mLobby);
        SteamStandIn::InstallBackend(&mWorld);
        ASSERT_TRUE(SteamFuncs::Startup());
        mErrors = Load<UI::ErrorMessage>("ErrorMessage", "ErrorMessage");
        Load<UI::WaitMessage>("WaitMessage", "WaitMessage");
        mSetup = Load<UI::GameSetup>("GameSetup", "GameSetup");
        // Drops what the three supporting screens reported while loading, so the reports kept from
        // here on begin with the lobby screen.
        ElementKit::Reports().clear();
        mLobbyScreen = Load<LobbyScreen>("LobbyScreen", "LobbyScreen");
        mConnection = Load<ConnectionTypeScreen>("ConnectionType", "ConnectionType");
        mTitle = Load<LobbyTitleRoom>("LobbyTitleRoom", "LobbyTitleRoom");
        // A fatal failure in SetUp makes the framework skip the test body, so the tests use these
        // four pointers without checking them again.
        ASSERT_NE(mSetup, nullptr);
        ASSERT_NE(mLobbyScreen, nullptr);
        ASSERT_NE(mConnection, nullptr);
        ASSERT_NE(mTitle, nullptr);
        Manager().Flush();
    }
    void TearDown() override
    {
        // The callback goes first, so that nothing caused by removing the back-end can reach a
        // screen. The application's lobby pointer is cleared as well, because mLobby ends with the
        // fixture.
        mLobby.SetEventCallback(nullptr);
        mLobby.SetNetwork(nullptr);
        SetApplicationLobby(nullptr);
        SteamFuncs::Shutdown();
        SteamStandIn::InstallBackend(nullptr);
        LegacyFrontEndKit::ScreensTest::TearDown();
    }
    // The error box's shown message; empty when it is closed.
    std::wstring ErrorShown() const
    {
        if (!mErrors->IsActive())
            return L"";
        // A missing label gives its own marker text, so it cannot be mistaken for a closed box,
        // which gives the empty string.
        auto* label = dynamic_cast<UI::NewTextLabel*>(mErrors->FindNamedElement("m_lblErrorMessage"));
        return label != nullptr ? label->Text().GetText() : L"<no label>";
    }
    // Accepting also runs whatever the message's accept leads to, such as a change of screen. The
    // flush lets that take effect before the caller goes on, and it runs even when no box was
    // open.
    void CloseError()
    {
        if (mErrors->IsActive())
            mErrors->Accept();
        Manager().Flush();
    }
    // The lobby is given the raw pointer and the fixture never deletes it. Use the returned
    // pointer only while this back-end stays installed; the tests stop touching it once the lobby
    // has dropped it.
    RoomsNetwork* InstallRooms()
    {
        auto* rooms = new RoomsNetwork;
        mLobby.SetNetwork(rooms);
        return rooms;
    }

    Lobby mLobby;
    PersonaWorld mWorld;
    UI::ErrorMessage* mErrors = nullptr;
    UI::GameSetup* mSetup = nullptr;
    // The room list test unloads this screen and then sets the pointer to null.
    LobbyScreen* mLobbyScreen = nullptr;
    ConnectionTypeScreen* mConnection = nullptr;
    LobbyTitleRoom* mTitle = nullptr;
};

// The lobby screen's own record of how it was prepared: its kind, the table it fills, where back
// leads, the room it joins on activation.
struct LobbyEntry {
    bool lan;
    std::string games;
    std::string previous;
    int32_t room;
    bool joinRoom;
    // Lets a test compare the whole preparation in one expectation. A new field has to be added
    // here, in PrintTo and in EntryOf, or a difference in it goes unseen.
    bool operator==(const LobbyEntry& o) const
    {
        return lan == o.lan && games == o.games && previous == o.previous && room == o.room && joinRoom == o.joinRoom;
    }
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LobbyEntry. The entry expected after joining Alpha prints as "online table tableGames back to
// LobbyTitleRoom room 5 joined".
void PrintTo(const LobbyEntry& e, std::ostream* os)
{
    *os << (e.lan ? "LAN" : "online") << " table " << e.games << " back to " << e.previous << " room " << e.room
        << (e.joinRoom ? " joined" : " not joined");
}

// Reads the state back through the screen's own getters. The values are given by position, so
// their order must match the order of the fields in LobbyEntry.
LobbyEntry EntryOf(const LobbyScreen& screen)
{
    const UI::Table* table = screen.GetView()->GetGamesTable();
    return {screen.IsLanGame(), table != nullptr ? table->GetName() : "<none>", screen.GetPreviousScreen(), screen.RoomID(),
            screen.JoinRoom()};
}

// Runs one connection screen through a table of choices. Before each choice the lobby screen is
// put into a known state, and afterwards the back-end, the multiplayer type, the lobby screen's
// entry and the error box are compared with the row.
TEST_F(LegacyMultiplayerEntry, EachConnectionTypeInstallsItsBackEndAndPreparesAndShowsTheLobbyScreen)
{
    UI::InterfaceElement* lan = mConnection->FindNamedElement("m_itemLAN");
    UI::InterfaceElement* steam = mConnection->FindNamedElement("m_itemSteam");
    ASSERT_NE(lan, nullptr);
    ASSERT_NE(steam, nullptr);
    // The custom data carries the connection number that the handler chooses by: 0 for LAN and 2
    // for Steam here, with 1 and 7 supplied by the two hand-made items below.
    EXPECT_EQ(lan->m_customData, 0u);
    EXPECT_EQ(steam->m_customData, 2u);
    EXPECT_EQ(mConnection->Text(ConnectionTypeScreen::LM_InvalidNickname),
              L"Choose a player name first: a chat name in the player setup, or sign on to Steam.");
    // An item of another screen with connection 1, as a file may give the direct connection.
    UI::InterfaceElement direct(nullptr, "m_itemDirect");
    direct.m_customData = 1;
    // The parent screen is what ties an item to the connection type screen. The stray item further
    // down has none, and accepting it does nothing.
    direct.SetParentNewUIScreen(mConnection);
    UI::InterfaceElement unknown(nullptr, "m_itemOther");
    unknown.m_customData = 7;
    unknown.SetParentNewUIScreen(mConnection);

    enum BackEnd { None, LAN, Steam };
    struct Case {
        const char* name;
        UI::InterfaceElement* item;
        const wchar_t* chatName;
        const char* persona;
        BackEnd backEnd;
        // Not the same numbering as the connection: connection 0 gives type 2, connection 2 gives
        // type 1 and connection 1 gives type 3. An expected 0 is the value the loop sets
        // beforehand, so the choice left it alone.
        int multiplayerType;
        bool lobbyShown;
        // The lobby screen's state expected afterwards. For a choice that shows no lobby screen it
        // also serves as the state set up beforehand, so any change to it shows.
        LobbyEntry entry;
        std::wstring error;
    };
    const std::wstring noName = mConnection->Text(ConnectionTypeScreen::LM_InvalidNickname);
    // A choice that shows no lobby screen leaves it as it was.
    const LobbyEntry untouched{true, "tableGamesLAN", "Elsewhere", 7, false};
    // LAN needs the chat name and Steam the persona name. The two failing rows fill in the other
    // name, so they also prove that neither stands in for the other: LAN with an empty chat name
    // and the persona "Tester" still gives the name error.
    const Case cases[] = {
        {"the local network with a chat name", lan, L"Ann", "", LAN, 2, true, {true, "tableGamesLAN", "ConnectionType", 0, false}, L""},
        {"the local network without a chat name", lan, L"", "Tester", None, 0, false, untouched, noName},
        {"Steam with a persona name", steam, L"", "Tester", Steam, 1, true, {false, "tableGames", "ConnectionType", 7, false}, L""},
        {"Steam without a persona name", steam, L"Ann", "", None, 0, false, untouched, noName},
        {"a direct connection", &direct, L"", "", None, 3, false, untouched, L""},
        {"an unknown connection", &unknown, L"Ann", "Tester", None, 0, false, untouched, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Manager().ActivateScreen(mConnection, UI::ST_Replace);
        Manager().Flush();
        ASSERT_TRUE(mConnection->IsActive());
        // The lobby screen as another road left it: the other kind, back leading elsewhere, room 7
        // (to be joined before a LAN choice, which clears that; an online lobby keeps its room and
        // flag, which the title room sets).
        const LobbyEntry before = c.lobbyShown ? LobbyEntry{!c.entry.lan, "", "Elsewhere", 7, c.entry.lan} : c.entry;
        // In the LAN row these calls set online, room 7 and join, which the choice must turn into
        // LAN, room 0 and no join. In the Steam row they set LAN, room 7 and no join, and room 7
        // must survive. The table name in the entry has no setter, as the table follows from the
        // kind.
        mLobbyScreen->SetIsLanGame(before.lan);
        mLobbyScreen->SetPreviousScreen(before.previous.c_str());
        mLobbyScreen->SetRoomID(static_cast<unsigned int>(before.room));
        mLobbyScreen->SetJoinRoom(before.joinRoom);
        mSetup->SetMultiplayerType(0);
        Profile().SetChatName(c.chatName);
        mWorld.persona = c.persona;
        ConnectionTypeScreen::OnConnectionTypeAccept(c.item);
        Manager().Flush();
        LobbyNetwork* installed = mLobby.GetNetwork();
        // dynamic_cast of a null pointer gives null, so these two checks also hold for the rows
        // that expect no back-end.
        EXPECT_EQ(dynamic_cast<LobbyLAN*>(installed) != nullptr, c.backEnd == LAN);
        EXPECT_EQ(dynamic_cast<LobbySteam*>(installed) != nullptr, c.backEnd == Steam);
        EXPECT_EQ(installed == nullptr, c.backEnd == None);
        EXPECT_EQ(mSetup->GetMultiplayerType(), c.multiplayerType);
        EXPECT_EQ(mLobbyScreen->IsActive(), c.lobbyShown);
        EXPECT_EQ(EntryOf(*mLobbyScreen), c.entry);
        if (c.lobbyShown) {
            EXPECT_FALSE(mConnection->IsActive()) << "the lobby screen replaces it";
            EXPECT_EQ(mLobby.GetEventCallback(), mLobbyScreen) << "the shown lobby screen hears the lobby";
            auto* lanFrame = mLobbyScreen->FindNamedElement("frmRootGameLAN");
            auto* onlineFrame = mLobbyScreen->FindNamedElement("frmRootGame");
            ASSERT_NE(lanFrame, nullptr);
            ASSERT_NE(onlineFrame, nullptr);
            // The two frames take turns: the one of the chosen kind is visible and the other
            // hidden, although the screen was set to the other kind before the choice.
            EXPECT_EQ(lanFrame->GetVisible(), c.entry.lan);
            EXPECT_EQ(onlineFrame->GetVisible(), !c.entry.lan);
        }
        if (c.backEnd == Steam) {
            EXPECT_TRUE(mLobby.HasChat()) << "the chat is connected with the persona name";
        }
        EXPECT_EQ(ErrorShown(), c.error);
        if (!c.error.empty()) {
            EXPECT_TRUE(mConnection->IsActive()) << "the player stays on the connection type screen";
        }
        // An error left open would still be read by ErrorShown in the next row.
        CloseError();
        // Coming back drops whatever was installed; choosing again installs a new one.
        Manager().DeactivateScreen(mLobbyScreen);
        Manager().ActivateScreen(mConnection, UI::ST_Replace);
        Manager().Flush();
        EXPECT_EQ(mLobby.GetNetwork(), nullptr);
        // The expectation above does not stop the test when it fails, so the back-end is removed
        // here too, and one failing row does not spoil the next.
        mLobby.SetNetwork(nullptr);
    }
    // Without the game setup screen, or for an item of another screen, nothing is chosen.
    Profile().SetChatName(L"Ann");
    // It has the LAN item's name and custom data is left unset, and a valid chat name is in the
    // profile, so the missing parent screen is what turns the choice down.
    UI::InterfaceElement stray(nullptr, "m_itemLAN");
    ConnectionTypeScreen::OnConnectionTypeAccept(&stray);
    ConnectionTypeScreen::OnConnectionTypeAccept(nullptr);
    EXPECT_EQ(mLobby.GetNetwork(), nullptr);
    // Without the application's lobby there is no back-end to install: nothing, and no message.
    SetApplicationLobby(nullptr);
    // The chat name is still "Ann", so a missing name cannot be why nothing is installed. The
    // empty error text confirms that the name message is not shown either.
    ConnectionTypeScreen::OnConnectionTypeAccept(lan);
    Manager().Flush();
    EXPECT_EQ(ErrorShown(), L"");
    EXPECT_TRUE(mConnection->IsActive());
    SetApplicationLobby(&mLobby);
}

// Calls the screen's lobby handlers directly, without sending messages through the lobby, so
// result and code can be combined freely.
TEST_F(LegacyMultiplayerEntry, TheChatConnectResultEntersTheTitleRoomOrDropsTheBackEnd)
{
    struct Case {
        bool ok;
        unsigned long code;
        bool titleRoom;
        // Of the three codes, 2 leaves the flag false while 3 and 1 leave it true. The failing row
        // comes after the one with code 2, so its true value cannot be left over from the row
        // before.
        bool flag;
        bool backEnd;
    };
    const Case cases[] = {{true, 3, true, true, true}, {true, 2, true, false, true}, {false, 1, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // A successful row leaves the title room active, so it is closed before the connection
        // type screen is shown again.
        Manager().DeactivateScreen(mTitle);
        Manager().ActivateScreen(mConnection, UI::ST_Replace);
        Manager().Flush();
        // This has to follow the activation and its flush, because showing the connection type
        // screen drops whatever back-end is installed.
        InstallRooms();
        mConnection->OnLobbyChatConnectResult(c.ok, c.code);
        Manager().Flush();
        EXPECT_EQ(mConnection->ChatConnectFlag(), c.flag);
        EXPECT_EQ(mTitle->IsActive(), c.titleRoom);
        EXPECT_EQ(mConnection->IsActive(), !c.titleRoom);
        EXPECT_EQ(mLobby.GetNetwork() != nullptr, c.backEnd);
        EXPECT_EQ(ErrorShown(), c.ok ? L"" : mConnection->Text(ConnectionTypeScreen::LM_UnableToConnect));
        CloseError();
    }
    // A lost lobby: message 6 with the reason; its accept goes to the main menu.
    InstallRooms();
    // This screen has no use for a chat line. The call checks that one arriving before the
    // disconnect does no harm.
    mConnection->OnLobbyChat(LobbyChat_Channel, L"Bob", L"hi");
    mConnection->OnLobbyDisconnected(L"gone");
    Manager().Flush();
    EXPECT_EQ(mLobby.GetNetwork(), nullptr);
    EXPECT_EQ(ErrorShown(), L"Disconnected from the lobby:\ngone");
    // Accept is called directly here, since the box is known to be open and its accept action is
    // what is under test.
    mErrors->Accept();
    Manager().Flush();
    EXPECT_FALSE(mConnection->IsActive());
    // The fixture does not load the main menu itself, so either it is now active or the manager
    // does not know it.
    EXPECT_TRUE(Manager().IsActive("NewMainMenu") || Manager().FindScreen("NewMainMenu", false) == nullptr);
}

TEST_F(LegacyMultiplayerEntry, RoomsAreListedButRoomZeroAndOnlyTheFirstAddedIsSelected)
{
    RoomsNetwork* rooms = InstallRooms();
    // Room 0 has a description on purpose: when it gets no row, the reason is its id and not a
    // failed lookup. Room 3, used below, is the opposite case and has no description.
    rooms->rooms = {{0, {L"Lost", 1, 1}}, {5, {L"Alpha", 3, 12}}, {9, {L"Beta", 0, 4}}};
    Manager().ActivateScreen(mTitle, UI::ST_Add);
    Manager().Flush();
    EXPECT_EQ(mLobby.GetEventCallback(), mTitle);
    EXPECT_EQ(rooms->calls, std::vector<std::string>{"join title"});
    // The title room entered: viewing room 0, the rooms asked for, the chat's players refreshed.
    rooms->calls.clear();
    // The message carries the room type, the room id and a success byte. The id 77 is what
    // RoomGetLastJoined reports afterwards; a byte of 0 stands for a failed join in the test of
    // the way back.
    rooms->queue.push_back(Wire(BufferMessage::RoomJoined).U32(LobbyRoom_Title).U32(77).U8(1).message);
    mLobby.Update();
    EXPECT_EQ(rooms->calls, (std::vector<std::string>{"viewing 0", "room list", "players"}));
    EXPECT_EQ(mLobby.RoomGetLastJoined(), 77);
    UI::InterfaceElement* join = mTitle->FindNamedElement("txtBtnJOINLOBBY");
    ASSERT_NE(join, nullptr);
    EXPECT_FALSE(join->GetVisible()) << "no rooms yet";
    struct Step {
        unsigned long long room;
        unsigned int rows;
        bool joinShown;
    };
    // The second id is 4294967301, whose low 32 bits are 5. If it were cut to 32 bits it would
    // match Alpha and add a row, so the expected count of 0 shows that the full id is respected.
    const Step steps[] = {{0, 0, false}, {1ull << 32 | 5, 0, false}, {3, 0, false}, {5, 1, true}, {9, 2, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.room);
        // An id beyond 32 bits cannot travel in a message: it is handed over directly.
        if (s.room > 0xFFFFFFFFull) {
            mTitle->OnLobbyRoomAdded(s.room);
        } else {
            rooms->queue.push_back(Wire(BufferMessage::RoomAdded).U32(static_cast<uint32_t>(s.room)).message);
            mLobby.Update();
        }
        EXPECT_EQ(mTitle->Rooms()->GetRowCount(), s.rows);
        EXPECT_EQ(join->GetVisible(), s.joinShown);
    }
    // Fatal on purpose, because row 1 is dereferenced below.
    ASSERT_EQ(mTitle->Rooms()->GetRowCount(), 2u);
    EXPECT_EQ(mTitle->Rooms()->GetSelectedIndex(), 0) << "the first room stays selected";
    UI::TableRow* beta = mTitle->Rooms()->GetRow(1);
    // The row's frame keeps the room id in its custom data, so a row still identifies its room
    // after sorting has moved it.
    EXPECT_EQ(beta->Frame()->m_customData, 9u);
    EXPECT_EQ(beta->Frame()->GetName(), "Beta");
    auto cell = [](UI::TableRow* row, unsigned int column) {
        auto* label = dynamic_cast<UI::NewTextLabel*>(row->GetCellAt(column)->FindNamedElement("lblDefaultCell"));
        return label != nullptr ? label->Text().GetText() : L"<none>";
    };
    EXPECT_EQ(cell(beta, 0), L"Beta");
    EXPECT_EQ(cell(beta, 1), L"0");
    EXPECT_EQ(cell(beta, 2), L"4");
    // A title sorts by its own column: by games, Beta's 0 before Alpha's 3.
    UI::InterfaceElement* games = mTitle->FindNamedElement("TableTitleNumGames");
    ASSERT_NE(games, nullptr);
    // The title's custom data is the index of its column, here 1 for the number of games.
    EXPECT_EQ(games->m_customData, 1u);
    LobbyTitleRoom::OnSortRooms(games);
    EXPECT_EQ(cell(mTitle->Rooms()->GetRow(0), 0), L"Beta");
    // Refresh empties the table and hides join; a room added after it is not selected.
    rooms->calls.clear();
    // The handler is given no element, so it has to find the title room by itself. The join
    // handler below is called the same way.
    LobbyTitleRoom::OnRefreshClicked(nullptr);
    EXPECT_EQ(mTitle->Rooms()->GetRowCount(), 0u);
    EXPECT_FALSE(join->GetVisible());
    EXPECT_EQ(rooms->calls, std::vector<std::string>{"room list"});
    mTitle->OnLobbyRoomAdded(5);
    // Unlike the first room of the first list, which was selected by itself, a room arriving after
    // a refresh leaves the selection at -1, so the test has to select row 0 before it can join.
    EXPECT_EQ(mTitle->Rooms()->GetSelectedIndex(), -1);
    // Joining the selected room opens the online lobby screen for it, titled with its name, back
    // leading here; the screen asks for the room once shown (a request this back-end refuses: the
    // lobby screen's message 3, and its accept back to the title room).
    mTitle->Rooms()->SelectRow(0);
    // Set to the wrong kind beforehand, so the entry checked below proves that joining switches
    // the screen to an online lobby.
    mLobbyScreen->SetIsLanGame(true);
    rooms->calls.clear();
    LobbyTitleRoom::OnJoinClicked(nullptr);
    Manager().Flush();
    // The order matters: the title room is left first, and the new room is asked for when the
    // lobby screen becomes active.
    EXPECT_EQ(rooms->calls, (std::vector<std::string>{"leave title", "join room 5"}));
    EXPECT_TRUE(mLobbyScreen->IsActive());
    EXPECT_FALSE(mTitle->IsActive()) << "the lobby screen replaces it";
    EXPECT_EQ(EntryOf(*mLobbyScreen), (LobbyEntry{false, "tableGames", "LobbyTitleRoom", 5, true}));
    auto* subtitle = dynamic_cast<UI::NewTextLabel*>(mLobbyScreen->FindNamedElement("txtLblSUBTITLE"));
    ASSERT_NE(subtitle, nullptr);
    // The text comes from the description of room 5, found through the selected row.
    EXPECT_EQ(subtitle->Text().GetText(), std::wstring(L"Alpha"));
    EXPECT_EQ(ErrorShown(), mLobbyScreen->GetMessage(LobbyScreen::LM_CouldNotJoinRoom));
    // Accept follows the previous screen recorded above, LobbyTitleRoom, and so returns there.
    mErrors->Accept();
    Manager().Flush();
    EXPECT_FALSE(mLobbyScreen->IsActive());
    EXPECT_TRUE(mTitle->IsActive());
    // Without the lobby screen the title room is neither left nor is anything joined.
    Manager().UnloadScreen(mLobbyScreen);
    Manager().Flush();
    // The screen is gone after the unload and the flush, so the fixture's pointer must not be used
    // any more.
    mLobbyScreen = nullptr;
    ASSERT_EQ(LobbyScreen::Find(), nullptr);
    mTitle->Rooms()->SelectRow(0);
    rooms->calls.clear();
    LobbyTitleRoom::OnJoinClicked(nullptr);
    Manager().Flush();
    // Not even "leave title" is logged, so the lobby screen is looked up before anything is sent
    // to the back-end.
    EXPECT_EQ(rooms->calls, std::vector<std::string>{});
    EXPECT_TRUE(mTitle->IsActive());
}

// Leaves the title room in three ways. All of them end on the connection type screen without a
// back-end; they differ in whether a message comes first, in which case the title room stays until
// it is accepted.
TEST_F(LegacyMultiplayerEntry, BackLeadsToTheConnectionTypeWithoutAnErrorAndALostLobbyShowsWhy)
{
    struct Case {
        const char* name;
        // When both flags are false, the case is a disconnect that the player did not ask for.
        bool back;
        bool joinFailed;
        std::wstring error;
    };
    const Case cases[] = {
        {"back", true, false, L""},
        {"a lost lobby", false, false, L"The lobby connection was lost:\nbye"},
        {"the title room not entered", false, true, L"The lobby could not be entered."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row before ended on the connection type screen. Closing it here means that finding
        // it active at the end is the work of this row.
        Manager().DeactivateScreen(mConnection);
        RoomsNetwork* rooms = InstallRooms();
        Manager().ActivateScreen(mTitle, UI::ST_Add);
        Manager().Flush();
        if (c.back)
            LobbyTitleRoom::OnBackClicked(nullptr);
        else if (c.joinFailed)
            rooms->queue.push_back(Wire(BufferMessage::RoomJoined).U32(LobbyRoom_Title).U32(3).U8(0).message);
        else
            rooms->queue.push_back(Wire(BufferMessage::Disconnected).Text(L"bye", false).message);
        // Checked before the update, because the mark must already be set when a disconnect is
        // delivered. RoomsNetwork answers a chat disconnect with the same "bye" message that the
        // lost lobby row queues, so the text alone cannot tell a wanted leave from a loss.
        EXPECT_EQ(mTitle->IsLeaving(), c.back);
        mLobby.Update();
        Manager().Flush();
        EXPECT_EQ(mLobby.GetNetwork(), nullptr) << "the back-end is removed";
        EXPECT_EQ(ErrorShown(), c.error);
        if (!c.error.empty()) {
            EXPECT_TRUE(mTitle->IsActive());
            mErrors->Accept();
            Manager().Flush();
        }
        EXPECT_FALSE(mTitle->IsActive());
        EXPECT_TRUE(mConnection->IsActive());
    }
}

TEST_F(LegacyMultiplayerEntry, TheTitleRoomsChatShowsLinesAndPlayersButNotTheIgnored)
{
    // The shipped file's formats and title: the chat texts' say, whisper and echo, no joined or
    // left line.
    UI::ChatUI* shipped = mTitle->Chat();
    EXPECT_EQ(shipped->GetChatFormatID(UI::ChatUI::Format_Say), 2840u);
    EXPECT_EQ(shipped->GetChatFormatID(UI::ChatUI::Format_Whisper), 2841u);
    EXPECT_EQ(shipped->GetChatFormatID(UI::ChatUI::Format_WhisperEcho), 2842u);
    // Without a format for joined players no line is written, which is why the test sets formats
    // of its own below before it expects such lines.
    EXPECT_EQ(shipped->GetChatFormatID(UI::ChatUI::Format_PlayerJoined), UI::ChatUI::kNoFormat);
    EXPECT_EQ(mTitle->ChatTitleID(), "Lobby chat");
    auto* title = dynamic_cast<UI::NewTextLabel*>(mTitle->FindNamedElement("txtLblGAMEROOMCHAT"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Text().GetText(), std::wstring(L"Lobby chat"));
    // Say, whisper, whisper echo, joined, left.
    std::ofstream(mDocuments / "chat.dat") << "filerange 9000 9099\nrangestart 9000 9009\n9000 %1%: %2%\n"
                                              "9001 [%1%] %2%\n9002 %1% to %2%: %3%\n9003 %1% joined\n9004 %1% left\nrangeend\n";
    // The stream that wrote the file was a temporary, so the file is already flushed and closed by
    // the time TxtLoad opens it through this alias.
    ElementKit::FolderAlias texts("titleroomtest", "title room test texts", mDocuments.Path());
    Localizer::Initialize();
    ASSERT_TRUE(Localizer::TxtLoad("titleroomtest:chat.dat"));
    // The ids follow the order of the texts in the file: say, whisper, echo, joined, left. They
    // replace the shipped formats before the room is shown and any message arrives.
    mTitle->Chat()->SetChatFormats(9000, 9001, 9002, 9003, 9004);
    RoomsNetwork* rooms = InstallRooms();
    Manager().ActivateScreen(mTitle, UI::ST_Add);
    Manager().Flush();
    Profile().GetIgnoreList() = {L"Troll"};
    rooms->queue.push_back(Wire(BufferMessage::PlayerConnect).Text(L"Bob", true).U8(0).message);
    // The byte after the name tells whether the player was already present: Bob's 0 yields a
    // joined line, Cy's 1 does not.
    rooms->queue.push_back(Wire(BufferMessage::PlayerConnect).Text(L"Cy", true).U8(1).message);
    // The text contains "%s" so that using it as a format string would change the line; it has to
    // come out exactly as sent.
    rooms->queue.push_back(Wire(BufferMessage::Chat).U32(LobbyChat_Channel).Text(L"Bob", true).Text(L"hello %s", true).message);
    rooms->queue.push_back(Wire(BufferMessage::Chat).U32(LobbyChat_Channel).Text(L"Troll", true).Text(L"spam", true).message);
    rooms->queue.push_back(Wire(BufferMessage::PlayerDisconnect).Text(L"Cy", false).message);
    // One update delivers all five queued messages, in order.
    mLobby.Update();
    UI::ChatUI* chat = mTitle->Chat();
    ASSERT_NE(chat->PlayerList(), nullptr);
    EXPECT_EQ(chat->FindPlayerIndex(L"Bob"), 0);
    EXPECT_EQ(chat->FindPlayerIndex(L"Cy"), -1);
    std::vector<std::wstring> lines;
    chat->SaveChatMessages(lines, UI::ChatUI::ChatList_Current);
    // Bob joined, Bob's line, Cy left (Cy was already present: no joined line); the ignored
    // sender's line never arrives.
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"Bob joined", L"Bob: hello %s", L"Cy left"}))
        << "the text is an argument, never a format";
    // The ignore list belongs to the profile and the texts to the localizer, not to this test, so
    // both are put back. The text file is unloaded while the localizer is still running.
    Profile().GetIgnoreList().clear();
    Localizer::ResUnload("titleroomtest:chat.dat");
    Localizer::Shutdown();
}

// The lobby itself holds back a line of a sender the current profile ignores, whoever hears it.
TEST_F(LegacyMultiplayerEntry, TheLobbyDeliversNoChatLineOfAnIgnoredSender)
{
    // Overrides the lobby's events with empty bodies, except for chat, which it records as
    // "sender: text" in order of arrival. No screen takes part, so a missing line was held back by
    // the lobby itself.
    struct Heard : LobbyEvent {
        void OnLobbyPlayerConnect(const wchar_t*, bool) override {}
        void OnLobbyPlayerDisconnect(const wchar_t*) override {}
        void OnLobbyPlayerChanged(const wchar_t*) override {}
        void OnLobbyChat(LobbyChatType, const wchar_t* from, const wchar_t* text) override
        {
            lines.push_back(std::wstring(from) + L": " + text);
        }
        void OnLobbyChatConnectResult(bool, unsigned long) override {}
        void OnLobbySessionAdded(const LobbySessionDesc&, unsigned long long) override {}
        void OnLobbySessionAddedDirect(const LobbySessionDesc&, unsigned long long) override {}
        void OnLobbySessionDeleted(unsigned long long) override {}
        void OnLobbySessionUpdated(unsigned long long) override {}
        void OnLobbyRoomAdded(unsigned long long) override {}
        void OnLobbyRoomJoinedResult(LobbyRoomType, bool) override {}
        void OnLobbyDisconnected(const wchar_t*) override {}
        std::vector<std::wstring> lines;
    } heard;
    RoomsNetwork* rooms = InstallRooms();
    mLobby.SetEventCallback(&heard);
    Profile().GetIgnoreList() = {L"Troll"};
    // "troll" differs from the ignored name just in its first letter's case, and its line must get
    // through.
    for (const wchar_t* from : {L"Troll", L"troll", L"Bob"})
        rooms->queue.push_back(Wire(BufferMessage::Chat).U32(LobbyChat_Channel).Text(from, true).Text(L"hi", true).message);
    mLobby.Update();
    EXPECT_EQ(heard.lines, (std::vector<std::wstring>{L"troll: hi", L"Bob: hi"})) << "names compare exactly";
    EXPECT_TRUE(Lobby::IsIgnoring(L"Troll"));
    // A null sender counts as not ignored.
    EXPECT_FALSE(Lobby::IsIgnoring(nullptr));
    Profile().GetIgnoreList().clear();
    // The listener is a local object, so the lobby must forget it before the test returns.
    mLobby.SetEventCallback(nullptr);
}

// During a game the lobby's disconnect ends it with result code 5 and the reason; its chat and
// every other event change nothing.
TEST_F(LegacyMultiplayerEntry, TheInGameReceiverEndsARunningGameWithCodeFiveAndTheReason)
{
    ASSERT_NE(AppObj::Instance(), nullptr);
    LobbyEvent* inGame = mLobby.GetInGameLobbyEvent();
    ASSERT_NE(inGame, nullptr);
    struct Case {
        bool game;
        int32_t code;
    };
    // The same messages are sent without a game and then with one. Without a game the disconnect
    // still removes the back-end but leaves the result at GR_None with an empty message.
    for (const Case& c : {Case{false, GameResult::GR_None}, Case{true, GameResult::GR_LobbyLost}}) {
        SCOPED_TRACE(c.game);
        // The result lives in the application object and outlasts a row, so it is reset here to
        // keep an earlier result from being taken for a new one.
        AppObj::Instance()->GetGameResult() = GameResult();
        GameObj* game = c.game ? GameObj::Begin(nullptr) : nullptr;
        RoomsNetwork* rooms = InstallRooms();
        mLobby.SetEventCallback(inGame);
        rooms->queue.push_back(Wire(BufferMessage::Chat).U32(LobbyChat_Channel).Text(L"Bob", true).Text(L"gg", true).message);
        rooms->queue.push_back(Wire(BufferMessage::PlayerConnect).Text(L"Bob", true).U8(0).message);
        mLobby.Update();
        // Comparing with the installed pointer shows that the very same back-end is still in
        // place, not just some back-end.
        EXPECT_EQ(mLobby.GetNetwork(), rooms) << "chat and players change nothing";
        if (game != nullptr) {
            EXPECT_FALSE(game->isExitRequested());
        }
        rooms->queue.push_back(Wire(BufferMessage::Disconnected).Text(L"The host left", false).message);
        mLobby.Update();
        EXPECT_EQ(mLobby.GetNetwork(), nullptr);
        const GameResult& result = AppObj::Instance()->GetGameResult();
        EXPECT_EQ(result.resultCode, c.code);
        EXPECT_EQ(result.message, c.game ? L"The host left" : L"");
        if (game != nullptr) {
            // The receiver requests the exit and does not end the game itself, so the test does
            // that with GameObj::End to match Begin.
            EXPECT_TRUE(game->isExitRequested());
            GameObj::End();
        }
        mLobby.SetEventCallback(nullptr);
    }
    // Leaves no GR_LobbyLost result behind in the shared application object for later tests.
    AppObj::Instance()->GetGameResult() = GameResult();
}

}  // namespace LegacyTitleRoomTests
