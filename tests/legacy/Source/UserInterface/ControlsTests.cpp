// The legacy controls on the recording proxy: graphics placed, stretched, tiled and cut with their
// texture coordinates, a missing texture; buttons' looks by state, the flash, toggle sounds and
// loading; radio groups; text buttons' text colours by state; labels wrapped in the test font.
#include <gtest/gtest.h>

#include <string>

#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/UIFont.h"
#include "tests/Support/TestProgram.h"
#include "tests/legacy/Source/Render/Objects/LegacyFontKit.h"
#include "tests/legacy/Source/UserInterface/InterfaceElementKit.h"

// A namespace of its own: the toolkit's suites share one program, built in unity groups.
namespace legacy_controls_tests {

using ElementKit::ElementTest;
using ElementKit::kScreen;
using ElementKit::Rgba;
using ElementKit::Sent;
using ElementKit::Table;
using UI::InterfaceElement;


// These tests build each UI::Graphic directly, with no element round it, and read the result back
// from what the fixture's proxy recorded.
class LegacyGraphics : public ElementTest {};

// The area is one tile high, so the number of quads is the number of tiles in a single row. An
// exact multiple adds no empty tile: 64 gives two, while 65 needs a third that spans 64 to 96 and
// is cut back to 65.
TEST_F(LegacyGraphics, TilesRepeatUntilTheAreaIsCoveredAndTheClipCutsTheLast)
{
    struct Case {
        int areaWidth;
        size_t perRow;
        float lastRight;
    };
    const Case cases[] = {{64, 2, 64.0f}, {65, 3, 65.0f}, {96, 3, 96.0f}, {31, 1, 31.0f}};
    UI::Graphic tile(MakeTexture(32, 32), "tile");
    tile.m_size = UI::Size{32, 32};
    for (const Case& c : cases) {
        // The proxy is shared by all the cases and keeps adding to its record, so without this the
        // counts would include the quads of the cases before.
        proxy.sent.clear();
        const Rect_i area{0, 0, c.areaWidth, 32};
        // The same rectangle is both the area to fill and the clip, so a tile that runs past the
        // area is cut at its edge.
        tile.DrawRepeat(Vector_2i{0, 0}, area, area);
        const std::vector<Sent> quads = proxy.Of(Sent::Textured);
        // This has to stop the test on a mismatch, as back() on an empty vector below is
        // undefined.
        ASSERT_EQ(quads.size(), c.perRow) << c.areaWidth;
        EXPECT_FLOAT_EQ(quads.back().right, c.lastRight) << c.areaWidth;
    }
}

// A rectangle is x, y, width, height, while the expected values are edges: the target {10, 20, 40,
// 30} ends at right 50 and bottom 50. Stretching takes the smaller of the two scales: 20 x 10 in
// 40 x 100 could grow 2 or 10 times, so it becomes 40 x 20.
TEST_F(LegacyGraphics, PlacementSizesAndTheCutKeepTheTextureMapping)
{
    struct Case {
        const char* what;
        UI::Size size;
        Vector_2i position;
        bool stretch;
        Rect_i target, clip;
        // 1 centres the graphic across the target: (100 - 20) / 2 = 40 for the left edge. The
        // vertical alignment is passed as 0 in every case, which leaves the graphic at the top.
        unsigned hAlign;
        float left, top, right, bottom;
        // v is 1 at the top edge and 0 at the bottom. A cut moves the coordinate of the cut side
        // by the share lost: 20 of 40 units gone on the left gives u = 0.5, and 15 of 20 rows left
        // gives v = 1 - 15 / 20 = 0.25 at the bottom.
        float uLeft, vTop, uRight, vBottom;
    };
    const Case cases[] = {
        {"size 0 x 0 fills the target", {0, 0}, {0, 0}, false, {10, 20, 40, 30}, kScreen, 0, 10, 20, 50, 50, 0, 1, 1, 0},
        {"stretched into a tall target keeps the aspect", {20, 10}, {0, 0}, true, {0, 0, 40, 100}, kScreen, 0,
         0, 0, 40, 20, 0, 1, 1, 0},
        {"stretched into a wide target", {20, 10}, {0, 0}, true, {0, 0, 100, 20}, kScreen, 0, 0, 0, 40, 20, 0, 1, 1, 0},
        {"centred", {20, 10}, {0, 0}, false, {0, 0, 100, 20}, kScreen, 1, 40, 0, 60, 10, 0, 1, 1, 0},
        {"half outside the clip on the left: cut, not squashed", {40, 20}, {0, 0}, false, {0, 0, 40, 20},
         {20, 0, 100, 100}, 0, 20, 0, 40, 20, 0.5f, 1, 1, 0},
        {"cut at the bottom", {40, 20}, {0, 0}, false, {0, 0, 40, 20}, {0, 0, 100, 15}, 0, 0, 0, 40, 15, 0, 1, 1, 0.25f},
        {"its position is added", {10, 10}, {5, 6}, false, {0, 0, 40, 20}, kScreen, 0, 5, 6, 15, 16, 0, 1, 1, 0},
    };
    for (const Case& c : cases) {
        proxy.sent.clear();
        // A fresh graphic for each case, so that no size, position or stretch carries over from
        // the one before.
        UI::Graphic g(MakeTexture(8, 8), "g");
        g.m_size = c.size;
        g.m_position = c.position;
        g.m_stretchOnDraw = c.stretch;
        g.Draw(c.target, c.clip, c.hAlign, 0);
        ASSERT_EQ(proxy.Of(Sent::Textured).size(), 1u) << c.what;
        const Sent q = proxy.Of(Sent::Textured)[0];
        EXPECT_FLOAT_EQ(q.left, c.left) << c.what;
        EXPECT_FLOAT_EQ(q.top, c.top) << c.what;
        EXPECT_FLOAT_EQ(q.right, c.right) << c.what;
        EXPECT_FLOAT_EQ(q.bottom, c.bottom) << c.what;
        EXPECT_FLOAT_EQ(q.uv[0], c.uLeft) << c.what;
        EXPECT_FLOAT_EQ(q.uv[1], c.vTop) << c.what;
        EXPECT_FLOAT_EQ(q.uv[2], c.uRight) << c.what;
        EXPECT_FLOAT_EQ(q.uv[3], c.vBottom) << c.what;
    }
}

// Unlike the draw into a rectangle, where a position of (5, 6) moves the quad by just that, the
// draw at a point adds the position two times: 100 + 3 + 3 = 106 across and 100 + 4 + 4 = 108
// down.
TEST_F(LegacyGraphics, AtAPointThePositionCountsTwice)
{
    UI::Graphic g(MakeTexture(8, 8), "g");
    g.m_size = UI::Size{10, 10};
    g.m_position = Vector_2i{3, 4};
    g.Draw(Vector_2i{100, 100}, kScreen);
    ASSERT_EQ(proxy.Of(Sent::Textured).size(), 1u);
    EXPECT_FLOAT_EQ(proxy.Of(Sent::Textured)[0].left, 106.0f);
    EXPECT_FLOAT_EQ(proxy.Of(Sent::Textured)[0].top, 108.0f);
}

TEST_F(LegacyGraphics, AMissingTextureIsReportedAndDrawsNothingWithItsCoordinatesKept)
{
    const QvTest::FatalReportsExpected expected;
    // The pixel setting belongs to the class, not to one graphic. The earlier value is kept and
    // put back as soon as the graphic is loaded, before any check can end the test, so that other
    // tests don't inherit it.
    const bool pixels = UI::Graphic::SetUsePixelUVCoords(true);
    // The backslash is escaped once for C++ and once more for the table, so the path holds a
    // single one, as the expected report shows.
    Table t("t = { texture = 'DATA:UI\\\\NoSuchPicture.tga', size = {16, 16}, textureUV = {0, 0, 8, 8} }");
    UI::Graphic g(*t);
    UI::Graphic::SetUsePixelUVCoords(pixels);
    EXPECT_EQ(ElementKit::CountReports("Unable to retrieve UI (animated) texture (DATA:UI\\NoSuchPicture.tga)"), 1);
    EXPECT_EQ(g.GetTexture(), nullptr);
    float uv[4];
    g.GetUV(uv);
    // With no texture there is no size to divide the pixel coordinates by: the 8s of the table do
    // not show up, and the graphic has the coordinates of a whole picture.
    EXPECT_EQ((std::vector<float>{uv[0], uv[1], uv[2], uv[3]}), (std::vector<float>{0, 1, 1, 0}));
    g.Draw(Rect_i{0, 0, 16, 16}, kScreen, 0, 0);
    EXPECT_TRUE(proxy.sent.empty());
}

// The two spellings differ in how v is read. textureUV swaps its second and fourth numbers, so
// {0.1, 0.2, 0.3, 0.4} has 0.4 at the top and 0.2 at the bottom. textureUV_TL is taken as it
// stands and textureUV_WH is added to it: 0.25 + 0.5 = 0.75 on the right, 0.75 - 0.5 = 0.25 at the
// bottom.
TEST_F(LegacyGraphics, TextureCoordinatesFromTheTableInFileOrder)
{
    struct Case {
        const char* keys;
        float uL, vT, uR, vB;
    };
    const Case cases[] = {
        {"textureUV = {0.1, 0.2, 0.3, 0.4}", 0.1f, 0.4f, 0.3f, 0.2f},
        {"textureUV_TL = {0.25, 0.75}, textureUV_WH = {0.5, -0.5}", 0.25f, 0.75f, 0.75f, 0.25f},
    };
    for (const Case& c : cases) {
        Table t(std::string("t = { ") + c.keys + " }");
        UI::Graphic g(*t);
        float uv[4];
        g.GetUV(uv);
        EXPECT_FLOAT_EQ(uv[0], c.uL) << c.keys;
        EXPECT_FLOAT_EQ(uv[1], c.vT) << c.keys;
        EXPECT_FLOAT_EQ(uv[2], c.uR) << c.keys;
        EXPECT_FLOAT_EQ(uv[3], c.vB) << c.keys;
    }
}

// ---- Buttons --------------------------------------------------------------------------------

class LegacyButtons : public ElementTest {
protected:
    // The left button event that the tests pass to clicks, presses, releases and exits alike.
    static UI::MouseButton Left() { return UI::MouseButton{UI::MB_LeftDown, 0}; }
};

// The cases fix the order of precedence: a lit flash, then held with the mouse over, then pressed,
// then over, then the button's own look. Held counts only while the mouse is over the button, and
// over is passed by while flashes are still pending, even in their dark phase.
TEST_F(LegacyButtons, TheLookFollowsTheFirstMatchingState)
{
    struct Case {
        const char* what;
        bool flashLit, held, pressed, over;
        int flashCount;
        Color_4b fill;
    };
    // Each state has a colour of its own, so the fill of the one recorded quad tells which state
    // was chosen.
    const Color_4b own = Rgba(1, 0, 0, 255), flash = Rgba(2, 0, 0, 255), clicked = Rgba(3, 0, 0, 255),
                   pressed = Rgba(4, 0, 0, 255), over = Rgba(5, 0, 0, 255);
    const Case cases[] = {
        {"its own look", false, false, false, false, 0, own},
        {"over", false, false, false, true, 0, over},
        {"over with flashes pending", false, false, false, true, 2, own},
        {"toggled down", false, false, true, true, 0, pressed},
        {"held under the mouse", false, true, true, true, 0, clicked},
        {"held, the mouse gone", false, true, false, false, 0, own},
        {"flash lit wins", true, true, true, true, 1, flash},
    };
    for (const Case& c : cases) {
        proxy.sent.clear();
        UI::NewButton b(nullptr, "b", true);
        b.Resize(10, 10);
        b.m_backgroundColor = own;
        b.m_flashColor = flash, b.m_clickedColor = clicked, b.m_pressedColor = pressed, b.m_overColor = over;
        b.m_flashLit = c.flashLit;
        b.m_held = c.held ? 1 : 0;
        b.SetPressed(c.pressed);
        b.m_mouseOver = c.over;
        b.m_flashCount = c.flashCount;
        b.Draw2(Vector_2i{0, 0}, kScreen);
        ASSERT_EQ(proxy.Of(Sent::Quad).size(), 1u) << c.what;
        EXPECT_EQ(proxy.Of(Sent::Quad)[0].colour, c.fill) << c.what;
        // A draw that left the state's colour in the background would make it the button's own
        // look from the next frame on.
        EXPECT_EQ(b.m_backgroundColor, own) << c.what << ": given back after the draw";
    }
}

// The two graphics differ only in their texture, so the recorded texture pointer tells which one
// was drawn.
TEST_F(LegacyButtons, ADisabledButtonShowsItsDisabledGraphicByToggleState)
{
    Texture* up = MakeTexture(4, 4);
    Texture* down = MakeTexture(4, 4);
    UI::NewButton b(nullptr, "b", true);
    b.Resize(10, 10);
    b.m_disabledUnpressedGraphic = std::make_shared<UI::Graphic>(up, "up");
    b.m_disabledPressedGraphic = std::make_shared<UI::Graphic>(down, "down");
    b.SetEnabled(false);
    for (bool pressed : {false, true}) {
        proxy.sent.clear();
        b.SetPressed(pressed);
        b.Draw2(Vector_2i{0, 0}, kScreen);
        ASSERT_EQ(proxy.Of(Sent::Textured).size(), 1u);
        EXPECT_EQ(proxy.Of(Sent::Textured)[0].texture, pressed ? down : up);
    }
}

// The light goes on with the first update, stays for 500 ms and is off for 500 ms, so flashes
// start 1000 ms apart: at 100, 1100 and 2100.
TEST_F(LegacyButtons, ThreeFlashesLightThreeTimesForTheirSpeed)
{
    UI::NewButton b(nullptr, "b", false);
    b.m_flashSpeed = 500;
    b.m_flashCount = 3;
    // Lit phases: when each started and how long it lasted, in 100 ms updates.
    std::vector<std::pair<int, int>> lit;
    bool wasLit = false;
    // Running to 4000 leaves room for a fourth flash at 3100, which must not come once the count
    // is used up.
    for (int t = 100; t <= 4000; t += 100) {
        b.OnUpdate(100);
        if (b.FlashLit() && !wasLit)
            lit.push_back({t, 0});
        // Each update that finds the light on adds its 100 ms, the first included, so five lit
        // updates make 500.
        if (b.FlashLit())
            lit.back().second += 100;
        wasLit = b.FlashLit();
    }
    EXPECT_EQ(lit, (std::vector<std::pair<int, int>>{{100, 500}, {1100, 500}, {2100, 500}}));
    EXPECT_EQ(b.m_flashCount, 0);
}

TEST_F(LegacyButtons, AToggleClickedTwicePlaysPressedThenUnpressed)
{
    Table t("t = { toggleButton = 1, soundOnButtonPressed = 'down', soundOnButtonUnpressed = 'up' }");
    UI::NewButton b(*t);
    int clicks = 0;
    // The callback captures nothing, so it reaches the local count through a static pointer. The
    // pointer is set in a separate statement because a static's initialiser runs only once, and a
    // repeated run would keep the address of an old local.
    static int* counter = nullptr;
    counter = &clicks;
    b.m_buttonClickedCallbacks.push_back([](InterfaceElement*) { ++*counter; });
    b.OnMouseClicked(Vector_2i{}, Left());
    EXPECT_TRUE(b.IsPressed());
    b.OnMouseClicked(Vector_2i{}, Left());
    EXPECT_FALSE(b.IsPressed());
    EXPECT_EQ(ElementKit::SoundsPlayed(), (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(clicks, 2);
}

// A right press does not hold the button. The toggle is pressed before the mouse leaves, which is
// the case where leaving keeps the hold; the release then ends it although the mouse has already
// left.
TEST_F(LegacyButtons, HoldingFollowsTheLeftButtonAndLeaving)
{
    UI::NewButton b(nullptr, "b", true);
    b.OnMousePressed(Vector_2i{}, UI::MouseButton{UI::MB_RightDown, 0});
    EXPECT_EQ(b.m_held, 0);
    b.OnMousePressed(Vector_2i{}, Left());
    EXPECT_EQ(b.m_held, 1);
    b.SetPressed(true);
    b.OnMouseExit(Vector_2i{}, Left());
    EXPECT_EQ(b.m_held, 1) << "a pressed toggle stays held";
    b.OnMouseReleased(Vector_2i{}, Left());
    EXPECT_EQ(b.m_held, 0);
}

// Colours missing from the table come from another one: over takes the background, the flash
// border takes the border, and clicked takes pressed.
TEST_F(LegacyButtons, LoadingTakesStateColoursFromTheElementUnlessGiven)
{
    Table t("t = { backgroundColor = {1, 2, 3, 255}, borderColor = {4, 5, 6, 255}, pressedColor = {7, 7, 7, 255},"
            "      flashSpeed = 250 }");
    UI::NewButton b(*t);
    EXPECT_EQ(b.m_overColor, Rgba(1, 2, 3, 255));
    EXPECT_EQ(b.m_flashBorderColor, Rgba(4, 5, 6, 255));
    EXPECT_EQ(b.m_pressedColor, Rgba(7, 7, 7, 255));
    EXPECT_EQ(b.m_clickedColor, Rgba(7, 7, 7, 255)) << "pressed also sets clicked";
    EXPECT_EQ(b.m_flashSpeed, 250);
}

TEST_F(LegacyButtons, ARadioButtonUnpressesItsSiblingsAndCallsOnlyItsOwnHandlers)
{
    InterfaceElement group(nullptr, "group");
    static std::vector<std::string> selected;
    // The list is static so that the callbacks can reach it without a capture, and so it has to be
    // emptied for a repeated run.
    selected.clear();
    std::vector<UI::RadioButton*> buttons;
    for (const char* name : {"a", "b", "c"}) {
        auto* r = new UI::RadioButton(&group, name);
        r->m_selectedCallbacks.push_back([](InterfaceElement* e) { selected.push_back(e->GetName()); });
        buttons.push_back(r);
    }
    // One sibling is put down by SetSelected and another by SetPressed, so the click has to
    // release a button whichever way it went down.
    buttons[0]->SetSelected(true);
    buttons[2]->SetPressed(true);
    // Drops whatever the setup above reported, leaving only the calls made by the click.
    selected.clear();
    buttons[1]->OnMouseClicked(Vector_2i{}, Left());
    EXPECT_EQ(selected, (std::vector<std::string>{"b"}));
    EXPECT_FALSE(buttons[0]->IsPressed());
    EXPECT_FALSE(buttons[0]->IsSelected());
    EXPECT_TRUE(buttons[1]->IsPressed());
    EXPECT_TRUE(buttons[1]->IsSelected());
    EXPECT_FALSE(buttons[2]->IsPressed());
    buttons[1]->OnMouseClicked(Vector_2i{}, Left());
    EXPECT_TRUE(buttons[1]->IsPressed()) << "a click never unselects";
}

// The flash and clicked text colours are left unset on purpose, to show what is used in their
// place: over for a lit flash, pressed for a button held under the mouse.
TEST_F(LegacyButtons, ATextButtonsTextTakesItsStatesColourWhenOneIsSet)
{
    struct Case {
        const char* what;
        bool enabled, flashLit, held, pressed, over;
        Color_4b text;
    };
    const Color_4b normal = Rgba(9, 9, 9, 255);
    const Case cases[] = {
        {"normal", true, false, false, false, false, normal},
        {"disabled", false, false, false, false, false, Rgba(1, 0, 0, 255)},
        {"flash lit without a flash colour: the over colour", true, true, false, false, false, Rgba(2, 0, 0, 255)},
        {"held under the mouse without a clicked colour: pressed", true, false, true, false, true, Rgba(3, 0, 0, 255)},
        {"toggled down", true, false, false, true, false, Rgba(3, 0, 0, 255)},
        {"over", true, false, false, false, true, Rgba(2, 0, 0, 255)},
    };
    for (const Case& c : cases) {
        proxy.sent.clear();
        UI::TextButton b(nullptr, "b", true);
        b.Resize(50, 20);
        b.Text().color = normal;
        b.SetText(L"go", true);
        b.m_disabledTextColor = Rgba(1, 0, 0, 255);
        b.m_overTextColor = Rgba(2, 0, 0, 255);
        b.m_pressedTextColor = Rgba(3, 0, 0, 255);
        b.SetEnabled(c.enabled);
        b.m_flashLit = c.flashLit;
        b.m_held = c.held ? 1 : 0;
        b.SetPressed(c.pressed);
        b.m_mouseOver = c.over;
        b.Draw2(Vector_2i{0, 0}, kScreen);
        ASSERT_EQ(proxy.Of(Sent::Text).size(), 1u) << c.what;
        EXPECT_EQ(proxy.Of(Sent::Text)[0].colour, c.text) << c.what;
        // As with the background, the state's colour is lent to the text for the draw only.
        EXPECT_EQ(b.Text().color, normal) << c.what << ": given back";
    }
}

// ---- Labels in the test font -------------------------------------------------------------------

class LegacyLabels : public ElementTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up before the fonts are built, and TearDown goes the other way
        // round.
        ElementTest::SetUp();
        mFonts = std::make_unique<LegacyFontKit::BuiltFonts>(FontSystem::FontNameMap{{"default", "data:Face10"}},
                                                             std::vector<std::string>{"default"});
        // A fatal failure in SetUp makes gtest skip the test body, so no label is measured without
        // a typeface.
        ASSERT_NE(FontSystem::instance()->currentTypeface(), nullptr);
    }
    void TearDown() override
    {
        // Released by hand, as the member's own destructor would run only after the base fixture's
        // TearDown.
        mFonts.reset();
        ElementTest::TearDown();
    }
    std::unique_ptr<LegacyFontKit::BuiltFonts> mFonts;
};

TEST_F(LegacyLabels, AWrappingLabelKeepsItsWidthAndGrowsInHeight)
{
    Table t("t = { size = {60, 10}, autosize = 1, wrapping = 1, text = 'one' }");
    UI::NewTextLabel label(*t);
    EXPECT_EQ(label.m_size.width, 60);
    const int oneLine = label.m_size.height;
    // A height of 0 would let nearly any later height pass as more than two lines.
    ASSERT_GT(oneLine, 1);
    label.SetText(L"one two three four five six seven eight nine ten", true);
    EXPECT_EQ(label.m_size.width, 60);
    EXPECT_GT(label.m_size.height, 2 * oneLine);
    EXPECT_NE(label.Text().GetWrappedText().find(L'\n'), std::wstring::npos);
}

// The margins count on both sides: 2 x 2 = 4 is added to the text's width and 2 x 1 = 2 to its
// height.
TEST_F(LegacyLabels, AnAutoSizedLabelTakesItsTextsWidthWithoutWrapping)
{
    Table t("t = { autosize = 1, marginWidth = 2, marginHeight = 1, text = 'abc' }");
    UI::NewTextLabel label(*t);
    long w = 0, h = 0;
    label.Text().GetSize(w, h);
    ASSERT_GT(w, 0);
    EXPECT_EQ(label.m_size.width, w + 4);
    EXPECT_EQ(label.m_size.height, h + 2);
}

// The first row fills in values without their flags, and they must be ignored for the defaults.
// The rows depend on their order: justification 7 is out of range and keeps the Centre set by the
// row before, while colour and shadow, not flagged there, go back to their defaults.
TEST_F(LegacyLabels, FontStylesSetTheFontSystemFieldByField)
{
    struct Case {
        const char* what;
        uint32_t flags;
        int32_t justification;
        float red;
        bool dropShadow;
        const char* font;
        FontSystem::Justification expectedJustification;
        float expectedRed;
        bool expectedShadow;
    };
    const Case cases[] = {
        {"nothing given: the defaults", 0, 2, 0.5f, true, "default", FontSystem::Left, 1.0f, false},
        {"justification, colour and shadow given",
         UIText::JustificationGiven | UIText::ColourGiven | UIText::DropShadowGiven, 2, 0.5f, true, "default",
         FontSystem::Centre, 0.5f, true},
        {"an out-of-range justification leaves the one before", UIText::JustificationGiven, 7, 0.5f, false, "default",
         FontSystem::Centre, 1.0f, false},
    };
    FontSystem* fonts = FontSystem::instance();
    for (const Case& c : cases) {
        UIText style;
        style.flags = c.flags;
        style.justification = c.justification;
        style.colour[0] = c.red;
        style.dropShadow = c.dropShadow;
        style.font = c.font;
        UIFont::ApplyFontStyle(style);
        EXPECT_EQ(fonts->justification(), c.expectedJustification) << c.what;
        EXPECT_FLOAT_EQ(fonts->colour().x, c.expectedRed) << c.what;
        EXPECT_EQ(fonts->dropShadow(), c.expectedShadow) << c.what;
    }
    // A font that does not load leaves the current one.
    BitmapFont* before = fonts->currentFont();
    UIText missing;
    missing.flags = UIText::FontGiven;
    missing.font = "nowhere";
    // The font is flagged as given, so the lookup is really tried and fails, and the current font
    // must survive it.
    UIFont::ApplyFontStyle(missing);
    EXPECT_EQ(fonts->currentFont(), before);
}

// The text holds a backslash and the letter n, two characters. With wrapping on, GetText itself
// returns a real line break in their place, not only the wrapped text.
TEST_F(LegacyLabels, BackslashNBreaksALineOnlyWhileWrapping)
{
    for (bool wrapping : {false, true}) {
        UI::NewTextLabel label(nullptr, "label");
        label.Resize(200, 20);
        label.SetWrapping(wrapping);
        label.SetText(L"a\\nb", true);
        EXPECT_EQ(label.Text().GetText(), wrapping ? L"a\nb" : L"a\\nb") << wrapping;
    }
    // Four backslashes here are two in the table's source and one in the loaded string, so the
    // label gets the same two characters as in the loop above.
    Table t("t = { size = {200, 20}, wrapping = 1, text = 'a\\\\nb' }");
    UI::NewTextLabel loaded(*t);
    EXPECT_EQ(loaded.Text().GetText(), L"a\nb") << "a file's text too";
}

}  // namespace legacy_controls_tests
