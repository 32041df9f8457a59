// The legacy scroll bar, text input and progress bar drawn by the screen manager on the drawing
// kit's window: a bar scrolled to 600 of 0..1000 with its step buttons and thumb, a focused input
// whose cursor is lit after its text, and a half-full progress bar; the frame is compared with
// references/legacy_ui_input_controls.png.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/region.h"
#include "Source/Platform/PlatImpl.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ProgressBar.h"
#include "Source/UserInterface/ScrollBar.h"
#include "Source/UserInterface/TextInput.h"
#include "Source/UserInterface/UIDirectRenderer.h"
#include "tests/legacy/Source/UserInterface/InterfaceElementKit.h"
#include "tests/legacy/Source/UserInterface/UIWindowKit.h"

namespace LegacyInputControlsDrawing {

using UI::InterfaceElement;
using UI::NewUIScreen;
using UI::NewUIScreenManager;
using UIWindowKit::kFrameHeight;
using UIWindowKit::kFrameWidth;

// Children are placed relative to the panel, which has no margins, so the bar at (20, 20) stands
// at (60, 60) on the screen. The bar's 400 of height less two step buttons of 40 leaves the 320 of
// track that the thumb checks below count on; changing any of these numbers changes those
// expectations and the reference picture.
const char* const kPanel =
    "t = { type = 'Frame', name = 'panel', position = {40, 40}, size = {720, 520}, backgroundColor = {16, 26, 52, 255};\n"
    "  { type = 'ScrollBar', name = 'bar', position = {20, 20}, size = {40, 400}, range = {0, 1000}, stepSize = 5,\n"
    "    scrollPosition = 600, backgroundColor = {30, 40, 70, 255},\n"
    "    UpButton = { size = {40, 40}, backgroundColor = {200, 80, 80, 255} },\n"
    "    DownButton = { size = {40, 40}, backgroundColor = {80, 200, 80, 255} },\n"
    "    TrackVertButton = { size = {40, 20}, backgroundColor = {230, 220, 120, 255} } },\n"
    "  { type = 'TextInput', name = 'field', position = {100, 40}, size = {400, 60}, marginWidth = 6, marginHeight = 6,\n"
    "    backgroundColor = {8, 12, 24, 255}, borderWidth = 2, borderColor = {170, 190, 220, 255}, text = 'Fleet',\n"
    "    cursorPosition = 5, cursorColor = {255, 80, 40, 255}, cursorWidth = 4 },\n"
    "  { type = 'ProgressBar', name = 'progress', position = {100, 160}, size = {400, 50}, min = 0, max = 100,\n"
    "    progress = 50, backgroundColor = {40, 40, 40, 255}, progressColor = {60, 160, 255, 255} },\n"
    "}\n";

class LegacyInputControlsDraw : public UIWindowKit::InterfaceWindowTest {
protected:
    void SetUp() override
    {
        UIWindowKit::InterfaceWindowTest::SetUp();
        // Asked before startup(), because afterwards an instance exists either way. TearDown shuts
        // the input down only when this fixture started it, so an instance that was already there
        // survives the test.
        mOwnInput = InputImpl::i() == nullptr;
        InputImpl::startup();
        ASSERT_NE(InputImpl::i(), nullptr);
        InputImpl::i()->initialize();
        ASSERT_TRUE(regStartup());
        ASSERT_TRUE(NewUIScreenManager::Create());
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the manager first, then the regions, then the
        // input, and the base fixture's part last.
        NewUIScreenManager::Destroy();
        regShutdown();
        InputImpl::i()->denitialize();
        if (mOwnInput)
            InputImpl::shutdown();
        UIWindowKit::InterfaceWindowTest::TearDown();
    }

    bool mOwnInput = false;
};

TEST_F(LegacyInputControlsDraw, AScrolledBarAFocusedInputWithItsCursorAndAHalfFullBar)
{
    // The table has to stay open while NewCreate reads the panel from it, so it lives until the
    // end of the test.
    ElementKit::Table table(kPanel);
    ASSERT_TRUE(table.Loaded());
    auto* screen = new NewUIScreen("controls");
    screen->Resize(UI::Size{800, 600});
    screen->Root()->Resize(800, 600);
    InterfaceElement* panel = screen->AddElement(InterfaceElement::NewCreate(*table, "Frame"));
    ASSERT_NE(panel, nullptr);
    NewUIScreenManager::i()->LoadScreen(screen);
    NewUIScreenManager::i()->ActivateScreen(screen, UI::ePopup);
    NewUIScreenManager::i()->Flush();

    // dynamic_cast gives null both for a name that is not found and for an element of another
    // class, so the three assertions below cover both.
    auto* bar = dynamic_cast<UI::NewScrollBar*>(panel->FindNamedElement("bar"));
    auto* field = dynamic_cast<UI::NewTextInput*>(panel->FindNamedElement("field"));
    auto* progress = dynamic_cast<UI::ProgressBar*>(panel->FindNamedElement("progress"));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(field, nullptr);
    ASSERT_NE(progress, nullptr);
    // The thumb: 320 of track less a unit per step of range (200), at 0.6 of the 200 it travels.
    EXPECT_EQ(bar->GetScrollPosition(), 600);
    // Range 1000 over step 5 is 200 units, and 320 - 200 leaves 120; the height of 20 in the
    // description does not survive. The thumb then travels 320 - 120 = 200, so at 600 of 1000 it
    // is 120 down the track, and the up button's 40 brings y to 160.
    EXPECT_EQ(bar->TrackButton()->m_size.height, 120);
    EXPECT_EQ(bar->TrackButton()->GetPosition().y, 160);
    EXPECT_EQ(field->GetCursorPosition(), 5u);
    NewUIScreenManager::SetFocus(field);
    field->OnUpdate(1);
    EXPECT_TRUE(field->CursorShown());

    // Interface vertices arrive as fractions of the screen from 0 to 1 with y upwards, so the
    // projection spans exactly 0 to 1 on both axes.
    RglKit::BeginPixels(gl, kFrameWidth, kFrameHeight, vector4(0.08f, 0.1f, 0.18f, 1.0f));
    gl.setMatrixMode(projectionMatrix);
    gl.setIdentity();
    gl.multOrthographic2D(0.0f, 1.0f, 0.0f, 1.0f);
    gl.setMatrixMode(modelviewMatrix);
    NewUIScreenManager::DrawFunction();
    // Read after the draw: (50 - 0) / (100 - 0) of the width 400 is 200.
    EXPECT_EQ(progress->GetProgressRect().width, 200) << "half of the bar's 400";
    EXPECT_FALSE(gl.getCap(UIWindowKit::kBlendCap)) << "blending put back";
    EXPECT_FALSE(gl.getCap(UIWindowKit::kTexture2DCap)) << "texturing put back";
    EXPECT_FALSE(gl.getCap(UIWindowKit::kScissorCap)) << "the clip put back";
    // The pixels are copied out while the frame is still open. The comparison comes last and works
    // on that copy, after the frame is ended and the focus dropped.
    const std::vector<uint8_t> image = mWindow.readFrame();
    EXPECT_EQ(mWindow.error(), 0u) << "no OpenGL error";
    gl.endFrame();
    NewUIScreenManager::SetFocus(nullptr);
    EXPECT_EQ(RglKit::CompareWithReference(image, kFrameWidth, kFrameHeight, UI_PRIMITIVE_REFERENCES,
                                           "legacy_ui_input_controls"),
              "");
}

}  // namespace LegacyInputControlsDrawing
