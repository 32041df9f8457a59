// A legacy element tree drawn through the direct renderer and the renderer's table on the drawing
// kit's window, as the interface draws a screen. The tree is loaded from a description written
// here, with pictures the test writes and the buttons' faces and the font from the legacy data
// folder: a filled panel with rings on both sides of its edge holding a tiled and a stretched
// picture that its inner area cuts, and a picture of twice the resolution, snapped; an empty
// frame with a ring inside holding lines of widths 1 and 3 (and pairs of wide ones from one axis,
// showing which way each widens), one cut by the frame; a row of text buttons, one in each state
// of its look, brought there by the button's own events; a wrapping label grown to its text, and
// labels aligned right and bottom, and centred with a drop shadow. The frame is compared with
// references/legacy_ui_element_tree.png.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/UIDirectRenderer.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/UserInterface/InterfaceElementKit.h"
#include "tests/legacy/Source/UserInterface/UIWindowKit.h"

// A namespace of its own: the program's sources are compiled as one unit.
namespace LegacyElementTreeDrawing {

using UI::InterfaceElement;
using UIWindowKit::kFrameHeight;
using UIWindowKit::kFrameWidth;

// A text button's state and how it is brought about.
enum class Look { Normal, Over, Down, Held, Flash, Disabled };

struct ButtonCase {
    const char* name;
    const char* text;
    Look look;
};

const ButtonCase kButtons[] = {
    {"normal", "Up", Look::Normal}, {"over", "Over", Look::Over},  {"down", "Down", Look::Down},
    {"held", "Held", Look::Held},       {"flash", "Flash", Look::Flash}, {"off", "Off", Look::Disabled},
};

// One description entry for each button, side by side from x = 20, 130 units apart. Each state
// has its own face, ring (outside the edge, as the face covers the rest) and text colour, so that
// each look is told apart.
std::string ButtonEntries()
{
    std::string out;
    int x = 20;
    for (const ButtonCase& b : kButtons) {
        out += "{ type = 'TextButton', name = '" + std::string(b.name) + "', text = '" + b.text +
               "', position = {" + std::to_string(x) + ", 250}, size = {120, 44}, marginWidth = 4, marginHeight = 2,"
               " outerBorderWidth = 2, toggleButton = 1, backgroundColor = {60, 60, 70, 255},"
               " borderColor = {150, 150, 160, 255}, overBorderColor = {255, 220, 60, 255},"
               " pressedBorderColor = {60, 220, 90, 255}, clickedBorderColor = {90, 140, 255, 255},"
               " flashBorderColor = {255, 90, 60, 255}, disabledColor = {40, 40, 40, 255},"
               " disabledBorderColor = {90, 90, 90, 255},"
               " DefaultGraphic = { texture = 'data:UI\\\\NewUI\\\\art\\\\button.tga' },"
               " OverGraphic = { texture = 'data:UI\\\\NewUI\\\\art\\\\button_over.tga' },"
               " PressedGraphic = { texture = 'data:UI\\\\NewUI\\\\art\\\\button_pressed.tga' },"
               " FlashGraphic = { texture = 'data:UI\\\\NewUI\\\\art\\\\button_flash.tga' },"
               " DisabledGraphic = { texture = 'data:UI\\\\NewUI\\\\art\\\\button_disabled.tga' },"
               " Text = { hAlign = 'Center', vAlign = 'Middle' }, textColor = {235, 235, 235, 255},"
               " overTextColor = {255, 220, 60, 255}, pressedTextColor = {120, 255, 140, 255},"
               " clickedTextColor = {150, 190, 255, 255}, flashTextColor = {255, 150, 120, 255},"
               " disabledTextColor = {120, 120, 120, 255} },\n";
        x += 130;
    }
    return out;
}

// An uncompressed 32-bit TGA of w x h texels, rows written bottom first; texel(x, y) counts y
// downwards.
std::string Tga(int w, int h, const std::function<Color_4b(int, int)>& texel)
{
    std::string out(18, '\0');
    out[2] = 2;
    out[12] = char(w & 0xff), out[13] = char(w >> 8);
    out[14] = char(h & 0xff), out[15] = char(h >> 8);
    out[16] = 32;
    out[17] = 8;
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            const Color_4b c = texel(x, y);
            out += {char(c.b), char(c.g), char(c.r), char(c.a)};
        }
    return out;
}

// The tile: 8 x 8, a dark red rim round cream, its top left quarter blue (which way up it lies).
std::string TilePicture()
{
    return Tga(8, 8, [](int x, int y) {
        if (x == 0 || y == 0 || x == 7 || y == 7)
            return Color_4b{150, 30, 40, 255};
        if (x < 4 && y < 4)
            return Color_4b{50, 90, 200, 255};
        return Color_4b{240, 225, 190, 255};
    });
}

// The stretched picture: 32 x 16 (twice as wide as high), a white rim round a teal left half and
// an orange right half.
std::string WidePicture()
{
    return Tga(32, 16, [](int x, int y) {
        if (x == 0 || y == 0 || x == 31 || y == 15)
            return Color_4b{250, 250, 250, 255};
        return x < 16 ? Color_4b{30, 160, 150, 255} : Color_4b{240, 140, 30, 255};
    });
}

std::string Description(const std::string& tile, const std::string& wide, const std::string& resolutions)
{
    return std::string("screen = { type = 'Frame', name = 'screen', size = {800, 600};\n") +
           // The panel: inner ring 3, outer ring 5, margins 10 (inner area 30..370 x 30..210).
           // The tiles (32 units) start 20 units left of the inner area and reach 50 below it; the
           // stretched picture keeps its shape (200 x 100 in a 200 x 200 frame), starts 30 above
           // the inner area and ends 40 right of it.
           "{ type = 'Frame', name = 'pictures', position = {20, 20}, size = {360, 200},"
           "  marginWidth = 10, marginHeight = 10, backgroundColor = {40, 52, 84, 255},"
           "  borderColor = {235, 235, 235, 255}, borderWidth = 3, outerBorderWidth = 5;\n"
           "  { type = 'Frame', name = 'tiled', position = {-20, 10}, size = {170, 220}, backgroundRepeat = 1,"
           "    BackgroundGraphic = { texture = '" + tile + "', size = {32, 32} } },\n"
           "  { type = 'Frame', name = 'stretched', position = {180, -30}, size = {200, 200},"
           "    BackgroundGraphic = { texture = '" + wide + "', size = {32, 16}, stretchOnDraw = 1 } },\n"
           // The same picture through a description of its resolutions (twice the interface's):
           // its quad is snapped to whole pixels, from (205, 135) = (65.6, 43.2) pixels.
           "  { type = 'Frame', name = 'snapped', position = {175, 105}, size = {150, 70},"
           "    BackgroundGraphic = { texture = '" + resolutions + "' } },\n"
           "},\n"
           // The lines' frame: no fill, a ring of 8 inside; lines start at the frame's corner plus
           // twice the margins (440, 40). Yellow verticals of widths 1 and 3 widening right and
           // of 3 widening left; a pair 12 wide from x = 90, orange widening right, violet left;
           // blue horizontals of widths 1 and 3 widening up and of 3 widening down; a pair 12 wide
           // from y = 100, orange widening up, violet down; the pink one runs past the inner
           // area's right edge (770).
           "{ type = 'Frame', name = 'lines', position = {420, 20}, size = {360, 200}, marginWidth = 10,"
           "  marginHeight = 10, backgroundColor = {0, 0, 0, 0}, borderColor = {90, 220, 120, 200},"
           "  borderWidth = 8;\n"
           "  { type = 'Line', p1 = {10, 10}, p2 = {10, 150}, lineWidth = 1, color = {255, 210, 60, 255} },\n"
           "  { type = 'Line', p1 = {30, 10}, p2 = {30, 150}, lineWidth = 3, color = {255, 210, 60, 255} },\n"
           "  { type = 'Line', p1 = {50, 10}, p2 = {50, 150}, lineWidth = 3, above = 0,"
           "    color = {255, 210, 60, 255} },\n"
           "  { type = 'Line', p1 = {90, 10}, p2 = {90, 150}, lineWidth = 12, color = {255, 150, 40, 255} },\n"
           "  { type = 'Line', p1 = {90, 10}, p2 = {90, 150}, lineWidth = 12, above = 0,"
           "    color = {170, 110, 255, 255} },\n"
           "  { type = 'Line', p1 = {130, 10}, p2 = {310, 10}, lineWidth = 1, color = {120, 200, 255, 255} },\n"
           "  { type = 'Line', p1 = {130, 35}, p2 = {310, 35}, lineWidth = 3, color = {120, 200, 255, 255} },\n"
           "  { type = 'Line', p1 = {130, 60}, p2 = {310, 60}, lineWidth = 3, above = 0,"
           "    color = {120, 200, 255, 255} },\n"
           "  { type = 'Line', p1 = {130, 100}, p2 = {310, 100}, lineWidth = 12, color = {255, 150, 40, 255} },\n"
           "  { type = 'Line', p1 = {130, 100}, p2 = {310, 100}, lineWidth = 12, above = 0,"
           "    color = {170, 110, 255, 255} },\n"
           "  { type = 'Line', p1 = {130, 140}, p2 = {500, 140}, lineWidth = 3, color = {255, 120, 200, 255} },\n"
           "},\n" +
           ButtonEntries() +
           // A wrapping label that grows to its text from one line high.
           "{ type = 'TextLabel', name = 'wrapped', position = {20, 330}, size = {360, 20}, autosize = 1,"
           "  wrapping = 1, marginWidth = 8, marginHeight = 6, backgroundColor = {30, 40, 60, 255},"
           "  borderColor = {170, 190, 220, 255}, borderWidth = 1, textColor = {220, 228, 240, 255},"
           "  text = 'A label that wraps its words at its width and grows downwards to fit them all.' },\n"
           // Two labels over one frame, aligned right and bottom, and centred with a shadow.
           "{ type = 'Frame', name = 'aligned', position = {420, 330}, size = {360, 250},"
           "  backgroundColor = {50, 36, 60, 255}, marginWidth = 10, marginHeight = 10;\n"
           "  { type = 'TextLabel', name = 'corner', position = {0, 0}, size = {340, 110},"
           "    backgroundColor = {70, 50, 84, 255}, textColor = {255, 255, 255, 255},"
           "    Text = { hAlign = 'Right', vAlign = 'Bottom' }, text = 'Right, bottom' },\n"
           "  { type = 'TextLabel', name = 'centre', position = {0, 120}, size = {340, 110},"
           "    backgroundColor = {70, 50, 84, 255}, textColor = {255, 210, 90, 255}, dropShadow = 1,"
           "    Text = { hAlign = 'Center', vAlign = 'Middle' }, text = 'Centred' },\n"
           "},\n"
           "}\n";
}

class LegacyElementTreeDraw : public UIWindowKit::InterfaceWindowTest {
protected:
    void SetUp() override
    {
        UIWindowKit::InterfaceWindowTest::SetUp();
        ElementKit::Reports().clear();
        dbSilentErrors(true);
        dbOutputHandlerAdd(ElementKit::KeepReport);
        ASSERT_TRUE(mPictureAlias.Made());
    }
    void TearDown() override
    {
        dbOutputHandlerRmv(ElementKit::KeepReport);
        UIWindowKit::InterfaceWindowTest::TearDown();
    }

    // The pictures the test writes, under the alias "pictures".
    QvTest::TempDir mPictures;
    ElementKit::FolderAlias mPictureAlias{"pictures", "element tree pictures", mPictures.Path()};
};

TEST_F(LegacyElementTreeDraw, FramesLinesPicturesButtonStatesAndLabels)
{
    QvTest::WriteFile(mPictures / "tile.tga", TilePicture());
    QvTest::WriteFile(mPictures / "wide.tga", WidePicture());
    QvTest::WriteFile(mPictures / "wide.mres", "baseRes = 800\nres1600 = \"pictures:wide.tga\"\n");
    ElementKit::Table description(Description("pictures:tile.tga", "pictures:wide.tga", "pictures:wide.mres"),
                                  "screen");
    ASSERT_TRUE(description.Loaded());
    std::unique_ptr<InterfaceElement> screen(InterfaceElement::NewCreate(*description, "Frame"));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(ElementKit::CountReports("Unable to retrieve"), 0) << "every picture loaded";
    EXPECT_EQ(screen->GetChildren().size(), 4u + std::size(kButtons));

    // Each button brought to its look by its own events (the mouse being over it is what the
    // screen's routing records).
    const UI::MouseButton left{UI::MB_LeftDown, 0};
    for (const ButtonCase& b : kButtons) {
        auto* button = dynamic_cast<UI::TextButton*>(screen->FindNamedElement(b.name));
        ASSERT_NE(button, nullptr) << b.name;
        switch (b.look) {
        case Look::Normal:
            break;
        case Look::Over:
            button->m_mouseOver = true;
            break;
        case Look::Down:
            button->OnMouseClicked(Vector_2i{}, left);
            ASSERT_TRUE(button->IsPressed());
            break;
        case Look::Held:
            button->m_mouseOver = true;
            button->OnMousePressed(Vector_2i{}, left);
            break;
        case Look::Flash:
            button->m_flashCount = 1;
            button->OnUpdate(1);
            ASSERT_TRUE(button->FlashLit());
            break;
        case Look::Disabled:
            button->SetEnabled(false);
            break;
        }
    }
    InterfaceElement* snapped = screen->FindNamedElement("snapped");
    ASSERT_NE(snapped, nullptr);
    ASSERT_NE(snapped->m_backgroundGraphic, nullptr);
    EXPECT_FLOAT_EQ(snapped->m_backgroundGraphic->GetTextureProxy().GetScale(), 2.0f) << "drawn snapped";
    auto* wrapped = dynamic_cast<UI::NewTextLabel*>(screen->FindNamedElement("wrapped"));
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(wrapped->m_size.width, 360);
    EXPECT_GT(wrapped->m_size.height, 40) << "grown to more than one line";

    UIDirectRenderer direct;
    RenderUIPrim::SetRenderProxy(&direct);
    BeginInterface();
    direct.RenderBegin();
    screen->Draw2(Vector_2i{0, 0}, ElementKit::kScreen);
    direct.RenderEnd();
    const std::vector<uint8_t> image = EndInterface("interface element tree");
    EXPECT_EQ(RglKit::CompareWithReference(image, kFrameWidth, kFrameHeight, UI_PRIMITIVE_REFERENCES,
                                           "legacy_ui_element_tree"),
              "");
    // Nine texts: six buttons and three labels.
    EXPECT_EQ(UIDirectRenderer::GetStat()[2].count + UIDirectRenderer::GetStat()[3].count, 9);
    EXPECT_EQ(ElementKit::CountReports("could not be found"), 0);
}

}  // namespace LegacyElementTreeDrawing
