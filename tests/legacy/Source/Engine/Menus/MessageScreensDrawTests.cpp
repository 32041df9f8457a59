// The legacy data's message and loading screens drawn by the screen manager on the drawing kit's
// window, each as the code shows it and loaded from its description with the shipped style sheet
// and art: the message box with the flags 11 (the text, the do-not-show-again choice, the wide
// accept button) centred, the loading screen with a level's picture in place of its background and
// the bar half full, the yes/no question, and the taskbar with nothing selected. Each frame is
// compared with references/ at the kit's tolerance; an OpenGL error fails the case.
#include <gtest/gtest.h>

#include <string>

#include "Source/Engine/FrontEnd/LoadingScreenRenderer.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/MenuFactory.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/NewTaskbar.h"
#include "Source/Engine/region.h"
#include "Source/Platform/PlatImpl.h"
#include "Source/Render/Objects/Typeface.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/UIDirectRenderer.h"
#include "tests/legacy/Source/UserInterface/InterfaceElementKit.h"
#include "tests/legacy/Source/UserInterface/UIWindowKit.h"

namespace MessageScreensDrawing {

using UI::NewUIScreenManager;
using UIWindowKit::kFrameHeight;
using UIWindowKit::kFrameWidth;

void NoAnswer(UI::InterfaceElement*) {}

class LegacyMessageScreensDraw : public UIWindowKit::InterfaceWindowTest {
protected:
    void SetUp() override
    {
        UIWindowKit::InterfaceWindowTest::SetUp();
        ElementKit::Reports().clear();
        dbSilentErrors(true);
        dbOutputHandlerAdd(ElementKit::KeepReport);
        mOwnInput = InputImpl::i() == nullptr;
        InputImpl::startup();
        ASSERT_TRUE(UI::StyleSheet::i()->Load("data:UI\\NewUI\\StyleSheet.lua", "DefaultStyleSheet"));
        ASSERT_NE(InputImpl::i(), nullptr);
        InputImpl::i()->initialize();
        ASSERT_TRUE(regStartup());
        ASSERT_TRUE(NewUIScreenManager::Create());
        mFactory = UI::g_screenHooks.factory;
        UI::MenuFactory::Install();
    }
    void TearDown() override
    {
        LoadingScreenRenderer::HideScreen();
        UI::g_screenHooks.factory = mFactory;
        NewUIScreenManager::Destroy();
        regShutdown();
        InputImpl::i()->denitialize();
        if (mOwnInput)
            InputImpl::shutdown();
        UI::StyleSheet::Destroy();
        dbOutputHandlerRmv(ElementKit::KeepReport);
        UIWindowKit::InterfaceWindowTest::TearDown();
    }

    // The active screens drawn as the frame's interface pass draws them, read back.
    std::vector<uint8_t> Draw()
    {
        NewUIScreenManager::i()->Flush();
        RglKit::BeginPixels(gl, kFrameWidth, kFrameHeight, vector4(0.08f, 0.1f, 0.18f, 1.0f));
        gl.setMatrixMode(projectionMatrix);
        gl.setIdentity();
        gl.multOrthographic2D(0.0f, 1.0f, 0.0f, 1.0f);
        gl.setMatrixMode(modelviewMatrix);
        NewUIScreenManager::DrawFunction();
        // The title's font is loaded while drawing, with the platform's window interface up and
        // no window made: the texts keep the window's size.
        EXPECT_EQ(Typeface::ms_screenWidth, float(kFrameWidth));
        EXPECT_EQ(Typeface::ms_screenHeight, float(kFrameHeight));
        std::vector<uint8_t> image = mWindow.readFrame();
        EXPECT_EQ(mWindow.error(), 0u) << "no OpenGL error";
        gl.endFrame();
        return image;
    }

    // The drawing kit puts "data" on the legacy data for its font.
    decltype(UI::g_screenHooks.factory) mFactory = nullptr;
    bool mOwnInput = false;
};

TEST_F(LegacyMessageScreensDraw, TheMessageBoxTheLoadingScreenAndTheQuestion)
{
    struct Case {
        const char* reference;
        void (*show)();
    };
    const Case cases[] = {
        {"legacy_error_dialog_11",
         [] { UI::ErrorMessage::Show(L"The fleet could not be found.", 11, "fleet.missing"); }},
        // The level's picture is the shipped panel art, found by the level's name with ".tga".
        {"legacy_loading_screen",
         [] {
             LoadingScreenRenderer::ShowScreenWithTitle("data:UI\\NewUI\\art\\panel.level", L"Duel", L"Two fleets");
             LoadingScreenRenderer::UpdateCallback(32, 64, L"Universe");
         }},
        {"legacy_yes_no_dialog", [] { MenuSupport::ShowYesNoDialog(L"Quit to the desktop?", &NoAnswer, &NoAnswer); }},
        // The taskbar from its screen file through the factory, in its normal phase with nothing
        // selected: the bar, the menu and control-group buttons, fourteen empty ship buttons.
        {"legacy_taskbar_empty",
         [] {
             UI::NewUIScreen* screen =
                 NewUIScreenManager::i()->LoadScreen("data:UI\\NewUI\\NewTaskbar.lua", "NewTaskbar", "NewTaskbar", true);
             auto* taskbar = dynamic_cast<UI::NewTaskbar*>(screen);
             ASSERT_NE(taskbar, nullptr);
             taskbar->SetPhase(0, false);
             NewUIScreenManager::i()->Flush();
             taskbar->Update(16);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        NewUIScreenManager::i()->DeactivateAllScreens();
        c.show();
        EXPECT_EQ(ElementKit::CountReports("Unable to retrieve"), 0) << "every picture loaded";
        EXPECT_EQ(ElementKit::CountReports("could not be found in the stylesheet"), 0) << "every style found";
        const std::vector<uint8_t> image = Draw();
        EXPECT_EQ(RglKit::CompareWithReference(image, kFrameWidth, kFrameHeight, MENU_REFERENCES, c.reference), "");
    }
}

}  // namespace MessageScreensDrawing
