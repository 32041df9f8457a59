// The legacy in-game chat screen over a screen file and a string table of the test's own and a
// universe of the simulation kit with three players (the local "Ada", "Bea" and "Cy"), a chat
// service of the test's own: the destinations and their buttons, Tab's walk, sending by the typed
// or chosen destination, the lines each kind makes, the floating lines' expiry on a stepped frame,
// the chat key in a campaign and after elimination.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "Source/Engine/ChatScreen.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/UserInterface/Controls.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "tests/Support/LegacyFrontEndKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace LegacyChatScreenTests {

using UI::ChatScreen;

// Two screens in one file. The format IDs have to match the entries of kTexts, and the element
// names are the ones the fixture looks up. Five player buttons face only two other players, which
// leaves three to be checked as disabled. Each screen has its own listChat and a hidden listItem
// holding the "text" label that Label() reads.
constexpr const char* kScreens = R"lua(
ChatScreen =
{
	size = { 0, 0, 800, 600 },
	sayFormatID = 9100, whisperFormatID = 9101, whisperEchoFormatID = 9102, whisperTeamEchoFormatID = 9103,
	[1] =
	{
		type = "Frame", name = "frmDest", position = { 0, 0 }, size = { 700, 20 },
		[1] = { type = "RadioButton", name = "player1", position = { 0, 0 }, size = { 90, 20 } },
		[2] = { type = "RadioButton", name = "player2", position = { 100, 0 }, size = { 90, 20 } },
		[3] = { type = "RadioButton", name = "player3", position = { 200, 0 }, size = { 90, 20 } },
		[4] = { type = "RadioButton", name = "player4", position = { 300, 0 }, size = { 90, 20 } },
		[5] = { type = "RadioButton", name = "player5", position = { 400, 0 }, size = { 90, 20 } },
		[6] = { type = "RadioButton", name = "teambutton", position = { 500, 0 }, size = { 90, 20 } },
		[7] = { type = "RadioButton", name = "allbutton", position = { 600, 0 }, size = { 90, 20 } },
	},
	[2] = { type = "DestinationTextInput", name = "chatInput", position = { 0, 30 }, size = { 400, 20 } },
	[3] = { type = "ListBox", name = "listChat", position = { 0, 60 }, size = { 400, 200 } },
	[4] =
	{
		type = "ListBoxItem", name = "listItem", size = { 400, 20 }, visible = 0,
		[1] = { type = "TextLabel", name = "text", position = { 0, 0 }, size = { 400, 20 } },
	},
}
ChatFloating =
{
	size = { 0, 0, 800, 600 },
	[1] = { type = "ListBox", name = "listChat", position = { 0, 300 }, size = { 400, 200 } },
	[2] =
	{
		type = "ListBoxItem", name = "listItem", size = { 400, 20 }, visible = 0,
		[1] = { type = "TextLabel", name = "text", position = { 0, 0 }, size = { 400, 20 } },
	},
}
)lua";

// The word for the allied destination. It appears first among the input's names and is what a
// typed "/Allies>" is matched against.
constexpr const char* kGroups = "filerange 2800 2899\n"
                                "rangestart 2840 2849\n"
                                "2845 Allies\n"
                                "rangeend\n";
// The lines' patterns with numbered arguments. For example, 9102 with Ada, Cy and "you" gives "Ada
// to Cy: you".
constexpr const char* kTexts = "filerange 9100 9199\n"
                               "rangestart 9100 9109\n"
                               "9100 %1%: %2%\n"
                               "9101 [%1%] %2%\n"
                               "9102 %1% to %2%: %3%\n"
                               "9103 %1% to allies: %2%\n"
                               "rangeend\n";

// One line as the service was asked to send it. The equality lets a whole vector of them be
// compared at once, order included. The player is -1 unless the line went to a single player.
struct Sent {
    int32_t kind;
    int32_t player;
    std::wstring text;
    bool operator==(const Sent& o) const { return kind == o.kind && player == o.player && text == o.text; }
};
std::vector<Sent> g_sent;
// The destination last set by initKind or initPlayer. send() records whatever stands here, so one
// of those two has to run before it.
int32_t g_kind = 0, g_player = -1;
// A message waiting to be received. The field order matters to the brace initialisers: {L"hello",
// 1, 3, -1} is from player 1, of kind 3, with recipient -1.
struct Received {
    std::wstring text;
    int32_t sender, kind, recipient;
};
std::deque<Received> g_inbox;
// Owns the text last handed out by receive, whose caller gets only a pointer. That pointer holds
// until the next message replaces this string.
std::wstring g_current;

// Replaces the functions of the global chat service with ones that work on the globals above.
// TearDown puts a default service back so that none of this reaches another test.
void InstallService()
{
    UI::g_chatService.initKind = [](int32_t kind) {
        g_kind = kind;
        // Clears the player of an earlier private line. Without this, "/Allies>team" sent after
        // "/Bea>psst" would be recorded as {2, 1} instead of {2, -1}.
        g_player = -1;
    };
    UI::g_chatService.initPlayer = [](char player) {
        g_kind = 1;
        g_player = player;
    };
    UI::g_chatService.send = [](const wchar_t* text) { g_sent.push_back({g_kind, g_player, text}); };
    UI::g_chatService.receive = [](const wchar_t** text, char* sender, int32_t* kind, char* recipient) {
        // An empty inbox returns false and leaves the outputs unwritten. Otherwise each call
        // delivers one message, oldest first.
        if (g_inbox.empty())
            return false;
        // Copied before the pop, which destroys the element in the queue.
        const Received next = g_inbox.front();
        g_inbox.pop_front();
        g_current = next.text;
        *text = g_current.c_str();
        *sender = static_cast<char>(next.sender);
        *kind = next.kind;
        *recipient = static_cast<char>(next.recipient);
        return true;
    };
}

std::wstring Label(UI::InterfaceElement* row)
{
    auto* label = dynamic_cast<UI::NewTextLabel*>(row->FindNamedElement("text"));
    return label != nullptr ? label->Text().GetText() : L"<none>";
}

// Builds the world, the texts and both screens anew for each test. Tests drive the chat through
// Update, key presses, typed lines and Toggle, then look at the widgets and at g_sent.
class LegacyChatScreen : public LegacyFrontEndKit::ScreensTest {
protected:
    void SetUp() override
    {
        LegacyFrontEndKit::ScreensTest::SetUp();
        mWorld = std::make_unique<SimKit::World>(3);
        const wchar_t* names[] = {L"Ada", L"Bea", L"Cy"};
        for (int i = 0; i < 3; ++i)
            universe->getPlayer(i)->m_name = names[i];
        // Player 0, Ada, is the local player. Her name is therefore missing from the destinations,
        // and it is her elimination that restricts the chat.
        universe->setCurrentPlayerIndex(0);
        GameSettings::Instance()->setGameRubric(GameSettings::GR_MULTIPLAYER);
        // These globals outlive a test, so lines left by an earlier one have to go first.
        g_sent.clear();
        g_inbox.clear();
        InstallService();
        const std::string file = mDocuments / "Chat.lua";
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before LoadScreen reads it.
        std::ofstream(file) << kScreens;
        // The alias maps "chattest:" to the test's folder and must exist before any of the paths
        // below that use it are opened.
        mAlias = std::make_unique<ElementKit::FolderAlias>("chattest", "chat test texts", mDocuments.Path());
        mTexts = "chattest:chat.dat";
        std::ofstream(mDocuments / "chat.dat") << kTexts;
        Localizer::Initialize();
        std::ofstream(mDocuments / "groups.dat") << kGroups;
        ASSERT_TRUE(Localizer::TxtLoad(mTexts.c_str()));
        ASSERT_TRUE(Localizer::TxtLoad("chattest:groups.dat"));
        const std::string path = "chattest:Chat.lua";
        mFloating = Manager().LoadScreen(path.c_str(), "ChatFloating", "UIScreen", true);
        // The cast gives null if the factory made a plain screen, which the assertion below
        // reports.
        mChat = dynamic_cast<ChatScreen*>(Manager().LoadScreen(path.c_str(), "ChatScreen", "ChatScreen", true));
        ASSERT_NE(mFloating, nullptr);
        ASSERT_NE(mChat, nullptr) << "the factory makes the chat screen";
        Manager().Flush();
    }
    void TearDown() override
    {
        // Undone roughly in reverse: the texts are unloaded while the localizer still runs, and
        // the alias and the world go before the base class tears down.
        UI::g_chatService = UI::ChatService{};
        Localizer::ResUnload(mTexts.c_str());
        Localizer::ResUnload("chattest:groups.dat");
        Localizer::Shutdown();
        mAlias.reset();
        mWorld.reset();
        LegacyFrontEndKit::ScreensTest::TearDown();
    }
    UI::RadioButton* Button(const char* name) { return dynamic_cast<UI::RadioButton*>(mChat->FindNamedElement(name)); }
    UI::DestinationTextInput* Input() { return dynamic_cast<UI::DestinationTextInput*>(mChat->FindNamedElement("chatInput")); }
    // Joins the names of all selected buttons. Two selected at once would give something like
    // "player1allbutton" and none an empty string, so comparing with one name also proves that the
    // selection is exclusive.
    std::string Selected()
    {
        std::string selected;
        for (const char* name : UI::g_destButtons)
            if (Button(name) != nullptr && Button(name)->IsSelected())
                selected += name;
        return selected;
    }
    // Enters a line as the player would: fills the input, then accepts it, which sends it through
    // the service.
    void Type(const wchar_t* text)
    {
        Input()->SetText(text, false);
        Input()->OnAccept();
    }
    UI::NewListBox* Floating() { return dynamic_cast<UI::NewListBox*>(mFloating->FindNamedElement("listChat")); }

    std::unique_ptr<SimKit::World> mWorld;
    std::unique_ptr<ElementKit::FolderAlias> mAlias;
    std::string mTexts;
    // Plain pointers to screens loaded through the manager; the fixture does not delete them.
    UI::NewUIScreen* mFloating = nullptr;
    ChatScreen* mChat = nullptr;
};

TEST_F(LegacyChatScreen, OtherPlayersInTheGameGetTheButtonsAndTabWalksTheEnabledOnes)
{
    mChat->Update(16);
    // The allies come first, then the other players in index order.
    EXPECT_EQ(Input()->GetNames(), (std::vector<std::wstring>{L"Allies", L"Bea", L"Cy"}));
    EXPECT_EQ(Selected(), "allbutton");
    EXPECT_EQ(mChat->m_chosenDestination, -1);
    // The value is the destination stored on the button: a player's index, -2 for the allies or -1
    // for everyone. A null text means that the caption is not checked.
    const struct {
        const char* name;
        bool enabled;
        int32_t value;
        const wchar_t* text;
    } buttons[] = {{"player1", true, 1, L"Bea"}, {"player2", true, 2, L"Cy"}, {"player3", false, 0, L""},
                   {"player4", false, 0, L""},  {"player5", false, 0, L""},  {"teambutton", true, -2, nullptr},
                   {"allbutton", true, -1, nullptr}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        ASSERT_NE(Button(b.name), nullptr);
        EXPECT_EQ(Button(b.name)->GetEnabled(), b.enabled);
        // A disabled button's stored value is left unchecked.
        if (b.enabled) {
            EXPECT_EQ(Button(b.name)->m_customData3, b.value);
        }
        if (b.text != nullptr) {
            EXPECT_EQ(Button(b.name)->Text().GetText(), b.text);
        }
    }
    // Tab from everyone: round the enabled buttons.
    const struct {
        const char* selected;
        int32_t destination;
    } walk[] = {{"player1", 1}, {"player2", 2}, {"teambutton", -2}, {"allbutton", -1}, {"player1", 1}, {"player2", 2}};
    // Starting from everyone, the walk wraps to player1 and passes over the disabled player3 to
    // player5. Six steps cover the round of four and a second wrap, ending on player2, which the
    // next part relies on.
    for (const auto& step : walk) {
        // 9 is the Tab character's code.
        mChat->OnKeyPressed(9, UI::KeyModifier{});
        EXPECT_EQ(Selected(), step.selected);
        EXPECT_EQ(mChat->m_chosenDestination, step.destination);
    }
    // The chosen player leaves the game: the button goes and the destination is everyone again.
    universe->getPlayer(2)->m_playerAlive = false;
    // Destination 2, Cy, is still chosen here, so this update has to both disable the button and
    // move the choice back to everyone.
    mChat->Update(16);
    EXPECT_FALSE(Button("player2")->GetEnabled());
    EXPECT_EQ(Button("player2")->Text().GetText(), L"");
    EXPECT_EQ(Selected(), "allbutton");
    EXPECT_EQ(mChat->m_chosenDestination, -1);
    EXPECT_EQ(Input()->GetNames(), (std::vector<std::wstring>{L"Allies", L"Bea"}));
}

TEST_F(LegacyChatScreen, LinesGoByTheTypedOrChosenDestinationAndAllToEveryoneAfterElimination)
{
    mChat->Update(16);
    // A typed prefix counts for its own line only: after "/Bea>" and "/Allies>", "plain" goes to
    // everyone as kind 3. A button's choice, by contrast, stays until another is made.
    Type(L"/Bea>psst");
    Type(L"/Allies>team");
    Type(L"plain");
    ChatScreen::OnChooseDest(Button("teambutton"));
    Type(L"to allies");
    ChatScreen::OnChooseDest(Button("player2"));
    Type(L"to Cy");
    EXPECT_EQ(g_sent, (std::vector<Sent>{{1, 1, L"psst"}, {2, -1, L"team"}, {3, -1, L"plain"}, {2, -1, L"to allies"},
                                         {1, 2, L"to Cy"}}));
    EXPECT_TRUE(Input()->GetRealText().empty());

    // The local player eliminated: one destination, everyone, whatever is typed or chosen.
    g_sent.clear();
    universe->getPlayer(0)->m_playerAlive = false;
    mChat->Update(16);
    EXPECT_FALSE(mChat->m_chatAllowed);
    EXPECT_EQ(Selected(), "allbutton");
    for (const char* name : UI::g_destButtons)
        EXPECT_EQ(Button(name)->GetEnabled(), std::string(name) == "allbutton") << name;
    // The prefix is still taken off, so "psst" alone is sent, but as kind 3 with player -1 instead
    // of to Bea.
    Type(L"/Bea>psst");
    ChatScreen::OnChooseDest(Button("teambutton"));
    Type(L"team");
    EXPECT_EQ(g_sent, (std::vector<Sent>{{3, -1, L"psst"}, {3, -1, L"team"}}));
}

TEST_F(LegacyChatScreen, EachKindMakesItsLineWithNamesAndTextsAsArguments)
{
    // The first text holds "%1%" to show that a message is inserted as it is and not expanded as a
    // pattern. Kind 4 is the sender's own echo, and its recipient picks the pattern: -2 allies, -1
    // everyone, otherwise a player. An unknown recipient (7), sender (9) or kind (5) gives an
    // empty line.
    const struct {
        int32_t sender, kind, recipient;
        const wchar_t* text;
        const wchar_t* line;
    } cases[] = {
        {1, 3, -1, L"hi %1%", L"Bea: hi %1%"},
        {1, 1, 0, L"psst", L"[Bea] psst"},
        {1, 2, 0, L"allies", L"[Bea] allies"},
        {0, 4, -2, L"team", L"Ada to allies: team"},
        {0, 4, -1, L"all", L"Ada: all"},
        {0, 4, 2, L"you", L"Ada to Cy: you"},
        {0, 4, 7, L"nobody", L""},
        {9, 3, -1, L"ghost", L""},
        {1, 5, -1, L"system", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mChat->FormLine(c.text, c.sender, c.kind, c.recipient), c.line) << c.kind << " " << c.recipient;
}

TEST_F(LegacyChatScreen, AFloatingLineLeavesAtItsExpiryFrameAndStaysWhilePaused)
{
    const uint32_t start = 100;
    // The lifetime in frames, ten times the update rate. At a rate of 10, for instance, it would
    // be 100: a line received at frame 100 still shows at 199 and is gone at 200.
    const auto life = static_cast<uint32_t>(UniverseUpdateRate * 10.0f);
    universe->m_frameCount = start;
    g_inbox.push_back({L"hello", 1, 3, -1});
    // One update takes the message from the inbox and adds it to both the chat's log and the
    // floating list.
    mChat->Update(16);
    ASSERT_EQ(mChat->m_chatList->GetItemCount(), 1);
    EXPECT_EQ(Label(mChat->m_chatList->GetListBoxItem(0)), L"Bea: hello");
    ASSERT_EQ(Floating()->GetItemCount(), 1);
    EXPECT_EQ(Label(Floating()->GetListBoxItem(0)), L"Bea: hello");
    // Paused: the frame stands, however long the screen updates.
    for (int i = 0; i < 50; ++i)
        mChat->Update(1000);
    EXPECT_EQ(Floating()->GetItemCount(), 1);
    // The last frame on which the line still shows; the next one, start + life, removes it.
    universe->m_frameCount = start + life - 1;
    mChat->Update(16);
    EXPECT_EQ(Floating()->GetItemCount(), 1);
    universe->m_frameCount = start + life;
    mChat->Update(16);
    EXPECT_EQ(Floating()->GetItemCount(), 0);
    EXPECT_EQ(mChat->m_chatList->GetItemCount(), 1) << "the log keeps the line";
}

TEST_F(LegacyChatScreen, TheChatKeyOpensForOneLineButNotInACampaignAndOnlyClosesAfterElimination)
{
    // In a campaign the key must leave the chat closed. The same call in multiplayer then opens
    // it, which shows that the rubric made the difference.
    GameSettings::Instance()->setGameRubric(GameSettings::GR_CAMPAIGN);
    ChatScreen::Toggle();
    // Activations are checked only after a flush, so each toggle is followed by one.
    Manager().Flush();
    EXPECT_FALSE(mChat->IsActive());
    GameSettings::Instance()->setGameRubric(GameSettings::GR_MULTIPLAYER);
    ChatScreen::Toggle();
    Manager().Flush();
    EXPECT_TRUE(mChat->IsActive());
    EXPECT_FALSE(mFloating->IsActive()) << "the floating lines hide while the chat shows";
    Type(L"one line");
    Manager().Flush();
    EXPECT_FALSE(mChat->IsActive()) << "opened for one line, it closes once the line is sent";
    EXPECT_TRUE(mFloating->IsActive());
    EXPECT_FALSE(mChat->m_openedForTyping);
    // Out of the game the key only closes it.
    Manager().ActivateScreen(mChat, UI::ST_Add);
    Manager().Flush();
    // The chat is open at this point, so the first toggle after the elimination closes it, and the
    // second shows that the key no longer opens it.
    universe->getPlayer(0)->m_playerAlive = false;
    ChatScreen::Toggle();
    Manager().Flush();
    EXPECT_FALSE(mChat->IsActive());
    ChatScreen::Toggle();
    Manager().Flush();
    EXPECT_FALSE(mChat->IsActive());
}

}  // namespace LegacyChatScreenTests
