// A legacy fleet's overlay drawn on this machine's OpenGL through the drawing kit's window (256 x
// 192, offscreen): a squadron of three Lancers at full, hurt and dying health, each ship's health
// bar (its back in the bar colour, its fill in the health colour cut at the health fraction) over
// its own screen rectangle, with the bar mesh of the program's data, as the program draws it (the
// items queued for the debug drawing and shown after). Against a reference image at the kit's
// tolerance (QV_UPDATE_REFERENCES=1 rewrites it; a new or changed one is looked at before it is
// kept), with the fills' ends and colours probed pixel by pixel, any OpenGL error failing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Port/Corvask/Private/Corvask.WGL.h"
#include "Source/Engine/ATI.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/OrderFeedback.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/TacticalOverlay.h"
#include "Source/Render/GL/DebugRender.h"
#include "Source/Render/GL/rglInternal.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/Render/Objects/StateBlock/MeshShaders.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/Support/TestSupport.h"
#include "tests/VRK3/InputProbe.h"
#include "tests/legacy/Source/Engine/LegacyDataServices.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_overlay_draw {
namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 192;
const vector4 kSpace(0.02f, 0.02f, 0.06f, 1.0f);

// Bars 0.06 of the screen high, 0.02 above each ship's rectangle.
const char kFleetLook[] = R"(
bar = { LODs = { 0, "UI/ATI/bar.pmx" }, renderFlags = { 'scaleX', 'scaleY' }, colour = { 1, 1, 1, 1 } }
fill = { LODs = { 0, "UI/ATI/bar.pmx" }, renderFlags = { 'scaleX', 'scaleY', 'clipRight' }, colour = { 1, 1, 1, 1 } }
place = { factorY = 1, plusY = 0.02, factorWidth = 1, factorHeight = 0, plusHeight = 0.06, visibility = { "AVF_Visible" } }
look = {
    healthColourOK = { 0.1, 0.9, 0.1, 1 }, healthColourHurt = { 0.95, 0.85, 0.1, 1 }, healthColourDying = { 0.95, 0.15, 0.1, 1 },
    healthColourBGOK = { 0.1, 0.3, 0.1, 1 }, healthColourBGHurt = { 0.3, 0.3, 0.1, 1 }, healthColourBGDying = { 0.3, 0.1, 0.1, 1 },
    clampATIWidth = 1, clampATIHeight = 1,
    healthBack = { colourParam = 18, mesh = bar, placement2D = place },
    healthFill = { colourParam = 1, floatParam = 2, mesh = fill, placement2D = place },
}
)";

struct Pixel {
    int r, g, b;
};

// Bottom row first, as the frame is read.
Pixel At(const std::vector<uint8_t>& frame, int x, int y)
{
    const size_t k = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
    return Pixel{frame[k], frame[k + 1], frame[k + 2]};
}

bool Near(const Pixel& p, const vector4& c)
{
    const auto close = [](int channel, float want) { return std::abs(channel - int(want * 255.0f + 0.5f)) <= 8; };
    return close(p.r, c.x) && close(p.g, c.y) && close(p.b, c.z);
}

class LegacyOverlayDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_services.servicesReady());
        const std::string failed = m_window.open(m_gl, kWidth, kHeight);
        ASSERT_EQ(failed, "");
        Core::setTable(&m_gl);
        MeshShadersInstall();
        DebugRender::Register(&m_debug);
        ATIPossibleVisFlagsAdd(ATIVisibilityFlags);
        m_world = std::make_unique<SimKit::World>(2);
        LuaConfig config("fleet overlay");
        ASSERT_TRUE(config.RunString(kFleetLook, false));
        m_look = std::make_unique<ATITemplateEnts>(config, "look");
        m_savedSwitches = TacticalOverlay::i()->getCurrentSwitches();
        TacticalOverlay::i()->setCurrentSwitches(0);
    }
    void TearDown() override
    {
        TacticalOverlay::i()->setCurrentSwitches(m_savedSwitches);
        m_look.reset();
        m_world.reset();
        ATIPossibleVisFlagsRemove(ATIVisibilityFlags);
        DebugRender::Unregister(&m_debug);
        MeshShadersReset();
        if (m_window.attached()) {
            m_window.finish();
            EXPECT_EQ(m_window.error(), 0u) << "an OpenGL error was left";
        }
        Core::setTable(nullptr);
        m_window.close();
        InputProbe::DestroyAllWindows();
    }

    // Three Lancers of player 0, ship k's selection target a circle of radius 0.1 at (0.2 + 0.3 k, 0.4).
    Squadron* fleet()
    {
        Squadron* s = EntFactory::instance()->createSquadron("overlay", "Lancer", 0, 3);
        if (s == nullptr)
            return nullptr;
        for (Formation* formation : s->getFormations())
            formation->setTransform(formation->getLeadShipPosition(), matrix3::ident);
        s->rouse();
        int k = 0;
        for (Ship* ship : s->getShips()) {
            SelTarg* target = ship->getSelTarg();
            if (target == nullptr)
                return nullptr;
            target->m_x = 0.2f + 0.3f * float(k++);
            target->m_y = 0.4f;
            target->m_screenRadius = 0.1f;
        }
        s->m_rectangle[0] = 0.1f, s->m_rectangle[1] = 0.3f, s->m_rectangle[2] = 0.9f, s->m_rectangle[3] = 0.5f;
        return s;
    }

    QvTest::TempDir m_saves;
    LegacyDataServices m_services{m_saves.Path()};
    rndTable m_gl{};
    RglKit::Window m_window;
    DebugRenderProxyImp m_debug;
    std::unique_ptr<SimKit::World> m_world;
    std::unique_ptr<ATITemplateEnts> m_look;
    uint32_t m_savedSwitches = 0;
};

TEST_F(LegacyOverlayDraw, AFleetsHealthBarsShowEachShipsOwnHealthOverItsRectangle)
{
    Squadron* s = fleet();
    ASSERT_NE(s, nullptr);
    const std::vector<Ship*> ships = s->getShips();
    ASSERT_EQ(ships.size(), 3u);
    const float health[] = {1.0f, 0.4f, 0.1f};
    for (size_t k = 0; k < ships.size(); ++k)
        ships[k]->forceCurrentHealthTo(health[k] * ships[k]->getMaxHealth());

    RglKit::BeginPixels(m_gl, kWidth, kHeight, kSpace);
    m_look->display(s, OrderFeedbackValue(), ATIFlags::AVF_Visible);
    m_debug.Display();
    const std::vector<uint8_t> frame = m_window.readFrame();
    EXPECT_EQ(m_window.error(), 0u);
    m_gl.endFrame();

    // Along the middle row of the bars, each ship's bar from its rectangle's left edge: the fill in
    // the health colour up to the health fraction, the back in the bar colour after it.
    struct Probe {
        size_t ship;
        float along;
        vector4 colour;
    };
    const vector4 ok(0.1f, 0.9f, 0.1f, 1), hurt(0.95f, 0.85f, 0.1f, 1), dying(0.95f, 0.15f, 0.1f, 1);
    const vector4 hurtBack(0.3f, 0.3f, 0.1f, 1), dyingBack(0.3f, 0.1f, 0.1f, 1);
    const Probe probes[] = {{0, 0.1f, ok},       {0, 0.9f, ok},        {1, 0.2f, hurt},      {1, 0.3f, hurt},
                            {1, 0.6f, hurtBack}, {1, 0.9f, hurtBack},  {2, 0.05f, dying},    {2, 0.3f, dyingBack},
                            {2, 0.9f, dyingBack}};
    // The bars' middle row: halfway up the first ship's bar, found in its rectangle's middle column
    // above the rectangle's bottom.
    PrimRectangle first{};
    ships[0]->getSelTarg()->getRectangle(&first, false, 0.0f);
    const int column = int((first.x + first.width * 0.5f) * float(kWidth));
    int bottom = -1, top = -1;
    for (int y = int(first.y * float(kHeight)); y < kHeight; ++y) {
        const bool lit = !Near(At(frame, column, y), kSpace);
        if (lit && bottom < 0)
            bottom = y;
        if (lit)
            top = y;
    }
    ASSERT_GE(bottom, 0) << "no bar over the first ship";
    // As high as the placement asks (0.06 of the screen), give or take the pixel snap.
    EXPECT_NEAR(top - bottom + 1, 0.06f * float(kHeight), 1.5f);
    const int row = (bottom + top) / 2;
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << "ship " << p.ship << " at " << p.along);
        PrimRectangle own{};
        ships[p.ship]->getSelTarg()->getRectangle(&own, false, 0.0f);
        const int x = int((own.x + own.width * p.along) * float(kWidth));
        const Pixel seen = At(frame, x, row);
        EXPECT_TRUE(Near(seen, p.colour)) << seen.r << " " << seen.g << " " << seen.b;
    }
    // Nothing between the ships' bars nor below them.
    EXPECT_TRUE(Near(At(frame, int(0.35f * kWidth), row), kSpace));
    EXPECT_TRUE(Near(At(frame, int(0.2f * kWidth), int(0.2f * kHeight)), kSpace));
    EXPECT_EQ(RglKit::CompareWithReference(frame, kWidth, kHeight, OVERLAY_REFERENCES, "legacy_overlay_fleet_bars"), "");
}

}  // namespace
}  // namespace legacy_overlay_draw
