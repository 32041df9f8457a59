// The legacy interface primitives drawn through the direct renderer and the renderer's table on
// the drawing kit's window (offscreen, 256 x 192: the 800 x 600 interface space undistorted), in
// the render state the interface draws in (unit-square projection, smooth shading, alpha
// blending): bordered rectangles with rings outside and inside, lines of widths 1 and 3 in both
// directions, a per-corner coloured quad, a snapped stretched picture, a tiled picture cut by the
// clip, a picture flagged black and white without its block (drawn in colour) and a centred label
// in the project's font. The frame is compared with references/ at the kit's tolerance (each
// channel within 8, at most 0.5 % of the pixels outside; QV_UPDATE_REFERENCES=1 rewrites it, and
// a new or changed one is looked at before it is kept); any OpenGL error fails the case.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Source/Render/Objects/Texture.h"
#include "Source/UserInterface/UIDirectRenderer.h"
#include "tests/legacy/Source/UserInterface/UIWindowKit.h"

// A namespace of its own: the program's sources are compiled as one unit.
namespace LegacyUIPrimitiveDrawing {

using UIWindowKit::kFrameHeight;
using UIWindowKit::kFrameWidth;

class LegacyUIPrimitiveDraw : public UIWindowKit::InterfaceWindowTest {
protected:
    // An 8 x 8 checker of two colours, nearest-filtered, with the wrap given.
    Texture* Checker(TextureWrap wrap, Color_4b on, Color_4b off)
    {
        std::vector<uint8_t> texels;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const Color_4b& c = ((x / 2 + y / 2) % 2 == 0) ? on : off;
                texels.insert(texels.end(), {c.r, c.g, c.b, c.a});
            }
        TextureRegistry* registry = TextureRegistry::instance();
        Texture* texture = registry->createBlank(registry->genTextureName(), texture2DTarget, true, "def");
        if (texture != nullptr)
            texture->setTexture(rgba32, 0, 8, 8, 0, texels.data(), nearestFilter, 0, wrap);
        return texture;
    }
    static UITexturedQuad Picture(Texture* texture, float l, float t, float r, float b, float repeat)
    {
        UITexturedQuad quad;
        quad.colour = Color_4b{255, 255, 255, 255};
        quad.texture = texture;
        const float corners[4][2] = {{l, t}, {r, t}, {r, b}, {l, b}};
        const float uv[4][2] = {{0, repeat}, {repeat, repeat}, {repeat, 0}, {0, 0}};
        std::copy(&corners[0][0], &corners[0][0] + 8, &quad.corners[0][0]);
        std::copy(&uv[0][0], &uv[0][0] + 8, &quad.uv[0][0]);
        return quad;
    }
};

TEST_F(LegacyUIPrimitiveDraw, BordersRingsLinesQuadsPicturesAndALabel)
{
    Texture* stretched = Checker(clampToEdgeWrap, Color_4b{240, 200, 40, 255}, Color_4b{40, 120, 220, 255});
    Texture* tiled = Checker(repeatWrap, Color_4b{230, 230, 230, 255}, Color_4b{200, 40, 60, 255});
    ASSERT_NE(stretched, nullptr);
    ASSERT_NE(tiled, nullptr);
    FontSystem* fonts = FontSystem::instance();
    const unsigned long label = fonts->labelCreate();

    UIDirectRenderer direct;
    RenderUIPrim::SetRenderProxy(&direct);
    const Rect_i screen{0, 0, 800, 600};
    // The label is compiled before the draw, as a text control does when its text changes.
    const std::string font = "default";
    const std::wstring text = L"Quorvane";
    UITextLook look;
    look.font = &font;
    look.text = &text;
    look.colour = Color_4b{255, 255, 255, 255};
    look.hAlign = 1;
    look.vAlign = 1;
    look.dropShadow = true;
    RenderUIPrim::CompileWText(label, Rect_i{50, 60, 300, 60}, screen, look);

    BeginInterface();
    direct.RenderBegin();
    // A filled panel with a ring wholly outside, and an empty one with a ring reaching both ways.
    UISolidColoredBorderRect panel;
    panel.fill = Color_4b{70, 80, 110, 255};
    panel.border = Color_4b{250, 250, 250, 255};
    panel.left = 50, panel.top = 40, panel.right = 350, panel.bottom = 220;
    panel.innerWidth = 0;
    panel.outerWidth = 6;
    RenderUIPrim::RenderBorderRect(panel, screen);
    UISolidColoredBorderRect frame = panel;
    frame.fill = Color_4b{0, 0, 0, 0};
    frame.border = Color_4b{90, 220, 120, 200};
    frame.left = 420, frame.right = 760;
    frame.innerWidth = 10;
    frame.outerWidth = 4;
    RenderUIPrim::RenderBorderRect(frame, screen);
    // Lines: verticals of widths 1 and 3 growing right and left, horizontals up and down; the
    // last one is cut by its clip at x = 600.
    const struct {
        float x0, y0, x1, y1, width;
        int32_t direction;
        Rect_i clip;
    } lines[] = {
        {100, 280, 100, 560, 1, 0, screen},  {130, 280, 130, 560, 3, 1, screen},
        {160, 280, 160, 560, 3, 0, screen},  {200, 290, 760, 290, 1, 0, screen},
        {200, 320, 760, 320, 3, 1, screen},  {200, 350, 760, 350, 3, 0, Rect_i{0, 0, 600, 600}},
    };
    for (const auto& l : lines) {
        UISolidColoredLine line;
        line.colour = Color_4b{255, 210, 60, 255};
        line.x0 = l.x0, line.y0 = l.y0, line.x1 = l.x1, line.y1 = l.y1;
        line.width = l.width;
        line.direction = l.direction;
        RenderUIPrim::RenderLine(line, l.clip);
    }
    // A quad coloured per corner, half transparent at the bottom.
    UIVertexColoredQuad shade;
    const float shadeCorners[4][2] = {{200, 380}, {380, 380}, {380, 560}, {200, 560}};
    std::copy(&shadeCorners[0][0], &shadeCorners[0][0] + 8, &shade.corners[0][0]);
    shade.colours[0] = Color_4b{255, 0, 0, 255};
    shade.colours[1] = Color_4b{0, 255, 0, 255};
    shade.colours[2] = Color_4b{0, 0, 255, 128};
    shade.colours[3] = Color_4b{255, 255, 0, 128};
    RenderUIPrim::RenderQuad(shade);
    // A stretched picture snapped to whole pixels from half units.
    UITexturedQuad picture = Picture(stretched, 400.5f, 380.5f, 560.5f, 560.5f, 1.0f);
    RenderUIPrim::RenderQuad(picture, true);
    // A picture tiled three times over, cut by the clip to its upper left part.
    UITexturedQuad tiles = Picture(tiled, 590, 380, 770, 560, 3.0f);
    direct.EnableClipping(vector4(590.0f / 800.0f, (600.0f - 380.0f) / 600.0f, 700.0f / 800.0f, (600.0f - 500.0f) / 600.0f));
    RenderUIPrim::RenderQuad(tiles, false);
    direct.DisableClipping();
    // Flagged black and white without the block: drawn as it is.
    UITexturedQuad flagged = Picture(stretched, 20, 440, 80, 560, 1.0f);
    flagged.blackAndWhite = 1;
    RenderUIPrim::RenderQuad(flagged, false);
    direct.RenderText(look, label);
    direct.RenderEnd();
    const std::vector<uint8_t> image = EndInterface("interface primitives");
    EXPECT_EQ(RglKit::CompareWithReference(image, kFrameWidth, kFrameHeight, UI_PRIMITIVE_REFERENCES,
                                           "legacy_ui_primitives"),
              "");
    // One fill and four bands, four bands, six lines and the shade; three pictures; one label.
    EXPECT_EQ(UIDirectRenderer::GetStat()[0].count, 16);
    EXPECT_EQ(UIDirectRenderer::GetStat()[1].count, 3);
    EXPECT_EQ(UIDirectRenderer::GetStat()[2].count, 1);
}

}  // namespace LegacyUIPrimitiveDrawing
