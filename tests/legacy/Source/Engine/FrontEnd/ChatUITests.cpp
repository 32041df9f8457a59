// The legacy chat panel over a screen file and a string table of the test's own, with the
// front-end kit's profile: the player rows' three states and their cycle, the chat texts it builds
// from peer names and texts, what it sends through the lobby (whisper list, one player, everyone)
// with its echo, the second message list, the joined and left lines. The lobby sends through its
// Steam back-end over the scripted Steam client, the back-end's calls noted on the way.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Compat/Steam/SteamBackend.h"
#include "Source/Engine/FrontEnd/ChatUI.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/FrontEnd/LobbySteam.h"
#include "Source/SteamLobby/SteamFuncs.h"
#include "Source/UserInterface/Controls.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "tests/Support/LegacyFrontEndKit.h"
#include "tests/Support/Net/SteamLobbyWorld.h"

namespace LegacyChatUITests {

using UI::ChatUI;

// The tests reach elements by these names, so a rename here must be matched in SetUp, Label, State
// and the button presses. The two row templates sit beside frmChat as hidden elements, not inside
// it. No second message list is declared: the last test expects the panel to supply one.
constexpr const char* kPanel = R"lua(
ChatPanel =
{
	size = { 0, 0, 800, 600 },
	[1] =
	{
		type = "Frame", name = "frmChat", position = { 0, 0 }, size = { 400, 300 },
		[1] = { type = "ListBox", name = "lstBoxPlayers", position = { 0, 0 }, size = { 150, 200 } },
		[2] = { type = "ListBox", name = "lstBoxChat", position = { 160, 0 }, size = { 230, 200 } },
		[3] = { type = "TextButton", name = "btnWhisper", position = { 0, 210 }, size = { 60, 20 } },
		[4] = { type = "TextButton", name = "btnWhisperToList", position = { 70, 210 }, size = { 60, 20 } },
		[5] = { type = "TextButton", name = "btnToAll", position = { 140, 210 }, size = { 60, 20 } },
		[6] = { type = "TextButton", name = "btnSuppress", position = { 210, 210 }, size = { 60, 20 } },
		[7] = { type = "TextButton", name = "btnSend", position = { 280, 210 }, size = { 60, 20 } },
		[8] = { type = "DestinationTextInput", name = "chatInput", position = { 0, 240 }, size = { 390, 20 } },
	},
	[2] =
	{
		type = "ListBoxItem", name = "playerRow", size = { 150, 20 }, visible = 0,
		[1] = { type = "TextLabel", name = "lblName", position = { 0, 0 }, size = { 90, 20 } },
		[2] = { type = "TextButton", name = "btnListAll", position = { 90, 0 }, size = { 20, 20 } },
		[3] = { type = "TextButton", name = "btnListWhisper", position = { 110, 0 }, size = { 20, 20 } },
		[4] = { type = "TextButton", name = "btnListIgnore", position = { 130, 0 }, size = { 20, 20 } },
	},
	[3] =
	{
		type = "ListBoxItem", name = "msgRow", size = { 230, 20 }, visible = 0,
		[1] = { type = "TextLabel", name = "m_lblText", position = { 0, 0 }, size = { 230, 20 } },
	},
}
)lua";

// Say, whisper, whisper echo, joined, left.
constexpr const char* kTexts = "filerange 9000 9099\n"
                               "rangestart 9000 9009\n"
                               "9000 %1%: %2%\n"
                               "9001 [%1%] %2%\n"
                               "9002 %1% to %2%: %3%\n"
                               "9003 %1% joined\n"
                               "9004 %1% left\n"
                               "rangeend\n";

// Each wide character is cut to one char, which is right for ASCII only. That is enough here, as
// the result just labels a failed expectation.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

std::wstring Label(UI::InterfaceElement* row, const char* name)
{
    auto* label = dynamic_cast<UI::NewTextLabel*>(row->FindNamedElement(name));
    return label != nullptr ? label->Text().GetText() : L"<none>";
}

// Reads the rows in list order. A null list gives the same empty result as a list without rows, so
// a test that relies on the list existing has to check that separately.
std::vector<std::wstring> Lines(const UI::NewListBox* list)
{
    std::vector<std::wstring> lines;
    if (list != nullptr)
        for (UI::ListBoxItem* row : list->Items())
            lines.push_back(Label(row, "m_lblText"));
    return lines;
}

// The scripted Steam client, keeping the lines the lobby chat sends.
class ChatWorld : public SteamLobbyKit::LobbyWorld {
public:
    bool SendLobbyChatMsg(CSteamID, const void* data, int size) override
    {
        // The size counts a closing terminator, which is dropped: "yo" arrives as 3 bytes and is
        // kept as 2. The check on size keeps zero or a negative value from turning into a huge
        // unsigned length.
        sent.emplace_back(static_cast<const char*>(data), static_cast<size_t>(size > 0 ? size - 1 : 0));
        return true;
    }
    std::vector<std::string> sent;
};

// The Steam back-end, noting each chat line with its kind and recipient (which Steam does not
// carry) and each request for the players before passing it on.
class NotedSteam : public LobbySteam {
public:
    void ChatSend(LobbyChatType type, const wchar_t* to, const wchar_t* text) override
    {
        // The kind is written as its number, so a whisper to Bea reads "1 Bea: hello" and a line
        // to everyone "0 : all of you". A null recipient is spelled out, which keeps it apart from
        // the empty one that the tests expect.
        sent.push_back(std::to_wstring(type) + L" " + (to != nullptr ? to : L"<null>") + L": " + text);
        // The line must still go on to the real back-end, because the sending test also counts
        // what reaches ChatWorld.
        LobbySteam::ChatSend(type, to, text);
    }
    void PlayerUpdateList() override
    {
        ++playerRequests;
        LobbySteam::PlayerUpdateList();
    }
    std::vector<std::wstring> sent;
    int playerRequests = 0;
};

// Wires one ChatUI to a loaded screen, a text table and a lobby whose network is a NotedSteam.
// Tests drive mChat, then read the result from three sides: the notes in mSteam, the lines in
// mWorld and the rows of the lists.
class LegacyChatPanel : public LegacyFrontEndKit::ScreensTest {
protected:
    // A failed ASSERT here skips the test body, but gtest still runs TearDown, which therefore has
    // to cope with a setup that stopped halfway.
    void SetUp() override
    {
        LegacyFrontEndKit::ScreensTest::SetUp();
        const std::string panel = mDocuments / "ChatPanel.lua";
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before LoadScreen reads it. The text table below is written the same way.
        std::ofstream(panel) << kPanel;
        mAlias = std::make_unique<ElementKit::FolderAlias>("chattest", "chat test texts", mDocuments.Path());
        mTexts = "chattest:chat.dat";
        std::ofstream(mDocuments / "chat.dat") << kTexts;
        Localizer::Initialize();
        ASSERT_TRUE(Localizer::TxtLoad(mTexts.c_str()));
        mScreen = Manager().LoadScreen("chattest:ChatPanel.lua", "ChatPanel", "UIScreen", true);
        ASSERT_NE(mScreen, nullptr);
        // The ids follow the order of kTexts: say, whisper, whisper echo, joined, left. Swapping
        // two would put the wrong wording on a line, or hand a format the wrong number of
        // arguments.
        mChat.SetChatFormats(9000, 9001, 9002, 9003, 9004);
        mChat.SetFrameRoot(Find("frmChat"));
        mChat.SetListPlayers(Find<UI::NewListBox>("lstBoxPlayers"));
        mChat.SetListPlayersTemplate(Find<UI::ListBoxItem>("playerRow"));
        mChat.SetListMessages(Find<UI::NewListBox>("lstBoxChat"), true);
        mChat.SetListMessagesTemplate(Find<UI::ListBoxItem>("msgRow"));
        mChat.SetButtonWhisper(Find<UI::NewButton>("btnWhisper"));
        mChat.SetButtonWhisperToList(Find<UI::NewButton>("btnWhisperToList"));
        mChat.SetButtonBroadcast(Find<UI::NewButton>("btnToAll"));
        mChat.SetButtonSuppress(Find<UI::NewButton>("btnSuppress"));
        mChat.SetButtonSend(Find<UI::NewButton>("btnSend"));
        mChat.SetInputChat(Find<UI::DestinationTextInput>("chatInput"), true);
        // The panel as the owners show it: the whisper buttons hidden.
        mChat.SetVisible(true);
        // The scripted client has to be in place before Startup, which is asked to start Steam on
        // top of it.
        SteamStandIn::InstallBackend(&mWorld);
        ASSERT_TRUE(SteamFuncs::Startup());
        mSteam = new NotedSteam;
        mLobby.SetNetwork(mSteam);
        // This is the name that the whisper echoes begin with, as in "Ann to Dee: yo".
        mLobby.ChatConnect("Ann");
        // The panel is never handed the lobby directly; it sends through this application-wide
        // one, which is why clearing it later stops all sending.
        SetApplicationLobby(&mLobby);
    }
    void TearDown() override
    {
        // Roughly undoes SetUp backwards. The global pointer goes first, since mLobby is a fixture
        // member and the pointer would otherwise outlive it; the texts are unloaded while the
        // Localizer is still up, and the alias goes after both.
        SetApplicationLobby(nullptr);
        mLobby.SetNetwork(nullptr);
        SteamFuncs::Shutdown();
        SteamStandIn::InstallBackend(nullptr);
        Localizer::ResUnload(mTexts.c_str());
        Localizer::Shutdown();
        mAlias.reset();
        LegacyFrontEndKit::ScreensTest::TearDown();
    }
    // A missing name or a wrong type is reported but does not stop the test, and the null is
    // returned. Callers that dereference the result at once rely on the name being in kPanel.
    template <class Element = UI::InterfaceElement>
    Element* Find(const char* name)
    {
        auto* element = dynamic_cast<Element*>(mScreen->FindNamedElement(name));
        EXPECT_NE(element, nullptr) << name;
        return element;
    }
    // The state button a listed player shows (only one is shown).
    std::string State(const wchar_t* name)
    {
        UI::TouchListBoxItem* row = mChat.PlayerRow(mChat.FindPlayerIndex(name));
        if (row == nullptr)
            return "unlisted";
        // Every button that is both visible and enabled is added, joined with "+". Two at once
        // would read "btnListAll+btnListWhisper" and none would read as empty, so matching a
        // single name also proves that the other two are not shown.
        std::string shown;
        for (const char* button : {"btnListAll", "btnListWhisper", "btnListIgnore"}) {
            UI::InterfaceElement* element = row->FindNamedElement(button);
            if (element != nullptr && element->GetVisible() && element->GetEnabled())
                shown += shown.empty() ? button : std::string("+") + button;
        }
        return shown;
    }
    void Press(const wchar_t* name, const char* button)
    {
        UI::TouchListBoxItem* row = mChat.PlayerRow(mChat.FindPlayerIndex(name));
        // ASSERT leaves only this helper, so the calling test goes on after the failure; it also
        // requires the helper to return void.
        ASSERT_NE(row, nullptr);
        Click(*row, button);
    }
    // A typed line accepted by the input, as Enter accepts it.
    void Type(const wchar_t* text)
    {
        // Accepting the line does not send it: the tests call SendChatLobby themselves afterwards.
        UI::DestinationTextInput* input = mChat.Input();
        input->SetText(text, false);
        input->OnAccept();
    }

    std::unique_ptr<ElementKit::FolderAlias> mAlias;
    // Holds the exact name given to TxtLoad, so that ResUnload in TearDown releases the same
    // table.
    std::string mTexts;
    UI::NewUIScreen* mScreen = nullptr;
    ChatUI mChat;
    ChatWorld mWorld;
    Lobby mLobby;
    // Points to the same object that mLobby uses as its network, kept so that tests can read and
    // clear its notes.
    NotedSteam* mSteam = nullptr;
};

// Presses move a row from all to whisper to ignore and back to all, and each step rewrites the
// profile's two lists. The destination names of the input follow the players as they come and go,
// behind a fixed first entry, "$3419", that stands for the whisper list.
TEST_F(LegacyChatPanel, PlayersCycleThroughTheirStatesOncePerFrameAndAPlayerInBothListsIsIgnored)
{
    Profile().GetWhisperList() = {L"Bea", L"Cy"};
    Profile().GetIgnoreList() = {L"Bea"};
    EXPECT_EQ(mChat.LobbyPlayerConnect(L"Bea"), 0);
    EXPECT_EQ(mChat.LobbyPlayerConnect(L"Cy"), 1);
    EXPECT_EQ(mChat.LobbyPlayerConnect(L"Dee"), 2);
    EXPECT_EQ(mChat.LobbyPlayerConnect(L"Cy"), 1) << "a listed player keeps its row";
    EXPECT_EQ(mChat.PlayerList()->GetItemCount(), 3);
    EXPECT_EQ(mChat.PlayerList()->GetSelectedIndex(), 0) << "the first row is selected";
    EXPECT_EQ(State(L"Bea"), "btnListIgnore");
    EXPECT_EQ(State(L"Cy"), "btnListWhisper");
    EXPECT_EQ(State(L"Dee"), "btnListAll");
    EXPECT_EQ(mChat.FindPlayerIndex(L"dee"), -1) << "names compare exactly";
    EXPECT_EQ(mChat.Input()->GetNames(), (std::vector<std::wstring>{L"$3419", L"Bea", L"Cy", L"Dee"}));

    // Two presses of the all button in one frame: one step.
    UI::TouchListBoxItem* dee = mChat.PlayerRow(2);
    // The first press takes Dee from all to whisper. The second hits the button now showing, yet
    // is swallowed; if it counted, the state would already be btnListIgnore and Dee would have
    // left the whisper list.
    Press(L"Dee", "btnListAll");
    Press(L"Dee", "btnListWhisper");
    EXPECT_EQ(State(L"Dee"), "btnListWhisper");
    EXPECT_EQ(Profile().GetWhisperList(), (std::vector<std::wstring>{L"Bea", L"Cy", L"Dee"}));
    struct Step {
        const char* press;
        const char* shows;
        std::vector<std::wstring> whisper, ignore;
    };
    // Starts from the whisper state reached above. Leaving whisper takes Dee out of that list and
    // puts the name at the end of the ignore list; Bea and Cy must stay untouched throughout.
    const Step steps[] = {
        {"btnListWhisper", "btnListIgnore", {L"Bea", L"Cy"}, {L"Bea", L"Dee"}},
        {"btnListIgnore", "btnListAll", {L"Bea", L"Cy"}, {L"Bea"}},
        {"btnListAll", "btnListWhisper", {L"Bea", L"Cy", L"Dee"}, {L"Bea"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.press);
        // The update ends the frame for this row and lets it take a press again. Without it, each
        // press in the loop would be swallowed like the second one above.
        dee->OnUpdate(16);
        Press(L"Dee", step.press);
        EXPECT_EQ(State(L"Dee"), step.shows);
        EXPECT_EQ(Profile().GetWhisperList(), step.whisper);
        EXPECT_EQ(Profile().GetIgnoreList(), step.ignore);
    }
    mChat.LobbyPlayerDisconnect(L"Cy");
    EXPECT_EQ(mChat.FindPlayerIndex(L"Cy"), -1);
    EXPECT_EQ(mChat.Input()->GetNames(), (std::vector<std::wstring>{L"$3419", L"Bea", L"Dee"}));
}

// Peer text is put into the format once and never read as a format itself, while colour tags and
// written-out line breaks are stripped from it.
TEST_F(LegacyChatPanel, ChatTextsTakePeerNamesAndTextsAsArgumentsWithoutTagsOrBreaks)
{
    struct Case {
        LobbyChatType type;
        const wchar_t* sender;
        const wchar_t* text;
        const wchar_t* line;
    };
    // Colour tags go in either letter case, but the unclosed "<c=1" and other tags such as "<b>"
    // stay. The break is the two characters backslash and n, not a real newline. In the last case
    // a second round of substitution would replace the sender "%2%" with the text.
    const Case cases[] = {
        {LobbyChat_Channel, L"Ada", L"hello", L"Ada: hello"},
        {LobbyChat_Whisper, L"Ada", L"psst", L"[Ada] psst"},
        {LobbyChat_Channel, L"Ada", L"<c=ff0000>", L"Ada: "},
        {LobbyChat_Channel, L"Ada", L"<C=00ff00>green</c> and <c=1", L"Ada: green and <c=1"},
        {LobbyChat_Channel, L"Ada", L"one\\ntwo\\n", L"Ada: onetwo"},
        {LobbyChat_Channel, L"Ada", L"<b>bold</b>", L"Ada: <b>bold</b>"},
        {LobbyChat_Channel, L"%2%", L"%1% and %%", L"%2%: %1% and %%"},
    };
    for (const Case& c : cases) {
        std::wstring line;
        mChat.BuildChatText(c.type, c.sender, c.text, line);
        EXPECT_EQ(line, c.line) << static_cast<int>(c.type) << " " << Narrow(c.text);
    }
    std::wstring echo;
    mChat.BuildWhisperEcho(L"Ada", L"%1%", L"<c=ff>hi", echo);
    EXPECT_EQ(echo, L"Ada to %1%: <c=ff>hi") << "an echo is the player's own text";

    // Received lines: an ignored sender's are dropped; the others go to the list asked for.
    Profile().GetIgnoreList() = {L"Mal"};
    // The last argument picks the list: false for the first, true for the second.
    mChat.ReceiveMessage(LobbyChat_Channel, L"Mal", L"spam", false);
    mChat.ReceiveMessage(LobbyChat_Channel, L"Bea", L"hi all", false);
    mChat.ReceiveMessage(LobbyChat_Whisper, L"Bea", L"hi you", true);
    EXPECT_EQ(Lines(mChat.FirstMessageList()), (std::vector<std::wstring>{L"Bea: hi all"}));
    EXPECT_EQ(Lines(mChat.SecondMessageList()), (std::vector<std::wstring>{L"[Bea] hi you"}));
}

// A destination typed as "/name>" decides first; without one, the visible whisper buttons choose
// the route, and with both hidden the line goes to everyone.
TEST_F(LegacyChatPanel, SendingWhispersOneMessagePerListedNameToOnePlayerOrSaysToAllWithItsEcho)
{
    mChat.LobbyPlayerConnect(L"Bea");
    mChat.LobbyPlayerConnect(L"Dee");
    struct Case {
        const char* what;
        std::vector<std::wstring> whisperList;
        bool whisperButton, whisperToListButton;
        const wchar_t* typed;
        std::vector<std::wstring> sent;
        std::vector<std::wstring> echoes;
        bool inputEmptied;
    };
    // In the sent column 1 marks a whisper and 0 a line to all. A whisper to the list sends one
    // message per name but echoes once, with an empty recipient. An empty list sends nothing and
    // leaves the text in the input. The whisper button goes to Bea, whose row was added first and
    // is the selected one.
    const Case cases[] = {
        {"the whisper list typed", {L"Bea", L"Cy"}, false, false, L"/$3419>hello", {L"1 Bea: hello", L"1 Cy: hello"}, {L"Ann to : hello"}, true},
        {"the empty whisper list typed", {}, false, false, L"/$3419>hello", {}, {}, false},
        {"a player typed", {}, false, false, L"/Dee>yo", {L"1 Dee: yo"}, {L"Ann to Dee: yo"}, true},
        {"a name not listed stays text said to all", {}, false, false, L"/Zed>yo", {L"0 : /Zed>yo"}, {}, true},
        {"nobody typed", {}, false, false, L"all of you", {L"0 : all of you"}, {}, true},
        {"the whisper button shown", {}, true, false, L"just you", {L"1 Bea: just you"}, {L"Ann to Bea: just you"}, true},
        {"the whisper-to-list button shown", {L"Cy", L"Bea", L"Dee"}, false, true, L"list", {L"1 Cy: list", L"1 Bea: list", L"1 Dee: list"}, {L"Ann to : list"}, true},
        {"both buttons: the list, the echo names the chosen player", {L"Cy"}, true, true, L"both", {L"1 Cy: both"}, {L"Ann to Bea: both"}, true},
        {"the whisper-to-list button and an empty list", {}, false, true, L"list", {}, {}, false},
        {"peer-looking formats stay text", {}, false, false, L"/Dee>%1% %s", {L"1 Dee: %1% %s"}, {L"Ann to Dee: %1% %s"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mSteam->sent.clear();
        mWorld.sent.clear();
        mChat.SecondMessageList()->ClearListBox();
        Profile().GetWhisperList() = c.whisperList;
        mChat.UpdateChatDestinations();
        // Set in every case, because the visibility left by the previous case would otherwise
        // choose the route for this one.
        Find("btnWhisper")->SetVisible(c.whisperButton);
        Find("btnWhisperToList")->SetVisible(c.whisperToListButton);
        Type(c.typed);
        mChat.SendChatLobby();
        EXPECT_EQ(mSteam->sent, c.sent);
        EXPECT_EQ(mWorld.sent.size(), c.sent.size()) << "each message leaves through the Steam client";
        EXPECT_EQ(Lines(mChat.SecondMessageList()), c.echoes);
        EXPECT_EQ(mChat.Input()->GetRealText().empty(), c.inputEmptied);
        // The empty-list cases keep their text, which would leak into the next case.
        mChat.ClearChatInput();
    }
    // Calling back() on an empty vector is undefined, so this has to stop the test. The check
    // after it depends on the last entry of the table staying last.
    ASSERT_FALSE(mWorld.sent.empty());
    EXPECT_EQ(mWorld.sent.back(), "%1% %s");
    // Without a lobby nothing leaves and nothing echoes.
    SetApplicationLobby(nullptr);
    mSteam->sent.clear();
    mChat.SecondMessageList()->ClearListBox();
    Type(L"/Dee>anyone?");
    mChat.SendChatLobby();
    EXPECT_TRUE(mSteam->sent.empty());
    EXPECT_TRUE(Lines(mChat.SecondMessageList()).empty());
    // Unlike with an empty whisper list, the typed line is gone here even though it was not sent.
    EXPECT_TRUE(mChat.Input()->GetRealText().empty());
}

// Follows the second list from its creation through switching, hiding, joined and left lines, and
// the reset on activation.
TEST_F(LegacyChatPanel, TheSecondListIsAHiddenCopyThatJoinsAndLeavesGoToUnlessSuppressed)
{
    UI::NewListBox* second = mChat.SecondMessageList();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetName(), "lstBoxLobbyChat");
    EXPECT_EQ(second->GetParent(), Find("frmChat"));
    EXPECT_FALSE(second->GetVisible());
    EXPECT_FALSE(mChat.ShowsSecondList());
    mChat.ToggleChatList(true);
    EXPECT_TRUE(mChat.ShowsSecondList());
    EXPECT_TRUE(second->GetVisible());
    EXPECT_FALSE(mChat.FirstMessageList()->GetVisible());
    // Hiding and showing the whole panel must bring back the list that was chosen, not fall back
    // to the first.
    mChat.SetVisible(false);
    EXPECT_FALSE(second->GetVisible());
    mChat.SetVisible(true);
    EXPECT_TRUE(second->GetVisible());
    EXPECT_FALSE(mChat.FirstMessageList()->GetVisible());
    EXPECT_FALSE(Find("btnWhisper")->GetVisible()) << "with a broadcast button the whisper buttons hide";

    mChat.LobbyPlayerConnectMessage(L"Bea", true);
    auto* suppress = Find<UI::NewButton>("btnSuppress");
    // While the button is pressed, Cy's joined line is dropped. Disabling the button lifts this
    // although nothing here releases it, so Bea's left line gets through.
    suppress->SetPressed(true);
    mChat.LobbyPlayerConnectMessage(L"Cy", true);
    suppress->SetEnabled(false);
    mChat.LobbyPlayerConnectMessage(L"Bea", false);
    EXPECT_EQ(Lines(second), (std::vector<std::wstring>{L"Bea joined", L"Bea left"}));
    std::vector<std::wstring> saved;
    // The current list is the second one, since the toggle above is still in force.
    mChat.SaveChatMessages(saved, ChatUI::ChatList_Current);
    EXPECT_EQ(saved, Lines(second));

    // Activation empties both lists and asks the lobby for its players again.
    mChat.LobbyPlayerConnect(L"Bea");
    mChat.AddMessage(L"old", false);
    // Zeroed so that the count covers Activate alone and not requests made earlier, for instance
    // while connecting.
    mSteam->playerRequests = 0;
    mChat.Activate(true);
    EXPECT_TRUE(Lines(second).empty());
    EXPECT_TRUE(Lines(mChat.FirstMessageList()).empty());
    EXPECT_EQ(mChat.PlayerList()->GetItemCount(), 0);
    EXPECT_EQ(mSteam->playerRequests, 1);
}

}  // namespace LegacyChatUITests
