// The legacy element's drawing on the recording proxy: background, children and lines in that
// order, culling against the clip (edges touching count), hidden children, the disabled look of
// an enabled child under a disabled parent, the disabled graphic, alignment offsets, borders with
// a transparent fill, the greyscale graphic through the shader slot; and the help tips.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "tests/legacy/Source/UserInterface/InterfaceElementKit.h"

// A namespace of its own: the toolkit's suites share one program, built in unity groups.
namespace legacy_element_draw_tests {

using ElementKit::ElementTest;
using ElementKit::kScreen;
using ElementKit::Rgba;
using ElementKit::Sent;
using UI::InterfaceElement;

class LegacyElementDrawing : public ElementTest {
protected:
    // A frame at (x, y) of w x h with a solid background.
    static UI::NewFrame* Solid(InterfaceElement* parent, const char* name, int x, int y, int w, int h, Color_4b colour)
    {
        auto* e = new UI::NewFrame(parent, name);
        e->Move(x, y);
        e->Resize(w, h);
        e->m_backgroundColor = colour;
        // The disabled colour keeps red, green and blue and differs only in alpha, so a recorded
        // fill tells by itself how the frame was drawn: (2, 2, 2, 255) enabled, (2, 2, 2, 128)
        // disabled.
        e->m_disabledColor = Rgba(colour.r, colour.g, colour.b, 128);
        return e;
    }
    // The fill quads' colours in the order sent.
    std::vector<Color_4b> FillColours() const
    {
        // Takes plain quads only. Textured and shaded ones are left out, while an element's lines
        // do appear here, since they are sent as plain quads too.
        std::vector<Color_4b> colours;
        for (const Sent& s : proxy.Of(Sent::Quad))
            colours.push_back(s.colour);
        return colours;
    }
};


TEST_F(LegacyElementDrawing, BackgroundThenChildrenInOrderThenLinesCutToTheInnerArea)
{
    UI::NewFrame root(nullptr, "root");
    root.Resize(200, 100);
    root.m_marginWidth = 10;
    root.m_marginHeight = 5;
    root.m_backgroundColor = Rgba(1, 0, 0, 255);
    Solid(&root, "first", 0, 0, 50, 50, Rgba(2, 0, 0, 255));
    // Starts at 110 + 20 = 130 and would reach 630, far past the root, so its right edge shows
    // whether the clip was applied.
    Solid(&root, "second", 20, 20, 500, 50, Rgba(3, 0, 0, 255));
    UI::Line line;
    line.p1 = Vector_2i{0, 0}, line.p2 = Vector_2i{0, 40}, line.width = 1, line.colour = Rgba(4, 0, 0, 255);
    root.AddLine(line);
    root.Draw2(Vector_2i{100, 100}, kScreen);

    EXPECT_EQ(FillColours(), (std::vector<Color_4b>{Rgba(1, 0, 0, 255), Rgba(2, 0, 0, 255), Rgba(3, 0, 0, 255),
                                                    Rgba(4, 0, 0, 255)}));
    const std::vector<Sent> quads = proxy.Of(Sent::Quad);
    ASSERT_EQ(quads.size(), 4u);
    // The root's fill, then the first child at the inner origin (110, 105).
    EXPECT_FLOAT_EQ(quads[0].left, 100.0f);
    EXPECT_FLOAT_EQ(quads[0].right, 300.0f);
    EXPECT_FLOAT_EQ(quads[1].left, 110.0f);
    EXPECT_FLOAT_EQ(quads[1].top, 105.0f);
    // The wide child is cut at the inner area's right edge (300 - 10).
    EXPECT_FLOAT_EQ(quads[2].right, 290.0f);
    // Lines take the margins a second time: (100 + 10 + 10, 100 + 5 + 5).
    EXPECT_FLOAT_EQ(quads[3].left, 120.0f);
    EXPECT_FLOAT_EQ(quads[3].top, 110.0f);
    // Each child kept the clip it was given.
    EXPECT_EQ(root.GetChildren()[1]->m_lastClipRect, (Rect_i{110, 105, 180, 90}));
}

TEST_F(LegacyElementDrawing, ChildrenAreCulledAgainstTheClipWithTouchingEdgesDrawn)
{
    // Touching is judged on the edges: x = 100 equals the clip's right edge and is drawn, 101 is
    // past it and is not. From above, y = -20 with height 20 ends at 0, the clip's top edge, and
    // is drawn.
    struct Case {
        const char* what;
        int x, y, w, h;
        bool visible;
        bool drawn;
    };
    // The clip is the parent's inner area (0, 0) to (100, 100).
    const Case cases[] = {
        {"inside", 10, 10, 20, 20, true, true},
        {"one unit right of the clip, touching its edge", 100, 10, 20, 20, true, true},
        {"two units right of it", 101, 10, 20, 20, true, false},
        {"touching the top from above", 10, -20, 20, 20, true, true},
        {"hidden", 10, 10, 20, 20, false, false},
        {"no width", 10, 10, 0, 20, true, false},
    };
    for (const Case& c : cases) {
        // The proxy outlives the loop's elements, so what the previous case sent has to go first.
        proxy.sent.clear();
        UI::NewFrame root(nullptr, "root");
        root.Resize(100, 100);
        UI::NewFrame* child = Solid(&root, "child", c.x, c.y, c.w, c.h, Rgba(9, 9, 9, 255));
        // Resizing never goes below one unit; a degenerate size is set as it is.
        child->m_size.width = c.w;
        child->m_visible = c.visible;
        UI::NewFrame* grandChild = Solid(child, "grandChild", 0, 0, 5, 5, Rgba(8, 8, 8, 255));
        // A rectangle that this draw would not hand out, so any change shows that the draw reached
        // the element.
        child->m_lastClipRect = grandChild->m_lastClipRect = Rect_i{1, 1, 1, 1};
        root.Draw2(Vector_2i{0, 0}, Rect_i{0, 0, 100, 100});
        const std::vector<Color_4b> fills = FillColours();
        // The root has no background of its own, so a drawn child's fill is the first one sent.
        // The empty check comes first because a culled child may leave nothing to index.
        EXPECT_EQ(!fills.empty() && fills[0] == Rgba(9, 9, 9, 255), c.drawn) << c.what;
        EXPECT_EQ(child->m_lastClipRect, (Rect_i{0, 0, 100, 100})) << c.what << ": given also when not drawn";
        // Only the hidden case says anything about the grandchild; for a child culled by its
        // position or width its clip is left unchecked.
        if (!c.visible) {
            EXPECT_EQ(grandChild->m_lastClipRect, (Rect_i{1, 1, 1, 1})) << "a hidden child's own children are not reached";
        }
    }
}

TEST_F(LegacyElementDrawing, AnEnabledChildOfADisabledFrameDrawsDisabledAndStaysEnabled)
{
    UI::NewFrame root(nullptr, "root");
    root.Resize(100, 100);
    root.m_backgroundColor = Rgba(1, 1, 1, 255);
    root.m_disabledColor = Rgba(1, 1, 1, 64);
    UI::NewFrame* child = Solid(&root, "child", 0, 0, 10, 10, Rgba(2, 2, 2, 255));
    // Only the root's own flag is changed. The child has to take the disabled look from its parent
    // during the draw, without its own flag being written, or enabling the root again would leave
    // it disabled.
    root.SetEnabled(false);
    root.Draw2(Vector_2i{0, 0}, kScreen);
    EXPECT_EQ(FillColours(), (std::vector<Color_4b>{Rgba(1, 1, 1, 64), Rgba(2, 2, 2, 128)}));
    EXPECT_TRUE(child->GetEnabled());
}

TEST_F(LegacyElementDrawing, ADisabledGraphicShowsWithTheFillAloneAndChildrenStillDraw)
{
    Texture* disabled = MakeTexture(16, 16);
    Texture* background = MakeTexture(16, 16);
    UI::NewFrame root(nullptr, "root");
    root.Resize(100, 100);
    root.m_backgroundColor = Rgba(1, 1, 1, 255);
    root.m_disabledColor = Rgba(1, 1, 1, 32);
    root.m_disabledGraphic = std::make_shared<UI::Graphic>(disabled, "disabled");
    root.m_backgroundGraphic = std::make_shared<UI::Graphic>(background, "background");
    // Both background graphics use one texture, so in the enabled draw quads 1 and 2 must both
    // carry it. Disabled, the three quads are fill, disabled graphic and child; enabled, the four
    // are fill, two backgrounds and child.
    root.m_backgroundGraphic2 = std::make_shared<UI::Graphic>(background, "second");
    root.m_backgroundGraphic2Visible = true;
    Solid(&root, "child", 0, 0, 10, 10, Rgba(2, 2, 2, 255));
    root.SetEnabled(false);
    root.Draw2(Vector_2i{0, 0}, kScreen);
    const std::vector<Sent> quads = proxy.Quads();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].kind, Sent::Quad);
    EXPECT_EQ(quads[0].colour, Rgba(1, 1, 1, 32));
    EXPECT_EQ(quads[1].kind, Sent::Textured);
    EXPECT_EQ(quads[1].texture, disabled);
    EXPECT_EQ(quads[2].colour, Rgba(2, 2, 2, 128)) << "the child, disabled like its parent";

    proxy.sent.clear();
    root.SetEnabled(true);
    root.Draw2(Vector_2i{0, 0}, kScreen);
    const std::vector<Sent> enabled = proxy.Quads();
    ASSERT_EQ(enabled.size(), 4u);
    EXPECT_EQ(enabled[1].texture, background);
    EXPECT_EQ(enabled[2].texture, background);
}

TEST_F(LegacyElementDrawing, BordersSendABorderedRectangleEvenWithATransparentFill)
{
    // A border is four bands, each a quad. A fully transparent fill sends none, which leaves 4; a
    // visible fill adds one for 5; without any border width only the fill remains.
    struct Case {
        const char* what;
        int inner, outer;
        Color_4b fill, border;
        size_t quads;  // fill and four bands
    };
    const Case cases[] = {
        {"transparent fill, inner border", 2, 0, Rgba(0, 0, 0, 0), Rgba(5, 5, 5, 255), 4},
        {"fill and ring outside", 0, 2, Rgba(6, 6, 6, 255), Rgba(5, 5, 5, 255), 5},
        {"no widths: the plain fill", 0, 0, Rgba(6, 6, 6, 255), Rgba(5, 5, 5, 255), 1},
    };
    for (const Case& c : cases) {
        proxy.sent.clear();
        UI::NewFrame e(nullptr, "e");
        e.Resize(40, 40);
        e.m_borderWidth = c.inner;
        e.m_outerBorderWidth = c.outer;
        e.m_backgroundColor = c.fill;
        e.m_borderColor = c.border;
        e.Draw2(Vector_2i{10, 10}, kScreen);
        EXPECT_EQ(proxy.Of(Sent::Quad).size(), c.quads) << c.what;
        // A clip is set once when either width is above zero, and the plain fill sets none.
        EXPECT_EQ(proxy.Of(Sent::Clip).size(), c.inner + c.outer > 0 ? 1u : 0u) << c.what;
    }
}

TEST_F(LegacyElementDrawing, AlignedChildrenAreOffsetForDrawingOnly)
{
    struct Case {
        // 0 keeps the near edge, 1 centres, 2 goes to the far edge, and the child's own position
        // is added on top. Across, the free space is 90 - 31 = 59, whose half is cut to 29; down,
        // it is 50 - 20 = 30, half of it 15. Centred, the left edge is thus 5 + 2 + 29 = 36.
        int hAlign, vAlign;
        float left, top;
    };
    // Inner area 100 - 2 x 5 = 90 wide, 60 - 2 x 5 = 50 high; the child 31 x 20 at (2, 3).
    const Case cases[] = {{0, 0, 5 + 2, 5 + 3}, {1, 1, 5 + 2 + 29, 5 + 3 + 15}, {2, 2, 5 + 2 + 59, 5 + 3 + 30}};
    for (const Case& c : cases) {
        proxy.sent.clear();
        UI::NewFrame root(nullptr, "root");
        root.m_marginWidth = root.m_marginHeight = 5;
        root.Resize(100, 60);
        UI::NewFrame* child = Solid(&root, "child", 2, 3, 31, 20, Rgba(7, 7, 7, 255));
        child->m_hAlign = c.hAlign;
        child->m_vAlign = c.vAlign;
        root.Draw2(Vector_2i{0, 0}, kScreen);
        ASSERT_EQ(proxy.Of(Sent::Quad).size(), 1u);
        EXPECT_FLOAT_EQ(proxy.Of(Sent::Quad)[0].left, c.left) << c.hAlign;
        EXPECT_FLOAT_EQ(proxy.Of(Sent::Quad)[0].top, c.top) << c.vAlign;
        // The offset must not be written back into the position, or the next draw would add it
        // again.
        EXPECT_EQ(child->GetPosition(), (Vector_2i{2, 3}));
    }
}

TEST_F(LegacyElementDrawing, AGreyscaleTintedGraphicIsDrawnThroughTheShaderAndGivenBack)
{
    Texture* texture = MakeTexture(8, 8);
    UI::NewFrame e(nullptr, "e");
    e.Resize(20, 20);
    // The test keeps its own reference so that it can look at the graphic after the draw. Elements
    // may share one graphic, so the greyscale flag and tint an element applies must be undone:
    // white and not black and white afterwards.
    auto graphic = std::make_shared<UI::Graphic>(texture, "shared");
    e.m_backgroundGraphic = graphic;
    e.m_greyscale = true;
    e.m_backgroundGraphicColor = Rgba(10, 20, 30, 200);
    e.Draw2(Vector_2i{0, 0}, kScreen);
    ASSERT_EQ(proxy.Quads().size(), 1u);
    EXPECT_EQ(proxy.Quads()[0].kind, Sent::Shaded);
    EXPECT_EQ(proxy.Quads()[0].colour, Rgba(10, 20, 30, 200));
    EXPECT_FALSE(graphic->GetBlackAndWhite());
    EXPECT_EQ(graphic->GetColor(), Rgba(255, 255, 255, 255));

    // A graphic black and white of its own stays so under an element without greyscale.
    proxy.sent.clear();
    graphic->SetBlackAndWhite(true);
    e.m_greyscale = false;
    e.Draw2(Vector_2i{0, 0}, kScreen);
    // Drawn twice because one draw could not show a lost flag: if the first draw cleared it, the
    // second quad would no longer be shaded.
    e.Draw2(Vector_2i{0, 0}, kScreen);
    ASSERT_EQ(proxy.Quads().size(), 2u);
    EXPECT_EQ(proxy.Quads()[1].kind, Sent::Shaded);
    EXPECT_TRUE(graphic->GetBlackAndWhite());
}

// ---- Help tips --------------------------------------------------------------------------------

class LegacyHelpTips : public ElementTest {
protected:
    void SetUp() override
    {
        ElementTest::SetUp();
        mScreen = std::make_unique<UI::NewUIScreen>("main");
        mStatus = new UI::NewTextLabel(nullptr, "status");
        // The label's own tip is what HideHelpTip puts back once another element's tip has been
        // shown in it.
        mStatus->m_helpTip = L"ready";
        mScreen->AddElement(mStatus);
        mFrame = new UI::NewFrame(nullptr, "frame");
        mScreen->AddElement(mFrame);
        mButton = new UI::NewFrame(mFrame, "button");
        mButton->m_helpTip = L"fire";
        mButton->m_disabledHelpTip = L"cannot fire";
        // The label is referred to by name and looked up when the tip is shown. No screen is named
        // here, so the button's own screen is searched.
        mButton->m_helpTipTextLabel = "status";
    }
    void TearDown() override
    {
        // The key binder is static and would carry over into later tests. The screen goes next,
        // before the base fixture destroys the screen manager and releases the textures.
        UI::InterfaceElement::ms_keybinder = nullptr;
        mScreen.reset();
        ElementTest::TearDown();
    }
    std::wstring Shown() const { return mStatus->Text().GetText(); }

    std::unique_ptr<UI::NewUIScreen> mScreen;
    UI::NewTextLabel* mStatus = nullptr;
    UI::NewFrame* mFrame = nullptr;
    UI::NewFrame* mButton = nullptr;
};

TEST_F(LegacyHelpTips, TheTipShowsInTheLabelAndTheLabelsOwnComesBack)
{
    mButton->ShowHelpTip();
    EXPECT_EQ(Shown(), L"fire");
    mButton->HideHelpTip();
    EXPECT_EQ(Shown(), L"ready");
    mFrame->SetEnabled(false);
    mButton->ShowHelpTip();
    EXPECT_EQ(Shown(), L"cannot fire") << "a disabled ancestor gives the disabled tip";
}

TEST_F(LegacyHelpTips, HotKeysDecorateTheTipThroughTheKeyBinder)
{
    // Writes into the caller's buffer, bounded by the size it passes. With id 7 and the tip "fire"
    // the result is "fire [7]".
    UI::InterfaceElement::ms_keybinder = [](unsigned int id, const wchar_t* text, wchar_t* out, unsigned int size) {
        swprintf(out, size, L"%ls [%u]", text, id);
    };
    mButton->m_hotKeyID = 7;
    mButton->ShowHelpTip();
    EXPECT_EQ(Shown(), L"fire [7]");
    // The label's tip is decorated with the label's own key when it comes back, not with the key
    // of the button that borrowed the label.
    mStatus->m_hotKeyID = 2;
    mButton->HideHelpTip();
    EXPECT_EQ(Shown(), L"ready [2]");
}

TEST_F(LegacyHelpTips, NoTipWithoutItsScreenOrLabel)
{
    struct Case {
        const char* what;
        const char* screen;
        const char* label;
    };
    const Case cases[] = {
        {"a screen that is not loaded", "elsewhere", "status"},
        {"no such label", "", "nothing"},
        {"a label of another class", "", "frame"},
    };
    // A screen named by an element is looked up in the manager, so this one has to be registered
    // there. The earlier tips were found without that, as they named no screen.
    UI::NewUIScreenManager::i()->AddScreen(mScreen.get());
    for (const Case& c : cases) {
        // Set again for every case, so that a tip shown by one case could not be hidden by the
        // next.
        mStatus->SetText(L"before", true);
        mButton->m_helpTipScreen = c.screen;
        mButton->m_helpTipTextLabel = c.label;
        mButton->ShowHelpTip();
        EXPECT_EQ(Shown(), L"before") << c.what;
    }
    // Counted over the whole loop: only the unknown screen is reported this way, the missing label
    // and the label of another class are not.
    EXPECT_EQ(ElementKit::CountReports("Warning, screen with name elsewhere does not exist"), 1);
    // The same button succeeds once both names are right, which ties the refusals above to the
    // names alone.
    mButton->m_helpTipScreen = "main";
    mButton->m_helpTipTextLabel = "status";
    mButton->ShowHelpTip();
    EXPECT_EQ(Shown(), L"fire") << "a named screen";
}

}  // namespace legacy_element_draw_tests
