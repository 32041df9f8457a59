// The demo's message box on a real device: shown with the flags a caller gives, clicked through
// core input (window messages walking the region tree to the box's buttons), drawn by the screen
// manager over a cleared frame and read back as the screenshots read the frame; each picture
// compared with its reference image (each channel within 8, at most 0.5 % of the pixels beyond).
// Any GL error fails the test.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/MenuFactory.h"
#include "Source/Engine/region.h"
#include "Source/Platform/CoreInput.h"
#include "VRK3/Public/Emu/Win/VRK.WinDef.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "Source/UserInterface/StyleSheet.h"
#include "tests/Source/Render/GL/GLFrameKit.h"
#include "tools/tgftool/TGFWriter.h"

namespace {

using FrameKit::Frame;
using QvTest::GLErrorCheck;
using QvTest::GLWindow;

// The Win32 numbers of the mouse messages that make up a left click; Send passes them on as plain
// integers.
enum : UINT { MOUSEMOVE = 0x200, LBUTTONDOWN = 0x201, LBUTTONUP = 0x202 };

// Packs a position the way Win32 mouse messages carry it, x in the low 16 bits and y in the high
// 16. Point(400, 300) gives 0x012C0190. The casts through 16 bits keep a negative x from spilling
// its sign into y.
LPARAM Point(int x, int y) { return LPARAM(uint32_t(uint16_t(int16_t(x))) | (uint32_t(uint16_t(int16_t(y))) << 16)); }

// Reads a whole file from the source tree's data folder, byte for byte. A file that cannot be
// opened gives an empty string, not an error, so the caller has to check for that.
std::string RepositoryData(const char* relative)
{
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/data/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Global because the connected handler is a plain function with nowhere to keep state. The tests
// look at how many entries there are, so it must be emptied before each case.
std::vector<std::string> g_accepted;
void Accepted(UI::InterfaceElement*) { g_accepted.push_back("accepted"); }

class GLMessageBox : public FrameKit::ShaderFixture {
protected:
    void SetUp() override
    {
        FrameKit::ShaderFixture::SetUp();
        DevConfig("#def CFG_Anti_Alias 0\n#def CFG_UI_FX 0\n#def CFG_Flip 0\n#defprog CFG_Flip\n");
        TGFWrite::Font font;
        std::string error;
        // A font that cannot be rasterised shows as a face without pages, with the reason in
        // error. The assertion ends the set-up there, before a font file is written.
        font.faces.push_back(TGFWrite::Rasterise("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "Normal_480", 18,
                                                 TGFWrite::Latin1Codes(), 256, &error));
        ASSERT_FALSE(font.faces.back().pages.empty()) << error;
        const std::vector<uint8_t> bytes = TGFWrite::Write(font);
        Write("UI/Font/default.tgf", std::string(bytes.begin(), bytes.end()));
        // The box is built from the repository's own scripts, so a change to one of these three
        // can change the pictures and call for new reference images.
        for (const char* file : {"ui/newui/ErrorMessage.lua", "ui/newui/DemoStyles.lua", "ui/newui/UISettings.lua"}) {
            const std::string text = RepositoryData(file);
            ASSERT_FALSE(text.empty()) << file;
            Write(file, text);
        }
        // Both font names lead to the one file written above. The map is a member because
        // Interface hands its address to the font system and needs it to outlive each case.
        m_map = {{"default", "data:UI/Font/default.tgf"}, {"title", "data:UI/Font/default.tgf"}};
        g_accepted.clear();
    }

    // The interface over the window with the box loaded, its clicks coming through core input.
    struct Interface {
        // Brings the parts up in the order they build on each other: input, regions, fonts,
        // styles, then the screen manager and the box. ASSERT macros cannot be used in a
        // constructor, so a failure leaves box null and the test has to check it.
        Interface(const GLWindow& window, FontSystem::FontNameMap& map)
        {
            input = CoreInput::i();
            EXPECT_NE(input, nullptr) << "the window's platform interfaces start core input";
            if (input == nullptr)
                return;
            input->Update(true);
            // Connects core input to the region tree; this is the way the messages from Send get
            // to the box's buttons.
            input->RegionCBSet(&Region::CoreEvent);
            EXPECT_TRUE(regStartup());
            FontSystem* fonts = FontSystem::instance();
            fonts->setResolution(window.width(), window.height());
            fonts->setFontNameMap(&map);
            UI::StyleSheet::Create("data:ui\\newui\\UISettings.lua");
            UI::MenuFactory::Install();
            UI::NewUIScreenManager::Create();
            manager = UI::NewUIScreenManager::i();
            manager->UpdateFunction(0.0f);
            manager->LoadScreen("data:UI\\NewUI\\ErrorMessage.lua", "ErrorMessage", "ErrorMessage", true);
            // Loading a screen, showing the box and sending a message are each followed by a flush
            // before the outcome is looked at; keep that order in new steps.
            manager->Flush();
            box = UI::ErrorMessage::GetScreen();
            EXPECT_NE(box, nullptr);
        }
        // Takes down what the constructor started, with the screens going before the styles and
        // fonts they were set up with. The current profile is cleared as well, since it points at
        // a local variable of the test.
        ~Interface()
        {
            UI::NewUIScreenManager::Destroy();
            UI::g_screenHooks = UI::ScreenHooks{};
            UI::StyleSheet::Destroy();
            FontSystem::instance()->setFontNameMap(nullptr);
            FontSystem::Shutdown();
            TextureRegistry::release();
            regShutdown();
            PlayerProfileMan::Instance()->SetCurrentProfile(nullptr);
        }
        // Delivers one window message and then runs a full step of input, regions and screens, so
        // its effect is in place before the next message is sent.
        void Send(UINT message, WPARAM w, LPARAM l)
        {
            LRESULT result = 0;
            // The ids and values are parallel arrays: id 101 goes with the message, 102 with w and
            // 103 with l. The -1 ends the list and has no value beside it.
            int ids[] = {0, 100, 101, 102, 103, -1};
            void* values[] = {&result, nullptr, reinterpret_cast<void*>(uintptr_t(message)), reinterpret_cast<void*>(w),
                              reinterpret_cast<void*>(l)};
            input->DeviceProcCall(-1, "w32Msg", ids, values);
            input->Update(true);
            regUpdate(0.016f);
            manager->UpdateFunction(0.016f);
            manager->Flush();
        }
        // A left click at the middle of the named element of the box: move, press, release.
        void Click(const char* name)
        {
            UI::InterfaceElement* element = box != nullptr ? box->FindNamedElement(name) : nullptr;
            // A failed assertion leaves only Click, not the test that called it.
            ASSERT_NE(element, nullptr) << name;
            // Measured at the time of the click, because the flags decide the layout. An element
            // at x 300 with width 200 is clicked at x 400.
            const Rect_i rect = element->CalcAbsoluteRectPixels();
            const int x = rect.x + rect.width / 2, y = rect.y + rect.height / 2;
            Send(MOUSEMOVE, 0, Point(x, y));
            // The 1 is the Win32 flag for the left button being held; the release carries 0.
            Send(LBUTTONDOWN, 1, Point(x, y));
            Send(LBUTTONUP, 0, Point(x, y));
        }
        // Reads the element's own flag, not those of its parents. A name that is not found also
        // counts as not shown.
        bool Shown(const char* name) const
        {
            UI::InterfaceElement* element = box != nullptr ? box->FindNamedElement(name) : nullptr;
            return element != nullptr && element->m_visible;
        }
        CoreInput* input = nullptr;
        UI::NewUIScreenManager* manager = nullptr;
        UI::ErrorMessage* box = nullptr;
    };

    // Draws the interface over a cleared frame; what the screenshots read matches the reference.
    static void ExpectDrawnAs(UI::NewUIScreenManager* manager, GLWindow& window, const char* reference)
    {
        manager->UpdateFunction(0.016f);
        Frame frame;
        // The clear colour is in the picture wherever the box does not cover it, so it belongs to
        // the reference images.
        frame.clear = vector4(0.05f, 0.05f, 0.08f, 1.0f);
        frame.ui = [&] { manager->DrawFunction(); };
        frame.Run();
        // An empty result means the picture matches; otherwise the text describes the difference.
        const std::string differs = QvTest::CompareWithReference(window.ReadPixels(), window.width(), window.height(),
                                                                 FrameKit::Reference(reference), 8, 255);
        EXPECT_TRUE(differs.empty()) << differs;
    }

    FontSystem::FontNameMap m_map;
};

// Each from a fresh interface: the box as the flags lay it out after the clicks that bring it to
// the pictured state, then the click that closes it and what that click leaves behind.
TEST_F(GLMessageBox, LayoutsAndClicksThroughCoreInput)
{
    struct Case {
        const char* what;
        unsigned flags;
        const char* reference;
        std::vector<const char*> before;  // clicked before the picture
        const char* close;                // the button that closes the box
        std::function<void(Interface&)> check;
    };
    // The flags are bits: all the rows share 3, row two adds 4 for more information (3 + 4 = 7),
    // and row three adds 8 for the tick (3 + 8 = 0x0B).
    const Case cases[] = {
        {"flags 3: the text and one wide accept", 3, "message_box_wide.png", {}, "m_btnAcceptWide",
         [](Interface& ui) {
             EXPECT_FALSE(ui.Shown("m_btnAccept"));
             EXPECT_FALSE(ui.Shown("m_btnMoreInfo"));
             EXPECT_FALSE(ui.Shown("m_frmDontShowAgain"));
         }},
        {"flags 7: accept and more information, the panel opened by its click", 7, "message_box_more_info.png",
         {"m_btnMoreInfo"}, "m_btnAccept",
         [](Interface& ui) {
             EXPECT_TRUE(ui.box->GetMoreInfoState()) << "the click opened the panel";
             EXPECT_FALSE(ui.Shown("m_btnAcceptWide"));
         }},
        {"flags 11: the tick clicked before the wide accept", 0x0B, "message_box_tick.png", {"m_chkDontShowAgain"},
         "m_btnAcceptWide",
         [](Interface& ui) {
             auto* tick = dynamic_cast<UI::NewButton*>(ui.box->FindNamedElement("m_chkDontShowAgain"));
             ASSERT_NE(tick, nullptr);
             EXPECT_TRUE(tick->IsPressed()) << "the click ticked it";
         }},
    };
    GLWindow window(800, 600);
    ASSERT_TRUE(window.ok());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_accepted.clear();
        // Declared outside the inner block so that it outlives ui, whose destructor detaches it
        // from the profile manager.
        PlayerProfile profile(L"Pilot");
        {
            // Declared before ui, so it is destroyed after the interface has been taken down.
            GLErrorCheck errors;
            Interface ui(window, m_map);
            ASSERT_NE(ui.box, nullptr);
            PlayerProfileMan::Instance()->SetCurrentProfile(&profile);
            // Drops the handlers connected so far, so the counts below come from Accepted alone.
            ui.box->DisconnectSlots();
            ui.box->ConnectOnAccept(&Accepted);
            UI::ErrorMessage::Show(L"The relay station stopped answering.", c.flags, "relay", nullptr);
            ui.manager->Flush();
            ASSERT_TRUE(ui.manager->IsActive("ErrorMessage"));
            for (const char* name : c.before)
                ui.Click(name);
            ASSERT_TRUE(ui.manager->IsActive("ErrorMessage")) << "still open after the clicks before the picture";
            // Runs while the box is still open, because it looks at elements and states that
            // belong to the shown box.
            c.check(ui);
            ExpectDrawnAs(ui.manager, window, c.reference);
            ui.Click(c.close);
            EXPECT_FALSE(ui.manager->IsActive("ErrorMessage")) << c.close << " closed it";
            EXPECT_EQ(g_accepted.size(), 1u) << "its accept handler ran once";
            // Ticked: recorded, and the same message never shows again (its handler runs at once).
            const bool ticked = (c.flags & 0x08) != 0;
            EXPECT_EQ(profile.ShouldShowErrorMessageAgain("relay"), !ticked);
            UI::ErrorMessage::Show(L"The relay station stopped answering.", c.flags, "relay", nullptr);
            ui.manager->Flush();
            EXPECT_EQ(ui.manager->IsActive("ErrorMessage"), !ticked);
            // For flags 0x0B the second Show adds another entry, making 2. For 3 and 7 bit 8 is
            // clear, so the box opens again and the count stays at 1.
            EXPECT_EQ(g_accepted.size(), ticked ? 2u : 1u);
        }
    }
}

}  // namespace
