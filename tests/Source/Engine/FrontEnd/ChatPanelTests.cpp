// The chat panel over a panel the test describes (a frame with a player list and its row template,
// a message list and its row template, the destination input and the five buttons), a profile in a
// documents folder of the test's own and a scripted lobby back-end that records what is sent: the
// player list's order, icon bands and greyed names, the mode buttons and the profile's lists, the
// lines built from each kind of chat text and which are shown, name completion, sending through
// the lobby, the two message lists and bad input.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/FrontEnd/ChatUI.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/region.h"
#include "Source/Platform/CmdLine.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/TextInput.h"
#include "tests/Source/UserInterface/UIKit.h"
#include "tests/Support/FakeWindow.h"
#include "tests/Support/Net/LobbyTestKit.h"
#include "tests/Support/TestSupport.h"

namespace {

// A back-end whose members all have the status the test gives them.
class StatusNetwork : public LobbyKit::ScriptedNetwork {
public:
    using ScriptedNetwork::ScriptedNetwork;
    // Read at the moment of each PlayerGetDescription call, so a test can change it between two
    // notifications about the same player.
    int status = 0;
    // Knows every name it is asked for and reports success each time, so a test never has to
    // register players with the back-end. A null name becomes an empty one.
    bool PlayerGetDescription(const wchar_t* name, LobbyPlayerDesc& description) override
    {
        description.name = name != nullptr ? name : L"";
        description.status = status;
        return true;
    }
};

// The fixture finds these elements by name, so a renamed element makes Find, List or Button hand
// null to the chat panel. The numbered entries are children. Both row templates sit at y = 240,
// below the lists, and the row's mode buttons share the prefix "btnList", which Modes() cuts off
// by its length.
const char* const kPanel = R"({ type = 'Frame', name = 'frmChat', x = 0, y = 0, width = 400, height = 300,
  [1] = { type = 'ListBox', name = 'lstPlayers', x = 0, y = 0, width = 150, height = 200 },
  [2] = { type = 'ListBox', name = 'lstChat', x = 160, y = 0, width = 230, height = 200 },
  [3] = { type = 'DestinationTextInput', name = 'txtInput', x = 160, y = 210, width = 230, height = 20 },
  [4] = { type = 'TextButton', name = 'btnSend', x = 0, y = 210, width = 30, height = 20 },
  [5] = { type = 'TextButton', name = 'btnWhisper', x = 30, y = 210, width = 30, height = 20 },
  [6] = { type = 'TextButton', name = 'btnWhisperList', x = 60, y = 210, width = 30, height = 20 },
  [7] = { type = 'TextButton', name = 'btnBroadcast', x = 90, y = 210, width = 30, height = 20 },
  [8] = { type = 'TextButton', name = 'btnSuppress', x = 120, y = 210, width = 30, height = 20 },
  [9] = { type = 'ListBoxItem', name = 'tplPlayer', x = 0, y = 240, width = 150, height = 18,
    [1] = { type = 'Frame', name = 'StatusIcon', x = 0, y = 0, width = 16, height = 16 },
    [2] = { type = 'TextLabel', name = 'lblName', x = 20, y = 0, width = 80, height = 18 },
    [3] = { type = 'Button', name = 'btnListAll', x = 100, y = 0, width = 16, height = 16 },
    [4] = { type = 'Button', name = 'btnListWhisper', x = 116, y = 0, width = 16, height = 16 },
    [5] = { type = 'Button', name = 'btnListIgnore', x = 132, y = 0, width = 16, height = 16 } },
  [10] = { type = 'ListBoxItem', name = 'tplMessage', x = 160, y = 240, width = 230, height = 18,
    [1] = { type = 'TextLabel', name = 'm_lblText', x = 0, y = 0, width = 230, height = 18 } } })";

// Gives each test a current profile named Ada, a recording lobby back-end and a ChatUI wired to
// the elements of kPanel. Tests act on m_chat and then read the results back from the rows, the
// profile's lists or m_calls.
class ChatPanel : public UIKit::Fixture {
protected:
    void SetUp() override
    {
        // If an ASSERT fails in here, gtest skips the test body but still runs TearDown, so
        // TearDown has to work with m_chat and m_frame still null.
        UIKit::Fixture::SetUp();
        ASSERT_TRUE(regStartup());
        AppObj::Initialize();
        CmdLine::Shutdown();
        // Has to be set before Init and ProfileCreate, so that the profiles are looked up and
        // written in the test's temporary folder and not in the default one.
        PlayerProfileMan::s_profilesFolder = WindowsForm(m_documents / "Profiles");
        ASSERT_TRUE(PlayerProfileMan::Instance()->Init());
        ASSERT_TRUE(PlayerProfileMan::Instance()->ProfileCreate(L"Ada"));
        ASSERT_TRUE(PlayerProfileMan::Instance()->SetCurrentProfile(std::wstring(L"Ada")));
        // The back-end writes each call it records into m_calls. The fixture keeps the pointer
        // only to set the status; TearDown replaces the back-end with null while m_calls still
        // exists.
        m_network = new StatusNetwork(&m_calls);
        AppObj::Instance()->GetLobby()->SetNetwork(m_network);
        m_frame = Make(kPanel);
        ASSERT_NE(m_frame, nullptr);
        UIKit::Place(*m_frame, 0, 0, 400, 300);
        auto* icon = Find("tplPlayer")->FindNamedElement("StatusIcon");
        ASSERT_NE(icon, nullptr);
        // The panel description gives the icon no graphic, and Band() answers -1 for a row without
        // one. The graphic is put on the template before the chat panel receives it, so that rows
        // made from the template have one too.
        icon->m_backgroundGraphic = std::make_shared<UI::Graphic>();
        m_chat = std::make_unique<UI::ChatUI>();
        // Thirteen formats, found by position: channel, whisper, whisper echo, reply, reply echo,
        // joined, left, invite and invite echo come first. The order matters, since a swapped pair
        // would still format but give the wrong sentence. An echo names the receiver: position 2
        // with "Bo" and "psst" gives "To Bo: psst".
        m_chat->SetChatFormats({L"%s: %s", L"%s whispers: %s", L"To %s: %s", L"%s replies: %s", L"Reply to %s: %s",
                                L"%s joined", L"%s left", L"%s invites you: %s", L"You invited %s: %s", L"%s", L"%s (away)",
                                L"%s (in a lobby)", L"%s (in a game)"});
        m_chat->SetFrameRoot(Find("frmChat"));
        m_chat->SetListPlayers(List("lstPlayers"));
        m_chat->SetListPlayersTemplate(dynamic_cast<UI::ListBoxItem*>(Find("tplPlayer")));
        // With true here the panel also has a second message list beside lstChat, which several
        // tests below read through ChatList_Second.
        m_chat->SetListMessages(List("lstChat"), true);
        m_chat->SetListMessagesTemplate(dynamic_cast<UI::ListBoxItem*>(Find("tplMessage")));
        m_chat->SetInputChat(dynamic_cast<UI::DestinationTextInput*>(Find("txtInput")), true);
        m_chat->SetButtonSend(Button("btnSend"));
        m_chat->SetButtonWhisper(Button("btnWhisper"));
        m_chat->SetButtonWhisperToList(Button("btnWhisperList"));
        m_chat->SetButtonBroadcast(Button("btnBroadcast"));
        m_chat->SetButtonSuppress(Button("btnSuppress"));
        // This id appears when the panel asks for its players ("PlayerUpdateList 77").
        // SendChatLobby does not use it but takes the lobby as its argument, and the sending test
        // passes 7 to tell the two apart.
        m_chat->SetLobbyID(77);
    }
    // The chat panel holds pointers to elements inside m_frame, so it goes first. The row actions,
    // the profile folder and the shared instances are static and outlive the fixture; left as they
    // are, they would leak into the next test.
    void TearDown() override
    {
        UI::ChatUI::SetLobbyRowActions(nullptr, nullptr);
        m_chat.reset();
        m_frame.reset();
        AppObj::Instance()->GetLobby()->SetNetwork(nullptr);
        PlayerProfileMan::Shutdown();
        PlayerProfileMan::s_profilesFolder = PlayerProfileMan::kDefaultProfilesFolder;
        CmdLine::Shutdown();
        regShutdown();
        UIKit::Fixture::TearDown();
    }
    // Works on its own copy of the path and turns each forward slash into a backslash, so
    // "/tmp/x/Profiles" becomes "\tmp\x\Profiles".
    static std::string WindowsForm(std::string path)
    {
        for (char& c : path)
            c = c == '/' ? '\\' : c;
        return path;
    }
    UI::InterfaceElement* Find(const char* name) { return m_frame->FindNamedElement(name); }
    UI::NewListBox* List(const char* name) { return dynamic_cast<UI::NewListBox*>(Find(name)); }
    UI::NewButton* Button(const char* name) { return dynamic_cast<UI::NewButton*>(Find(name)); }
    // Looks the profile up on each call. Do not keep the pointer across SetCurrentProfile or
    // Shutdown, which can replace the profile; after SetCurrentProfile(nullptr) there is no
    // current one.
    static PlayerProfile* Profile() { return PlayerProfileMan::Instance()->GetCurrentProfile(); }
    // The players' names in list order.
    std::vector<std::wstring> Order() const
    {
        // Reads the name stored as the row's custom data and not its label, so the result is free
        // of the colour markup that a muted player's label carries.
        std::vector<std::wstring> names;
        for (UI::ListBoxItem* row : m_chat->PlayerList()->Items())
            names.push_back(row->m_customDataWString);
        return names;
    }
    // What a row's name label shows.
    std::wstring ShownName(unsigned long long id) const
    {
        UI::TouchListBoxItem* row = m_chat->PlayerRow(m_chat->LobbyPlayerIndex(id));
        auto* label = row != nullptr ? dynamic_cast<UI::NewTextLabel*>(row->FindNamedElement("lblName")) : nullptr;
        return label != nullptr ? label->Text().GetText() : L"<none>";
    }
    // The band of eight the row's status icon shows (-1 without an icon graphic).
    int Band(unsigned long long id) const
    {
        UI::TouchListBoxItem* row = m_chat->PlayerRow(m_chat->LobbyPlayerIndex(id));
        UI::InterfaceElement* icon = row != nullptr ? row->FindNamedElement("StatusIcon") : nullptr;
        if (icon == nullptr || icon->m_backgroundGraphic == nullptr)
            return -1;
        // Starts at zero, so a graphic that never filled in its coordinates has height 0 and fails
        // the check for one eighth below.
        float uv[4] = {};
        icon->m_backgroundGraphic->GetUV(uv);
        EXPECT_FLOAT_EQ(uv[3] - uv[1], 1.0f / 8.0f);
        // The bands are stacked from top to bottom, so the top edge times eight is the band
        // number: 0.375 * 8 = 3. The added 0.5 rounds to the nearest band, since a value of 2.9999
        // would otherwise be cut down to 2.
        return static_cast<int>(uv[1] * 8.0f + 0.5f);
    }
    // ChatList_Current means the list on show, so its answer changes with ToggleChatList.
    // ChatList_Second always names the lobby list, hidden or not.
    std::vector<std::wstring> Lines(UI::ChatUI::ChatList list) const
    {
        std::vector<std::wstring> lines;
        m_chat->SaveChatMessages(lines, list);
        return lines;
    }
    // Players connected by name, as the lobby and setup screens add them.
    UI::TouchListBoxItem* NamedRow(const wchar_t* name) const
    {
        return m_chat->PlayerRow(m_chat->FindPlayerIndex(name));
    }
    // Which of the row's three mode buttons show.
    std::string Modes(const wchar_t* name) const
    {
        UI::TouchListBoxItem* row = NamedRow(name);
        if (row == nullptr)
            return "<no row>";
        std::string shown;
        // A button counts only when it is both visible and enabled. Adding 7 steps over "btnList",
        // so "btnListWhisper" yields "Whisper". If two buttons showed at once, the result would be
        // "All Whisper" and match no expected value.
        for (const char* button : {"btnListAll", "btnListWhisper", "btnListIgnore"}) {
            UI::InterfaceElement* e = row->FindNamedElement(button);
            if (e != nullptr && e->m_visible && e->GetEnabled())
                shown += std::string(shown.empty() ? "" : " ") + (button + 7);
        }
        return shown;
    }
    // Fires the click signal directly, without mouse positions or a visibility check, so a test
    // can also click a button that is not showing. It returns void because the ASSERT macros need
    // that.
    void Click(const wchar_t* name, const char* button)
    {
        UI::TouchListBoxItem* row = NamedRow(name);
        ASSERT_NE(row, nullptr);
        auto* b = dynamic_cast<UI::NewButton*>(row->FindNamedElement(button));
        ASSERT_NE(b, nullptr);
        b->m_clickSignal.Fire(static_cast<UI::InterfaceElement*>(b));
    }
    // The next frame: every row clears its handled mark.
    void NextFrame()
    {
        for (UI::ListBoxItem* row : m_chat->PlayerList()->Items())
            row->HandleEvent(UI::EV_Update, UI::EventInfo{});
    }

    // Members are destroyed in reverse order, so even without TearDown m_chat goes before the
    // m_frame it points into, and both go before m_calls, the documents folder and the window.
    QvTest::FakeWindow m_window{UIKit::kW, UIKit::kH};
    QvTest::TempDir m_documents;
    std::vector<std::string> m_calls;
    StatusNetwork* m_network = nullptr;
    std::unique_ptr<UI::InterfaceElement> m_frame;
    std::unique_ptr<UI::ChatUI> m_chat;
};

// ---- the player list ----

TEST_F(ChatPanel, PlayersSortByStatusWithMutedLastAndShowTheirBands)
{
    // The players arrive in an order that differs from the sorted one, so sorting has to move
    // rows. The sort does not follow the band numbers: the expected order A, D, B, C, E has the
    // bands 0, 1, 4, 2, 3.
    struct Player {
        unsigned long long id;
        const wchar_t* name;
        unsigned int status, local;
        int band;
    } const players[] = {
        {1, L"A", 0, 0, 0},
        {2, L"B", UI::ChatUI::kStatusAway, 0, 4},
        {3, L"C", UI::ChatUI::kStatusInGame, 0, 2},
        {4, L"D", UI::ChatUI::kStatusInGameLobby, 0, 1},
        {5, L"E", 0, UI::ChatUI::kLocalStatusMuted, 3},
    };
    for (const Player& p : players) {
        // Each player is added unmuted and then given its local status, so E first enters the list
        // as an ordinary player and has to move when it is muted.
        m_chat->LobbyPlayerAdded(p.id, p.name, p.status);
        m_chat->SetPlayerLocalStatus(p.id, p.local);
    }
    EXPECT_EQ(Order(), (std::vector<std::wstring>{L"A", L"D", L"B", L"C", L"E"}));
    EXPECT_EQ(m_chat->NumLobbyPlayers(), 5);
    for (const Player& p : players) {
        EXPECT_EQ(Band(p.id), p.band) << "player " << p.id;
        EXPECT_EQ(m_chat->GetLobbyPlayerStatus(p.id), p.status) << "player " << p.id;
        EXPECT_EQ(m_chat->GetPlayerLocalStatus(p.id), p.local) << "player " << p.id;
    }
    EXPECT_EQ(ShownName(5), L"<c=a0a0a0>E</c>") << "a muted name is greyed";
    EXPECT_EQ(ShownName(1), L"A");
    EXPECT_EQ(m_chat->PlayerList()->GetSelectedIndex(), 0) << "the first row is selected when none was";
    // A row's m_customData holds the player's id. Checking the id as well as the index proves that
    // the same player stayed selected, not merely the same position.
    EXPECT_EQ(m_chat->PlayerRow(0)->m_customData, 1u) << "and stays on that row as others are sorted in";

    // A lands behind E although both have status 0 and A comes first by name and by id. Among
    // these equal muted players, the one muted last goes last.
    m_chat->SetPlayerLocalStatus(1, UI::ChatUI::kLocalStatusMuted);
    EXPECT_EQ(Order(), (std::vector<std::wstring>{L"D", L"B", L"C", L"E", L"A"})) << "muting A moves it last";
    EXPECT_EQ(ShownName(1), L"<c=a0a0a0>A</c>");
    EXPECT_EQ(Band(1), 3);

    // With A muted, C is the only unmuted player whose status is 0, so it moves from third place
    // to the top. The same call also replaces its name.
    m_chat->ChangeLobbyPlayerStatus(3, L"Cy", 0);
    EXPECT_EQ(Order(), (std::vector<std::wstring>{L"Cy", L"D", L"B", L"E", L"A"})) << "a new status re-sorts, the new name shows";
    EXPECT_EQ(Band(3), 0);
    EXPECT_EQ(std::wstring(m_chat->GetLobbyPlayerName(3)), L"Cy");

    // The repeated call must not rename the player either: the next order check still shows "B"
    // and not "Bee".
    m_chat->LobbyPlayerAdded(2, L"Bee", 0);
    EXPECT_EQ(m_chat->NumLobbyPlayers(), 5) << "an id already listed is not added again";
    m_chat->LobbyPlayerRemoved(4);
    EXPECT_EQ(m_chat->LobbyPlayerIndex(4), -1);
    EXPECT_EQ(Order(), (std::vector<std::wstring>{L"Cy", L"B", L"E", L"A"}));
    // Row 1 is B. Muting it moves the row to index 3, and the selected index has to change with
    // it, or another player would be selected without the user doing anything.
    m_chat->SelectPlayerID(2);
    EXPECT_EQ(m_chat->PlayerList()->GetSelectedIndex(), 1);
    m_chat->SetPlayerLocalStatus(2, UI::ChatUI::kLocalStatusMuted);
    EXPECT_EQ(Order(), (std::vector<std::wstring>{L"Cy", L"E", L"A", L"B"}));
    EXPECT_EQ(m_chat->PlayerList()->GetSelectedIndex(), 3) << "the selection follows its row";
    EXPECT_TRUE(m_chat->PlayerRow(3)->IsSelected());
    // Removing the selected player clears the selection instead of passing it to a neighbour, so a
    // following whisper cannot reach someone the user never picked.
    m_chat->LobbyPlayerRemoved(2);
    EXPECT_EQ(m_chat->PlayerList()->GetSelectedIndex(), -1) << "the selected row left";
}

// The band of every status word, muted or not: in a game over away over in a lobby, muted over all.
TEST(ChatPanelBands, EachStatusWordShowsItsBand)
{
    // The status is a set of bits: 1 shows band 4 (away), 2 shows band 1 (in a lobby) and 4 shows
    // band 2 (in a game). For combined bits the stronger one wins, so 3 = 1 + 2 gives 4 and 5 = 4
    // + 1 gives 2. Bit 8 has no band of its own and falls back to 0, and a local status of 2 is
    // not muted.
    struct Case {
        unsigned int status, local;
        int band;
    } const cases[] = {
        {0, 0, 0}, {1, 0, 4}, {2, 0, 1}, {3, 0, 4}, {4, 0, 2}, {5, 0, 2}, {6, 0, 2}, {7, 0, 2},
        {0, 1, 3}, {4, 1, 3}, {7, 1, 3}, {8, 0, 0}, {0, 2, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UI::ChatUI::StatusBand(c.status, c.local), c.band) << c.status << "/" << c.local;
}

TEST(ChatPanelBands, StatusChangesSetClearOrToggleTheirBits)
{
    // Each type is tried on bits that are present or absent and must leave the others alone:
    // clearing 2 from 7 gives 5, clearing 1 from 4 changes nothing, and toggling 1 turns 4 into 5
    // and 1 into 0.
    struct Case {
        unsigned int status, bits;
        UI::ChatUI::PlayerStatusChangeType type;
        unsigned int result;
    } const cases[] = {
        {0, 1, UI::ChatUI::PlayerStatus_Set, 1},    {6, 1, UI::ChatUI::PlayerStatus_Set, 7},
        {7, 2, UI::ChatUI::PlayerStatus_Clear, 5},  {4, 1, UI::ChatUI::PlayerStatus_Clear, 4},
        {1, 1, UI::ChatUI::PlayerStatus_Toggle, 0}, {4, 1, UI::ChatUI::PlayerStatus_Toggle, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UI::ChatUI::ApplyStatusChange(c.status, c.bits, c.type), c.result)
            << c.status << " " << c.bits << " " << static_cast<int>(c.type);
}

// Unknown ids and names answer -1, null or 0 and change nothing; overlong names are cut.
TEST_F(ChatPanel, UnknownPlayersAnswerNothingAndLongNamesAreCut)
{
    m_chat->LobbyPlayerAdded(1, L"A", 0);
    EXPECT_EQ(m_chat->LobbyPlayerIndex(9), -1);
    EXPECT_EQ(m_chat->GetLobbyPlayerName(9), nullptr);
    EXPECT_EQ(m_chat->GetLobbyPlayerStatus(9), 0u);
    EXPECT_EQ(m_chat->GetPlayerLocalStatus(9), 0u);
    EXPECT_EQ(m_chat->FindPlayerIndex(L"Nobody"), -1);
    EXPECT_EQ(m_chat->FindPlayerIndex(nullptr), -1);
    // These calls name players that are not listed. None of them may add a row, which the order
    // check afterwards proves: A is still alone.
    m_chat->ChangeLobbyPlayerStatus(9, L"X", 4);
    m_chat->SetPlayerLocalStatus(9, 1);
    m_chat->LobbyPlayerRemoved(9);
    m_chat->SelectPlayerID(9);
    m_chat->LobbyPlayerDisconnect(L"Nobody");
    m_chat->LobbyPlayerChanged(L"Nobody");
    EXPECT_EQ(Order(), (std::vector<std::wstring>{L"A"}));

    const std::wstring longName(600, L'x');
    m_chat->LobbyPlayerAdded(2, longName.c_str(), 0);
    ASSERT_NE(m_chat->GetLobbyPlayerName(2), nullptr);
    EXPECT_EQ(std::wstring(m_chat->GetLobbyPlayerName(2)).size(), UI::ChatUI::kMaxNameLength);
    // Muting wraps the name in "<c=a0a0a0>" and "</c>", 14 characters more. A name already at the
    // maximum length would then exceed the label's limit, so the marked-up text has to be cut as
    // well.
    m_chat->SetPlayerLocalStatus(2, 1);
    EXPECT_LE(ShownName(2).size(), UI::ChatUI::kMaxNameLength) << "the label never holds more than 255 characters";
    m_chat->LobbyPlayerAdded(3, nullptr, 0);
    EXPECT_EQ(m_chat->NumLobbyPlayers(), 3) << "a player without a name is listed by id";

    // No frame, list, input or button is ever set on this one, so each call has to cope with
    // missing parts.
    UI::ChatUI bare;
    bare.LobbyPlayerAdded(1, L"A", 0);
    bare.LobbyPlayerConnect(L"A");
    bare.AddMessage(L"line", 0, true);
    bare.ReceiveMessage(LobbyChat_Channel, L"A", nullptr, L"hi", 0, false);
    EXPECT_FALSE(bare.SendChatLobby(1));
    EXPECT_FALSE(bare.SendChatNoLobby(nullptr, 0));
    bare.ToggleChatList(true);
    bare.SetVisible(true);
    bare.Activate(true);
    // Starts at 5 so that the final check for 0 proves that a search without a player list resets
    // the id. A search that runs over a list and matches nothing leaves the id as it was; see the
    // completion test.
    unsigned long long id = 5;
    EXPECT_EQ(bare.FindPlayerFromPartialName(L"A", id), nullptr);
    EXPECT_EQ(bare.FindNextPlayerFromPartialName(L"A", id), nullptr);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(bare.NumLobbyPlayers(), 0) << "a panel without parts does nothing";
}

// ---- players by name: the mode buttons and the profile's lists ----

TEST_F(ChatPanel, AConnectingPlayerShowsTheButtonOfTheProfilesLists)
{
    struct Case {
        const wchar_t* name;
        bool ignored, whispered;
        const char* shown;
    } const cases[] = {
        {L"Plain", false, false, "All"},
        {L"Whispered", false, true, "Whisper"},
        {L"Ignored", true, false, "Ignore"},
        {L"Both", true, true, "Ignore"},
    };
    // The profile's lists are filled before anyone connects, because this test is about what a new
    // row takes from them. "Both" is on the two lists at once and shows Ignore, so ignoring wins
    // over whispering.
    for (const Case& c : cases) {
        if (c.ignored)
            Profile()->GetIgnoreList().push_back(c.name);
        if (c.whispered)
            Profile()->GetWhisperList().push_back(c.name);
    }
    for (const Case& c : cases)
        m_chat->LobbyPlayerConnect(c.name);
    for (const Case& c : cases)
        EXPECT_EQ(Modes(c.name), c.shown) << "player " << testing::PrintToString(std::wstring(c.name));
    m_chat->LobbyPlayerConnect(L"Plain");
    EXPECT_EQ(m_chat->NumLobbyPlayers(), 4) << "a name already listed is not added again";
    // "$3419" is the destination entry for the whisper list. It is there before any player and has
    // to stay first as names come and go.
    EXPECT_EQ(m_chat->DestinationInput()->GetNames(),
              (std::vector<std::wstring>{L"$3419", L"Plain", L"Whispered", L"Ignored", L"Both"}))
        << "the whisper list first, then the players";

    // Row 1 is Whispered. When Plain leaves from above it, the row moves up to index 0, so the
    // selected index has to drop by one to stay on the same player.
    m_chat->PlayerList()->SelectItem(1);
    m_chat->LobbyPlayerDisconnect(L"Plain");
    EXPECT_EQ(m_chat->FindPlayerIndex(L"Plain"), -1);
    EXPECT_EQ(m_chat->PlayerList()->GetSelectedIndex(), m_chat->FindPlayerIndex(L"Whispered")) << "the selection stays";
    m_chat->LobbyPlayerDisconnect(L"Whispered");
    EXPECT_EQ(m_chat->PlayerList()->GetSelectedIndex(), -1) << "the selected row left: nothing selected";
    EXPECT_EQ(m_chat->DestinationInput()->GetNames(), (std::vector<std::wstring>{L"$3419", L"Ignored", L"Both"}));
}

TEST_F(ChatPanel, ModeButtonsCycleOncePerRowAndFrameAndKeepTheProfilesLists)
{
    m_chat->LobbyPlayerConnect(L"Bo");
    m_chat->LobbyPlayerConnect(L"Cy");
    // Both lambdas return by value, so a comparison works on a copy of the list that the current
    // profile holds at that moment.
    const auto whisper = [] { return Profile()->GetWhisperList(); };
    const auto ignore = [] { return Profile()->GetIgnoreList(); };
    using Names = std::vector<std::wstring>;
    // One full turn of the cycle: All, Whisper, Ignore and back to All. Each move takes the name
    // off the list it leaves, so Bo is never on both. The fourth step puts Bo back on the whisper
    // list for the append and save checks that follow.
    struct Step {
        const char* click;
        const char* shown;
        Names whispers, ignores;
    } const steps[] = {
        {"btnListAll", "Whisper", {L"Bo"}, {}},
        {"btnListWhisper", "Ignore", {}, {L"Bo"}},
        {"btnListIgnore", "All", {}, {}},
        {"btnListAll", "Whisper", {L"Bo"}, {}},
    };
    for (const Step& s : steps) {
        Click(L"Bo", s.click);
        EXPECT_EQ(Modes(L"Bo"), s.shown) << s.click;
        EXPECT_EQ(whisper(), s.whispers) << s.click;
        EXPECT_EQ(ignore(), s.ignores) << s.click;
        // A second click event on the same row in the same frame changes nothing.
        Click(L"Bo", s.shown == std::string("Whisper") ? "btnListWhisper"
                     : s.shown == std::string("Ignore") ? "btnListIgnore"
                                                         : "btnListAll");
        // The second click goes to the button that has just appeared. Without the once-per-frame
        // mark, one press could run on through the cycle, from All to Whisper and straight to
        // Ignore.
        EXPECT_EQ(Modes(L"Bo"), s.shown) << s.click << ", clicked again in the same frame";
        EXPECT_EQ(whisper(), s.whispers) << s.click << ", clicked again in the same frame";
        // Another row is its own.
        EXPECT_EQ(Modes(L"Cy"), "All");
        // Without a new frame, the next step's click on Bo would be swallowed like the repeated
        // one.
        NextFrame();
    }
    Click(L"Cy", "btnListAll");
    EXPECT_EQ(whisper(), (Names{L"Bo", L"Cy"})) << "names are appended";

    // The lists are the profile's: written with it and read back.
    ASSERT_TRUE(Profile()->Save());
    ASSERT_TRUE(PlayerProfileMan::Instance()->SetCurrentProfile(std::wstring(L"Ada")));
    // Shutting the manager down drops the profiles held in memory, so the lists checked below can
    // only have come from the saved file.
    PlayerProfileMan::Shutdown();
    ASSERT_TRUE(PlayerProfileMan::Instance()->Init());
    ASSERT_TRUE(PlayerProfileMan::Instance()->SetCurrentProfile(std::wstring(L"Ada")));
    ASSERT_NE(Profile(), nullptr);
    EXPECT_EQ(Profile()->GetWhisperList(), (Names{L"Bo", L"Cy"}));
    EXPECT_TRUE(Profile()->GetIgnoreList().empty());
}

TEST_F(ChatPanel, AChangedPlayerIsGreyWhileItsLobbyStatusIsNotZero)
{
    m_chat->LobbyPlayerConnect(L"Bo");
    auto* label = dynamic_cast<UI::NewTextLabel*>(NamedRow(L"Bo")->FindNamedElement("lblName"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Text().GetText(), L"Bo");
    // The status returns to 0 after each non-zero value, so the test also proves that full
    // brightness comes back. This grey is the label's colour, set equally in red, green and blue
    // with full alpha; muting greys a name through markup in its text instead.
    struct Case {
        int status;
        uint8_t grey;
    } const cases[] = {{1, 0x80}, {0, 0xFF}, {4, 0x80}, {0, 0xFF}};
    for (const Case& c : cases) {
        m_network->status = c.status;
        m_chat->LobbyPlayerChanged(L"Bo");
        EXPECT_EQ(label->m_enabledColor, (Color_4b{c.grey, c.grey, c.grey, 0xFF})) << c.status;
    }
}

// A row whose template has a name label shows the name there only: the row's own text stays
// empty, whichever way the player came or was renamed, so the list does not draw each name twice.
TEST_F(ChatPanel, APlayerRowDrawsItsNameOnceInItsLabel)
{
    m_chat->LobbyPlayerConnect(L"Bo");
    m_chat->LobbyPlayerAdded(5, L"Cy", 0);
    m_chat->ChangeLobbyPlayerStatus(5, L"Cyd", 1);
    // The two rows cover both ways in: Bo connects by name, while Cyd is added by id and then
    // renamed, and a rename could write the row's own text again.
    struct Case {
        const wchar_t* name;
    } const cases[] = {{L"Bo"}, {L"Cyd"}};
    for (const Case& c : cases) {
        UI::ListBoxItem* row = m_chat->PlayerList()->GetListBoxItem(m_chat->FindPlayerIndex(c.name));
        ASSERT_NE(row, nullptr);
        auto* label = dynamic_cast<UI::NewTextLabel*>(row->FindNamedElement("lblName"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->Text().GetText(), c.name);
        EXPECT_TRUE(row->Text().GetText().empty()) << "the row's own text would draw the name a second time";
    }
    EXPECT_STREQ(m_chat->GetLobbyPlayerName(5), L"Cyd");
    unsigned long long id = 0;
    // Completion has to work from the stored name, since the row's own text is empty. The
    // lower-case "cy" also shows that case does not matter in this search.
    EXPECT_STREQ(m_chat->FindPlayerFromPartialName(L"cy", id), L"Cyd") << "name completion still finds the player";
}

// ---- chat lines ----

TEST_F(ChatPanel, ReceivedLinesFollowTheirFormatAndIgnoredSendersAreDropped)
{
    // Names on the ignore list are compared exactly: "Troll" is dropped in channel and whisper
    // alike, while a sender called "troll" still gets through.
    Profile()->GetIgnoreList().push_back(L"Troll");
    const std::wstring longText(400, L'y');
    // Senders and echoes use the names differently: a received line shows the sender, an echo
    // shows the other player. Type 5 matches no chat text, yet it still adds a line, an empty one,
    // which is not the same as being dropped.
    struct Case {
        LobbyChatType type;
        const wchar_t* sender;
        const wchar_t* other;
        const wchar_t* text;
        const wchar_t* line;  // null: not shown
    } const cases[] = {
        {LobbyChat_Channel, L"Bo", nullptr, L"hello", L"Bo: hello"},
        {LobbyChat_Whisper, L"Bo", nullptr, L"psst", L"Bo whispers: psst"},
        {LobbyChat_WhisperEcho, L"Ada", L"Bo", L"psst", L"To Bo: psst"},
        {LobbyChat_Reply, L"Bo", nullptr, L"ok", L"Bo replies: ok"},
        {LobbyChat_ReplyEcho, L"Ada", L"Bo", L"ok", L"Reply to Bo: ok"},
        {LobbyChat_Invite, L"Bo", nullptr, L"join", L"Bo invites you: join"},
        {LobbyChat_InviteEcho, L"Ada", L"Bo", L"join", L"You invited Bo: join"},
        {static_cast<LobbyChatType>(5), L"Bo", nullptr, L"odd", L""},
        {LobbyChat_Channel, L"Bo", nullptr, L"two\\nlines\\n", L"Bo: twolines"},
        {LobbyChat_Channel, L"Bo", nullptr, L"<c=ff0000>red</c>", L"Bo: <c=ff0000>red</c>"},
        {LobbyChat_Channel, L"Bo", nullptr, L"100% %s %d", L"Bo: 100% %s %d"},
        {LobbyChat_Channel, L"Troll", nullptr, L"spam", nullptr},
        {LobbyChat_Whisper, L"Troll", nullptr, L"spam", nullptr},
        {LobbyChat_Channel, L"troll", nullptr, L"case counts", L"troll: case counts"},
        {LobbyChat_Channel, nullptr, nullptr, L"system \\n line", L"system \\n line"},
    };
    // The "\\n" in these texts is a backslash followed by the letter n, not a line break. It is
    // removed from a player's text but kept in a line without a sender. Colour markup passes
    // through, and "%s" or "%d" typed by a player stays as it is, because the text is filled into
    // a format and never used as one.
    for (const Case& c : cases) {
        // The list keeps growing over the cases, so each is judged by the change in its length.
        const size_t before = Lines(UI::ChatUI::ChatList_Current).size();
        m_chat->ReceiveMessage(c.type, c.sender, c.other, c.text, 0, false);
        const std::vector<std::wstring> lines = Lines(UI::ChatUI::ChatList_Current);
        const std::string what = testing::PrintToString(std::wstring(c.text));
        if (c.line == nullptr) {
            EXPECT_EQ(lines.size(), before) << what << " is dropped";
            continue;
        }
        ASSERT_EQ(lines.size(), before + 1) << what;
        EXPECT_EQ(lines.back(), c.line) << what;
    }
    m_chat->ReceiveMessage(LobbyChat_Channel, L"Bo", nullptr, longText.c_str(), 0, false);
    // The limit applies to the text before formatting: 255 of the 400 characters remain, and "Bo:
    // " comes on top of them.
    EXPECT_EQ(Lines(UI::ChatUI::ChatList_Current).back(), L"Bo: " + std::wstring(255, L'y')) << "a text is cut at 255";

    // The first list is the one on show here, so finding these lines in the second shows that they
    // go there whatever the player is looking at.
    m_chat->LobbyPlayerConnectMessage(L"Cy", true);
    m_chat->LobbyPlayerConnectMessage(L"Cy", false);
    EXPECT_EQ(Lines(UI::ChatUI::ChatList_Second), (std::vector<std::wstring>{L"Cy joined", L"Cy left"}))
        << "joined and left lines go to the lobby list";

    // Kept for the end, since the fixture has no current profile from here on. Even a line without
    // a sender, which needs no ignore check, is dropped.
    PlayerProfileMan::Instance()->SetCurrentProfile(nullptr);
    const size_t before = Lines(UI::ChatUI::ChatList_Current).size();
    m_chat->ReceiveMessage(LobbyChat_Channel, nullptr, nullptr, L"no profile", 0, false);
    EXPECT_EQ(Lines(UI::ChatUI::ChatList_Current).size(), before) << "nothing without a current profile";
}

// A format of a localisation id that has no text, and no format at all, give empty lines; a text
// format is used in place of an id.
TEST(ChatPanelFormats, IdsAreKeptInOrderAndAMissingFormatGivesAnEmptyLine)
{
    UI::ChatUI chat;
    for (int i = 0; i < UI::ChatUI::kFormats; ++i)
        EXPECT_EQ(chat.GetChatFormatID(i), UI::ChatUI::kNoFormat);
    // The thirteen ids are consecutive, so the one at position i has to be 2840 + i, and two
    // swapped arguments would be noticed.
    chat.SetChatFormats(2840, 2841, 2842, 2843, 2844, 2845, 2846, 2847, 2848, 2849, 2850, 2851, 2852);
    for (int i = 0; i < UI::ChatUI::kFormats; ++i)
        EXPECT_EQ(chat.GetChatFormatID(i), 2840u + static_cast<unsigned>(i));
    // Valid positions run from 0 to 12, so -1 and 13 are the nearest values outside on either
    // side.
    EXPECT_EQ(chat.GetChatFormatID(-1), UI::ChatUI::kNoFormat);
    EXPECT_EQ(chat.GetChatFormatID(13), UI::ChatUI::kNoFormat);
    // Only the channel format is given. The list of formats still has its full length afterwards,
    // so looking up any of the other positions stays in range.
    chat.SetChatFormats(std::vector<std::wstring>{L"[%s] %s"});
    EXPECT_EQ(chat.BuildChatText(LobbyChat_Channel, L"Bo", L"hi"), L"[Bo] hi");
    EXPECT_EQ(chat.Formats().size(), static_cast<size_t>(UI::ChatUI::kFormats));
    // Without a sender the format is not applied, so no empty "[]" appears. A null text, on the
    // other hand, counts as empty and the format is still used, which leaves "[Bo] ".
    EXPECT_EQ(chat.BuildChatText(LobbyChat_Channel, nullptr, L"sys"), L"sys");
    EXPECT_EQ(chat.BuildChatText(LobbyChat_Channel, L"Bo", nullptr), L"[Bo] ");
    // A position outside the table gives an empty line instead of reading past its end.
    EXPECT_EQ(chat.FormatLine(99, {L"x"}), L"");
}

// ---- message lists ----

TEST_F(ChatPanel, TheSecondListIsACopyThatLinesAndTheToggleCanChoose)
{
    // The copy sits under the same parent as the first list and starts hidden, so the panel looks
    // as if it had a single list until the toggle is used.
    UI::NewListBox* second = m_chat->SecondMessageList();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetName(), "lstBoxLobbyChat");
    EXPECT_EQ(second->GetParent(), m_chat->FirstMessageList()->GetParent());
    EXPECT_FALSE(second->m_visible);
    EXPECT_EQ(m_chat->MessageList(), m_chat->FirstMessageList());

    m_chat->AddMessage(L"first", 0, false);
    // The last argument chooses the list: true writes to the second one even while it is hidden,
    // so its lines are waiting when it is shown.
    m_chat->AddMessage(L"lobby", 0, true);
    EXPECT_EQ(Lines(UI::ChatUI::ChatList_Current), (std::vector<std::wstring>{L"first"}));
    EXPECT_EQ(Lines(UI::ChatUI::ChatList_Second), (std::vector<std::wstring>{L"lobby"}));
    EXPECT_EQ(m_chat->FirstMessageList()->GetListBoxItem(0)->GetName(), "chattext");

    // The toggle moves no lines. It swaps which list is visible and thereby which one
    // ChatList_Current refers to.
    m_chat->ToggleChatList(true);
    EXPECT_TRUE(m_chat->ShowsSecondList());
    EXPECT_TRUE(second->m_visible);
    EXPECT_FALSE(m_chat->FirstMessageList()->m_visible);
    EXPECT_EQ(Lines(UI::ChatUI::ChatList_Current), (std::vector<std::wstring>{L"lobby"}));
    m_chat->ToggleChatList(false);
    EXPECT_FALSE(second->m_visible);
    EXPECT_TRUE(m_chat->FirstMessageList()->m_visible);

    // Set up again (a reloaded owner): the copy made before is used, not a third list.
    m_chat->SetListMessages(m_chat->FirstMessageList(), true);
    EXPECT_EQ(m_chat->SecondMessageList(), second);

    m_chat->LobbyPlayerAdded(1, L"A", 0);
    // Forgets the calls recorded so far, so the comparison below sees only what Activate itself
    // asked for.
    m_calls.clear();
    // Empties both message lists and the player list, then asks the lobby for the players again,
    // using the id 77 given in SetUp.
    m_chat->Activate(true);
    EXPECT_TRUE(Lines(UI::ChatUI::ChatList_Current).empty());
    EXPECT_TRUE(Lines(UI::ChatUI::ChatList_Second).empty());
    EXPECT_EQ(m_chat->NumLobbyPlayers(), 0);
    EXPECT_EQ(m_calls, (std::vector<std::string>{"PlayerUpdateList 77"})) << "the players are asked for again";
}

TEST_F(ChatPanel, VisibilityFollowsTheOwnerAndTheBroadcastButtonHidesTheWhisperOnes)
{
    m_chat->SetVisible(false);
    for (const char* name : {"frmChat", "lstPlayers", "txtInput", "btnSend", "btnWhisper", "btnWhisperList",
                             "btnBroadcast", "btnSuppress", "lstChat", "lstBoxLobbyChat"})
        EXPECT_FALSE(Find(name)->m_visible) << name;
    // Showing the panel does not simply turn everything on. With the broadcast button in use, both
    // whisper buttons stay hidden, and of the two message lists only the current one appears.
    m_chat->SetVisible(true);
    struct Case {
        const char* name;
        bool visible;
    } const cases[] = {{"frmChat", true},      {"lstPlayers", true},     {"txtInput", true},
                       {"btnSend", true},      {"btnWhisper", false},    {"btnWhisperList", false},
                       {"btnBroadcast", true}, {"btnSuppress", true},    {"lstChat", true},
                       {"lstBoxLobbyChat", false}};
    for (const Case& c : cases)
        EXPECT_EQ(Find(c.name)->m_visible, c.visible) << c.name;
}

TEST_F(ChatPanel, ALineWithALobbyIdSelectsOrJoinsThatGameWhileTheLobbyScreenIsLoaded)
{
    // Static so that the lambdas below can reach it without capturing anything. It is cleared
    // first because it keeps its contents when the test is repeated in the same process.
    static std::vector<std::string> s_actions;
    s_actions.clear();
    UI::ChatUI::SetLobbyRowActions([](unsigned long long lobby) { s_actions.push_back("select " + std::to_string(lobby)); },
                                   [](unsigned long long lobby) { s_actions.push_back("join " + std::to_string(lobby)); });
    // The lobby id 4242 is stored as the row's custom data, and the click passes it on from there.
    // The line added next has id 0, so it stays plain and has no click handler.
    m_chat->ReceiveMessage(LobbyChat_Invite, L"Bo", nullptr, L"come", 4242, false);
    m_chat->AddMessage(L"plain", 0, false);
    UI::ListBoxItem* invite = m_chat->FirstMessageList()->GetListBoxItem(0);
    UI::ListBoxItem* plain = m_chat->FirstMessageList()->GetListBoxItem(1);
    ASSERT_NE(invite, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(invite->m_customData, 4242u);
    EXPECT_EQ(invite->m_backgroundColor, (Color_4b{0xFF, 0xFF, 0xFF, 0x40}));
    EXPECT_TRUE(plain->m_clickSignal.empty()) << "a line without a lobby id is not clickable";

    // The actions are set but the lobby screen is not loaded yet, so this click must not reach
    // them.
    invite->m_clickSignal.Fire(static_cast<UI::InterfaceElement*>(invite));
    EXPECT_TRUE(s_actions.empty()) << "no lobby screen loaded: nothing";

    Write("UI/NewUI/Lobby.lua", "LobbyScreen = { [1] = { type = 'Frame', name = 'root', width = 10, height = 10 } }\n");
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    screens->LoadScreen("data:UI\\NewUI\\Lobby.lua", "LobbyScreen", "UIScreen", true);
    screens->Flush();
    // Makes sure that the screen can be found before clicking again; if it could not, the click
    // would do nothing, just like the one above, and the reason would be hard to see.
    ASSERT_NE(screens->FindScreen("LobbyScreen", false), nullptr);
    invite->m_clickSignal.Fire(static_cast<UI::InterfaceElement*>(invite));
    // A single click selects the game and a double click joins it. Both carry the line's own lobby
    // id.
    invite->MouseSignalOf(UI::MS_DoubleClicked).Fire(static_cast<UI::InterfaceElement*>(invite), 1, 1, 0u);
    EXPECT_EQ(s_actions, (std::vector<std::string>{"select 4242", "join 4242"}));
}

// ---- name completion ----

TEST_F(ChatPanel, NameCompletionSearchesFromTheSelectionAndWraps)
{
    // All have status 0, so the rows stay in the order of arrival and the cases can refer to them
    // by index 0 to 3. The lower-case "bob" is there to test that case is ignored.
    const struct {
        unsigned long long id;
        const wchar_t* name;
    } players[] = {{1, L"Anna"}, {2, L"bob"}, {3, L"Anders"}, {4, L"Bea"}};
    for (const auto& p : players)
        m_chat->LobbyPlayerAdded(p.id, p.name, 0);
    ASSERT_EQ(Order(), (std::vector<std::wstring>{L"Anna", L"bob", L"Anders", L"Bea"}));
    enum Search { First, Next, Previous };
    // Next starts after the selected row and wraps: from Anders (2), "an" comes round to Anna. The
    // selected row itself is not tried, so "bo" from bob finds nothing. Previous goes the other
    // way: from bob (1), "Be" passes Anna and wraps to Bea. A null prefix matches any name, while
    // "Annabel" is longer than "Anna" and does not match.
    struct Case {
        Search search;
        int selected;
        const wchar_t* prefix;
        const wchar_t* found;  // null: none
        unsigned long long id;
    } const cases[] = {
        {First, 0, L"an", L"Anna", 1},
        {First, 0, L"AND", L"Anders", 3},
        {First, 0, L"b", L"bob", 2},
        {First, 0, nullptr, L"Anna", 1},
        {First, 0, L"zed", nullptr, 99},
        {First, 0, L"Annabel", nullptr, 99},
        {Next, 0, L"an", L"Anders", 3},
        {Next, 2, L"an", L"Anna", 1},
        {Next, 3, L"b", L"bob", 2},
        {Next, 3, nullptr, L"Anna", 1},
        {Next, 1, L"bo", nullptr, 99},
        {Next, -1, L"a", nullptr, 0},
        {Previous, 2, L"an", L"Anna", 1},
        {Previous, 1, L"an", L"Anna", 1},
        {Previous, 1, L"Be", L"Bea", 4},
        {Previous, 3, nullptr, L"Anders", 3},
        {Previous, 0, L"an", nullptr, 0},
        {Previous, -1, L"an", nullptr, 0},
    };
    for (const Case& c : cases) {
        if (c.selected < 0)
            m_chat->PlayerList()->DeselectAll();
        else
            m_chat->PlayerList()->SelectItem(c.selected);
        // 99 belongs to no player, so it separates two kinds of failure. A search that ran without
        // a match leaves it alone; Next or Previous without a selection, and Previous from row 0,
        // set it to 0.
        unsigned long long id = 99;
        const wchar_t* found = c.search == First  ? m_chat->FindPlayerFromPartialName(c.prefix, id)
                               : c.search == Next ? m_chat->FindNextPlayerFromPartialName(c.prefix, id)
                                                  : m_chat->FindPreviousPlayerFromPartialName(c.prefix, id);
        const std::string what = std::to_string(static_cast<int>(c.search)) + " from " + std::to_string(c.selected) +
                                 " " + (c.prefix != nullptr ? testing::PrintToString(std::wstring(c.prefix)) : "null");
        if (c.found == nullptr)
            EXPECT_EQ(found, nullptr) << what;
        else
            EXPECT_EQ(found != nullptr ? std::wstring(found) : L"<null>", c.found) << what;
        EXPECT_EQ(id, c.id) << what;
    }
}

// ---- sending ----

TEST_F(ChatPanel, SendingThroughTheLobbyFollowsTheDestinationAndTheButtonsShown)
{
    m_chat->LobbyPlayerConnect(L"Bo");
    m_chat->LobbyPlayerConnect(L"Cy");
    UI::DestinationTextInput* input = m_chat->DestinationInput();
    ASSERT_NE(input, nullptr);
    ASSERT_EQ(input->GetNames(), (std::vector<std::wstring>{L"$3419", L"Bo", L"Cy"}));
    using Names = std::vector<std::wstring>;
    using Calls = std::vector<std::string>;
    const std::wstring longText(300, L'z');
    // Text typed as "/name>text" goes to that player, in any case of letters, and "/$3419>text"
    // goes to the whisper list. Plain text goes where the visible buttons point. The back-end
    // records only the lobby and the text, so the number of entries in sent shows how many
    // messages went out, and the echo shows whom the line names.
    struct Case {
        const char* what;
        std::wstring typed;
        Names whispers;
        // With only the whisper button showing, the selected player decides, and without a
        // selection nothing is sent. With the list button showing, the whisper list decides, even
        // when the whisper button shows too: an empty list then sends nothing although Bo is
        // selected.
        bool whisperShown, listShown;
        int selected;
        Calls sent;
        // One echo appears per line typed, not per message: two entries on the whisper list give
        // two ChatSend calls but a single "To : hi". The name is empty there because the list as a
        // whole was addressed. A line to everybody has no echo.
        const wchar_t* echo;  // null: none
    } const cases[] = {
        {"the whisper list: once per entry", L"/$3419>hi", {L"Bo", L"Cy"}, false, false, 0,
         {"ChatSend 7 hi", "ChatSend 7 hi"}, L"To : hi"},
        {"the whisper list, empty", L"/$3419>hi", {}, false, false, 0, {}, nullptr},
        {"a player", L"/cy>hey", {}, false, false, 0, {"ChatSend 7 hey"}, L"To Cy: hey"},
        {"everybody", L"all", {L"Bo"}, false, false, 0, {"ChatSend 7 all"}, nullptr},
        {"the whisper button: the selected player", L"psst", {}, true, false, 1, {"ChatSend 7 psst"}, L"To Cy: psst"},
        {"the whisper button without a selection", L"psst", {}, true, false, -1, {}, nullptr},
        {"the whisper-to-list button", L"many", {L"Bo"}, false, true, 0, {"ChatSend 7 many"}, L"To : many"},
        {"both buttons", L"many", {L"Bo", L"Cy"}, true, true, 0, {"ChatSend 7 many", "ChatSend 7 many"}, L"To Bo: many"},
        {"both buttons, empty whisper list", L"many", {}, true, true, 0, {}, nullptr},
        {"nothing typed", L"", {L"Bo"}, false, false, 0, {}, nullptr},
        {"an overlong line is cut", longText, {}, false, false, 0, {"ChatSend 7 " + std::string(255, 'z')}, nullptr},
    };
    for (const Case& c : cases) {
        // GetWhisperList returns a reference, so this replaces the profile's own list and nothing
        // is left over from the case before.
        Profile()->GetWhisperList() = c.whispers;
        m_chat->ButtonWhisper()->SetVisible(c.whisperShown);
        m_chat->ButtonWhisperToList()->SetVisible(c.listShown);
        if (c.selected < 0)
            m_chat->PlayerList()->DeselectAll();
        else
            m_chat->PlayerList()->SelectItem(c.selected);
        input->SetText(c.typed.c_str(), false);
        input->OnAccept();
        // Cleared after the setup, so that only the calls made by SendChatLobby are compared.
        m_calls.clear();
        // Echoes are counted in the second list, which is where they go even though the first one
        // is on show.
        const size_t echoes = Lines(UI::ChatUI::ChatList_Second).size();
        const bool sent = m_chat->SendChatLobby(7);
        EXPECT_EQ(m_calls, c.sent) << c.what;
        // The result tells whether at least one message went out, so an empty whisper list counts
        // as not sent.
        EXPECT_EQ(sent, !c.sent.empty()) << c.what;
        const std::vector<std::wstring> lines = Lines(UI::ChatUI::ChatList_Second);
        if (c.echo == nullptr) {
            EXPECT_EQ(lines.size(), echoes) << c.what << ": no echo";
        } else {
            ASSERT_EQ(lines.size(), echoes + 1) << c.what;
            EXPECT_EQ(lines.back(), c.echo) << c.what;
        }
        // The input is emptied only after a successful send. Otherwise the text stays, so the
        // player can pick a receiver and try again without retyping. The case with nothing typed
        // is left out, since its input is empty either way.
        if (sent) {
            EXPECT_TRUE(input->GetRealText().empty()) << c.what << ": the input empties";
        } else if (!c.typed.empty()) {
            EXPECT_FALSE(input->GetRealText().empty()) << c.what << ": what was typed stays";
        }
    }
}

}  // namespace
