// The interface's primitives, graphics and the game's cursor on a real device: drawn over a
// cleared frame, read back as the screenshots read the frame and compared with references beside
// the tests (each channel within 8, at most 0.5 % of the pixels beyond); any GL error fails. The
// pictures are TGA files the tests write: a 32 x 32 nine-slice panel and a 32 x 32 arrow.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Cursor.h"
#include "Source/Render/GL/gfxState.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "Source/Render/GL/gfxOverlay2D.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/RenderUIPrim.h"
#include "Source/UserInterface/SharedGraphicFactory.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Render/GL/GLFrameKit.h"
#include "tests/Source/UserInterface/UIArtKit.h"
#include "tests/Support/TestProgram.h"
#include "tools/tgftool/TGFWriter.h"

namespace {

using FrameKit::Frame;
using QvTest::GLErrorCheck;
using QvTest::GLWindow;

using UIArtKit::Arrow;
using UIArtKit::Panel;
using UIArtKit::Tga;
using UIArtKit::TipBox;

// The order goes from users to used: shared graphics, screens, fonts, and the textures at the end.
// The tests declare this object after the window and before their graphics, texts and cursors.
// Those are therefore destroyed first, and the window with its GL context last, also when an
// ASSERT leaves the test early.
struct DrawingInterfaceGone {
    ~DrawingInterfaceGone()
    {
        UI::SharedGraphicFactory::Shutdown();
        UI::NewUIScreenManager::Destroy();
        FontSystem::Shutdown();
        TextureRegistry::release();
    }
};

class GLDrawing : public FrameKit::ShaderFixture {
protected:
    void SetUp() override
    {
        FrameKit::ShaderFixture::SetUp();
        DevConfig("#def CFG_Anti_Alias 0\n#def CFG_UI_FX 0\n#def CFG_Flip 0\n#defprog CFG_Flip\n");
        TGFWrite::Font font;
        std::string error;
        font.faces.push_back(TGFWrite::Rasterise("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "Normal_480", 18,
                                                 TGFWrite::Latin1Codes(), 256, &error));
        // A fatal failure here keeps the test body from running, so the tests can count on the
        // font file being written.
        ASSERT_FALSE(font.faces.back().pages.empty()) << error;
        const std::vector<uint8_t> bytes = TGFWrite::Write(font);
        Write("UI/Font/default.tgf", std::string(bytes.begin(), bytes.end()));
        Write("ui/t/panel.tga", Tga(32, 32, Panel));
        Write("ui/t/arrow.tga", Tga(32, 32, Arrow));
        Write("ui/t/tip.tga", Tga(16, 16, TipBox));
        m_map = {{"default", "data:UI/Font/default.tgf"}};
    }
    // Needs a window that already exists, since the font system takes its resolution from it.
    // Fonts are set up before the manager is created, and the update of zero seconds runs the
    // manager once without moving time on.
    void StartInterface(const GLWindow& window)
    {
        FontSystem* fonts = FontSystem::instance();
        fonts->setResolution(window.width(), window.height());
        fonts->setFontNameMap(&m_map);
        UI::NewUIScreenManager::Create();
        UI::NewUIScreenManager::i()->UpdateFunction(0.0f);
    }
    // The text is run as the assignment "t = ..." and the table is then pushed, because the
    // graphic's constructor reads its settings from the table on top. The configuration ends with
    // this call while the graphic lives on.
    std::shared_ptr<UI::Graphic> GraphicOf(const std::string& table)
    {
        LuaConfig config("graphic");
        config.RunString(("t = " + table).c_str(), false);
        config.PushTable("t");
        return std::make_shared<UI::Graphic>(config);
    }
    // Draws once and compares once. A mismatch does not stop the test, so a loop over several
    // references reports each that differs. The window keeps the frame afterwards, and some tests
    // read it again to check single pixels.
    static void Expect(GLWindow& window, const std::function<void()>& draw, const char* reference)
    {
        Frame frame;
        frame.clear = vector4(0.05f, 0.05f, 0.08f, 1.0f);
        frame.ui = [&] {
            // The scope object has to live across draw(), so that the overlay state is in force
            // for the drawing and ends with this callback.
            const GFX_Overlay2DScope overlay;
            draw();
        };
        frame.Run();
        const std::string differs = QvTest::CompareWithReference(window.ReadPixels(), window.width(), window.height(),
                                                                 FrameKit::Reference(reference), 8, 255);
        EXPECT_TRUE(differs.empty()) << reference << ": " << differs;
    }
    // The font system holds a pointer to this map, not to a local of StartInterface, so it must
    // last as long as the interface does.
    FontSystem::FontNameMap m_map;
};

// Nine-slices at three sizes and scales (one narrower than its corners), a bordered box, lines on
// all four sides, and a picture clipped to a rectangle.
TEST_F(GLDrawing, NineSlicesBordersLinesAndAClippedPicture)
{
    GLWindow window(320, 240);
    ASSERT_TRUE(window.ok());
    DrawingInterfaceGone gone;
    GLErrorCheck errors;
    StartInterface(window);
    // The patch sizes 8, 16 and 8 add up to the panel's 32 pixels; the negative entry is the
    // middle part, between corners of 8 pixels.
    const auto slice = GraphicOf(R"({ texture = "ui/t/panel.tga", patch_X = { 8, -16, 8 }, patch_Y = { 8, -16, 8 } })");
    const auto picture = GraphicOf(R"({ texture = "ui/t/panel.tga" })");
    ASSERT_NE(slice->GetTexture(), nullptr);
    // This clip rectangle is the whole window, so the drawings that use it are not cut.
    const Rect_i all{0, 0, 320, 240};
    Expect(window, [&] {
        slice->SetScale(1.0f);
        slice->Draw(Rect_i{10, 10, 120, 60}, all, 0, 0);
        slice->SetScale(2.0f);
        slice->Draw(Rect_i{140, 10, 160, 90}, all, 0, 0);
        slice->SetScale(1.0f);
        // Two corners of 8 pixels need 16, but this box has 12 in each direction, so there is no
        // room for a middle part.
        slice->Draw(Rect_i{10, 80, 12, 12}, all, 0, 0);
        UISolidColoredBorderRect box;
        box.fill = Color_4b{40, 90, 60, 255};
        box.border = Color_4b{240, 200, 80, 255};
        // The box is given by two opposite corners, unlike Rect_i with its width and height: from
        // 40 to 140 is 100 pixels across, and from 120 to 200 is 80 down.
        box.x0 = 40, box.y0 = 120, box.x1 = 140, box.y1 = 200;
        box.borderWidth = 4, box.outerBorderWidth = 3;
        RenderUIPrim::RenderBorderRect(box, all);
        // A row holds x0, y0, x1, y1 and the side flag. The two horizontal and the two vertical
        // lines each come once with the flag clear and once with it set, so both sides are covered
        // in both directions.
        const float lines[4][5] = {{160, 120, 300, 120, 0}, {160, 200, 300, 200, 1}, {160, 130, 160, 190, 0},
                                   {300, 130, 300, 190, 1}};
        for (const auto& l : lines) {
            UISolidColoredLine line;
            line.colour = Color_4b{120, 200, 255, 255};
            line.x0 = l[0], line.y0 = l[1], line.x1 = l[2], line.y1 = l[3], line.side = l[4] != 0.0f;
            line.width = 2;
            RenderUIPrim::RenderLine(line, all);
        }
        // The picture spans 200 to 264 across and 140 to 204 down, while the clip leaves 220 to
        // 250 and 150 to 190. So 20 pixels are cut at the left, 10 at the top and 14 at both the
        // right and the bottom.
        picture->Draw(Rect_i{200, 140, 64, 64}, Rect_i{220, 150, 30, 40}, 0, 0);
    }, "ui_prims.png");
}

// Texts aligned in their boxes, and a long one shrunk into a narrow box (never below its minimum).
TEST_F(GLDrawing, AlignedAndShrunkTexts)
{
    GLWindow window(320, 240);
    ASSERT_TRUE(window.ok());
    DrawingInterfaceGone gone;
    GLErrorCheck errors;
    StartInterface(window);
    std::vector<std::unique_ptr<UI::NewText>> texts;
    // The alignments run 0, 1, 2 for left, centre, right and for top, middle, bottom. The first
    // three places have a minimum scale of 1 and so may not shrink. The last two have equally
    // narrow boxes and differ in their minimum: 0.1 leaves room to shrink, 0.8 stops it early.
    struct Place {
        int h, v;
        Rect_i rect;
        const wchar_t* text;
        float minScale;
    } places[] = {{0, 0, {10, 10, 140, 60}, L"Left top", 1.0f},
                  {1, 1, {170, 10, 140, 60}, L"Centre", 1.0f},
                  {2, 2, {10, 80, 140, 60}, L"Right bottom", 1.0f},
                  {0, 1, {170, 80, 60, 60}, L"Shrunk to fit its box", 0.1f},
                  {0, 1, {170, 160, 60, 60}, L"Held at its minimum", 0.8f}};
    for (const Place& p : places) {
        auto text = std::make_unique<UI::NewText>(p.text);
        text->hAlign = p.h, text->vAlign = p.v, text->minShrink = p.minScale;
        text->color = Color_4b{250, 240, 200, 255};
        texts.push_back(std::move(text));
    }
    Expect(window, [&] {
        // The texts were added in the order of the places, so one index serves both lists.
        for (size_t i = 0; i < texts.size(); ++i) {
            const Rect_i& r = places[i].rect;
            UISolidColoredBorderRect frame;
            frame.border = Color_4b{90, 110, 150, 255};
            frame.x0 = static_cast<float>(r.x), frame.y0 = static_cast<float>(r.y);
            // The rectangle is turned into corners: {170, 10, 140, 60} ends at x 310 and y 70. The
            // outline makes the box visible in the reference, so that the alignment can be judged
            // against it.
            frame.x1 = static_cast<float>(r.x + r.width), frame.y1 = static_cast<float>(r.y + r.height);
            frame.outerBorderWidth = 1;
            RenderUIPrim::RenderBorderRect(frame, Rect_i{0, 0, 320, 240});
            texts[i]->Draw(places[i].rect, Rect_i{0, 0, 320, 240});
        }
    }, "ui_text_align.png");
    FontSystem::instance()->setFontNameMap(nullptr);
}

// The cursor with its tip near each corner of the window: below and centred, above near the
// bottom, pushed left at the right edge and right at the left edge.
TEST_F(GLDrawing, TheCursorAndItsTipAtEachCorner)
{
    // The script must be on disk before GatherSkins looks for skins. Its SymbolicName, "Default",
    // is the name by which setSkinActive picks the skin further down.
    Write("UI/Cursors/Cursor.lua", R"(
Cursor_Info = { DisplayName = "Test", SymbolicName = "Default" }
Cursor = {
  InfoArea = { texture = "ui/t/tip.tga", patch_X = { 4, -8, 4 }, patch_Y = { 4, -8, 4 }, patch_PadX = { 5, -5 },
               patch_PadY = { 4, -4 } },
  InfoText = { font = "default", pixels = 18, color = { 240, 235, 200, 255 } },
  [1] = { Type = "Normal", Layer0 = { texture = "ui/t/arrow.tga", size = { 32, 32 } } },
})");
    GLWindow window(320, 240);
    ASSERT_TRUE(window.ok());
    DrawingInterfaceGone gone;
    GLErrorCheck errors;
    StartInterface(window);
    Cursor cursor;
    cursor.GatherSkins();
    cursor.setType(Cursor::Normal);
    cursor.setSkinActive(-1, "Default");
    // Drawing without an active skin would give pictures that say nothing about the tip, so the
    // test stops here unless the skin became set 0.
    ASSERT_EQ(cursor.getCurrentSet(), 0);
    cursor.SetInfoString(L"Attack", nullptr, nullptr);
    // The global points at a local object, so it is cleared below before the cursor goes out of
    // scope. Nothing between the two lines returns early.
    g_pCursor = &cursor;
    const struct {
        float x, y;  // normalised, y up
        const char* reference;
    } corners[] = {{0.05f, 0.95f, "ui_cursor_tl.png"}, {0.95f, 0.95f, "ui_cursor_tr.png"},
                   {0.05f, 0.05f, "ui_cursor_bl.png"}, {0.95f, 0.05f, "ui_cursor_br.png"}};
    for (const auto& c : corners) {
        cursor.setMouseRectangle(PrimRectangle{0, 0, 0, 0});
        // The position is a fraction of the window with y counted upwards. In this window (0.05,
        // 0.95) is 16 pixels from the left and 12 from the top, and 0.95 across is x 304.
        Cursor::setFramePos(vector2(c.x, c.y));
        Expect(window, [&] { cursor.DrawInside(); }, c.reference);
    }
    g_pCursor = nullptr;
    FontSystem::instance()->setFontNameMap(nullptr);
}


// The pixel at (x, y) of a read-back frame (rows bottom-up), y from the top.
Color_4b PixelAt(const std::vector<uint8_t>& pixels, int width, int height, int x, int y)
{
    // The rows are stored bottom-up, so y is mirrored first. In a 320 x 240 frame, (22, 50) lies
    // in stored row 189 and starts at byte (189 * 320 + 22) * 4 = 242008. The position is not
    // checked, so callers must stay inside the frame.
    const uint8_t* p = pixels.data() + (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return Color_4b{p[0], p[1], p[2], p[3]};
}

// The limit is inclusive and matches the tolerance of the reference comparison: 60 against 68
// passes, 60 against 69 does not. Alpha is not compared.
bool Near(const Color_4b& a, const Color_4b& b)
{
    return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
}

// A picture on a custom surface is multiplied by its fill texture, bound to unit 1 and repeated:
// 8-pixel stripes (red, then blue) over a 128-pixel quad repeat every 8 pixels to its right end.
// Without a fill the surface gets "default_white", which leaves the picture as it is.
TEST_F(GLDrawing, AFillOnACustomSurfaceRepeatsAndWithoutOneTheSurfaceGetsWhite)
{
    // The stripes and the white picture differ in role: multiplying white by the fill leaves the
    // fill's own colours, so the pixels read back below can be compared with the stripe colours
    // directly.
    Write("ui/t/stripes.tga", Tga(8, 8, [](int x, int) { return x < 4 ? Color_4b{255, 60, 60, 255} : Color_4b{60, 60, 255, 255}; }));
    Write("ui/t/white.tga", Tga(8, 8, [](int, int) { return Color_4b{255, 255, 255, 255}; }));
    GLWindow window(320, 240);
    ASSERT_TRUE(window.ok());
    DrawingInterfaceGone gone;
    GLErrorCheck errors;
    StartInterface(window);
    const auto filled = GraphicOf(R"({ texture = "ui/t/white.tga", fill = "ui/t/stripes.tga", Surface = { surface = "ui_texfill" } })");
    const auto plain = GraphicOf(R"({ texture = "ui/t/panel.tga", Surface = { surface = "ui_texfill" } })");
    // These checks separate a fill or surface that was not set up from one that is drawn wrongly.
    ASSERT_NE(filled->GetFillTexture(), nullptr);
    ASSERT_TRUE(filled->GetSurface().isValid());
    ASSERT_EQ(plain->GetFillTexture(), nullptr);
    const Rect_i all{0, 0, 320, 240};
    Expect(window, [&] {
        filled->Draw(Rect_i{20, 20, 128, 64}, all, 0, 0);
        plain->Draw(Rect_i{20, 120, 64, 64}, all, 0, 0);
    }, "ui_fill.png");
    const std::vector<uint8_t> shown = window.ReadPixels();
    const int W = window.width(), H = window.height();
    const Color_4b red{255, 60, 60, 255}, blue{60, 60, 255, 255};
    // The quad starts at x 20, so a pixel's place in the pattern is (x - 20) modulo 8. For 22, 30,
    // 78 and 142 that is 2, in the red half, and four pixels further it is 6, in the blue half.
    // The last sample, 146, lies just inside the quad's end at 148 and shows that the fill repeats
    // and is not stretched.
    for (int x : {22, 30, 78, 142}) {
        EXPECT_TRUE(Near(PixelAt(shown, W, H, x, 50), red)) << "x " << x;
        EXPECT_TRUE(Near(PixelAt(shown, W, H, x + 4, 50), blue)) << "x " << x + 4;
    }
    // The plain quad doubles the 32-pixel panel from (20, 120), so (50, 150) shows the panel's
    // pixel (15, 15), which is inside its border.
    EXPECT_TRUE(Near(PixelAt(shown, W, H, 50, 150), Color_4b{30, 50, 90, 255})) << "the panel's middle, untinted";
}

// One graphic of the shared factory held by two elements advances once a frame for both; a copy
// made from it (Create(source)) keeps its own animation and its own surface. Three 1-s frames:
// red, green, blue.
TEST_F(GLDrawing, OneSharedGraphicAnimatesOnceForItsHoldersAndACopyAnimatesAlone)
{
    const Color_4b frames[3] = {{230, 40, 40, 255}, {40, 230, 40, 255}, {40, 40, 230, 255}};
    const char* const names[3] = {"ui/t/f0.tga", "ui/t/f1.tga", "ui/t/f2.tga"};
    for (int i = 0; i < 3; ++i)
        Write(names[i], Tga(8, 8, [&](int, int) { return frames[i]; }));
    // At one frame a second the animation time in seconds is also the frame's index, and the large
    // loop count keeps the animation from running out during the test.
    Write("ui/t/flip.anim", "fps = 1\nloopCount = 1000\ntexture = { \"Data:ui/t/f0.tga\", \"Data:ui/t/f1.tga\", \"Data:ui/t/f2.tga\" }\n");
    GLWindow window(320, 240);
    ASSERT_TRUE(window.ok());
    DrawingInterfaceGone gone;
    GLErrorCheck errors;
    StartInterface(window);
    UI::SharedGraphicFactory* factory = UI::SharedGraphicFactory::Instance();
    LuaConfig config("graphic");
    config.RunString(R"(t = { texture = "ui/t/flip.anim", Surface = { surface = "ui_texfill" } })", false);
    config.PushTable("t");
    const std::shared_ptr<UI::Graphic> first = UI::SharedGraphicFactory::Create(config);
    ASSERT_NE(first, nullptr);
    // This is a second owner of the same object, not a copy, and stands for another element
    // holding the graphic.
    const std::shared_ptr<UI::Graphic> second = first;
    // The original is moved on to 1 s before it is copied, so that the two have different times to
    // keep.
    factory->UpdateAll(1000);
    const std::shared_ptr<UI::Graphic> copy = UI::SharedGraphicFactory::Create(first);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), first.get());
    EXPECT_TRUE(copy->GetSurface().isValid());
    EXPECT_TRUE(copy->GetSurface() != first->GetSurface()) << "a surface instance of its own";
    // The copy starts again from zero whatever time it took over. The next update then brings the
    // original from 1 s to 2 s, the blue frame, and the copy from 0 to 1 s, the green one.
    copy->ResetAnim();
    factory->UpdateAll(1000);
    EXPECT_FLOAT_EQ(first->GetTextureTime(), 2.0f) << "two updates of one second, whoever holds it";
    EXPECT_FLOAT_EQ(copy->GetTextureTime(), 1.0f);
    const Rect_i all{0, 0, 320, 240};
    Expect(window, [&] {
        first->Draw(Rect_i{20, 20, 60, 60}, all, 0, 0);
        second->Draw(Rect_i{100, 20, 60, 60}, all, 0, 0);
        copy->Draw(Rect_i{180, 20, 60, 60}, all, 0, 0);
    }, "ui_shared_anim.png");
    const std::vector<uint8_t> shown = window.ReadPixels();
    const int W = window.width(), H = window.height();
    // The three samples are the centres of the 60-pixel quads that start at x 20, 100 and 180.
    EXPECT_TRUE(Near(PixelAt(shown, W, H, 50, 50), frames[2])) << "the first holder shows the third frame";
    EXPECT_TRUE(Near(PixelAt(shown, W, H, 130, 50), frames[2])) << "the second holder the same";
    EXPECT_TRUE(Near(PixelAt(shown, W, H, 210, 50), frames[1])) << "the copy one frame behind";
}

// A texture named alone that does not load is a fatal report naming it; the graphic keeps the
// failure texture and draws it.
TEST_F(GLDrawing, AMissingTextureNamedAloneIsFatalAndTheGraphicKeepsTheFailureTexture)
{
    GLWindow window(320, 240);
    ASSERT_TRUE(window.ok());
    DrawingInterfaceGone gone;
    GLErrorCheck errors;
    StartInterface(window);
    // Has to be in place before the graphic is built, because the constructor is what makes the
    // fatal report this test is about.
    const QvTest::FatalReportsExpected fatalIsTheSubject;
    // Earlier tests in the same process may have reported too, so the count is compared with this
    // starting value. Reports are numbered from one, which makes the new one number before + 1.
    const uint32_t before = dbFatalReportCount();
    UI::Graphic missing("ui/t/nowhere.tga");
    ASSERT_EQ(dbFatalReportCount(), before + 1);
    char text[512] = {};
    ASSERT_TRUE(dbFatalReportText(before + 1, text, sizeof text));
    EXPECT_NE(std::string(text).find("Unable to retrieve UI (animated) texture (ui/t/nowhere.tga)"), std::string::npos) << text;
    // Asking the registry for the failure texture by name gives the object to compare with by
    // address. The reference obtained here is given back by the release below, once the comparison
    // is done.
    Texture* fail = TextureRegistry::instance()->createDefaultNamed("default_fail", "UI");
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(missing.GetTexture(), fail);
    fail->release();
    // The graphic does not keep the name of the texture that failed to load.
    EXPECT_TRUE(missing.GetName().empty());
    Expect(window, [&] { missing.Draw(Rect_i{40, 40, 64, 64}, Rect_i{0, 0, 320, 240}, 0, 0); }, "ui_fail.png");
}

// The interface's lines surface ("ui_lines", entry 0 of its table) lives from the interface's start
// to its end; there is no entry past it.
TEST_F(GLDrawing, TheLinesSurfaceLivesWithTheInterface)
{
    GLWindow window(160, 120);
    ASSERT_TRUE(window.ok());
    DrawingInterfaceGone gone;
    GLErrorCheck errors;
    // The table entry can be asked for before the interface starts: the pointer is not null, but
    // the handle it points at is not valid yet.
    ASSERT_NE(UI::NewUIScreenManager::GetUISurface(UI::UI_Surface_Lines), nullptr);
    EXPECT_FALSE(UI::NewUIScreenManager::GetUISurface(UI::UI_Surface_Lines)->isValid());
    StartInterface(window);
    // The handle is copied by value. Destroy invalidates the entry in the table, and the copy is
    // then the means to ask whether the instance itself is gone.
    const dynHandle lines = *UI::NewUIScreenManager::GetUISurface(UI::UI_Surface_Lines);
    ASSERT_TRUE(lines.isValid());
    EXPECT_NE(GFX_surfInstanceGet(lines), nullptr);
    // The table has one entry, so the indices just past its end and just before its start must
    // both give null.
    EXPECT_EQ(UI::NewUIScreenManager::GetUISurface(1), nullptr);
    EXPECT_EQ(UI::NewUIScreenManager::GetUISurface(-1), nullptr);
    // DrawingInterfaceGone calls Destroy again when the test ends, at a time when the manager no
    // longer exists.
    UI::NewUIScreenManager::Destroy();
    EXPECT_FALSE(UI::NewUIScreenManager::GetUISurface(UI::UI_Surface_Lines)->isValid());
    EXPECT_EQ(GFX_surfInstanceGet(lines), nullptr) << "the instance went with the interface";
}

// A back end that notes the blend factors requested at each draw call.
class BlendProbe : public RenderUIPrim::Backend {
public:
    void Draw(const RenderUIPrim::DrawCall&) override
    {
        contextState s;
        s.mask = STATE_BlendOps;
        // The call with true exchanges states: it applies s and leaves in s the factors that were
        // in force. The call with false puts those back, so s can be read afterwards and the
        // drawing under test finds its state unchanged.
        GFX_globalSetState(&s, true);
        GFX_globalSetState(&s, false);
        seen.push_back({s.blendOps[0], s.blendOps[1], s.blendOps[2], s.blendOps[3]});
    }
    // One entry per draw call, in the order of the calls; the first two values are the source
    // factors for colour and alpha, the last two the destination factors.
    std::vector<std::vector<stateBlendOp>> seen;
};

// The cursor draws its tip box and layers with alpha blending for colour and alpha, and gives the
// frame back the blend factors it had.
TEST_F(GLDrawing, TheCursorBlendsItsDrawingAndGivesTheBlendStateBack)
{
    Write("UI/Cursors/Cursor.lua", R"(
Cursor_Info = { DisplayName = "Test", SymbolicName = "Default" }
Cursor = {
  InfoArea = { texture = "ui/t/tip.tga", patch_X = { 4, -8, 4 }, patch_Y = { 4, -8, 4 }, patch_PadX = { 5, -5 },
               patch_PadY = { 4, -4 } },
  InfoText = { font = "default", pixels = 18 },
  [1] = { Type = "Normal", Layer0 = { texture = "ui/t/arrow.tga", size = { 32, 32 } } },
})");
    GLWindow window(320, 240);
    ASSERT_TRUE(window.ok());
    DrawingInterfaceGone gone;
    GLErrorCheck errors;
    StartInterface(window);
    Cursor cursor;
    cursor.GatherSkins();
    cursor.setType(Cursor::Normal);
    cursor.setSkinActive(-1, "Default");
    ASSERT_EQ(cursor.getCurrentSet(), 0);
    cursor.SetInfoString(L"Tip", nullptr, nullptr);
    Cursor::setFramePos(vector2(0.5f, 0.5f));
    contextState frame;
    frame.mask = STATE_BlendOps;
    // One and Zero overwrite the frame without blending. They differ from alpha blending in all
    // four places, so the test can see both that the cursor switches the factors and that it puts
    // them back.
    frame.blendOps[0] = BLEND_One, frame.blendOps[1] = BLEND_One, frame.blendOps[2] = BLEND_Zero, frame.blendOps[3] = BLEND_Zero;
    // After this call, frame holds the factors from before the test, which the call with false
    // further down restores.
    GFX_globalSetState(&frame, true);
    BlendProbe probe;
    // The probe takes the place of the real back end for this one drawing, so nothing reaches the
    // window. It is a local object and is taken out again straight after the call.
    RenderUIPrim::SetBackend(&probe);
    cursor.DrawInside();
    RenderUIPrim::SetBackend(nullptr);
    contextState after;
    after.mask = STATE_BlendOps;
    // Reads the factors the cursor left behind, by the same exchange as in the probe. It must come
    // before the call that restores the earlier state, or it would read that instead.
    GFX_globalSetState(&after, true);
    GFX_globalSetState(&frame, false);
    // Without this check the loop below would pass on an empty list, even if the cursor had drawn
    // nothing.
    ASSERT_GE(probe.seen.size(), 2u) << "the tip box, its text and the arrow";
    const std::vector<stateBlendOp> alpha = {BLEND_SrcAlpha, BLEND_SrcAlpha, BLEND_InvSrcAlpha, BLEND_InvSrcAlpha};
    for (const auto& ops : probe.seen)
        EXPECT_EQ(ops, alpha);
    EXPECT_EQ(after.blendOps[0], BLEND_One);
    EXPECT_EQ(after.blendOps[1], BLEND_One);
    EXPECT_EQ(after.blendOps[2], BLEND_Zero);
    EXPECT_EQ(after.blendOps[3], BLEND_Zero);
    FontSystem::instance()->setFontNameMap(nullptr);
}

}  // namespace

