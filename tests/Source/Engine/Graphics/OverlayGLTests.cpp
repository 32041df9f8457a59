// The tactical overlay's picture on a real device (llvmpipe through the engine's window): four
// squadrons' overlays drawn through the interface's 2D mesh graphics and the debug drawing (meshes
// written by the project's model tool's writer): an own selected one at full health with its
// outline, an allied one at half health (the bar half in the hurt colour, half background), an
// enemy one at a fifth (the dying colour), and one 18,000 units away showing only its faded
// distant-object icon. Compared with a reference image (each channel within 8, at most 0.5 % of
// the pixels beyond it; QV_UPDATE_REFERENCES=1 rewrites it). Any GL error fails. With the overlay
// switched off the frame equals one drawn without an overlay file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/ATI.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/InGameUIModules.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/TacticalOverlay.h"
#include "Source/Engine/UIGraphic.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/renderer.h"
#include "Source/Render/GL/DebugRender.h"
#include "Source/Render/Objects/MeshDevice.h"
#include "Source/Render/Objects/MeshDeviceGL.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Render/GL/GLFrameKit.h"
#include "tests/Support/Sim/SimKit.h"
#include "tools/pmxtool/OverlayWriter.h"

namespace {

using FrameKit::Frame;
using QvTest::GLErrorCheck;
using QvTest::GLWindow;

// A bar under each squadron's rectangle (background, fill clipped at the health, outline for the
// selected), the distant icon alone for far squadrons.
const char kOverlay[] = R"(
healthBars = { { LODs = { 0, 'ui/ati/square.pmx' }, renderFlags = { 'scaleX', 'scaleY', 'clipRight' }, colour = { 1, 1, 1, 1 } } }
healthBarOutlines = { { LODs = { 0, 'ui/ati/frame.pmx' }, renderFlags = { 'scaleX', 'scaleY' }, colour = { 1, 1, 1, 1 } } }
function Squadrons(ok)
  return {
    healthColourOK = ok, healthColourHurt = { 1, 0.85, 0, 1 }, healthColourDying = { 1, 0.1, 0.1, 1 },
    healthColourBGOK = { 0.2, 0.2, 0.3, 1 }, healthColourBGHurt = { 0.2, 0.2, 0.3, 1 }, healthColourBGDying = { 0.2, 0.2, 0.3, 1 },
    tacticalIconColour = { 1, 1, 1, 1 }, tacticalIconColourFar = { 1, 1, 1, 0.5 },
    bar1 = { placement2D = { factorY = 1, plusY = 0.03, factorWidth = 1, minHeight = 0.04, maxHeight = 0.04,
                             visibility = { 'AVF_CohesiveSquad' }, invisibility = { 'AVF_TacticalOverlay' } },
             colourParam = 18, mesh = { LODs = { 0, 'ui/ati/square.pmx' }, renderFlags = { 'scaleX', 'scaleY' }, colour = { 1, 1, 1, 1 } } },
    bar2 = { placement2D = { factorY = 1, plusY = 0.03, factorWidth = 1, minHeight = 0.04, maxHeight = 0.04,
                             visibility = { 'AVF_CohesiveSquad' }, invisibility = { 'AVF_TacticalOverlay' } },
             floatParam = 2, colourParam = 1, graphicParam = 11 },
    bar3 = { placement2D = { factorY = 1, plusY = 0.03, factorWidth = 1, minHeight = 0.04, maxHeight = 0.04,
                             visibility = { 'AVF_Selected' } },
             graphicParam = 12 },
    icon = { placement2D = { minWidth = 0.05, minHeight = 0.05, maxWidth = 0.05, maxHeight = 0.05,
                             visibility = { 'AVF_TacticalOverlay' } }, graphicParam = 17, colourParam = 16 },
  }
end
friendly = Squadrons({ 0.1, 0.9, 0.2, 1 })
allied = Squadrons({ 0.2, 0.5, 1, 1 })
enemy = Squadrons({ 1, 0.3, 0.2, 1 })
)";

class GLOverlay : public FrameKit::ShaderFixture {
protected:
    void SetUp() override
    {
        FrameKit::ShaderFixture::SetUp();
        DevConfig("#def CFG_Anti_Alias 0\n#def CFG_UI_FX 0\n#def CFG_Flip 0\n#defprog CFG_Flip\n");
        for (const char* shape : {"square", "frame"}) {
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(PMXWrite::OverlayMesh(shape, 0, bytes)) << shape;
            Write(std::string("ui/ati/") + shape + ".pmx", std::string(bytes.begin(), bytes.end()));
        }
        Write("UI/TacticalIcons/atiglicon.ti",
              "name = 'atiglicon'\ndisplayName = 'Icon'\n"
              "mesh = { LODs = { 0, 'ui/ati/frame.pmx' }, renderFlags = { 'scaleX', 'scaleY' }, colour = { 1, 1, 1, 1 } }\n"
              "mouseOverMesh = { LODs = { 0, 'ui/ati/square.pmx' }, renderFlags = { 'scaleX', 'scaleY' }, colour = { 1, 1, 1, 1 } }\n");
        m_switches = TacticalOverlay::i()->getCurrentSwitches();
        TacticalOverlay::i()->setCurrentSwitches(0);
    }
    void TearDown() override
    {
        ATIShutdown();
        ATISetVisible(true);
        TacticalOverlay::i()->setCurrentSwitches(m_switches);
        TacticalOverlay::release();
        TextureRegistry::release();
        FrameKit::ShaderFixture::TearDown();
    }

    // The four squadrons: rectangles in screen units, health fractions, owners and distances.
    struct Placed {
        int32_t player;
        float health;
        float distance;
        float x, y;
        unsigned flags;
    };
    std::vector<Squadron*> Spawn()
    {
        const Placed placed[] = {
            {0, 1.0f, 3000.0f, 0.1f, 0.2f, ATIFlags::AVF_Selected | ATIFlags::AVF_GroupNumber},
            {1, 0.5f, 3000.0f, 0.55f, 0.2f, 0},
            {2, 0.2f, 3000.0f, 0.1f, 0.6f, 0},
            {2, 1.0f, 18000.0f, 0.6f, 0.6f, 0},
        };
        auto* type = SimKit::plainRecord(EntType::Ship, "kit_overlaid");
        type->TOIcon = TacticalOverlay::iconIdentifier("atiglicon");
        std::vector<Squadron*> out;
        for (const Placed& p : placed) {
            SimKit::KitSquadron* squadron = nullptr;
            Ship* ship = SimKit::spawnShip(p.player, vector3(p.x * 1000.0f, 0, p.y * 1000.0f), vector3::zero, &squadron,
                                           "kit_overlaid");
            if (ship == nullptr || ship->getSquadron() == nullptr)
                return {};
            ship->forceCurrentHealthTo(p.health * ship->getMaxHealth());
            ship->setDistanceToCamera(p.distance);
            Squadron* s = ship->getSquadron();
            s->m_rectangle[0] = p.x;
            s->m_rectangle[1] = p.y;
            s->m_rectangle[2] = p.x + 0.3f;
            s->m_rectangle[3] = p.y + 0.15f;
            out.push_back(s);
            m_flags.push_back(p.flags);
        }
        return out;
    }

    // One frame of the squadrons' overlays, by relation, into the debug drawing.
    std::vector<uint8_t> Draw(GLWindow& window, const std::vector<Squadron*>& squadrons)
    {
        DebugRenderProxyImp debug;
        DebugRender::Register(&debug);
        Frame frame;
        frame.clear = vector4(0.05f, 0.05f, 0.1f, 1.0f);
        frame.scene = [&] {
            ATITemplateEnts* const templates[] = {ATIFriendly, ATIAllied, ATIEnemy};
            const Player* local = universe->getCurrentPlayer();
            for (size_t k = 0; k < squadrons.size(); ++k) {
                ATITemplateEnts* t = templates[EntWithMesh::overlayRelation(squadrons[k]->getPlayerOwner(), local)];
                if (t != nullptr)
                    t->display(squadrons[k], OrderFeedbackManager::orderFeedbackValueGet(0), m_flags[k]);
            }
            DebugRender::Display(0.0f, DebugRender::kAllFlags);
        };
        frame.Run();
        DebugRender::Unregister(&debug);
        return window.ReadPixels();
    }

    uint32_t m_switches = 0;
    std::vector<unsigned> m_flags;
};

TEST_F(GLOverlay, FourSquadronsOverlaysMatchTheirReference)
{
    Write("UI/ATI/ATI.lua", kOverlay);
    GLWindow window(400, 300);
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    HELP_SetGameDims(400, 300);
    MeshDeviceGL_install();
    SimKit::World world{3};
    ASSERT_TRUE(ATIStartup());
    ASSERT_NE(ATIAllied, nullptr);
    ATISetVisible(true);
    const std::vector<Squadron*> squadrons = Spawn();
    ASSERT_EQ(squadrons.size(), 4u);
    const std::vector<uint8_t> pixels = Draw(window, squadrons);

    // The allied bar (under its rectangle 0.55..0.85 wide): its left half in the hurt colour, its
    // right half in the background colour. Rows run bottom first.
    auto at = [&](float x, float y) {
        const int px = static_cast<int>(x * 400.0f), py = static_cast<int>(y * 300.0f);
        const uint8_t* p = &pixels[static_cast<size_t>((py * 400 + px) * 4)];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const float barY = 0.2f + 0.15f + 0.03f;
    float rowY = -1.0f;
    for (float y : {barY, 1.0f - barY})
        if (at(0.6f, y)[0] > 200 && at(0.6f, y)[1] > 150 && at(0.6f, y)[2] < 80)
            rowY = y;
    ASSERT_GE(rowY, 0.0f) << "the hurt colour at the bar's left";
    const std::vector<int> right = at(0.8f, rowY);
    EXPECT_NEAR(right[0], 51, 8);
    EXPECT_NEAR(right[1], 51, 8);
    EXPECT_NEAR(right[2], 77, 8);

    const std::string differs = QvTest::CompareWithReference(pixels, window.width(), window.height(),
                                                             FrameKit::Reference("overlay_squadrons.png"), 8, 255);
    EXPECT_TRUE(differs.empty()) << differs;

    // Switched off: the same frame as without any overlay file.
    ATISetVisible(false);
    const std::vector<uint8_t> hidden = Draw(window, squadrons);
    ATISetVisible(true);
    ATIShutdown();
    const std::vector<uint8_t> none = Draw(window, squadrons);
    EXPECT_TRUE(hidden == none) << "the overlay switched off draws nothing";
    EXPECT_FALSE(hidden == pixels);
    MeshDeviceReset();
    HELP_SetGameDims(1024, 768);
}

}  // namespace
