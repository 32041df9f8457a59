// Tactical overlay templates loaded from "DATA:UI\ATI\ATI.lua": visibility clauses, placement
// numbers, facing transforms, the parameter slots of a draw, and malformed descriptions.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>
#include <cwchar>

#include "Source/Camera/Camera.h"
#include "Source/Engine/ATITemplate.h"
#include "Source/Engine/Cursor.h"
#include "Source/Engine/UIGraphic.h"
#include "Source/Engine/mainuiRender.h"
#include "Source/Engine/renderer.h"
#include "Source/Render/GL/DebugRender.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Camera/CameraTestSupport.h"
#include "tests/Source/FileIO/FileIOTestSupport.h"
#include "tests/Source/Mathlib/MathsTestSupport.h"
#include "tests/Support/TestSupport.h"
#include "tools/pmxtool/OverlayWriter.h"

using CameraTest::ExpectNear;
using FileIOTest::Reports;

namespace {

ATIPossibleVisFlag kTestFlags[] = {
    {"AVF_Selected", 0x1},
    {"AVF_MouseOver", 0x10},
    {"AVF_MainGameView", 0x80},
    {nullptr, 0},
};

const char kOverlayPath[] = "DATA:UI\\ATI\\ATI.lua";

// The overlay file written under "DATA:" and loaded into a Lua state; a 1000 x 500 game window.
class Overlay : public FileIOTest::Fixture {
protected:
    void SetUp() override
    {
        FileIOTest::Fixture::SetUp();
        ASSERT_TRUE(CameraTest::MountFolder("DATA", m_dir.Path()));
        ATIPossibleVisFlagsAdd(kTestFlags);
        ATISetVisible(true);
        Window(1000, 500);
        UIGraphicRecorder::clear();
    }
    void TearDown() override
    {
        ATIPossibleVisFlagsRemove(kTestFlags);
        g_pCursor = nullptr;
        FileIOTest::Fixture::TearDown();
    }

    static void Window(unsigned width, unsigned height)
    {
        HELP_SetGameDims(width, height);
        GFX_displaySetViewport(displayRect{0, 0, width, height});
    }
    // Loads the text as the overlay file.
    LuaConfig& Load(const std::string& text)
    {
        QvTest::WriteFile(m_dir / "UI/ATI/ATI.lua", text);
        m_config = std::make_unique<LuaConfig>("");
        m_loaded = m_config->LoadFile(kOverlayPath);
        return *m_config;
    }

    QvTest::TempDir m_dir;
    std::unique_ptr<LuaConfig> m_config;
    bool m_loaded = false;
};

void ExpectRect(const PrimRectangle& r, float x, float y, float w, float h)
{
    EXPECT_NEAR(r.x, x, 1e-6f);
    EXPECT_NEAR(r.y, y, 1e-6f);
    EXPECT_NEAR(r.width, w, 1e-6f);
    EXPECT_NEAR(r.height, h, 1e-6f);
}

const PrimRectangle kReference = {0.2f, 0.3f, 0.1f, 0.2f};

TEST_F(Overlay, ItemsOfATemplate)
{
    LuaConfig& config = Load("friendly = {\n"
                             "  bar = { placement2D = { factorWidth = 1 }, mesh = { LODs = {0, 'ui/bar'} },"
                             "          floatParam = 2, colourParam = 1 },\n"
                             "  icon = { placement3D = { }, mesh = { LODs = {0, 'ui/icon'} } },\n"
                             "  name = { placement2D = { }, text = { LODs = {0, 'font'} }, stringParam = 5 },\n"
                             "  picture = { placement2D = { }, texture = { LODs = {0, 'ui/tex'} } },\n"
                             "  notes = { colour = {1, 1, 1, 1} },\n"
                             "  count = 3,\n"
                             "}\n");
    ASSERT_TRUE(m_loaded);
    ATITemplate t(config, "friendly");
    ASSERT_EQ(t.items2D.size(), 3u);
    ASSERT_EQ(t.items3D.size(), 1u);
    for (const ATIItem2D* item : t.items2D) {
        ASSERT_NE(item->graphic, nullptr) << item->name;
        const std::string kind = item->name == "bar" ? "mesh2D" : item->name == "name" ? "text2D" : "texture2D";
        EXPECT_EQ(item->graphic->kind(), kind) << item->name;
        if (item->name == "bar") {
            EXPECT_EQ(item->graphic->lodName(), "ui/bar");
            EXPECT_EQ(item->slots[ATIItem::FloatSlot], 2);
            EXPECT_EQ(item->slots[ATIItem::ColourSlot], 1);
            EXPECT_EQ(item->slots[ATIItem::StringSlot], -1);
            EXPECT_EQ(item->placement.factorWidth, 1.0f);
        }
    }
    EXPECT_EQ(t.items3D[0]->name, "icon");
    ASSERT_NE(t.items3D[0]->graphic, nullptr);
    EXPECT_EQ(t.items3D[0]->graphic->kind(), "mesh");

    ATITemplate missing(config, "enemy");
    EXPECT_TRUE(missing.items2D.empty());
    EXPECT_TRUE(missing.items3D.empty());
    EXPECT_TRUE(Reports().empty()) << AllReports();
}

TEST_F(Overlay, VisibilityClauses)
{
    LuaConfig& config = Load("t = {\n"
                             "  selected = { placement2D = { visibility = {'AVF_Selected'} } },\n"
                             "  selectedNotHovered = { placement2D = { visibility = {'AVF_Selected'},"
                             "                                       invisibility = {'AVF_MouseOver'} } },\n"
                             "  unknownNames = { placement2D = { visibility = {'AVF_Nothing', 'Other'} } },\n"
                             "  none = { placement2D = { } },\n"
                             "  numbers = { placement2D = { visibility = {256, 'AVF_MainGameView'} } },\n"
                             "  clauses = { placement2D = { visibility = {'AVF_Selected'}, visibility0 = {'AVF_MouseOver'},"
                             "                             visibility2 = {2}, invisibility2 = {4} } },\n"
                             "}\n");
    ATITemplate t(config, "t");
    struct Case {
        const char* item;
        uint32_t flags;
        bool shown;
    };
    const Case cases[] = {
        {"selected", 0x1, true},
        {"selected", 0x80, false},
        {"selected", 0x91, true},
        {"selectedNotHovered", 0x1, true},
        {"selectedNotHovered", 0x11, false},
        // Names that no table gives leave the mask 0: every flag passes.
        {"unknownNames", 0x0, true},
        {"unknownNames", 0x12345, true},
        // Without visibility keys every required mask keeps all bits.
        {"none", 0x7FFFFFFF, false},
        {"none", 0xFFFFFFFF, true},
        {"numbers", 0x180, true},
        {"numbers", 0x100, false},
        // visibility0 replaces what visibility gave clause 0; clause 2 is a clause of its own.
        {"clauses", 0x1, false},
        {"clauses", 0x10, true},
        {"clauses", 0x2, true},
        {"clauses", 0x6, false},
    };
    int checked = 0;
    for (const Case& c : cases) {
        for (const ATIItem2D* item : t.items2D) {
            if (item->name != c.item)
                continue;
            PrimRectangle out;
            EXPECT_EQ(item->placement.getPlacement(&out, &kReference, nullptr, nullptr, c.flags), c.shown)
                << c.item << " with flags " << std::hex << c.flags;
            ++checked;
        }
    }
    EXPECT_EQ(checked, static_cast<int>(sizeof cases / sizeof cases[0]));
}

TEST_F(Overlay, PlacementNumbers)
{
    // A 1000 x 500 window; the reference is 0.1 wide and 0.2 high at (0.2, 0.3).
    struct Case {
        const char* placement;
        PrimRectangle expected;
    };
    const Case cases[] = {
        // Half the width and a quarter of the height, centred on the right edge of the reference,
        // moved right by 0.01: centre (0.31, 0.3), size 0.05 x 0.05.
        {"factorX = 1, factorY = -1, plusX = 0.01, factorWidth = 0.5, factorHeight = 0.25",
         {0.285f, 0.274f, 0.05f, 0.05f}},
        // Clamped up to the minimum width, then plusWidth added.
        {"factorWidth = 0.5, factorHeight = 1, minWidth = 0.1, plusWidth = 0.02", {0.19f, 0.3f, 0.12f, 0.2f}},
        // Clamped down to the maximum height.
        {"factorWidth = 1, factorHeight = 1, maxHeight = 0.1", {0.2f, 0.35f, 0.1f, 0.1f}},
        // clampCentre: factorX -1 puts the centre on the left edge; plusX 0.3 may only bring it
        // back to the reference's centre.
        {"factorX = -1, plusX = 0.3, factorWidth = 1, factorHeight = 1, placementFlags = {'clampCentre'}",
         {0.2f, 0.3f, 0.1f, 0.2f}},
        {"factorX = -1, plusX = 0.3, factorWidth = 1, factorHeight = 1", {0.45f, 0.3f, 0.1f, 0.2f}},
        {"factorY = 1, plusY = -0.5, factorWidth = 1, factorHeight = 1, placementFlags = {'CLAMPCENTRE'}",
         {0.2f, 0.3f, 0.1f, 0.2f}},
        // orthogonal: the height keeps the factors' proportion in pixels on the 2:1 viewport,
        // 50 x 25 pixels.
        {"factorWidth = 0.5, factorHeight = 0.25, placementFlags = {'orthogonal'}", {0.225f, 0.374f, 0.05f, 0.05f}},
    };
    for (const Case& c : cases) {
        Reports().clear();
        LuaConfig& config = Load(std::string("t = { item = { placement2D = { visibility = {}, ") + c.placement + " } } }\n");
        ASSERT_TRUE(m_loaded) << c.placement;
        ATITemplate t(config, "t");
        ASSERT_EQ(t.items2D.size(), 1u) << c.placement;
        PrimRectangle out;
        ASSERT_TRUE(t.items2D[0]->placement.getPlacement(&out, &kReference, nullptr, nullptr, 0));
        SCOPED_TRACE(c.placement);
        ExpectRect(out, c.expected.x, c.expected.y, c.expected.width, c.expected.height);
        EXPECT_TRUE(Reports().empty()) << AllReports();
    }
}

TEST_F(Overlay, PixelSnapping)
{
    // On a 1000-pixel-wide window a left edge at 0.12345 becomes 0.123.
    ATIPlacement2D p;
    p.visibility.required[0] = 0;
    p.factorWidth = p.factorHeight = 1.0f;
    const PrimRectangle reference = {0.12345f, 0.25f, 0.2f, 0.1f};
    PrimRectangle out;
    ASSERT_TRUE(p.getPlacement(&out, &reference, nullptr, nullptr, 0));
    EXPECT_NEAR(out.x, 0.123f, 1e-7f);
    EXPECT_NEAR(out.x + out.width, 0.323f, 1e-6f) << "the right edge snaps too";
    EXPECT_NEAR(out.y, 0.25f, 1e-7f);
}

TEST_F(Overlay, AreaRangeAndScale)
{
    Window(1600, 900);
    ATIPlacement2D p;
    p.visibility.required[0] = 0;
    p.factorWidth = p.factorHeight = 1.0f;
    // An area of 0.01 counts as 0.01 * 16 / 9 on a wide window.
    const PrimRectangle reference = {0.4f, 0.4f, 0.1f, 0.1f};
    PrimRectangle out;
    p.minATIArea = 0.02f;
    EXPECT_FALSE(p.getPlacement(&out, &reference, nullptr, nullptr, 0));
    p.minATIArea = 0.017f;
    EXPECT_TRUE(p.getPlacement(&out, &reference, nullptr, nullptr, 0));
    p.maxATIArea = 0.0175f;
    EXPECT_FALSE(p.getPlacement(&out, &reference, nullptr, nullptr, 0));
    p.maxATIArea = 1.0f;
    // The caller's scale multiplies the size.
    const vector2 scale(0.5f, 2.0f);
    p.maxHeight = 1.0f;
    ASSERT_TRUE(p.getPlacement(&out, &reference, &scale, nullptr, 0));
    EXPECT_NEAR(out.width, 0.05f, 1e-6f);
    EXPECT_NEAR(out.height, 0.2f, 1e-6f);
    // With scaleToGraphic the size is the graphic's pixels.
    p.placementFlags = ATI_ScaleToGraphic;
    const vector2 pixels(32.0f, 18.0f);
    ASSERT_TRUE(p.getPlacement(&out, &reference, &scale, &pixels, 0));
    EXPECT_NEAR(out.width, 0.02f, 1e-6f);
    EXPECT_NEAR(out.height, 0.02f, 1e-6f);
}

TEST_F(Overlay, AttachedToTheMouse)
{
    ATIPlacement2D p;
    p.visibility.required[0] = 0;
    p.factorWidth = p.factorHeight = 1.0f;
    p.minATIArea = 10.0f;  // no area test for the mouse
    p.placementFlags = ATI_AttachToMouse;
    PrimRectangle out;
    EXPECT_FALSE(p.getPlacement(&out, &kReference, nullptr, nullptr, 0)) << "no cursor";
    Cursor cursor;
    g_pCursor = &cursor;
    cursor.setMouseRectangle(PrimRectangle{0.5f, 0.5f, 0.002f, 0.004f});
    ASSERT_TRUE(p.getPlacement(&out, &kReference, nullptr, nullptr, 0));
    ExpectRect(out, 0.5f, 0.5f, 0.002f, 0.004f);
    cursor.setVisible(false);
    EXPECT_FALSE(p.getPlacement(&out, &kReference, nullptr, nullptr, 0));
}

TEST_F(Overlay, Placements3D)
{
    LuaConfig& config = Load("t = {\n"
                             "  plain = { placement3D = { visibility = {}, position = {1, 2, 3}, scale = {2, 2, 2} } },\n"
                             "  scaled = { placement3D = { visibility = {}, position = {1, 2, 3},"
                             "             placementFlags = {'scaledPos'} } },\n"
                             "  fixed = { placement3D = { visibility = {}, position = {1, 2, 3}, scale = {4, 5, 6},"
                             "            placementFlags = {'absolute'} } },\n"
                             "  near = { placement3D = { visibility = {}, minArea = 1, maxArea = 2 } },\n"
                             "  long = { placement3D = { visibility = {}, position = {1, 2, 3, 4} } },\n"
                             "}\n");
    ATITemplate t(config, "t");
    ASSERT_EQ(t.items3D.size(), 5u);
    EXPECT_TRUE(Reported("Overlay file 'DATA:UI\\ATI\\ATI.lua', t.long.placement3D: 'position' is not a list of one to "
                         "three numbers"))
        << AllReports();
    const vector3 at(100.0f, 200.0f, 300.0f);
    const vector3 size(10.0f, 20.0f, 30.0f);
    for (const ATIItem3D* item : t.items3D) {
        matrix4 m;
        const bool placed = item->placement.getPlacement(&m, 1.5f, &at, &size, 0);
        ASSERT_TRUE(placed) << item->name;
        vector3 translation(m.m[12], m.m[13], m.m[14]);
        vector3 diagonal(m.m[0], m.m[5], m.m[10]);
        if (item->name == "plain") {
            EXPECT_EQ(translation, vector3(101.0f, 202.0f, 303.0f));
            EXPECT_EQ(diagonal, vector3(20.0f, 40.0f, 60.0f));
        } else if (item->name == "scaled") {
            EXPECT_EQ(translation, vector3(110.0f, 240.0f, 390.0f));
            EXPECT_EQ(diagonal, size);
        } else if (item->name == "fixed") {
            EXPECT_EQ(translation, vector3(1.0f, 2.0f, 3.0f));
            EXPECT_EQ(diagonal, vector3(4.0f, 5.0f, 6.0f));
        } else if (item->name == "long") {
            EXPECT_EQ(translation, at) << "the position list was too long: its default is kept";
        }
        EXPECT_EQ(m.m[1], 0.0f);
        EXPECT_EQ(m.m[15], 1.0f);
        if (item->name == "near") {
            EXPECT_FALSE(item->placement.getPlacement(&m, 0.5f, &at, &size, 0));
            EXPECT_FALSE(item->placement.getPlacement(&m, 2.5f, &at, &size, 0));
        }
    }
}

TEST_F(Overlay, FacingTransforms)
{
    // Worked: at the origin, with the eye on +z and a unit scale, sprite3Axis gives the rows
    // (-1, 0, 0), (0, 0, 1), (0, 1, 0).
    matrix4 m;
    atiSprite3AxisMake(m, vector3(0.0f, 0.0f, 0.0f), vector3(0.0f, 0.0f, 10.0f), vector3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(m.GetRow(0), vector3(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(m.GetRow(1), vector3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(m.GetRow(2), vector3(0.0f, 1.0f, 0.0f));

    QvTest::Random random(106);
    using Make = void (*)(matrix4&, const vector3&, const vector3&, const vector3&);
    struct Sprite {
        Make make;
        int facingRow;   // the row that points at the eye (-1: none)
        int fixedRow;    // the row held to a world axis
        vector3 axis;
    };
    const Sprite sprites[] = {
        {atiSpriteXAxisMake, -1, 0, vector3(1.0f, 0.0f, 0.0f)},
        {atiSpriteYAxisMake, 1, 2, vector3(0.0f, 1.0f, 0.0f)},
        {atiSpriteZAxisMake, -1, 2, vector3(0.0f, 0.0f, 1.0f)},
        {atiSprite3AxisMake, 1, -1, vector3()},
    };
    for (int i = 0; i < 50; ++i) {
        const vector3 position = random.Vec(-1000.0f, 1000.0f);
        const vector3 eye = random.Vec(-1000.0f, 1000.0f);
        const vector3 scale(2.0f, 3.0f, 4.0f);
        vector3 towards = eye - position;
        towards.normalize();
        for (const Sprite& s : sprites) {
            s.make(m, position, eye, scale);
            EXPECT_EQ(vector3(m.m[12], m.m[13], m.m[14]), position);
            // Columns are scaled: unscale each row to read the basis.
            vector3 rows[3];
            for (int r = 0; r < 3; ++r)
                rows[r] = vector3(m.m[4 * r] / scale.x, m.m[4 * r + 1] / scale.y, m.m[4 * r + 2] / scale.z);
            for (int r = 0; r < 3; ++r)
                EXPECT_NEAR(rows[r].length(), 1.0f, 1e-5f);
            if (s.facingRow >= 0)
                ExpectNear(rows[s.facingRow], towards, 1e-5f, "faces the eye");
            // The row that neither faces the eye nor is fixed is perpendicular to the fixed axis
            // (a flat mesh's plane stays upright to it).
            if (s.fixedRow >= 0) {
                EXPECT_EQ(rows[s.fixedRow], s.axis);
                for (int r = 0; r < 3; ++r) {
                    if (r != s.fixedRow && r != s.facingRow) {
                        EXPECT_NEAR(dot(rows[r], s.axis), 0.0f, 1e-5f);
                    }
                }
            }
        }
    }
    // A coincident eye normalises the zero vector to (0, 0, 1).
    atiSpriteYAxisMake(m, vector3(5.0f, 5.0f, 5.0f), vector3(5.0f, 5.0f, 5.0f), vector3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(m.GetRow(1), vector3(0.0f, 0.0f, 1.0f));

    // A sprite placement faces the primary view's eye.
    ATIPlacement3D p;
    p.visibility.required[0] = 0;
    p.placementFlags = ATI_Sprite3Axis | ATI_SpriteZAxis;
    const vector3 savedEye = Camera::m_primaryCam.eye;
    Camera::m_primaryCam.eye = vector3(0.0f, 50.0f, 0.0f);
    const vector3 at(0.0f, 0.0f, 0.0f), one(1.0f, 1.0f, 1.0f);
    ASSERT_TRUE(p.getPlacement(&m, 0.0f, &at, &one, 0));
    matrix4 z;
    atiSpriteZAxisMake(z, at, Camera::m_primaryCam.eye, one);
    EXPECT_EQ(m, z) << "the first sprite flag in the order X, Y, Z, 3 wins";
    Camera::m_primaryCam.eye = savedEye;
}

TEST_F(Overlay, Display2DFillsTheGraphicsFromTheSlots)
{
    LuaConfig& config = Load("t = {\n"
                             "  bar = { placement2D = { visibility = {}, factorWidth = 1, factorHeight = 0.5 },\n"
                             "          mesh = { LODs = {0, 'ui/bar'} }, floatParam = 2, colourParam = 1, scaleParam = 3 },\n"
                             "  label = { placement2D = { visibility = {'AVF_Selected'}, factorWidth = 1, factorHeight = 1 },\n"
                             "            text = { LODs = {0, 'font'} }, stringParam = 5 },\n"
                             "  icon = { placement2D = { visibility = {}, factorWidth = 1, factorHeight = 1 }, graphicParam = 4 },\n"
                             "  stray = { placement2D = { visibility = {}, factorWidth = 1, factorHeight = 1 },\n"
                             "            mesh = { LODs = {0, 'ui/stray'} }, floatParam = 99, colourParam = -7 },\n"
                             "}\n");
    ATITemplate t(config, "t");
    ASSERT_EQ(t.items2D.size(), 4u);
    const vector4 colour(1.0f, 0.5f, 0.25f, 1.0f);
    const vector3 scale(2.0f, 9.0f, 0.5f);
    const wchar_t* name = L"Frigate";
    UIGraphicMesh2D* swapped = new UIGraphicMesh2D(config);
    ATIParameter params[kATIParameterCount];
    params[1].kind = ATIParameter::Colour;
    params[1].value.p = &colour;
    params[2].kind = ATIParameter::Float;
    params[2].value.f = 0.75f;
    params[3].kind = ATIParameter::Scale;
    params[3].value.p = &scale;
    params[4].kind = ATIParameter::Graphic2D;
    params[4].value.p = swapped;
    params[5].kind = ATIParameter::Text;
    params[5].value.p = name;

    t.display2D(&kReference, params, kATIParameterCount, 0x0, 3.5f);
    const auto& draws = UIGraphicRecorder::draws();
    ASSERT_EQ(draws.size(), 3u) << "the label is not selected";
    int seen = 0;
    for (const auto& d : draws) {
        EXPECT_FLOAT_EQ(d.detail, 0.1f * 0.2f);
        EXPECT_EQ(d.time, 3.5f);
        const UIGraphic2D* g = static_cast<const UIGraphic2D*>(d.graphic);
        if (g->lodName() == "ui/bar") {
            EXPECT_EQ(d.value, 0.75f);
            EXPECT_EQ(d.colour, colour);
            // The scale slot's x and z: 2 * 0.1 wide, 0.5 * 0.2 * 0.5 high.
            EXPECT_NEAR(d.rect.width, 0.2f, 1e-6f);
            EXPECT_NEAR(d.rect.height, 0.05f, 1e-6f);
            ++seen;
        } else if (d.graphic == swapped) {
            ++seen;
        } else if (g->lodName() == "ui/stray") {
            // Slot numbers beyond the slots given, or negative, are empty slots.
            EXPECT_EQ(d.value, 1.0f);
            ++seen;
        }
    }
    EXPECT_EQ(seen, 3);
    for (const ATIItem2D* item : t.items2D) {
        if (item->name == "icon") {
            EXPECT_EQ(item->graphic, nullptr) << "the slot's graphic is lent, not kept";
        }
    }

    UIGraphicRecorder::clear();
    t.display2D(&kReference, params, kATIParameterCount, 0x1, 0.0f);
    ASSERT_EQ(draws.size(), 4u);
    bool labelled = false;
    for (const auto& d : draws)
        labelled = labelled || d.text == L"Frigate";
    EXPECT_TRUE(labelled);

    // Switched off, nothing draws.
    UIGraphicRecorder::clear();
    ATISetVisible(false);
    t.display2D(&kReference, params, kATIParameterCount, 0x1, 0.0f);
    const vector3 at(0.0f, 0.0f, 0.0f);
    t.display3D(&at, &scale, 1.0f, params, kATIParameterCount, 0x1, 0.0f);
    EXPECT_TRUE(draws.empty());
    ATISetVisible(true);
    delete swapped;
}

TEST_F(Overlay, Display3D)
{
    LuaConfig& config = Load("t = {\n"
                             "  marker = { placement3D = { visibility = {} }, mesh = { LODs = {0, 'ui/marker'} },"
                             "             positionParam = 0, colourParam = 1 },\n"
                             "  flat = { placement3D = { visibility = {'AVF_MouseOver'} }, mesh = { LODs = {0, 'ui/flat'} } },\n"
                             "}\n"
                             "bad = { worded = { placement3D = { visibility = {} }, mesh = { LODs = {0, 'x'} },"
                             "                   stringParam = 3 } }\n");
    ATITemplate t(config, "t");
    ASSERT_EQ(t.items3D.size(), 2u);
    const vector3 elsewhere(7.0f, 8.0f, 9.0f);
    const vector4 colour(0.0f, 1.0f, 0.0f, 1.0f);
    ATIParameter params[kATIParameterCount];
    params[0].kind = ATIParameter::Position;
    params[0].value.p = &elsewhere;
    params[1].kind = ATIParameter::Colour;
    params[1].value.p = &colour;
    const vector3 at(1.0f, 2.0f, 3.0f), one(1.0f, 1.0f, 1.0f);
    t.display3D(&at, &one, 4.0f, params, kATIParameterCount, 0x0, 0.0f);
    const auto& draws = UIGraphicRecorder::draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_TRUE(draws[0].is3D);
    EXPECT_EQ(vector3(draws[0].transform.m[12], draws[0].transform.m[13], draws[0].transform.m[14]), elsewhere);
    EXPECT_EQ(draws[0].colour, colour);
    EXPECT_EQ(draws[0].detail, 4.0f);

    // A 3D item that names a text slot is a fatal error when drawn, and the draw ends there.
    ExpectFatal();
    ATITemplate bad(config, "bad");
    UIGraphicRecorder::clear();
    bad.display3D(&at, &one, 4.0f, params, kATIParameterCount, 0x0, 0.0f);
    EXPECT_EQ(FatalCount(), 1);
    EXPECT_TRUE(Reported("No string parameters in 3D yet"));
    EXPECT_TRUE(draws.empty());
}

TEST_F(Overlay, HealthTemplatesSortTheirItemsAndChooseColours)
{
    LuaConfig& config = Load("h = {\n"
                             "  healthColourOK = {0, 1, 0, 1}, healthColourHurt = {1, 1, 0, 1},"
                             "  healthColourDying = {1, 0, 0, 1}, healthColourBGOK = {0, 0.2, 0, 1},\n"
                             "  b = { placement2D = {} }, a = { placement2D = {} }, ab = { placement2D = {} },"
                             "  B = { placement2D = {} },\n"
                             "}\n");
    ATITemplateHealth h(config, "h");
    ASSERT_EQ(h.items2D.size(), 4u);
    EXPECT_EQ(h.items2D[0]->name, "B");
    EXPECT_EQ(h.items2D[1]->name, "a");
    EXPECT_EQ(h.items2D[2]->name, "ab");
    EXPECT_EQ(h.items2D[3]->name, "b");
    const vector4 ok(0.0f, 1.0f, 0.0f, 1.0f), hurt(1.0f, 1.0f, 0.0f, 1.0f), dying(1.0f, 0.0f, 0.0f, 1.0f);
    struct Case {
        float fraction;
        vector4 colour;
    };
    const Case cases[] = {{1.0f, ok}, {0.51f, ok}, {muiHurtHealthValue, hurt}, {0.3f, hurt},
                          {muiDyingHealthValue, dying}, {0.0f, dying}};
    for (const Case& c : cases)
        EXPECT_EQ(h.ATIGetHealthColour(c.fraction), c.colour) << c.fraction;
    EXPECT_EQ(h.healthColours[ATITemplateHealth::BackgroundOK], vector4(0.0f, 0.2f, 0.0f, 1.0f));
}

TEST_F(Overlay, EntsTemplateFormats)
{
    LuaConfig& config = Load("e = {\n"
                             "  RUFormatString = 'RU: %d',\n"
                             "  gateCostFormatString = '%s costs %d',\n"
                             "  totalRUFormatString = '$99999',\n"
                             "  unknownRUFormatString = '',\n"
                             "  unknownTotalRUFormatString = '" + std::string(70, 'x') + "',\n"
                             "  clampATIWidth = 0.25, EMPLevelIgnore = 400, tacticalIconColour = {1, 0, 1, 0.5},\n"
                             "}\n");
    ATITemplateEnts e(config, "e");
    EXPECT_EQ(e.RUFormatString, L"RU: %d");
    // A text as well as a number would read an argument the overlay never passes.
    EXPECT_EQ(e.gateCostFormatString, L"");
    EXPECT_TRUE(Reported("'gateCostFormatString' asks for more than one whole number")) << AllReports();
    EXPECT_EQ(e.totalRUFormatString, L"") << "an id without a localised text";
    EXPECT_EQ(e.unknownRUFormatString, L"");
    EXPECT_EQ(e.unknownTotalRUFormatString, L"");
    EXPECT_TRUE(Reported("'unknownTotalRUFormatString' is not a localisation id of at most 63 characters"))
        << AllReports();
    EXPECT_EQ(e.clampATIWidth, 0.25f);
    EXPECT_EQ(e.clampATIHeight, 1.0f);
    EXPECT_EQ(e.EMPLevelIgnore, 400.0f);
    EXPECT_EQ(e.tacticalIconColour, vector4(1.0f, 0.0f, 1.0f, 0.5f));
    EXPECT_EQ(e.tacticalIconColourFar, vector4(0.0f, 0.0f, 0.0f, 0.0f));
}

// Each format of the overlay file is given one whole number when drawn: a format that asks for
// more, for a text, writes through '%n' or takes a width from the values is reported with the
// file and its key when read and left empty, so that nothing of it is drawn.
TEST_F(Overlay, FormatsThatDoNotFitOneWholeNumberAreReportedWithTheirFileAndKeyAndLeftEmpty)
{
    const char* const keys[] = {"RUFormatString", "totalRUFormatString", "unknownRUFormatString",
                                "unknownTotalRUFormatString", "gateCostFormatString"};
    const char* const bad[] = {"RU: %d of %d", "RU: %s", "RU: %ls", "%nRU: %d", "RU: %*d"};
    for (const char* format : bad) {
        SCOPED_TRACE(format);
        std::string text = "e = {\n";
        for (const char* key : keys)
            text += std::string("  ") + key + " = '" + format + "',\n";
        LuaConfig& config = Load(text + "}\n");
        Reports().clear();
        ATITemplateEnts e(config, "e");
        for (const std::wstring* held : {&e.RUFormatString, &e.totalRUFormatString, &e.unknownRUFormatString,
                                         &e.unknownTotalRUFormatString, &e.gateCostFormatString})
            EXPECT_EQ(*held, L"");
        for (const char* key : keys)
            EXPECT_TRUE(Reported(std::string("Overlay file '") + kOverlayPath + "'") &&
                        Reported(std::string("'") + key + "' asks for more than one whole number"))
                << key << "\n"
                << AllReports();
    }
}

TEST(OverlayFormats, OnlyFormatsOfOneWholeNumberAreTaken)
{
    struct Case {
        const wchar_t* format;
        bool taken;
    };
    const Case cases[] = {
        {L"", true},          {L"RU", true},         {L"%d RU", true},   {L"100%% of %i", true},
        {L"%-5d", true},      {L"%05.2x", true},     {L"%%", true},      {L"%d and %d", false},
        {L"%S costs %d", false}, {L"%ls", false},    {L"%ld", false},    {L"%*d", false},
        {L"%f", false},       {L"%n", false},        {L"%1000d", false}, {L"ends with %", false},
    };
    for (size_t k = 0; k < sizeof cases / sizeof cases[0]; ++k)
        EXPECT_EQ(ATIFormatTakesOneInteger(cases[k].format), cases[k].taken) << "case " << k;
}

TEST_F(Overlay, MalformedDescriptionsAreReportedWithTheFileAndDefaulted)
{
    LuaConfig& config = Load("t = {\n"
                             "  wrong = { placement2D = { factorX = 'left', visibility = 7, minWidth = 0.01,"
                             "            placementFlags = {'clampCentre', 'sideways', 3, 'orthogonal'} },"
                             "            floatParam = 'two', mesh = 5 },\n"
                             "  noPlacement = { placement2D = 5 },\n"
                             "  odd = { placement2D = { visibility = { {} } } },\n"
                             "}\n"
                             "notATable = 12\n");
    ATITemplate t(config, "t");
    ASSERT_EQ(t.items2D.size(), 2u) << "the item without a usable placement is left out";
    const ATIItem2D* wrong = t.items2D[0]->name == "wrong" ? t.items2D[0] : t.items2D[1];
    EXPECT_EQ(wrong->placement.factorX, 0.0f);
    EXPECT_EQ(wrong->placement.minWidth, 0.01f);
    EXPECT_EQ(wrong->placement.visibility.required[0], 0xFFFFFFFFu);
    EXPECT_EQ(wrong->placement.placementFlags, static_cast<uint32_t>(ATI_ClampCentre)) << "the list ends at 3";
    EXPECT_EQ(wrong->slots[ATIItem::FloatSlot], -1);
    EXPECT_EQ(wrong->graphic, nullptr);
    const char* prefix = "Overlay file 'DATA:UI\\ATI\\ATI.lua', ";
    const char* expected[] = {
        "t.wrong.placement2D: 'factorX' is not a number; the default is kept.",
        "t.wrong.placement2D: 'visibility' is not a list; the default is kept.",
        "t.wrong.placement2D.placementFlags: 'sideways' is not a placement flag; it is left out.",
        "t.wrong: 'floatParam' is not a number; the item keeps no slot for it.",
        "t.wrong: 'mesh' is not a graphic description; it is left out.",
        "t.noPlacement: 'placement2D' is not a table; the item is left out.",
        "t.odd.placement2D.visibility: '1' is neither a number nor a flag name; it is left out.",
    };
    for (const char* text : expected)
        EXPECT_TRUE(Reported(std::string(prefix) + text)) << text << "\n" << AllReports();
    EXPECT_EQ(Reports().size(), sizeof expected / sizeof expected[0]) << AllReports();

    Reports().clear();
    ATITemplate notATable(config, "notATable");
    EXPECT_TRUE(notATable.items2D.empty());
    EXPECT_TRUE(Reported("template: 'notATable' is not a table; the template is empty.")) << AllReports();
}

TEST_F(Overlay, SyntaxErrorLeavesEveryTemplateEmpty)
{
    LuaConfig& config = Load("friendly = { bar = { placement2D = { } }\n");
    EXPECT_FALSE(m_loaded);
    ATITemplate t(config, "friendly");
    EXPECT_TRUE(t.items2D.empty());
    EXPECT_EQ(FatalCount(), 0) << AllReports();
}

// A 3D mesh graphic's levels: thresholds squared and in ascending order whatever the file's order,
// "nothing" an empty level, reading stops where a threshold is no number; the level choice moves
// only as far as the detail asks. Its colour decides whether it draws: not at all when every
// channel is 0; a mesh without indices with the line surface, one with indices with the triangle
// surface. Without a device nothing is read and nothing is reported.
TEST_F(Overlay, MeshGraphicLevelsAndSurfaces)
{
    struct Case {
        const char* description;
        std::vector<float> thresholds;
        std::vector<std::string> paths;
        bool coloured;
    };
    const Case cases[] = {
        {"{ LODs = {0, 'ui/a'} }", {0.0f}, {"ui/a"}, true},
        {"{ LODs = {300, 'ui/far', 100, 'ui/mid', 0, 'NOTHING'}, colour = {0, 0, 0, 0} }",
         {0.0f, 10000.0f, 90000.0f},
         {"", "ui/mid", "ui/far"},
         false},
        {"{ LODs = {0, 'ui/a', 'x', 'ui/b'}, colour = {0, 0, 1} }", {0.0f}, {"ui/a"}, true},
        {"{ }", {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        LuaConfig& config = Load(std::string("t = { m = { placement3D = { visibility = {} }, mesh = ") + c.description + " } }\n");
        ASSERT_TRUE(m_loaded);
        ATITemplate t(config, "t");
        ASSERT_EQ(t.items3D.size(), 1u);
        auto* mesh = dynamic_cast<UIGraphicMesh*>(t.items3D[0]->graphic);
        ASSERT_NE(mesh, nullptr);
        ASSERT_EQ(mesh->levels().size(), c.thresholds.size());
        for (size_t i = 0; i < c.thresholds.size(); ++i) {
            EXPECT_EQ(mesh->levels()[i].threshold, c.thresholds[i]);
            EXPECT_EQ(mesh->levels()[i].path, c.paths[i]);
        }
        EXPECT_EQ(mesh->isColoured(), c.coloured);
        const vector3 at(0.0f, 0.0f, 0.0f);
        t.display3D(&at, nullptr, 1.0f, nullptr, 0, 0, 0.0f);
        EXPECT_EQ(UIGraphicRecorder::draws().size(), 1u) << "recorded";
        UIGraphicRecorder::clear();
    }

    LuaConfig& config = Load("t = { m = { placement3D = { }, mesh = { LODs = {0, 'a', 100, 'b', 200, 'c'} } } }\n");
    ATITemplate t(config, "t");
    auto* mesh = dynamic_cast<UIGraphicMesh*>(t.items3D[0]->graphic);
    ASSERT_NE(mesh, nullptr);
    const struct {
        float detail;
        int level;
    } steps[] = {{5000.0f, 0}, {10001.0f, 1}, {50000.0f, 2}, {40000.0f, 2}, {39999.0f, 1}, {0.0f, 0}, {1e9f, 2}};
    for (const auto& step : steps) {
        mesh->setLOD(step.detail);
        EXPECT_EQ(mesh->currentLevel(), step.level) << step.detail;
    }
    SimpleMesh lines, triangles;
    triangles.indices = {0, 1, 2};
    EXPECT_EQ(mesh->surfaceIndex(lines), 1);
    EXPECT_EQ(mesh->surfaceIndex(triangles), 0);
    EXPECT_TRUE(Reports().empty()) << AllReports();
}

// A 3D mesh graphic's texture: "texture" names it (whatever the colour), and with it the graphic
// draws with the textured surfaces whatever its mesh: coloured and textured "ovr_texrgb", textured
// only "ovr_tex"; a texture name that is not a string is no texture. A texture that cannot be read
// is reported once, naming it, and the graphic then has no texture to draw with (it draws nothing).
TEST_F(Overlay, MeshGraphicTextureAndTexturedSurfaces)
{
    struct Case {
        const char* description;
        const char* texture;
        bool coloured;
        int linesSurface, trianglesSurface;
    };
    const Case cases[] = {
        {"{ LODs = {0, 'ui/a'}, texture = 'ui/sheet.tga' }", "ui/sheet.tga", true, 2, 2},
        {"{ LODs = {0, 'ui/a'}, texture = 'ui/sheet.tga', colour = {0, 0, 0, 0} }", "ui/sheet.tga", false, 3, 3},
        {"{ LODs = {0, 'ui/a'}, colour = {0, 0, 0, 0} }", "", false, -1, -1},
        {"{ LODs = {0, 'ui/a'}, texture = { 'ui/sheet.tga' } }", "", true, 1, 0},
    };
    SimpleMesh lines, triangles;
    triangles.indices = {0, 1, 2};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        LuaConfig& config = Load(std::string("t = { m = { placement3D = { }, mesh = ") + c.description + " } }\n");
        ASSERT_TRUE(m_loaded);
        ATITemplate t(config, "t");
        ASSERT_EQ(t.items3D.size(), 1u);
        auto* mesh = dynamic_cast<UIGraphicMesh*>(t.items3D[0]->graphic);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->textureName(), c.texture);
        EXPECT_EQ(mesh->isTextured(), *c.texture != '\0');
        EXPECT_EQ(mesh->isColoured(), c.coloured);
        EXPECT_EQ(mesh->surfaceIndex(lines), c.linesSurface);
        EXPECT_EQ(mesh->surfaceIndex(triangles), c.trianglesSurface);
    }
    const char* const names[] = {"ovr_rgb", "ovr_rgblines", "ovr_texrgb", "ovr_tex"};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(UIGraphicMesh::sharedSurfaceName(i), names[i]);
    EXPECT_STREQ(UIGraphicMesh::sharedSurfaceName(4), "");
    EXPECT_TRUE(Reports().empty()) << AllReports();

    // The texture is not there: one warning naming it, however often it is asked for.
    LuaConfig& config = Load("t = { m = { placement3D = { visibility = {} },\n"
                             "  mesh = { LODs = {0, 'ui/a'}, texture = 'ui/gone.tga' } } }\n");
    ATITemplate t(config, "t");
    auto* mesh = dynamic_cast<UIGraphicMesh*>(t.items3D[0]->graphic);
    ASSERT_NE(mesh, nullptr);
    for (float time : {0.0f, 1.0f}) {
        EXPECT_EQ(mesh->texture(time), nullptr);
        EXPECT_TRUE(mesh->textureFailed());
    }
    ASSERT_EQ(Reports().size(), 1u) << AllReports();
    EXPECT_TRUE(Reported("'ui/gone.tga'")) << AllReports();
    EXPECT_EQ(FatalCount(), 0);
    const vector3 at(0.0f, 0.0f, 0.0f);
    t.display3D(&at, nullptr, 1.0f, nullptr, 0, 0, 0.0f);
    EXPECT_EQ(UIGraphicRecorder::draws().size(), 1u) << "recorded";
    UIGraphicRecorder::clear();
    TextureRegistry::release();
}

// The 2D graphics' descriptions: levels (thresholds as given, "nothing" an empty level), render
// flags by name in any case (unknown names ignored, the list read up to its first entry that is not
// a name), the coloured flag (with a "renderFlags" list and a colour not all 0; textures whenever a
// colour is given), the textured flag of 2D meshes, line weight and drop shadow.
TEST_F(Overlay, Graphic2DDescriptions)
{
    using G = UIGraphic2D;
    struct Case {
        const char* kind;
        const char* description;
        uint32_t flags;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"mesh", "{ LODs = {0, 'ui/bar'} }", 0, {"ui/bar"}},
        {"mesh", "{ LODs = {0, 'ui/bar'}, colour = {1, 0, 0, 1} }", 0, {"ui/bar"}},
        {"mesh", "{ LODs = {0, 'ui/bar'}, colour = {1, 0, 0, 1}, renderFlags = { 'SCALEX', 'scaley', 'clipRight' } }",
         G::ScaleX | G::ScaleY | G::ClipRight | G::Coloured, {"ui/bar"}},
        {"mesh", "{ LODs = {0, 'ui/bar'}, renderFlags = { 'stretchX', 'fromLeft', 'wobbly', 'justifyLeft' } }",
         G::StretchX | G::FromLeft, {"ui/bar"}},
        {"mesh", "{ LODs = {0, 'ui/bar'}, renderFlags = { 'clipTop', 3, 'clipBottom' }, texture = 'ui/t.tga' }",
         G::ClipTop | G::Textured, {"ui/bar"}},
        {"text", "{ LODs = {200, 'big', 0, 'Nothing', 50, 'small'} }", 0, {"", "small", "big"}},
        {"text", "{ LODs = {0, 'f'}, renderFlags = { 'justifyHorizCentre', 'justifyVertCentre', 'justifyBottom' } }",
         G::JustifyHorizCentre | G::JustifyVertCentre | G::Coloured, {"f"}},
        {"texture", "{ LODs = {0, 'ui/t.tga'}, renderFlags = { 'justifyRight', 'justifyTop' } }",
         G::JustifyRight | G::JustifyTop, {"ui/t.tga"}},
        {"texture", "{ LODs = {0, 'ui/t.tga'}, colour = {0, 0, 0, 0} }", G::Coloured, {"ui/t.tga"}},
        {"text", "{ }", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        LuaConfig& config = Load(std::string("t = { g = { placement2D = { }, ") + c.kind + " = " + c.description + " } }\n");
        ASSERT_TRUE(m_loaded);
        ATITemplate t(config, "t");
        ASSERT_EQ(t.items2D.size(), 1u);
        const UIGraphic2D* g = t.items2D[0]->graphic;
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->renderFlags(), c.flags);
        ASSERT_EQ(g->levels().size(), c.names.size());
        for (size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(g->levels()[i].name, c.names[i]);
    }
    LuaConfig& config = Load("t = { m = { placement2D = { }, mesh = { LODs = {0, 'a'}, lineWeight = 3 } },\n"
                             "      s = { placement2D = { }, text = { LODs = {0, 'f'}, dropshadow = 1 } },\n"
                             "      p = { placement2D = { }, text = { LODs = {0, 'f'} } } }\n");
    ATITemplate t(config, "t");
    for (const ATIItem2D* item : t.items2D) {
        if (item->name == "m") {
            EXPECT_EQ(item->graphic->lineWeight, 3.0f);
            EXPECT_EQ(item->graphic->colour, vector4(0.0f, 0.0f, 0.0f, 0.0f)) << "2D meshes have no colour of their own";
        } else {
            EXPECT_EQ(item->graphic->colour, vector4(1.0f, 1.0f, 1.0f, 1.0f)) << "texts are white";
            EXPECT_EQ(static_cast<const UIGraphicText2D*>(item->graphic)->dropshadow, item->name == "s") << item->name;
        }
    }
    EXPECT_TRUE(Reports().empty()) << AllReports();
}

// A 2D graphic's level moves from the current one only as far as the detail (the item's screen
// area) asks: with thresholds 0, 100 and 400 the details 50, 500 and 150 in turn give levels 0, 2
// and 1; a detail of exactly 100 stays at level 0 from level 0 and at level 1 from level 1.
TEST_F(Overlay, Graphic2DLevelChoice)
{
    LuaConfig& config = Load("t = { g = { placement2D = { }, text = { LODs = {400, 'c', 0, 'a', 100, 'b'} } } }\n");
    ATITemplate t(config, "t");
    UIGraphic2D* g = t.items2D[0]->graphic;
    const struct {
        float detail;
        int level;
    } steps[] = {{50.0f, 0},   {500.0f, 2}, {150.0f, 1}, {100.0f, 1}, {99.5f, 0},
                 {100.0f, 0}, {100.5f, 1}, {400.0f, 1}, {401.0f, 2}, {0.0f, 0}};
    for (const auto& step : steps) {
        g->setLOD(step.detail);
        EXPECT_EQ(g->currentLevel(), step.level) << step.detail;
    }
}

// The debug drawing's channel whose 2D texts a test reads (empty when there is none).
const std::vector<DebugRender::WText2D>& Texts(DebugRenderProxyImp& debug, const char* channel = "")
{
    static const std::vector<DebugRender::WText2D> none;
    const DebugRenderProxyImp::Frame* frame = debug.channel(channel);
    return frame != nullptr ? frame->wtexts2D : none;
}

// A text graphic queues its text with the debug drawing at the bottom left of its placed
// rectangle, in its colour and the font of its level, justified as its flags say (right 1, centred
// 2, else left 0), cut to 255 characters; with a drop shadow the shadow lies one pixel right and
// one down. Nothing is queued without a text, with an empty one or at a "nothing" level; the
// channel is the one set for 2D graphics.
TEST_F(Overlay, TextGraphicsQueueTheirTexts)
{
    LuaConfig& config = Load(
        "t = {\n"
        "  left = { placement2D = { visibility = {}, factorY = 1, plusY = 0.02, minWidth = 0.2, minHeight = 0.04 },\n"
        "           stringParam = 0, colourParam = 1, text = { LODs = {0, 'title'} } },\n"
        "  right = { placement2D = { visibility = {}, minWidth = 0.1, minHeight = 0.1 }, stringParam = 0,\n"
        "            text = { LODs = {0, 'default'}, dropshadow = 1, renderFlags = { 'justifyRight' } } },\n"
        "  centre = { placement2D = { visibility = {}, minWidth = 0.1, minHeight = 0.1 }, stringParam = 0,\n"
        "             text = { LODs = {0, 'default'}, renderFlags = { 'justifyHorizCentre' } } },\n"
        "  small = { placement2D = { visibility = {} }, stringParam = 0,\n"
        "            text = { LODs = {0, 'nothing', 1, 'default'} } },\n"
        "}\n");
    ATITemplate t(config, "t");
    ASSERT_EQ(t.items2D.size(), 4u);
    DebugRenderProxyImp debug;
    DebugRender::Register(&debug);
    const vector4 green(0.0f, 1.0f, 0.0f, 1.0f);
    std::wstring name = L"Flagship";
    ATIParameter params[2];
    params[0].kind = ATIParameter::Text;
    params[0].value.p = name.c_str();
    params[1].kind = ATIParameter::Colour;
    params[1].value.p = &green;
    t.display2D(&kReference, params, 2, 0, 0.0f);

    const auto& texts = Texts(debug);
    ASSERT_EQ(texts.size(), 3u) << "the small item's area picks its empty level";
    int seen = 0;
    for (const UIGraphicRecorder::Draw& d : UIGraphicRecorder::draws()) {
        const auto* g = static_cast<const UIGraphicText2D*>(d.graphic);
        const DebugRender::WText2D* text = nullptr;
        for (const DebugRender::WText2D& q : texts)
            if (q.font == g->levels()[static_cast<size_t>(g->currentLevel())].name.c_str())
                text = &q;
        if (g->levels()[0].name == "nothing" || g->levels()[static_cast<size_t>(g->currentLevel())].name.empty())
            continue;
        ASSERT_NE(text, nullptr);
        ++seen;
        EXPECT_EQ(std::wstring(text->text), L"Flagship");
        EXPECT_EQ(text->x, d.rect.x);
        EXPECT_EQ(text->y, d.rect.y);
        if (g->renderFlags() & UIGraphic2D::JustifyRight) {
            EXPECT_EQ(text->justification, 1);
            EXPECT_TRUE(text->dropShadow);
            // A 1000 x 500 window.
            EXPECT_FLOAT_EQ(text->shadowDx, 0.001f);
            EXPECT_FLOAT_EQ(text->shadowDy, -0.002f);
            EXPECT_EQ(text->colour, vector4(1.0f, 1.0f, 1.0f, 1.0f));
        } else if (g->renderFlags() & UIGraphic2D::JustifyHorizCentre) {
            EXPECT_EQ(text->justification, 2);
            EXPECT_FALSE(text->dropShadow);
        } else {
            EXPECT_EQ(text->justification, 0);
            EXPECT_STREQ(text->font, "title");
            EXPECT_EQ(text->colour, green) << "the slot's colour";
            // Above the reference: its top (0.5) plus 0.02, less half the least height.
            EXPECT_NEAR(text->y, 0.5f + 0.02f - 0.02f, 0.003f);
        }
    }
    EXPECT_EQ(seen, 3);

    // A long text is cut to 255 characters; empty and absent texts queue nothing.
    debug.Clear("", 0.0f, DebugRender::kAllFlags);
    name.assign(300, L'x');
    params[0].value.p = name.c_str();
    t.display2D(&kReference, params, 2, 0, 0.0f);
    ASSERT_EQ(Texts(debug).size(), 3u);
    EXPECT_EQ(std::wcslen(Texts(debug)[0].text), 255u);
    debug.Clear("", 0.0f, DebugRender::kAllFlags);
    name.clear();
    params[0].value.p = name.c_str();
    t.display2D(&kReference, params, 2, 0, 0.0f);
    params[0].kind = ATIParameter::None;
    for (ATIItem2D* item : t.items2D)
        item->graphic->text = nullptr;
    t.display2D(&kReference, params, 2, 0, 0.0f);
    EXPECT_TRUE(Texts(debug).empty());

    // Another channel while a caller names one.
    name = L"Scripted";
    params[0].kind = ATIParameter::Text;
    params[0].value.p = name.c_str();
    UIGraphic2D::setDebugRenderFrame("LuaATI");
    t.display2D(&kReference, params, 2, 0, 0.0f);
    UIGraphic2D::setDebugRenderFrame("");
    EXPECT_EQ(Texts(debug, "LuaATI").size(), 3u);
    EXPECT_TRUE(Texts(debug).empty());
    DebugRender::Unregister(&debug);
}

// 2D mesh placement of a mesh's x and z in the rectangle (10, 20) 30 x 40: as they are, scaled by
// the rectangle, stretched beyond the reference point, moved to the right or top edge, and clipped
// at the line the value gives (a health bar clipped right at 0.25 shows its left quarter).
TEST_F(Overlay, Mesh2DPlacement)
{
    using G = UIGraphic2D;
    FatVertex vertices[3] = {};
    const float at[3][2] = {{0.0f, 0.0f}, {1.0f, 0.5f}, {10.0f, 4.0f}};
    for (int i = 0; i < 3; ++i)
        vertices[i].pos[0] = at[i][0], vertices[i].pos[2] = at[i][1];
    G::Level level;
    level.width = 10.0f, level.height = 4.0f, level.referenceX = 5.0f, level.referenceY = 2.0f;
    const PrimRectangle rect = {10.0f, 20.0f, 30.0f, 40.0f};
    struct Case {
        const char* what;
        uint32_t flags;
        float value;
        float expected[6];
    };
    const Case cases[] = {
        {"as it is, from the corner", 0, 1.0f, {10, 20, 11, 20.5f, 20, 24}},
        {"scaled", G::ScaleX | G::ScaleY, 1.0f, {10, 20, 40, 40, 310, 180}},
        {"stretched beyond the reference by 20 and 36", G::StretchX | G::StretchY, 1.0f, {10, 20, 11, 20.5f, 40, 60}},
        {"moved to the right and top edges", G::JustifyRight | G::JustifyTop, 1.0f, {30, 56, 31, 56.5f, 40, 60}},
        {"stretched x ignores the right edge", G::JustifyRight | G::StretchX, 1.0f, {10, 20, 11, 20.5f, 40, 24}},
        {"health bar: the left quarter", G::ScaleX | G::ScaleY | G::ClipRight, 0.25f, {10, 20, 17.5f, 40, 17.5f, 180}},
        {"clipped from the left", G::ScaleX | G::ClipLeft, 0.25f, {32.5f, 20, 40, 20.5f, 310, 24}},
        {"clipped at the top", G::ScaleY | G::ClipTop, 0.5f, {10, 20, 11, 40, 20, 40}},
        {"clipped at the bottom", G::ClipBottom, 0.9f, {10, 24, 11, 24, 20, 24}},
    };
    for (const Case& c : cases) {
        float xy[6];
        UIGraphicMesh2D::place(vertices, 3, level, rect, c.flags, c.value, xy);
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(xy[k], c.expected[k], 1e-4f) << c.what << " coordinate " << k;
    }
}

// 2D meshes read from their files on the first draw with the debug drawing there: a triangle mesh
// queues its triangles in its colour (a textured one nothing), a line mesh its vertex pairs in its
// line weight; the extents of a stretched mesh are taken from its vertices. A mesh that cannot be
// read is reported once, naming it, and draws nothing.
TEST_F(Overlay, Mesh2DQueuesTrianglesAndLines)
{
    for (const auto& [file, shape, segments] :
         {std::tuple<const char*, const char*, int>{"UI/plane.pmx", "plane", 0}, {"UI/grid.pmx", "grid", 2}}) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(PMXWrite::OverlayMesh(shape, segments, bytes));
        QvTest::WriteFile(m_dir / file, std::string(bytes.begin(), bytes.end()));
    }
    LuaConfig& config = Load(
        "t = {\n"
        "  a = { placement2D = { visibility = {}, factorWidth = 1, factorHeight = 1 }, colourParam = 0,\n"
        "        mesh = { LODs = {0, 'ui/plane.pmx'}, renderFlags = { 'stretchX', 'fromLeft' } } },\n"
        "  b = { placement2D = { visibility = {}, factorWidth = 1, factorHeight = 1 }, colourParam = 0,\n"
        "        mesh = { LODs = {0, 'ui/grid.pmx'}, lineWeight = 2 } },\n"
        "  c = { placement2D = { visibility = {} }, mesh = { LODs = {0, 'ui/plane.pmx'}, texture = 'ui/t.tga' } },\n"
        "  d = { placement2D = { visibility = {} }, mesh = { LODs = {0, 'ui/gone.pmx'} } },\n"
        "}\n");
    ATITemplate t(config, "t");
    ASSERT_EQ(t.items2D.size(), 4u);
    DebugRenderProxyImp debug;
    DebugRender::Register(&debug);
    const vector4 red(1.0f, 0.0f, 0.0f, 1.0f);
    ATIParameter params[1];
    params[0].kind = ATIParameter::Colour;
    params[0].value.p = &red;
    for (int pass = 0; pass < 2; ++pass)
        t.display2D(&kReference, params, 1, 0, 0.0f);
    DebugRender::Unregister(&debug);

    const DebugRenderProxyImp::Frame* frame = debug.channel("");
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->tris2D.size(), 4u) << "two triangles a draw; none of the textured mesh";
    EXPECT_EQ(frame->tris2D[0].colour, red);
    // 2 x 2 cells: 3 lines each way, twice.
    ASSERT_EQ(frame->lines2D.size(), 12u);
    EXPECT_EQ(frame->lines2D[0].w, 2.0f);
    EXPECT_EQ(frame->lines2D[0].colour, red);
    for (const ATIItem2D* item : t.items2D) {
        if (item->name != "a")
            continue;
        const UIGraphic2D::Level& level = item->graphic->levels()[0];
        EXPECT_EQ(level.width, 2.0f);
        EXPECT_EQ(level.height, 2.0f);
        EXPECT_NEAR(level.referenceX, -0.98f, 1e-6f) << "1 % in from the left";
        EXPECT_EQ(level.referenceY, 0.0f) << "the middle";
    }
    ASSERT_EQ(Reports().size(), 1u) << AllReports();
    EXPECT_TRUE(Reported("ui\\gone.pmx")) << AllReports();
}

TEST(ATIPossibleVisFlags, RemoveTakesTheFirstOccurrence)
{
    ATIPossibleVisFlag first[] = {{"X", 0x1}, {nullptr, 0}};
    ATIPossibleVisFlag second[] = {{"X", 0x2}, {nullptr, 0}};
    ATIPossibleVisFlagsAdd(first);
    ATIPossibleVisFlagsAdd(second);
    ATIPossibleVisFlagsAdd(first);
    ATIVisibility v;
    // The first registered table that has the name gives its bits.
    auto required = [&] {
        LuaConfig config("");
        config.RunString("item = { visibility = {'X'} }", false);
        config.PushTable("item");
        v.parse(config);
        config.PopTable();
        return v.required[0];
    };
    EXPECT_EQ(required(), 0x1u);
    ATIPossibleVisFlagsRemove(first);
    EXPECT_EQ(required(), 0x2u);
    ATIPossibleVisFlagsRemove(second);
    EXPECT_EQ(required(), 0x1u);
    ATIPossibleVisFlagsRemove(first);
    EXPECT_EQ(required(), 0x0u);
}

}  // namespace
