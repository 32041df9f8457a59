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
#include "Source/Render/GL/gfxOverlay2D.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/RenderUIPrim.h"
#include "Source/UserInterface/SharedGraphicFactory.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Render/GL/GLFrameKit.h"
#include "tests/Source/UserInterface/UIArtKit.h"
#include "tools/tgftool/TGFWriter.h"

namespace {

using FrameKit::Frame;
using QvTest::GLErrorCheck;
using QvTest::GLWindow;

using UIArtKit::Arrow;
using UIArtKit::Panel;
using UIArtKit::Tga;
using UIArtKit::TipBox;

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
        ASSERT_FALSE(font.faces.back().pages.empty()) << error;
        const std::vector<uint8_t> bytes = TGFWrite::Write(font);
        Write("UI/Font/default.tgf", std::string(bytes.begin(), bytes.end()));
        Write("ui/t/panel.tga", Tga(32, 32, Panel));
        Write("ui/t/arrow.tga", Tga(32, 32, Arrow));
        Write("ui/t/tip.tga", Tga(16, 16, TipBox));
        m_map = {{"default", "data:UI/Font/default.tgf"}};
    }
    void StartInterface(const GLWindow& window)
    {
        FontSystem* fonts = FontSystem::instance();
        fonts->setResolution(window.width(), window.height());
        fonts->setFontNameMap(&m_map);
        UI::NewUIScreenManager::Create();
        UI::NewUIScreenManager::i()->UpdateFunction(0.0f);
    }
    std::shared_ptr<UI::Graphic> GraphicOf(const std::string& table)
    {
        LuaConfig config("graphic");
        config.RunString(("t = " + table).c_str(), false);
        config.PushTable("t");
        return std::make_shared<UI::Graphic>(config);
    }
    static void Expect(GLWindow& window, const std::function<void()>& draw, const char* reference)
    {
        Frame frame;
        frame.clear = vector4(0.05f, 0.05f, 0.08f, 1.0f);
        frame.ui = [&] {
            const GFX_Overlay2DScope overlay;
            draw();
        };
        frame.Run();
        const std::string differs = QvTest::CompareWithReference(window.ReadPixels(), window.width(), window.height(),
                                                                 FrameKit::Reference(reference), 8, 255);
        EXPECT_TRUE(differs.empty()) << reference << ": " << differs;
    }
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
    const auto slice = GraphicOf(R"({ texture = "ui/t/panel.tga", patch_X = { 8, -16, 8 }, patch_Y = { 8, -16, 8 } })");
    const auto picture = GraphicOf(R"({ texture = "ui/t/panel.tga" })");
    ASSERT_NE(slice->GetTexture(), nullptr);
    const Rect_i all{0, 0, 320, 240};
    Expect(window, [&] {
        slice->SetScale(1.0f);
        slice->Draw(Rect_i{10, 10, 120, 60}, all, 0, 0);
        slice->SetScale(2.0f);
        slice->Draw(Rect_i{140, 10, 160, 90}, all, 0, 0);
        slice->SetScale(1.0f);
        slice->Draw(Rect_i{10, 80, 12, 12}, all, 0, 0);
        UISolidColoredBorderRect box;
        box.fill = Color_4b{40, 90, 60, 255};
        box.border = Color_4b{240, 200, 80, 255};
        box.x0 = 40, box.y0 = 120, box.x1 = 140, box.y1 = 200;
        box.borderWidth = 4, box.outerBorderWidth = 3;
        RenderUIPrim::RenderBorderRect(box, all);
        const float lines[4][5] = {{160, 120, 300, 120, 0}, {160, 200, 300, 200, 1}, {160, 130, 160, 190, 0},
                                   {300, 130, 300, 190, 1}};
        for (const auto& l : lines) {
            UISolidColoredLine line;
            line.colour = Color_4b{120, 200, 255, 255};
            line.x0 = l[0], line.y0 = l[1], line.x1 = l[2], line.y1 = l[3], line.side = l[4] != 0.0f;
            line.width = 2;
            RenderUIPrim::RenderLine(line, all);
        }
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
        for (size_t i = 0; i < texts.size(); ++i) {
            const Rect_i& r = places[i].rect;
            UISolidColoredBorderRect frame;
            frame.border = Color_4b{90, 110, 150, 255};
            frame.x0 = static_cast<float>(r.x), frame.y0 = static_cast<float>(r.y);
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
    ASSERT_EQ(cursor.getCurrentSet(), 0);
    cursor.SetInfoString(L"Attack", nullptr, nullptr);
    g_pCursor = &cursor;
    const struct {
        float x, y;  // normalised, y up
        const char* reference;
    } corners[] = {{0.05f, 0.95f, "ui_cursor_tl.png"}, {0.95f, 0.95f, "ui_cursor_tr.png"},
                   {0.05f, 0.05f, "ui_cursor_bl.png"}, {0.95f, 0.05f, "ui_cursor_br.png"}};
    for (const auto& c : corners) {
        cursor.setMouseRectangle(PrimRectangle{0, 0, 0, 0});
        Cursor::setFramePos(vector2(c.x, c.y));
        Expect(window, [&] { cursor.DrawInside(); }, c.reference);
    }
    g_pCursor = nullptr;
    FontSystem::instance()->setFontNameMap(nullptr);
}

}  // namespace
