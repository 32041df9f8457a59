// The chat and diplomacy screens driven as the player drives them. The chat key opens the chat for
// typing with the focus on its field, the keys "/b" complete a player's name, Enter sends the
// whisper and closes the chat again; text typed on the keyboard (key and character messages
// through core input) reaches the field as text and leaves as a line to everyone or a whisper; a click (window messages through core input and the region
// tree) on the diplomacy screen's accept button answers the waiting request with the local
// player's alliance order.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/ChatScreen.h"
#include "Source/Engine/DiplomacyScreen.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Menus/MenuFactory.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/region.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/CoreInput.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "Source/UserInterface/TextInput.h"
#include "VRK3/Private/VRK.SDL.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "tests/Source/UserInterface/UIKit.h"
#include "tests/Support/FakeWindow.h"
#include "tests/Support/TypedText.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

enum : UINT { KEYDOWN = 0x100, KEYUP = 0x101, MOUSEMOVE = 0x200, LBUTTONDOWN = 0x201, LBUTTONUP = 0x202 };

LPARAM Point(int x, int y) { return LPARAM(uint32_t(uint16_t(int16_t(x))) | (uint32_t(uint16_t(int16_t(y))) << 16)); }

std::string Repository(const char* relative)
{
    std::string path = QV_TEST_SOURCE_DIR;
    path.append("/../../../data/").append(relative);
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct SentLine {
    int32_t kind, player;
    std::wstring text;
};
std::vector<SentLine> g_lines;
int32_t g_lineKind = 3, g_linePlayer = -1;
std::vector<std::unique_ptr<Order>> g_sentOrders;

class PlayerInput : public UIKit::Fixture {
protected:
    static void SetUpTestSuite() { VRK::SDL::Init(); }
    static void TearDownTestSuite() { VRK::SDL::Quit(); }
    void SetUp() override
    {
        UIKit::Fixture::SetUp();
        CmdLine::Shutdown();
        CoreInput::startup();
        input = CoreInput::i();
        input->Update(true);
        input->RegionCBSet(&Region::CoreEvent);
        ASSERT_TRUE(regStartup());
        UI::MenuFactory::Install();
        UI::NewUIScreenManager::Create();
        manager = UI::NewUIScreenManager::i();
        for (const char* file : {"ui/newui/ChatScreen.lua", "ui/newui/DiplomacyScreen.lua", "ui/newui/DemoStyles.lua",
                                 "ui/newui/UISettings.lua"})
            Write(std::string("UI/NewUI/") + (file + 9), Repository(file));
        UI::StyleSheet::Create("data:ui\\newui\\UISettings.lua");
        std::string folder = Path("locale");
        for (char& ch : folder)
            ch = ch == '/' ? '\\' : ch;
        for (const char* table : {"sensors.dat", "diplomacy.dat"})
            Write(std::string("locale/") + table, Repository((std::string("Locale/English/") + table).c_str()));
        FilePath::AddAlias("locale", "hd locale", 100, FilePathHD::Create(folder.c_str(), SM_ReadWrite), false);
        Localizer::Initialize();
        ASSERT_TRUE(Localizer::TxtLoad("LOCALE:sensors.dat"));
        ASSERT_TRUE(Localizer::TxtLoad("LOCALE:diplomacy.dat"));
        g_lines.clear();
        g_sentOrders.clear();
        UI::g_chatService.initKind = [](int32_t kind) {
            g_lineKind = kind;
            g_linePlayer = -1;
        };
        UI::g_chatService.initPlayer = [](char player) {
            g_lineKind = 1;
            g_linePlayer = player;
        };
        UI::g_chatService.send = [](const wchar_t* text) { g_lines.push_back({g_lineKind, g_linePlayer, text}); };
        m_previousSend = SimHooks::session().sendOrder;
        SimHooks::session().sendOrder = [](std::unique_ptr<Order> order, bool) { g_sentOrders.push_back(std::move(order)); };
    }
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
        CoreInput::shutdown();
        UIKit::Fixture::TearDown();
    }
    struct Msg {
        UINT message;
        WPARAM w = 0;
        LPARAM l = 0;
    };
    void Send(const Msg& m)
    {
        LRESULT result = 0;
        int ids[] = {0, 100, 101, 102, 103, -1};
        void* values[] = {&result, nullptr, reinterpret_cast<void*>(uintptr_t(m.message)), reinterpret_cast<void*>(m.w),
                          reinterpret_cast<void*>(m.l)};
        input->DeviceProcCall(-1, "w32Msg", ids, values);
        input->Update(true);
    }
    void Frame(const std::vector<Msg>& messages)
    {
        for (const Msg& m : messages)
            Send(m);
        regUpdate(0.016f);
    }
    static UI::EventInfo Key(uint32_t key)
    {
        UI::EventInfo info;
        info.key = key;
        return info;
    }
    // Keys pressed on the focused field, as the screen hands them on: '/' is the US layout's key
    // 191, letters their capitals' codes.
    void Type(UI::NewTextInput& field, const char* keys)
    {
        for (const char* k = keys; *k != '\0'; ++k)
            field.HandleEvent(UI::EV_KeyPressed, Key(*k == '/' ? 191u : static_cast<uint32_t>(*k >= 'a' ? *k - 'a' + 'A' : *k)));
    }
    // The centre of an element of the 800 x 600 layout in the 640 x 480 window.
    static Vector_2i Centre(UI::InterfaceElement* element)
    {
        const Rect_i r = element->CalcAbsoluteRectPixels();
        return Vector_2i{r.x + r.width / 2, r.y + r.height / 2};
    }
    void ClickAt(const Vector_2i& p)
    {
        Frame({{MOUSEMOVE, 0, Point(p.x, p.y)}});
        Frame({{LBUTTONDOWN, 1, Point(p.x, p.y)}});
        Frame({{LBUTTONUP, 0, Point(p.x, p.y)}});
    }

    QvTest::FakeWindow window{UIKit::kW, UIKit::kH};
    CoreInput* input = nullptr;
    UI::NewUIScreenManager* manager = nullptr;
    void (*m_previousSend)(std::unique_ptr<Order>, bool) = nullptr;
};

TEST_F(PlayerInput, TheChatKeyATypedWhisperAndEnter)
{
    SimKit::World world{3};
    universe->getPlayer(0)->m_name = L"Ada";
    universe->getPlayer(1)->m_name = L"Bo";
    universe->getPlayer(2)->m_name = L"Cy";
    UI::NewUIScreen* floating = manager->LoadScreen("data:ui\\newui\\ChatScreen.lua", "ChatFloating", "UIScreen", true);
    auto* chat = dynamic_cast<UI::ChatScreen*>(manager->LoadScreen("data:ui\\newui\\ChatScreen.lua", "ChatScreen", "ChatScreen", true));
    ASSERT_NE(floating, nullptr);
    ASSERT_NE(chat, nullptr);
    manager->Flush();
    manager->ActivateScreen(floating, UI::ST_Add);
    Frame({});
    UI::ChatScreen::Toggle();
    Frame({});
    ASSERT_TRUE(chat->IsActive());
    auto* field = dynamic_cast<UI::DestinationTextInput*>(chat->FindNamedElement("chatInput"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(UI::NewUIScreenManager::ms_focusedElement, field) << "opened for typing: the field has the focus";
    Type(*field, "/b");
    EXPECT_EQ(field->GetRealText(), L"/Bo>") << "the name completed";
    Type(*field, "hi");
    EXPECT_EQ(field->GetRealText(), L"/Bo>hi");
    Frame({{KEYDOWN, 13, 0}});
    Frame({{KEYUP, 13, 0}});
    ASSERT_EQ(g_lines.size(), 1u);
    EXPECT_EQ(g_lines[0].kind, 1);
    EXPECT_EQ(g_lines[0].player, 1) << "a whisper to Bo";
    EXPECT_EQ(g_lines[0].text, L"hi");
    EXPECT_FALSE(chat->IsActive()) << "sent, the chat opened for typing closes";
    EXPECT_TRUE(floating->IsActive());
}

// Typed through core input: while the field has the text focus the keys that make text arrive only
// as characters (no letter twice), the slash's key as a key press; Enter sends. A name completes on
// this path as on the key path: at the first letter that fits one name only, the field shows
// "/Name>" and what is typed next is the line.
TEST_F(PlayerInput, TextTypedOnTheKeyboardIsSentByEnter)
{
    SimKit::World world{3};
    universe->getPlayer(0)->m_name = L"Ada";
    universe->getPlayer(1)->m_name = L"Bo";
    universe->getPlayer(2)->m_name = L"Cy";
    auto* chat = dynamic_cast<UI::ChatScreen*>(manager->LoadScreen("data:ui\\newui\\ChatScreen.lua", "ChatScreen", "ChatScreen", true));
    ASSERT_NE(chat, nullptr);
    manager->Flush();
    const struct {
        const wchar_t* typed;
        const wchar_t* shown;
        int32_t kind, player;
        const wchar_t* sent;
    } cases[] = {
        {L"gg", L"gg", 3, -1, L"gg"},
        {L"Well played, 42 <3", L"Well played, 42 <3", 3, -1, L"Well played, 42 <3"},
        {L"/bhi", L"/Bo>hi", 1, 1, L"hi"},
        {L"/Cgo 7", L"/Cy>go 7", 1, 2, L"go 7"},
        // Typed on after the completion, the rest of the name is already part of the line.
        {L"/bo>hi", L"/Bo>o>hi", 1, 1, L"o>hi"},
        // No name starts so: nothing completes and the line goes to everyone as typed.
        {L"/x>hi", L"/x>hi", 3, -1, L"/x>hi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed, c.typed + std::wcslen(c.typed)));
        g_lines.clear();
        UI::ChatScreen::Toggle();
        Frame({});
        ASSERT_TRUE(chat->IsActive());
        auto* field = dynamic_cast<UI::DestinationTextInput*>(chat->FindNamedElement("chatInput"));
        ASSERT_NE(field, nullptr);
        ASSERT_EQ(UI::NewUIScreenManager::ms_focusedElement, field);
        for (const QvTest::WindowMsg& m : QvTest::TypedMessages(c.typed))
            Frame({{m.message, m.w, m.l}});
        EXPECT_EQ(field->GetRealText(), c.shown);
        Frame({{KEYDOWN, 13, 0}});
        Frame({{KEYUP, 13, 0}});
        ASSERT_EQ(g_lines.size(), 1u);
        EXPECT_EQ(g_lines[0].kind, c.kind);
        EXPECT_EQ(g_lines[0].player, c.player);
        EXPECT_EQ(g_lines[0].text, c.sent);
        EXPECT_FALSE(chat->IsActive()) << "sent, the chat opened for typing closes";
    }
}

TEST_F(PlayerInput, AClickOnAcceptAnswersAWaitingRequest)
{
    SimKit::World world{4};
    Alliance::instance()->breakAlliance(0, 1);
    Alliance::instance()->breakAlliance(1, 0);
    for (AllianceEvent dropped{}; Alliance::instance()->popAllianceEvent(&dropped);) {
    }
    auto* diplomacy =
        dynamic_cast<UI::DiplomacyScreen*>(manager->LoadScreen("data:ui\\newui\\DiplomacyScreen.lua", "DiplomacyScreen", "DiplomacyScreen", true));
    ASSERT_NE(diplomacy, nullptr);
    manager->Flush();
    Alliance::instance()->setAlliance(3, 0);
    // The game tells the hidden screen of the change, which keeps its flags current.
    diplomacy->OnEvent(GameEvent_PlayerAlliance(universe->getPlayer(3), 0, universe->getPlayer(0)));
    manager->ActivateScreen(diplomacy, UI::ST_Add);
    Frame({});
    Frame({});
    ASSERT_EQ(diplomacy->m_selectedPlayer, 3);
    UI::TextButton* accept = diplomacy->m_actionButtons[UI::DiplomacyScreen::A_RequestAlliance];
    ASSERT_TRUE(accept->GetEnabled());
    ClickAt(Centre(accept));
    ASSERT_EQ(g_sentOrders.size(), 1u);
    auto* order = dynamic_cast<AllianceOrder*>(g_sentOrders[0].get());
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->player, 0u);
    EXPECT_EQ(order->otherPlayer, 3u);
    EXPECT_EQ(order->action, static_cast<uint32_t>(AOA_Form)) << "accepting is asking back";
}

}  // namespace
