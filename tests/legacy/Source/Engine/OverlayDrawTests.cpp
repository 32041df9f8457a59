// A legacy fleet's overlay drawn on this machine's OpenGL through the drawing kit's window (256 x
// 192, offscreen): a squadron of three Lancers at full, hurt and dying health, each ship's health
// bar (its back in the bar colour, its fill in the health colour cut at the health fraction) over
// its own screen rectangle, with the bar mesh of the program's data, as the program draws it (the
// items queued for the debug drawing and shown after). Against a reference image at the kit's
// tolerance (QV_UPDATE_REFERENCES=1 rewrites it; a new or changed one is looked at before it is
// kept), with the fills' ends and colours probed pixel by pixel, any OpenGL error failing. And the
// frame's rally-point marker of a selected carrier, seen through the game camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Port/Corvask/Private/Corvask.WGL.h"
#include "Source/Engine/ATI.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/OrderFeedback.h"
#include "Source/Engine/OrderFeedbackManager.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/TacticalOverlay.h"
#include "Source/Engine/Universe.h"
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

// The overlay file of the rally-point picture: the marker a ring of the program's ping mesh, 150
// across its unit, in a light green.
const char kRallyOverlay[] = R"(
rallyPoint = {
    ring = { mesh = { LODs = { 0, "UI/Pings/ring.pmx" }, colour = { 0.4, 1, 0.5, 1 } },
             placement3D = { scale = { 150, 150, 150 }, visibility = { } } },
}
)";

// Two carriers of the local player rallying on either side of the origin, the right one's
// selected; with the overlay showing the selected carriers' rally points, the frame's feedback
// draws one ring, round the right rally point, through the game camera looking down at the origin.
TEST_F(LegacyOverlayDraw, ASelectedCarriersRallyPointIsARingWhereItsSquadronsRally)
{
    m_world->u().setCurrentPlayerIndex(0);
    QvTest::WriteFile(std::string(m_saves.Path()) + "/RallyATI.lua", kRallyOverlay);
    const std::string previousPath = ATILoadPath;
    ATILoadPath = "save:RallyATI.lua";
    ASSERT_TRUE(ATIStartup());
    ASSERT_NE(ATIRallyPoint, nullptr);
    ASSERT_EQ(TacticalOverlay::s_rallyPointDrawer, &ATIDisplayRallyPoint) << "the overlay's start installs the marker";
    ASSERT_TRUE(OrderFeedbackManager::Initialize());
    auto command = std::make_unique<CameraCommand>();
    CameraCommand* previousCommand = g_pCameraCommand;
    g_pCameraCommand = command.get();
    CameraQV& camera = command->getCamera();
    camera.setMinDistance(1.0f);
    camera.setMaxDistance(100000.0f);
    camera.setTarget(vector3::zero);
    camera.setDistance(1200.0f);
    camera.setDeclination(60.0f);
    camera.update();

    const float side[2] = {-350.0f, 350.0f};
    Ship* carriers[2] = {};
    for (int k = 0; k < 2; ++k) {
        Squadron* squadron = EntFactory::instance()->createSquadron("carrier", "Warden", 0, 1);
        ASSERT_NE(squadron, nullptr);
        carriers[k] = squadron->getFirstShip();
        ASSERT_NE(carriers[k], nullptr);
        ASSERT_NE(carriers[k]->getShipHold(), nullptr) << "the Warden carries a hold";
        carriers[k]->getShipHold()->setRallyPoint(vector3(side[k], 0.0f, 0.0f));
    }
    MainUI::i()->selector().addToSelected(carriers[1], false);
    TacticalOverlay::i()->setCurrentSwitches(TacticalOverlay::TO_RallyPointsSelected);

    RglKit::BeginPixels(m_gl, kWidth, kHeight, kSpace);
    OrderFeedbackManager::i()->render(&camera, 1.0f);
    const std::vector<uint8_t> frame = m_window.readFrame();
    EXPECT_EQ(m_window.error(), 0u);
    m_gl.endFrame();

    // The ring's thin smoothed line is green over the space: lit pixels only in the right half, and
    // the rally point itself, its middle, left as space.
    int left = 0, right = 0, minX = kWidth, maxX = -1, minY = kHeight, maxY = -1;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Pixel p = At(frame, x, y);
            if (p.g < 96 || p.g <= p.r || p.g <= p.b)
                continue;
            ++(x < kWidth / 2 ? left : right);
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    EXPECT_EQ(left, 0) << "the unselected carrier's rally point is not shown";
    EXPECT_GT(right, 60) << "the selected carrier's rally point is a ring";
    if (maxX >= 0) {
        EXPECT_TRUE(Near(At(frame, (minX + maxX) / 2, (minY + maxY) / 2), kSpace)) << "a ring, hollow";
    }

    EXPECT_EQ(RglKit::CompareWithReference(frame, kWidth, kHeight, OVERLAY_REFERENCES, "legacy_rally_point_selected"), "");

    MainUI::i()->selector().clearSelected();
    MainUI::release();
    g_pCameraCommand = previousCommand;
    OrderFeedbackManager::Finalize();
    ATIShutdown();
    ATILoadPath = previousPath;
    EXPECT_EQ(TacticalOverlay::s_rallyPointDrawer, nullptr) << "and its end takes it away";
}

}  // namespace
}  // namespace legacy_overlay_draw
