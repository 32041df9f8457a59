// The in-game chat and diplomacy screens made by the menu factory from the data folder's screen
// files, over a kit world, without a device: the chat's received lines (formats, senders not known,
// system lines, one per update, the chat button's flashes, a peer's overlong text and one holding
// format marks), the floating copies' life on the universe's tick counter, the destinations a typed
// line goes to (prefix, drop-down, after the local player's death), the chat key's toggle; the
// diplomacy screen's list, its request flags fed through the alliance queue, its ignore, locked
// teams and transfers, decoded from the orders it sends.
#include <algorithm>
#include <cwchar>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/ChatScreen.h"
#include "Source/Engine/DiplomacyScreen.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Menus/MenuFactory.h"
#include "Source/Engine/NewTaskbar.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/region.h"
#include "Source/FileIO/FilePath.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "Source/UserInterface/TextInput.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "tests/Support/DataText.h"
#include "tests/Source/UserInterface/UIKit.h"
#include "tests/Support/RulesFixture.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

// The path is built from the test source folder, three levels up and into data/. The file is read
// in binary, so line ends stay as stored, which matters to the test that replaces a table entry up
// to its "\r\n". A file that cannot be opened gives an empty string, not an error.
std::string RepositoryData(const char* relative)
{
    std::string path = QV_TEST_SOURCE_DIR;
    path.append("/../../../data/").append(relative);
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The scripted chat service: lines to receive, and the lines sent (kind 2 or 3, or 1 with the
// player).
struct Received {
    std::wstring text;
    char sender, recipient;
    // The kinds as the cases below use them: 1 a whisper, 2 to the allies, 3 to everyone, 4 the
    // local player's own line echoed, 5 a system line. For kind 4 the recipient is a player's
    // index, -1 for everyone or -2 for the allies.
    int32_t kind;
};
// One line as it left the screen, with the destination set just before it. The player counts only
// for kind 1 and is -1 otherwise, so a whole record can be compared at once.
struct Sent {
    int32_t kind;
    int32_t player;
    std::wstring text;
    bool operator==(const Sent& o) const { return kind == o.kind && player == o.player && text == o.text; }
};
std::deque<Received> g_inbox;
// Owns the text of the line received last. The receive callback hands out a pointer into it, which
// holds until the next line is received.
std::wstring g_current;
std::vector<Sent> g_sent;
// The destination chosen last. The two init callbacks set it and the send callback copies it into
// the record.
int32_t g_kind = 3, g_player = -1;

// The callbacks capture nothing and work on the globals above, so a test fills g_inbox and reads
// g_sent directly. Both are emptied here, since they outlive a single test.
void InstallScriptedChat()
{
    g_inbox.clear();
    g_sent.clear();
    UI::g_chatService.initKind = [](int32_t kind) {
        g_kind = kind;
        // Clears the player of an earlier whisper. Without it, a line to the allies after a
        // whisper to player 2 would be recorded as {2, 2} and not as {2, -1}.
        g_player = -1;
    };
    UI::g_chatService.initPlayer = [](char player) {
        g_kind = 1;
        g_player = player;
    };
    UI::g_chatService.send = [](const wchar_t* text) { g_sent.push_back({g_kind, g_player, text}); };
    UI::g_chatService.receive = [](const wchar_t** text, char* sender, int32_t* kind, char* recipient) {
        // With nothing waiting the outputs are left untouched and false tells the screen that
        // there is no line.
        if (g_inbox.empty())
            return false;
        // The text is copied out before pop_front destroys the entry; a pointer into the queue's
        // own string would dangle as soon as the callback returned.
        g_current = g_inbox.front().text;
        *text = g_current.c_str();
        *sender = g_inbox.front().sender;
        *kind = g_inbox.front().kind;
        *recipient = g_inbox.front().recipient;
        g_inbox.pop_front();
        return true;
    };
}

// The orders the screens send, as the session's sender would get them.
std::vector<std::unique_ptr<Order>> g_orders;
// Takes over the order and keeps it without carrying it out. The world therefore does not change
// through what a screen sends, and tests that need the effect must bring it about themselves.
void RecordOrder(std::unique_ptr<Order> order, bool) { g_orders.push_back(std::move(order)); }

// A null row, a row without a "text" child and a child of another class all give "(none)", so a
// failed check tells a missing label from an empty one.
std::wstring LabelText(UI::InterfaceElement* row)
{
    auto* label = row != nullptr ? dynamic_cast<UI::NewTextLabel*>(row->FindNamedElement("text")) : nullptr;
    return label != nullptr ? label->Text().GetText() : std::wstring(L"(none)");
}

// The cast of a null pointer is null as well, so a missing button gives "(none)" just as one that
// is not a text button does.
std::wstring ButtonText(UI::InterfaceElement* button)
{
    auto* text = dynamic_cast<UI::TextButton*>(button);
    return text != nullptr ? text->Text().GetText() : std::wstring(L"(none)");
}

// Gives each test a fresh screen manager, a locale folder of its own, the scripted chat and the
// recording order sender. Tests make their own world first and then load the screens, because the
// loaders name the players of the existing universe.
class ChatDiplomacy : public UIKit::Fixture {
protected:
    // The order matters: the tables are written before the alias points to their folder, and the
    // alias exists before the Localizer loads through it. The real order sender is saved before it
    // is replaced, for TearDown to put back.
    void SetUp() override
    {
        UIKit::Fixture::SetUp();
        ASSERT_TRUE(regStartup());
        UI::MenuFactory::Install();
        UI::NewUIScreenManager::Create();
        m = UI::NewUIScreenManager::i();
        std::string folder = Path("locale");
        // The folder's forward slashes become backslashes before the path is handed to FilePathHD,
        // the separator that the data paths in this fixture use too.
        for (char& ch : folder)
            ch = ch == '/' ? '\\' : ch;
        // The tables are copied into the test's own folder, so a test can rewrite an entry and
        // load the table again without touching the repository's data.
        for (const char* table : {"sensors.dat", "diplomacy.dat"})
            Write(std::string("locale/") + table, RepositoryData((std::string("Locale/English/") + table).c_str()));
        FilePath::AddAlias("locale", "hd locale", 100, FilePathHD::Create(folder.c_str(), SM_ReadWrite), false);
        Localizer::Initialize();
        ASSERT_TRUE(Localizer::TxtLoad("LOCALE:sensors.dat"));
        ASSERT_TRUE(Localizer::TxtLoad("LOCALE:diplomacy.dat"));
        InstallScriptedChat();
        g_orders.clear();
        m_previousSend = SimHooks::session().sendOrder;
        SimHooks::session().sendOrder = RecordOrder;
    }
    // Puts back the global state that SetUp replaced: the order sender, the chat service and the
    // screen hooks. The screens are destroyed before the alliances, the texts and the registry
    // they may have used are shut down.
    void TearDown() override
    {
        SimHooks::session().sendOrder = m_previousSend;
        UI::g_chatService = UI::ChatService{};
        UI::NewUIScreenManager::Destroy();
        UI::g_screenHooks = UI::ScreenHooks{};
        Alliance::release();
        Localizer::Shutdown();
        FilePath::RemoveAlias("locale", "hd locale");
        regShutdown();
        UIKit::Fixture::TearDown();
    }
    // The repository's screen file written into the data folder and its section loaded as the class.
    UI::NewUIScreen* LoadRepositoryScreen(const char* file, const char* name, const char* type)
    {
        // The style sheet is made once and then shared by the screens loaded after it. Both Lua
        // files are written first, so that they are in the data folder when UISettings.lua is
        // loaded.
        if (UI::StyleSheet::Existing() == nullptr) {
            for (const char* sheet : {"UISettings.lua", "DemoStyles.lua"})
                Write(std::string("UI/NewUI/") + sheet, RepositoryData((std::string("ui/newui/") + sheet).c_str()));
            UI::StyleSheet::Create("data:ui\\newui\\UISettings.lua");
        }
        Write(std::string("UI/NewUI/") + file, RepositoryData((std::string("ui/newui/") + file).c_str()));
        UI::NewUIScreen* screen = m->LoadScreen((std::string("data:UI\\NewUI\\") + file).c_str(), name, type, true);
        m->Flush();
        return screen;
    }
    // Players 0 (local) "Ada", 1 "Bo", 2 "Cy", ...
    static void NamePlayers()
    {
        const wchar_t* names[] = {L"Ada", L"Bo", L"Cy", L"Di", L"Ed", L"Flo", L"Gus", L"Hal", L"Ivy", L"Jo", L"Kit"};
        // Two limits hold: the world may have fewer players than there are names, and a world of
        // more than eleven leaves the rest with the names they had.
        for (uint32_t i = 0; i < universe->getPlayerCount() && i < 11; ++i)
            universe->getPlayer(static_cast<int32_t>(i))->m_name = names[i];
    }
    // The taskbar comes first because the tests look at its chat button. ChatScreen.lua is then
    // loaded twice under different section names: ChatFloating, which is activated here, and
    // ChatScreen, which is returned inactive. A test that needs the chat open activates it itself.
    // The result is null if the factory made another class.
    UI::ChatScreen* LoadChat()
    {
        NamePlayers();
        LoadRepositoryScreen("NewTaskbar.lua", "NewTaskbar", "NewTaskbar");
        if (UI::NewUIScreen* floating = LoadRepositoryScreen("ChatScreen.lua", "ChatFloating", "UIScreen")) {
            m->ActivateScreen(floating, UI::ST_Add);
            m->Flush();
        }
        auto* chat = dynamic_cast<UI::ChatScreen*>(LoadRepositoryScreen("ChatScreen.lua", "ChatScreen", "ChatScreen"));
        return chat;
    }
    // The screen is returned loaded but not activated, so tests can check what it does while
    // hidden. It is null if the factory made another class.
    UI::DiplomacyScreen* LoadDiplomacy()
    {
        NamePlayers();
        LoadRepositoryScreen("NewTaskbar.lua", "NewTaskbar", "NewTaskbar");
        return dynamic_cast<UI::DiplomacyScreen*>(LoadRepositoryScreen("DiplomacyScreen.lua", "DiplomacyScreen", "DiplomacyScreen"));
    }
    // Needs LoadChat to have run: the result of FindScreen is used without a check for null.
    UI::InterfaceElement* FloatingList() { return m->FindScreen("ChatFloating", false)->FindNamedElement("listChat"); }
    void (*m_previousSend)(std::unique_ptr<Order>, bool) = nullptr;
    UI::NewUIScreenManager* m = nullptr;
};

// ---- chat ----

TEST_F(ChatDiplomacy, ReceivedLinesAreFormattedAndFlashTheChatButtonOnlyFromOthers)
{
    // Players 0 to 2 exist, so index 9 in the cases stands for a player that is not there, as
    // sender or as recipient.
    SimKit::World world{3};
    UI::ChatScreen* chat = LoadChat();
    ASSERT_NE(chat, nullptr) << "the factory makes the class";
    EXPECT_EQ(UI::ChatScreen::ms_screen, chat);
    UI::NewButton* button = UI::NewTaskbar::ms_taskbar->menuButton(UI::NewTaskbar::TB_Chat);
    ASSERT_NE(button, nullptr);
    struct Case {
        const char* what;
        Received line;
        std::wstring shown;  // empty: not shown
        bool flashes;
    };
    const std::wstring overlong(5000, L'x');
    const Case cases[] = {
        {"a line to everyone", {L"hi", 1, 0, 3}, L"Bo: hi", true},
        {"a whisper to me", {L"psst", 2, 0, 1}, L"Cy (to you): psst", true},
        {"an ally's line to the allies", {L"go", 1, 0, 2}, L"Bo (to allies): go", true},
        {"my own line to everyone, echoed", {L"hey", 0, -1, 4}, L"Ada: hey", false},
        {"my own line to the allies, echoed", {L"left", 0, -2, 4}, L"(to allies): left", false},
        {"my own whisper, echoed", {L"sh", 0, 2, 4}, L"(to Cy): sh", false},
        {"my whisper to a player that is gone", {L"sh", 0, 9, 4}, L"", false},
        {"a system line, as it is", {L"Bo was lost", 0, 0, 5}, L"Bo was lost", false},
        {"a sender that is no player", {L"who", 9, 0, 3}, L"", false},
        {"a peer's format marks stay text", {L"%1% and %s", 1, 0, 3}, L"Bo: %1% and %s", true},
    };
    for (const Case& c : cases) {
        // The flash count is set back before each case; otherwise the 4 left by one line from
        // another player would still be there when a silent case is checked.
        button->StopFlash();
        // The list grows over the cases, so each one is checked against the size just before its
        // line and not against a fixed count.
        const size_t before = chat->m_chatList->Items().size();
        g_inbox.push_back(c.line);
        chat->Update(16);
        if (c.shown.empty()) {
            EXPECT_EQ(chat->m_chatList->Items().size(), before) << c.what;
        } else {
            ASSERT_EQ(chat->m_chatList->Items().size(), before + 1) << c.what;
            EXPECT_EQ(LabelText(chat->m_chatList->Items().back()), c.shown) << c.what;
            EXPECT_EQ(LabelText(FloatingList()->GetChildren().back()), c.shown) << c.what;
        }
        // A line from another player sets four flashes. The local player's echoes, system lines
        // and lines that are not shown leave the count at 0.
        EXPECT_EQ(button->m_flashCount, c.flashes ? 4 : 0) << c.what;
    }
    // A hostile peer's overlong line is cut to the longest line, whole lines being no format.
    g_inbox.push_back({overlong, 1, 0, 3});
    chat->Update(16);
    const std::wstring shown = LabelText(chat->m_chatList->Items().back());
    // The limit covers the whole line with the sender's name: "Bo: " takes four characters and the
    // cut text gets the rest.
    EXPECT_LE(shown.size(), UI::ChatScreen::kMaxLine);
    EXPECT_EQ(shown.substr(0, 6), L"Bo: xx");
}

TEST_F(ChatDiplomacy, OneLinePerUpdateAndFloatingCopiesLeaveOneAtATimeAfterTenSeconds)
{
    SimKit::World world{2};
    UI::ChatScreen* chat = LoadChat();
    ASSERT_NE(chat, nullptr);
    const uint32_t life = static_cast<uint32_t>(UniverseUpdateRate * 10.0f);
    ASSERT_EQ(life, 200u) << "ten seconds at 20 ticks";
    // A start tick that makes the expiry easy to follow: a line received at 1000 is stamped 1000 +
    // 200 = 1200, and the one received at 1001 is stamped 1201.
    universe->m_frameCount = 1000;
    g_inbox.push_back({L"one", 1, 0, 3});
    g_inbox.push_back({L"two", 1, 0, 3});
    chat->Update(16);
    EXPECT_EQ(chat->m_chatList->Items().size(), 1u) << "one received line per update";
    EXPECT_EQ(g_inbox.size(), 1u) << "the second waits";
    universe->m_frameCount = 1001;
    chat->Update(16);
    ASSERT_EQ(FloatingList()->GetChildren().size(), 2u);
    EXPECT_EQ(FloatingList()->GetChildren()[0]->m_customData, 1200u);
    EXPECT_EQ(FloatingList()->GetChildren()[1]->m_customData, 1201u);
    struct Step {
        uint32_t now;
        size_t left;
    };
    // At 1199 neither copy is due. At 1200 the first goes, so a copy leaves on its very tick and
    // not one later. A second update at 1200 keeps the other, which is due at 1201, and 1300
    // empties the list.
    const Step steps[] = {{1199, 2}, {1200, 1}, {1200, 1}, {1300, 0}};
    for (const Step& s : steps) {
        universe->m_frameCount = s.now;
        chat->Update(16);
        EXPECT_EQ(FloatingList()->GetChildren().size(), s.left) << "tick " << s.now;
    }
    // Both expired at once: one leaves per update.
    universe->m_frameCount = 2000;
    g_inbox.push_back({L"three", 1, 0, 3});
    chat->Update(16);
    g_inbox.push_back({L"four", 1, 0, 3});
    chat->Update(16);
    ASSERT_EQ(FloatingList()->GetChildren().size(), 2u);
    // Both copies are long overdue here, at 2200 by their stamps, yet a single update takes only
    // the older one.
    universe->m_frameCount = 5000;
    chat->Update(16);
    ASSERT_EQ(FloatingList()->GetChildren().size(), 1u);
    EXPECT_EQ(LabelText(FloatingList()->GetChildren()[0]), L"Bo: four") << "the first expired left first";
}

TEST_F(ChatDiplomacy, TypedLinesGoToThePrefixedPlayerOrTheDropDownsChoice)
{
    SimKit::World world{3};
    UI::ChatScreen* chat = LoadChat();
    ASSERT_NE(chat, nullptr);
    m->ActivateScreen(chat, UI::ST_Add);
    m->Flush();
    auto* input = dynamic_cast<UI::DestinationTextInput*>(chat->FindNamedElement("chatInput"));
    ASSERT_NE(input, nullptr);
    // The names are read only after an update with the screen active.
    chat->Update(16);
    const std::vector<std::wstring> names = input->GetNames();
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Allies", L"Bo", L"Cy"})) << "the allies first, then the others";
    // The drop-down: the two other players, then the allies and everyone; everyone chosen.
    ASSERT_NE(chat->m_destinations, nullptr);
    // A reference to the live list, used again further down to look at the same items after the
    // player's death.
    const std::vector<UI::ListBoxItem*>& items = chat->m_destinations->ListBox()->Items();
    std::vector<int32_t> destinations;
    // m_customData3 holds the destination: a player's index, -2 for the allies or -1 for everyone.
    for (UI::ListBoxItem* item : items)
        destinations.push_back(item->m_customData3);
    EXPECT_EQ(destinations, (std::vector<int32_t>{1, 2, -2, -1}));
    struct Case {
        const char* what;
        int32_t chosen;
        const wchar_t* typed;
        Sent sent;
    };
    // In the drop-down the allies are -2, but a line to them is recorded as kind 2 with player -1,
    // since choosing by kind clears the player. "/Bo>hi there" becomes a whisper to player 1 with
    // the prefix removed, while "/Zed>hi" names nobody and goes out whole.
    const Case cases[] = {
        {"to everyone at start", -1, L"hello", {3, -1, L"hello"}},
        {"a prefix whispers whatever the drop-down shows", -1, L"/Bo>hi there", {1, 1, L"hi there"}},
        {"the prefix ignores case", -2, L"/cy>yo", {1, 2, L"yo"}},
        {"the allies by prefix", -1, L"/Allies>regroup", {2, -1, L"regroup"}},
        {"the drop-down's allies", -2, L"attack", {2, -1, L"attack"}},
        {"the drop-down's player", 2, L"psst", {1, 2, L"psst"}},
        {"an unknown name is text", -1, L"/Zed>hi", {3, -1, L"/Zed>hi"}},
    };
    for (const Case& c : cases) {
        g_sent.clear();
        // The item is looked up first, so a missing destination fails with the case's name before
        // OnChooseDest is handed a null item.
        ASSERT_NE(chat->m_destinations->ListBox()->GetListBoxItemWithCustomData3(c.chosen), nullptr) << c.what;
        UI::ChatScreen::OnChooseDest(chat->m_destinations->ListBox()->GetListBoxItemWithCustomData3(c.chosen));
        input->SetText(c.typed, false);
        input->OnAccept();
        ASSERT_EQ(g_sent.size(), 1u) << c.what;
        EXPECT_EQ(g_sent[0], c.sent) << c.what;
        EXPECT_TRUE(input->GetRealText().empty()) << c.what << ": the field is cleared";
    }

    // After the local player's death only everyone stays, and every line goes to everyone.
    universe->getPlayer(0)->m_playerAlive = false;
    // The screen learns of the death in its update, so the flag and the items are checked only
    // after this call.
    chat->Update(16);
    EXPECT_FALSE(chat->m_chatAllowed);
    for (UI::ListBoxItem* item : items)
        EXPECT_EQ(item->GetEnabled(), item == items[0] || item->m_customData3 == -1) << item->m_customData3;
    // The prefixes that chose a player or the allies above no longer do so: each of the three
    // lines must go out as kind 3.
    for (const wchar_t* typed : {L"/Bo>still", L"/Allies>still", L"plain"}) {
        g_sent.clear();
        input->SetText(typed, false);
        input->OnAccept();
        ASSERT_EQ(g_sent.size(), 1u) << typed;
        EXPECT_EQ(g_sent[0].kind, 3) << typed;
    }
}

// The whisper's completion format is the locale's: one that does not fit the name (a second text,
// a number, '%n', a width from the values) is traced with its key and shown as it stands, and the
// line is still sent.
TEST_F(ChatDiplomacy, CompletionFormatsThatDoNotFitTheNameAreTracedAndShownAsTheyStand)
{
    SimKit::World world{3};
    SimKit::Diagnostics diagnostics;
    const std::string table = RepositoryData("Locale/English/sensors.dat");
    // The key is searched with the line break before it, so that 2849 inside another number or
    // text does not count. Without the entry there would be nothing to replace.
    ASSERT_NE(table.find("\n2849 "), std::string::npos);
    // Each pair is the format as written in the table and as the input field then shows it. A
    // plain %s comes back as %S, while %d, %n and %*s come back as written.
    const QvTest::WrittenFormat cases[] = {
        {"/%s>%s>", L"/%S>%S>"}, {"/%d>", L"/%d>"}, {"/%n%s>", L"/%n%S>"}, {"/%*s>", L"/%*s>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        Write("locale/sensors.dat", QvTest::ReplaceAfter(table, "\n2849 ", c.written, "\r\n"));
        // The table is already loaded from SetUp or the previous case, so it is unloaded first for
        // the changed file to be read.
        ASSERT_TRUE(Localizer::ResUnload("LOCALE:sensors.dat"));
        ASSERT_TRUE(Localizer::TxtLoad("LOCALE:sensors.dat"));
        // The chat screen of the previous case goes too, so that LoadChat makes a new one with the
        // changed text in place.
        m->UnloadScreen("ChatScreen");
        m->Flush();
        UI::ChatScreen* chat = LoadChat();
        ASSERT_NE(chat, nullptr);
        m->ActivateScreen(chat, UI::ST_Add);
        m->Flush();
        chat->Update(16);
        auto* input = dynamic_cast<UI::DestinationTextInput*>(chat->FindNamedElement("chatInput"));
        ASSERT_NE(input, nullptr);
        // Cleared after loading, so that the message checked below can only come from the typing.
        diagnostics.clear();
        // "/b" is the beginning of "Bo" alone among Allies, Bo and Cy, whatever the case. With the
        // cursor at the end, OnType completes it and so uses the format.
        input->SetText(L"/b", false);
        input->SetCursorPositionToEnd();
        input->OnType();
        EXPECT_EQ(input->GetRealText(), c.held);
        EXPECT_TRUE(diagnostics.contains("locale: $2849: the text '" + QvTest::Narrow(c.held) +
                                         "' does not fit its 1 value(s); shown unformatted"));
        g_sent.clear();
        input->OnAccept();
        EXPECT_EQ(g_sent.size(), 1u) << "the line is sent";
        m->DeactivateScreen(chat);
        m->Flush();
    }
}

TEST_F(ChatDiplomacy, TheChatKeyOpensForTypingClosesAfterDeathAndDoesNothingInACampaign)
{
    struct Case {
        const char* what;
        int rulesFormat;
        bool alive;
        bool activeBefore;
        bool activeAfter;
        bool openedForTyping;
    };
    // The rules format is 1 for a skirmish and 0 for a campaign. Only the first case opens the
    // chat through the key, so only there is openedForTyping set; a chat that was already open
    // keeps it false.
    const Case cases[] = {
        {"skirmish: opens for typing", 1, true, false, true, true},
        {"skirmish: open stays open", 1, true, true, true, false},
        {"campaign: nothing", 0, true, false, false, false},
        {"dead: closes", 1, false, true, false, false},
        {"dead: stays closed", 1, false, false, false, false},
    };
    for (const Case& c : cases) {
        SimKit::World world{2, c.rulesFormat};
        UI::ChatScreen* chat = LoadChat();
        ASSERT_NE(chat, nullptr) << c.what;
        // The screen is opened directly and not through Toggle, so it does not count as opened for
        // typing.
        if (c.activeBefore) {
            m->ActivateScreen(chat, UI::ST_Add);
            m->Flush();
        }
        // The floating lines and the chat screen take turns: one is active exactly while the other
        // is not, before the key and after it.
        EXPECT_EQ(m->FindScreen("ChatFloating", false)->IsActive(), !c.activeBefore) << c.what;
        universe->getPlayer(0)->m_playerAlive = c.alive;
        UI::ChatScreen::Toggle();
        m->Flush();
        EXPECT_EQ(chat->IsActive(), c.activeAfter) << c.what;
        EXPECT_EQ(chat->m_openedForTyping, c.openedForTyping) << c.what;
        EXPECT_EQ(UI::NewTaskbar::ms_taskbar->menuButton(UI::NewTaskbar::TB_Chat)->IsPressed(), c.activeAfter) << c.what;
        EXPECT_EQ(m->FindScreen("ChatFloating", false)->IsActive(), !c.activeAfter) << c.what;
        if (c.openedForTyping) {
            // A line sent closes the screen opened for typing again.
            auto* input = dynamic_cast<UI::DestinationTextInput*>(chat->FindNamedElement("chatInput"));
            input->SetText(L"gg", false);
            input->OnAccept();
            m->Flush();
            EXPECT_FALSE(chat->IsActive()) << c.what;
        }
        // The manager is made anew for each case, while this case's world still exists, so no
        // screen is left over from an earlier one. The fixture's pointer must be fetched again
        // because the old manager is gone.
        UI::NewUIScreenManager::Destroy();
        UI::NewUIScreenManager::Create();
        m = UI::NewUIScreenManager::i();
    }
}

// ---- diplomacy ----

std::vector<int64_t> ButtonPlayers(UI::DiplomacyScreen* screen)
{
    std::vector<int64_t> players;
    // The custom data is unsigned, so an unused button's -1 is stored as 4294967295; the cast to
    // int32_t turns it back into -1. A missing button gives -99, which no player or unused button
    // has.
    for (UI::NewButton* button : screen->m_playerButtons)
        players.push_back(button != nullptr ? static_cast<int64_t>(static_cast<int32_t>(button->m_customData)) : -99);
    return players;
}

TEST_F(ChatDiplomacy, TheListHoldsLivingOtherPlayersOfPlayingSlots)
{
    SimKit::World world{8};
    GameSettings::Instance()->GetGPInfoFromPlayerID(2)->slotType = GameSettings::PST_Computer;
    GameSettings::Instance()->GetGPInfoFromPlayerID(4)->slotType = GameSettings::PST_Open;
    universe->getPlayer(5)->m_playerAlive = false;
    UI::DiplomacyScreen* screen = LoadDiplomacy();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(UI::DiplomacyScreen::ms_screen, screen);
    screen->Update(16);
    // Of players 0 to 7, the local player 0, the open slot 4 and the dead player 5 drop out. The
    // five left move up without gaps and the remaining three of the eight buttons hold -1.
    EXPECT_EQ(ButtonPlayers(screen), (std::vector<int64_t>{1, 2, 3, 6, 7, -1, -1, -1})) << "a computer stays, an open slot and the dead go";
    EXPECT_EQ(screen->m_selectedPlayer, 1) << "selecting 1 then 0 (the local player) leaves 1";
    EXPECT_TRUE(screen->m_playerButtons[0]->IsPressed());
    auto* name = dynamic_cast<UI::NewTextLabel*>(screen->m_playerButtons[3]->FindNamedElement("name"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->Text().GetText(), L"Gus");

    // The selected player dies: gone at the next update, nothing selected, every action disabled.
    universe->getPlayer(1)->m_playerAlive = false;
    // The event alone must bring the list up to date, as no Update call follows it. The player is
    // marked dead beforehand because the list is built from the living.
    screen->OnEvent(GameEvent_PlayerKilled(universe->getPlayer(1)));
    EXPECT_EQ(ButtonPlayers(screen), (std::vector<int64_t>{2, 3, 6, 7, -1, -1, -1, -1})) << "updated while hidden";
    EXPECT_EQ(screen->m_selectedPlayer, -1);
    for (UI::TextButton* action : screen->m_actionButtons)
        EXPECT_FALSE(action->GetEnabled()) << action->GetName();
    // The last button holds no player now, so it is disabled and its name is hidden.
    EXPECT_FALSE(screen->m_playerButtons[7]->GetEnabled());
    EXPECT_FALSE(screen->m_playerButtons[7]->FindNamedElement("name")->m_visible);
}

TEST_F(ChatDiplomacy, ARequestFlashesItsPlayerOpeningSelectsItAndDecliningClearsIt)
{
    SimKit::World world{5};
    // The kit seats players 0 and 1 on one team; here nobody starts allied.
    Alliance::instance()->breakAlliance(0, 1);
    Alliance::instance()->breakAlliance(1, 0);
    // Empties the queue of whatever the set-up and the two breaks left there, so that the first
    // request the screen reads is the one made below.
    while (Alliance::instance()->hasAllianceEvent()) {
        AllianceEvent dropped;
        Alliance::instance()->popAllianceEvent(&dropped);
    }
    UI::DiplomacyScreen* screen = LoadDiplomacy();
    ASSERT_NE(screen, nullptr);
    screen->Update(16);
    EXPECT_FALSE(UI::DiplomacyRequestsWaiting());
    // Player 3 asks the local player.
    Alliance::instance()->setAlliance(3, 0);
    screen->Update(16);
    EXPECT_TRUE(screen->m_requested[3]);
    EXPECT_TRUE(UI::DiplomacyRequestsWaiting()) << "the taskbar flashes its diplomacy button";
    // The list holds players 1, 2, 3 and 4, so player 3 is on the third button, index 2.
    UI::NewButton* three = screen->m_playerButtons[2];
    ASSERT_EQ(three->m_customData, 3u);
    // A waiting request sets the count to -1, unlike the chat button's 4, and it goes back to 0
    // once the request is declined.
    EXPECT_EQ(three->m_flashCount, -1);
    EXPECT_TRUE(three->FindNamedElement("iconrequest")->m_visible);
    EXPECT_FALSE(screen->m_playerButtons[0]->FindNamedElement("iconrequest")->m_visible);
    m->ActivateScreen(screen, UI::ST_Add);
    m->Flush();
    EXPECT_EQ(screen->m_selectedPlayer, 3) << "opening selects the asking player";
    EXPECT_TRUE(UI::NewTaskbar::ms_taskbar->menuButton(UI::NewTaskbar::TB_Diplomacy)->IsPressed());
    screen->Update(16);
    EXPECT_EQ(ButtonText(screen->m_actionButtons[UI::DiplomacyScreen::A_RequestAlliance]), L"Accept alliance");
    EXPECT_EQ(ButtonText(screen->m_actionButtons[UI::DiplomacyScreen::A_BreakAlliance]), L"Decline alliance");
    EXPECT_TRUE(screen->m_actionButtons[UI::DiplomacyScreen::A_BreakAlliance]->GetEnabled());
    EXPECT_FALSE(screen->m_actionButtons[UI::DiplomacyScreen::A_Donate500]->GetEnabled()) << "not allied yet";
    // Declining: the flag goes and a break leaves as the local player's order.
    UI::DiplomacyScreen::OnBreakAlliance(nullptr);
    EXPECT_FALSE(screen->m_requested[3]);
    ASSERT_EQ(g_orders.size(), 1u);
    auto* order = dynamic_cast<AllianceOrder*>(g_orders[0].get());
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->player, 0u);
    EXPECT_EQ(order->otherPlayer, 3u);
    EXPECT_EQ(order->action, static_cast<uint32_t>(AOA_Break));
    // The break was only recorded, so no alliance event comes to mark the screen for rebuilding.
    // The test sets the mark itself.
    screen->m_dirty = true;
    screen->Update(16);
    EXPECT_EQ(three->m_flashCount, 0);
    EXPECT_FALSE(three->FindNamedElement("iconrequest")->m_visible);
    // A request accepted: allied players wait for nothing.
    Alliance::instance()->setAlliance(4, 0);
    screen->Update(16);
    EXPECT_TRUE(screen->m_requested[4]);
    // Player 4 has already asked for player 0, so this second direction completes the alliance.
    Alliance::instance()->setAlliance(0, 4);
    // The alliance change reaches the screen as a game event, which marks it for rebuilding.
    screen->OnEvent(GameEvent_PlayerAlliance(universe->getPlayer(0), 1, universe->getPlayer(4)));
    screen->Update(16);
    EXPECT_FALSE(screen->m_requested[4]);
    EXPECT_FALSE(UI::DiplomacyRequestsWaiting());
}

TEST_F(ChatDiplomacy, IgnoringSendsABreakOnceAndShowsTheLiftText)
{
    SimKit::World world{3};
    UI::DiplomacyScreen* screen = LoadDiplomacy();
    ASSERT_NE(screen, nullptr);
    // Player 2 is chosen because the kit puts player 1 on the local player's team, and asking for
    // an alliance is of use only with a player who is not an ally.
    screen->SelectPlayer(2);
    screen->Update(16);
    UI::TextButton* ignore = screen->m_actionButtons[UI::DiplomacyScreen::A_IgnoreAlliance];
    EXPECT_EQ(ButtonText(ignore), L"Ignore requests");
    // The button's handlers are static and are called here with no element; they act on the player
    // selected on the screen.
    UI::DiplomacyScreen::OnIgnoreAlliance(nullptr);
    EXPECT_TRUE(Alliance::instance()->isPlayerIgnored(2));
    ASSERT_EQ(g_orders.size(), 1u);
    EXPECT_EQ(static_cast<AllianceOrder*>(g_orders[0].get())->action, static_cast<uint32_t>(AOA_Break));
    screen->Update(16);
    EXPECT_EQ(ButtonText(ignore), L"Hear requests");
    EXPECT_FALSE(screen->m_actionButtons[UI::DiplomacyScreen::A_RequestAlliance]->GetEnabled()) << "no asking an ignored player";
    UI::DiplomacyScreen::OnIgnoreAlliance(nullptr);
    EXPECT_FALSE(Alliance::instance()->isPlayerIgnored(2));
    // The count is still 1 from the ignore itself: the break goes out when the ignore is set and
    // not when it is lifted.
    EXPECT_EQ(g_orders.size(), 1u) << "lifting the ignore sends nothing";
    screen->Update(16);
    EXPECT_EQ(ButtonText(ignore), L"Ignore requests");
}

TEST_F(ChatDiplomacy, AnAllysActionsAndTransfersWithTeamsLockedOrNot)
{
    struct Case {
        const char* what;
        const char* lockTeams;  // null: no such setting
        bool breakEnabled;
    };
    const Case cases[] = {
        {"no setting", nullptr, true},
        {"teams free", "no", true},
        {"teams locked", "yes", false},
        {"teams locked, upper case", "YES", false},
    };
    for (const Case& c : cases) {
        std::string rules = "GameSetupOptions = { }\n";
        // The choices are pairs of a shown name and a value. The tested value stands in the second
        // pair, so that "YES" is a value the rules list as well.
        if (c.lockTeams != nullptr)
            rules = std::string("GameSetupOptions = { lock = { name = 'lockteams', choices = { 'No', 'no', 'Yes', '") +
                    c.lockTeams + "' } } }\n";
        // The rules are in place before the world is made and, being declared first, are removed
        // only after it is gone.
        const QvTest::RulesFixture fixture(rules, "Skirmish");
        SimKit::World world{2};
        if (c.lockTeams != nullptr)
            GameSettings::Instance()->setSetting("lockteams", c.lockTeams);
        ASSERT_TRUE(Alliance::isAllied(1)) << "the kit seats 0 and 1 on one team";
        // 3000 lies between the gifts tested: 500 goes out whole, while 5000 is cut to 3000. As
        // the orders are only recorded, nothing is deducted, so giving all still sends 3000 and
        // not 0.
        universe->getPlayer(0)->m_resourceUnits = QV2_Fixed<10>(3000);
        g_orders.clear();
        UI::DiplomacyScreen* screen = LoadDiplomacy();
        ASSERT_NE(screen, nullptr) << c.what;
        screen->Update(16);
        ASSERT_EQ(screen->m_selectedPlayer, 1) << c.what;
        EXPECT_EQ(screen->m_actionButtons[UI::DiplomacyScreen::A_BreakAlliance]->GetEnabled(), c.breakEnabled) << c.what;
        EXPECT_FALSE(screen->m_actionButtons[UI::DiplomacyScreen::A_RequestAlliance]->GetEnabled()) << c.what;
        for (auto a : {UI::DiplomacyScreen::A_TransferShips, UI::DiplomacyScreen::A_Donate500, UI::DiplomacyScreen::A_Donate1000,
                       UI::DiplomacyScreen::A_Donate5000, UI::DiplomacyScreen::A_DonateAll})
            EXPECT_TRUE(screen->m_actionButtons[a]->GetEnabled()) << c.what << " " << a;
        EXPECT_TRUE(screen->m_playerButtons[0]->FindNamedElement("iconallies")->m_visible) << c.what;
        // The transfers, clamped to what the local player holds.
        UI::DiplomacyScreen::OnTransfer500RUs(nullptr);
        UI::DiplomacyScreen::OnTransfer5000RUs(nullptr);
        UI::DiplomacyScreen::OnTransferAllRUs(nullptr);
        std::vector<int32_t> amounts;
        // Only transfers are collected; an order of another kind would be passed over and not read
        // as an amount.
        for (const auto& order : g_orders)
            if (auto* transfer = dynamic_cast<AllianceTransferOrder*>(order.get())) {
                EXPECT_EQ(transfer->player, 0u);
                EXPECT_EQ(transfer->otherPlayer, 1u);
                amounts.push_back(transfer->amount);
            }
        EXPECT_EQ(amounts, (std::vector<int32_t>{500, 3000, 3000})) << c.what;
        UI::NewUIScreenManager::Destroy();
        UI::NewUIScreenManager::Create();
        m = UI::NewUIScreenManager::i();
        // The alliances are dropped after each case as well as in TearDown, so that the next world
        // starts with teams of its own.
        Alliance::release();
    }
}

}  // namespace
