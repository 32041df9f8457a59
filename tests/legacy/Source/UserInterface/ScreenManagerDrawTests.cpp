// The legacy screen manager's draw on the drawing kit's window: two overlapping screens of styled
// controls (styles from a sheet the test writes over the legacy data's art) and a dialog centred
// over them, activated in that order, the mouse over a button of the newer screen brought there by
// the manager's own input sweep. `DrawFunction` sets and restores the interface's render state
// itself; the frame is compared with references/legacy_ui_screens.png.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Source/Engine/region.h"
#include "Source/Platform/PlatImpl.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/UIDialog.h"
#include "Source/UserInterface/UIDirectRenderer.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/UserInterface/InterfaceElementKit.h"
#include "tests/legacy/Source/UserInterface/UIWindowKit.h"

// A namespace of its own: the program's sources are compiled as one unit.
namespace LegacyScreenDrawing {

using UI::InterfaceElement;
using UI::NewUIScreen;
using UI::NewUIScreenManager;
using UIWindowKit::kFrameHeight;
using UIWindowKit::kFrameWidth;

// The styles' names are the test's own: a sheet read before (the interface's shipped one) holds
// styles of the plain names, and a name already held is found first.
const char* const kSheet =
    "Sheet = {\n"
    "  StringAttributes = { { name = 'panelText', string = '220,228,240,255' },\n"
    "                       { name = 'highlight', string = '255,210,90,255' },\n"
    "                       { name = 'dimmed', string = '140,140,150,255' } },\n"
    "  defaultElementStyle = 'drawPlain', defaultTextStyle = 'drawText', defaultButtonStyle = 'drawButton',\n"
    "  drawText = { type = 'Text', font = 'default', color = 'panelText', hAlign = 'Left', vAlign = 'Top' },\n"
    "  drawCentred = { type = 'Text', font = 'default', color = 'panelText', hAlign = 'Center', vAlign = 'Middle' },\n"
    "  drawPlain = { type = 'InterfaceElement', backgroundColor = { 0, 0, 0, 0 } },\n"
    "  drawPanel = { type = 'InterfaceElement', marginWidth = 8, marginHeight = 8, borderWidth = 2,\n"
    "            borderColor = { 170, 190, 220, 255 }, backgroundColor = { 16, 26, 52, 230 },\n"
    "            BackgroundGraphic = { texture = 'data:UI\\\\NewUI\\\\art\\\\panel.tga', size = { 0, 0 } } },\n"
    "  drawWarm = { type = 'InterfaceElement', marginWidth = 8, marginHeight = 8, borderWidth = 3,\n"
    "           borderColor = { 240, 170, 80, 255 }, backgroundColor = { 70, 36, 24, 240 } },\n"
    "  drawGrid = { type = 'InterfaceElement', backgroundRepeat = 1,\n"
    "           BackgroundGraphic = { texture = 'data:UI\\\\NewUI\\\\art\\\\tile.tga', size = { 32, 32 } } },\n"
    "  drawButton = { type = 'Button', size = { 160, 40 }, marginWidth = 4, marginHeight = 2,\n"
    "    DefaultGraphic = { texture = 'data:UI\\\\NewUI\\\\art\\\\button.tga' },\n"
    "    OverGraphic = { texture = 'data:UI\\\\NewUI\\\\art\\\\button_over.tga' },\n"
    "    PressedGraphic = { texture = 'data:UI\\\\NewUI\\\\art\\\\button_pressed.tga' },\n"
    "    FlashGraphic = { texture = 'data:UI\\\\NewUI\\\\art\\\\button_flash.tga' },\n"
    "    DisabledGraphic = { texture = 'data:UI\\\\NewUI\\\\art\\\\button_disabled.tga' },\n"
    "    Text = { textStyle = 'drawCentred' }, overTextColor = 'highlight', disabledTextColor = 'dimmed' },\n"
    "}\n";

// The older screen: a panel over the left of the window with a tiled strip, a title and two
// buttons, the second disabled.
const char* const kBack =
    "t = { type = 'Frame', name = 'back', style = 'drawPanel', position = {30, 30}, size = {440, 500};\n"
    "  { type = 'Frame', name = 'strip', style = 'drawGrid', position = {0, 0}, size = {424, 64} },\n"
    "  { type = 'TextLabel', name = 'title', position = {10, 90}, size = {400, 40}, text = 'Fleet orders' },\n"
    "  { type = 'TextButton', name = 'launch', position = {20, 160}, text = 'Launch' },\n"
    "  { type = 'TextButton', name = 'recall', position = {20, 220}, text = 'Recall', enabled = 0 },\n"
    "}\n";
// The newer screen's panel, overlapping the older one's right half.
const char* const kFront =
    "t = { type = 'Frame', name = 'front', style = 'drawWarm', position = {0, 0}, size = {420, 360};\n"
    "  { type = 'TextLabel', name = 'caption', position = {10, 10}, size = {380, 40}, text = 'Reserves' },\n"
    "  { type = 'TextButton', name = 'hovered', position = {20, 300}, text = 'Deploy' },\n"
    "}\n";
// The dialog: 300 x 200, centred in the interface (at x = 250, y = 200).
const char* const kDialog =
    "t = { type = 'Frame', name = 'dialog', style = 'drawPanel', position = {0, 0}, size = {300, 200};\n"
    "  { type = 'TextLabel', name = 'question', position = {0, 20}, size = {284, 40}, text = 'Accept?',\n"
    "    Text = { textStyle = 'drawCentred' } },\n"
    "  { type = 'TextButton', name = 'yes', position = {10, 120}, size = {120, 40}, text = 'Yes' },\n"
    "  { type = 'TextButton', name = 'no', position = {154, 120}, size = {120, 40}, text = 'No' },\n"
    "}\n";

class LegacyScreenManagerDraw : public UIWindowKit::InterfaceWindowTest {
protected:
    void SetUp() override
    {
        UIWindowKit::InterfaceWindowTest::SetUp();
        // Of the platform only its input: the whole platform, spawned, would stay for the other
        // suites of the program, and a window opened under it shows no texts.
        mOwnInput = InputImpl::i() == nullptr;
        InputImpl::startup();
        ElementKit::Reports().clear();
        dbSilentErrors(true);
        dbOutputHandlerAdd(ElementKit::KeepReport);
        QvTest::WriteFile(mDir / "sheet.lua", kSheet);
        ASSERT_TRUE(mSheets.Made());
        ASSERT_TRUE(UI::StyleSheet::i()->Load("sheets:sheet.lua", "Sheet"));
        ASSERT_NE(InputImpl::i(), nullptr);
        InputImpl::i()->initialize();
        ASSERT_TRUE(regStartup());
        ASSERT_TRUE(NewUIScreenManager::Create());
    }
    void TearDown() override
    {
        NewUIScreenManager::Destroy();
        regShutdown();
        InputImpl::i()->denitialize();
        if (mOwnInput)
            InputImpl::shutdown();
        UI::StyleSheet::Destroy();
        dbOutputHandlerRmv(ElementKit::KeepReport);
        UIWindowKit::InterfaceWindowTest::TearDown();
    }

    // A screen of the rectangle holding the described tree, loaded and shown as a popup.
    template <class T = NewUIScreen>
    T* Show(const char* name, const char* description, Rect_i at)
    {
        mTables.push_back(std::make_unique<ElementKit::Table>(description));
        ElementKit::Table& table = *mTables.back();
        EXPECT_TRUE(table.Loaded()) << name;
        T* screen = new T(name);
        screen->Move(Vector_2i{at.x, at.y});
        screen->Resize(UI::Size{at.width, at.height});
        screen->Root()->Resize(at.width, at.height);
        screen->AddElement(InterfaceElement::NewCreate(*table, "Frame"));
        NewUIScreenManager::i()->LoadScreen(screen);
        NewUIScreenManager::i()->ActivateScreen(screen, UI::ePopup);
        return screen;
    }

    QvTest::TempDir mDir;
    ElementKit::FolderAlias mSheets{"sheets", "screen draw sheets", mDir.Path()};
    std::vector<std::unique_ptr<ElementKit::Table>> mTables;
    bool mOwnInput = false;
};

TEST_F(LegacyScreenManagerDraw, TwoOverlappingScreensAndACentredDialog)
{
    Show("back", kBack, Rect_i{0, 0, 800, 600});
    NewUIScreen* front = Show("front", kFront, Rect_i{360, 90, 420, 360});
    UI::UIDialog* dialog = Show<UI::UIDialog>("dialog", kDialog, Rect_i{250, 200, 300, 200});
    EXPECT_EQ(ElementKit::CountReports("Unable to retrieve"), 0) << "every picture loaded";
    EXPECT_EQ(ElementKit::CountReports("not found"), 0) << "every style found";

    // The mouse over the newer screen's button, outside the dialog: the sweep lights it.
    InputImpl::i()->setCursorPosition((360 + 60 + 0.5f) / 800.0f, 1.0f - (90 + 330 + 0.5f) / 600.0f);
    NewUIScreenManager::i()->UpdateFunction(0.016f);
    InterfaceElement* hovered = front->FindNamedElement("hovered");
    ASSERT_NE(hovered, nullptr);
    EXPECT_TRUE(hovered->IsMouseOver());
    EXPECT_EQ(NewUIScreenManager::i()->ActiveScreens().back(), dialog) << "the dialog on top";

    RglKit::BeginPixels(gl, kFrameWidth, kFrameHeight, vector4(0.08f, 0.1f, 0.18f, 1.0f));
    gl.setMatrixMode(projectionMatrix);
    gl.setIdentity();
    gl.multOrthographic2D(0.0f, 1.0f, 0.0f, 1.0f);
    gl.setMatrixMode(modelviewMatrix);
    NewUIScreenManager::DrawFunction();
    // Eight texts: three labels and five buttons.
    EXPECT_EQ(UIDirectRenderer::GetStat()[2].count, 8);
    EXPECT_FALSE(gl.getCap(UIWindowKit::kBlendCap)) << "blending put back";
    EXPECT_FALSE(gl.getCap(UIWindowKit::kSmoothCap)) << "flat shading again";
    EXPECT_FALSE(gl.getCap(UIWindowKit::kTexture2DCap)) << "texturing put back";
    EXPECT_FALSE(gl.getCap(UIWindowKit::kScissorCap)) << "the clip put back";
    const std::vector<uint8_t> image = mWindow.readFrame();
    EXPECT_EQ(mWindow.error(), 0u) << "no OpenGL error";
    gl.endFrame();
    EXPECT_EQ(RglKit::CompareWithReference(image, kFrameWidth, kFrameHeight, UI_PRIMITIVE_REFERENCES,
                                           "legacy_ui_screens"),
              "");
}

}  // namespace LegacyScreenDrawing
