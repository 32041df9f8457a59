// The in-game chat on a real device, from the demo's screen file and texts over a kit world: two
// received lines floating while the chat is closed, and the chat open with its list and a typed
// line; drawn by the screen manager over a cleared frame, read back as the screenshots read the
// frame and compared with the reference image (each channel within 8, at most 0.5 % of the pixels
// beyond). Any GL error fails the test.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <sstream>
#include <string>

#include "Source/Engine/ChatScreen.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Universe.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/LuaUserInterface.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "Source/UserInterface/StyleSheet.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Render/GL/GLFrameKit.h"
#include "tests/Support/Sim/SimKit.h"
#include "tools/tgftool/TGFWriter.h"

namespace {

using FrameKit::Frame;
using QvTest::GLErrorCheck;
using QvTest::GLWindow;

// A file that cannot be opened is not reported here: the stream then delivers nothing and the
// result is an empty string. SetUp relies on that and treats empty text as a missing data file,
// naming it in the failure.
std::string RepositoryData(const char* relative)
{
    std::string path = QV_TEST_SOURCE_DIR;
    path.append("/../../../data/").append(relative);
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The fields are filled in this order by the test, which differs from the order in which the
// receive hook hands them out. For example {L"Hold the lane", 1, 0, 3} is sender 1, recipient 0
// and kind 3.
struct Line {
    std::wstring text;
    char sender, recipient;
    int32_t kind;
};
std::deque<Line> g_inbox;
// The receive hook hands out a bare pointer to the text, so the line last taken is kept here after
// it has left the queue. That pointer holds until the next line is taken.
std::wstring g_current;

// Screens as the menu factory makes them: the chat screen as its class, the others plain.
UI::NewUIScreen* MakeScreen(const char* file, const char* section, const char* type, bool callPostLoad)
{
    // A null type becomes an empty string before the comparison, because building a std::string
    // from null is undefined. Such a screen therefore takes the plain path.
    if (std::string(type != nullptr ? type : "") != "ChatScreen")
        return UI::CreatePlainScreen(file, section, type, callPostLoad);
    auto* chat = new UI::ChatScreen(section);
    // The caller gets either a loaded screen or null; a half-loaded one is deleted here because
    // nobody else knows of it yet.
    if (!chat->Load(file, section, callPostLoad)) {
        delete chat;
        return nullptr;
    }
    return chat;
}

// The cleanup sits in a destructor so that it also runs when a failed ASSERT returns early from
// the test. The hooks and the singletons are global and would otherwise reach the next test.
// Textures are released last, after the screens and fonts that use them.
struct InterfaceGone {
    ~InterfaceGone()
    {
        UI::g_screenHooks = UI::ScreenHooks{};
        UI::g_chatService = UI::ChatService{};
        UI::NewUIScreenManager::Destroy();
        UI::StyleSheet::Destroy();
        FontSystem::Shutdown();
        TextureRegistry::release();
    }
};

class GLChat : public FrameKit::ShaderFixture {
protected:
    void SetUp() override
    {
        FrameKit::ShaderFixture::SetUp();
        DevConfig("#def CFG_Anti_Alias 0\n#def CFG_UI_FX 0\n#def CFG_Flip 0\n#defprog CFG_Flip\n");
        TGFWrite::Font font;
        std::string error;
        // The face is rasterised from a font installed on the machine. If that gives no pages, the
        // check below ends SetUp with the message in error; googletest then skips the test body
        // but still runs TearDown.
        font.faces.push_back(TGFWrite::Rasterise("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "Normal_480", 14,
                                                 TGFWrite::Latin1Codes(), 256, &error));
        ASSERT_FALSE(font.faces.back().pages.empty()) << error;
        const std::vector<uint8_t> bytes = TGFWrite::Write(font);
        Write("UI/Font/default.tgf", std::string(bytes.begin(), bytes.end()));
        // Both font names lead to the same file, so one rasterised face serves texts that ask for
        // "default" and texts that ask for "title".
        m_map = {{"default", "data:UI/Font/default.tgf"}, {"title", "data:UI/Font/default.tgf"}};
        for (const char* file : {"ui/newui/ChatScreen.lua", "ui/newui/DemoStyles.lua", "ui/newui/UISettings.lua",
                                 "Locale/English/sensors.dat"}) {
            const std::string text = RepositoryData(file);
            ASSERT_FALSE(text.empty()) << file;
            Write(file, text);
        }
        std::string locale = Path("Locale/English");
        // The separators are turned round before the path is handed over, so "a/b" becomes "a\b",
        // the form the screen file paths in the test use too.
        for (char& c : locale)
            c = c == '/' ? '\\' : c;
        // The alias has to exist before TxtLoad, whose "LOCALE:" path is resolved through it.
        // TearDown removes it by the same two names, after the localizer has shut down.
        FilePath::AddAlias("locale", "hd locale", 100, FilePathHD::Create(locale.c_str(), SM_ReadWrite), false);
        Localizer::Initialize();
        ASSERT_TRUE(Localizer::TxtLoad("LOCALE:sensors.dat"));
    }
    void TearDown() override
    {
        Localizer::Shutdown();
        FilePath::RemoveAlias("locale", "hd locale");
        FrameKit::ShaderFixture::TearDown();
    }
    // The font system is given the address of this map, so it is a member of the fixture: it
    // outlives the test body, where InterfaceGone shuts the font system down.
    FontSystem::FontNameMap m_map;
};

TEST_F(GLChat, FloatingLinesWhileClosedAndTheOpenChat)
{
    SimKit::World world{3};
    universe->getPlayer(0)->m_name = L"Ada";
    universe->getPlayer(1)->m_name = L"Bo";
    universe->getPlayer(2)->m_name = L"Cy";
    g_inbox.clear();
    UI::g_chatService.initKind = [](int32_t) {};
    UI::g_chatService.initPlayer = [](char) {};
    UI::g_chatService.send = [](const wchar_t*) {};
    // One call takes one line from the front of the queue. With an empty queue it returns false
    // and leaves the output parameters untouched.
    UI::g_chatService.receive = [](const wchar_t** text, char* sender, int32_t* kind, char* recipient) {
        if (g_inbox.empty())
            return false;
        g_current = g_inbox.front().text;
        *text = g_current.c_str();
        *sender = g_inbox.front().sender;
        *kind = g_inbox.front().kind;
        *recipient = g_inbox.front().recipient;
        g_inbox.pop_front();
        return true;
    };
    GLWindow window(800, 600);
    ASSERT_TRUE(window.ok());
    LuaConfig lua("chat");
    lua.RegisterDefaultLibs(LuaConfig::LIB_Base | LuaConfig::LIB_String);
    UI::SetGlobalLuaState(&lua);
    {
        // Declared after the window and the Lua configuration, so it is destroyed before them and
        // the textures are released while the GL context still exists.
        InterfaceGone gone;
        GLErrorCheck errors;
        UI::StyleSheet::Create("data:ui\\newui\\UISettings.lua");
        FontSystem* fonts = FontSystem::instance();
        fonts->setResolution(window.width(), window.height());
        fonts->setFontNameMap(&m_map);
        // The factory must be in place before the screens are loaded. It is what makes
        // "ChatScreen" an object of that class; a plain screen would turn the dynamic_cast below
        // into null.
        UI::g_screenHooks.factory = &MakeScreen;
        UI::NewUIScreenManager::Create();
        UI::NewUIScreenManager* manager = UI::NewUIScreenManager::i();
        manager->UpdateFunction(0.0f);
        UI::NewUIScreen* floating = manager->LoadScreen("data:ui\\newui\\ChatScreen.lua", "ChatFloating", "UIScreen", true);
        auto* chat = dynamic_cast<UI::ChatScreen*>(manager->LoadScreen("data:ui\\newui\\ChatScreen.lua", "ChatScreen", "ChatScreen", true));
        ASSERT_NE(floating, nullptr);
        ASSERT_NE(chat, nullptr);
        manager->Flush();
        manager->ActivateScreen(floating, UI::ST_Add);
        manager->Flush();
        g_inbox.push_back({L"Hold the lane", 1, 0, 3});
        g_inbox.push_back({L"Flank left", 2, 0, 1});
        // A call makes one more update of 16 ms before it draws, so the picture shows the state
        // after that update and not the state at the call. A difference is reported with EXPECT,
        // which lets the test go on to the second picture.
        const auto drawn = [&](const char* reference) {
            manager->UpdateFunction(0.016f);
            Frame frame;
            frame.clear = vector4(0.05f, 0.05f, 0.08f, 1.0f);
            frame.ui = [&] { manager->DrawFunction(); };
            frame.Run();
            const std::string differs = QvTest::CompareWithReference(window.ReadPixels(), window.width(), window.height(),
                                                                     FrameKit::Reference(reference), 8, 255);
            EXPECT_TRUE(differs.empty()) << reference << ": " << differs;
        };
        // Two updates take the two lines (one each); the third draws them floating.
        manager->UpdateFunction(0.016f);
        manager->UpdateFunction(0.016f);
        // Counting the children first tells a line that was not received from one that was
        // received but drawn wrongly.
        ASSERT_EQ(floating->FindNamedElement("listChat")->GetChildren().size(), 2u);
        drawn("chat_floating_lines.png");

        UI::ChatScreen::Toggle();
        manager->Flush();
        ASSERT_TRUE(chat->IsActive());
        auto* input = dynamic_cast<UI::DestinationTextInput*>(chat->FindNamedElement("chatInput"));
        ASSERT_NE(input, nullptr);
        // The text is put straight into the input element, without key events, and before the
        // drawing so that it appears in the picture.
        input->SetText(L"On my way", false);
        drawn("chat_open.png");
    }
    // The inner block has ended and InterfaceGone has run, so the interface was taken down while
    // its Lua state was still set.
    UI::SetGlobalLuaState(nullptr);
}

}  // namespace
