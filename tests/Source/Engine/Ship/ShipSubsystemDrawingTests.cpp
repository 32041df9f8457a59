// A carrier's drawing hooks reach its fitted subsystems (defined and modelled by the test): they
// take the carrier's view alpha and highlight, its navigation-light power and its frame alpha, and
// are drawn with it unless hidden. The renderer is a stand-in that records what it is asked to draw.
#include <gtest/gtest.h>

#include "Source/Engine/NavLights.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/MeshRenderWorkspace.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/HardPointManager.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "tests/Source/Engine/Ship/WeaponsKit.h"
#include "tests/Support/GL/Workspace.h"

namespace {

// The surfaces the modelled carrier loads go after the world (a base before the kit's, so that
// it goes after it).
class ShipSubsystemDrawingTest : private SimKit::WithView, private QvTest::WorkspaceGoesLast, public WeaponsKit::World {
protected:
    void SetUp() override
    {
        WeaponsKit::World::SetUp();
        carrier = SpawnPodCarrier();
        ASSERT_NE(carrier, nullptr);
        ASSERT_EQ(carrier->getSubSystems().size(), 2u);
        world.tick();  // no longer newborn: drawn
        SensorsManager::setEnabled(false);
    }
    void TearDown() override
    {
        MainUI::i()->setHighlighting(false);
        WeaponsKit::World::TearDown();
    }
    static RenderModelVis* Vis(Ent* ent) { return dynamic_cast<RenderModelVis*>(ent->getEntVis()); }

    Ship* carrier = nullptr;
};

TEST_F(ShipSubsystemDrawingTest, SubsystemsTakeTheCarriersAlphaAndHighlight)
{
    EntStatic* type = carrier->getStatic();
    type->meshRenderLimit = 100.0f;
    type->SMHighlightDistMin = 10.0f;
    type->SMHighlightDistMax = 110.0f;
    MainUI::i()->setHighlighting(true);
    carrier->setViewMask(1);
    carrier->setDistanceToCamera(90.0f);  // alpha 0.5; highlight 0.3 × 80 / 100
    ASSERT_TRUE(carrier->renderThisFrame());
    for (SubSystem* subSystem : carrier->getSubSystems()) {
        EXPECT_FLOAT_EQ(Vis(subSystem)->getBaseAlpha(), 0.5f);
        ASSERT_TRUE(Vis(subSystem)->additiveColourActive());
        EXPECT_EQ(Vis(subSystem)->additiveFramesLeft(), 1u);
        EXPECT_NEAR(Vis(subSystem)->getAdditiveColour().w, 0.24f, 1e-6f);
    }
}

TEST_F(ShipSubsystemDrawingTest, SubsystemsFollowTheCarriersLightsAndAreDrawnWithIt)
{
    Squadron* squadron = carrier->getSquadron();
    squadron->m_hyperspaceEntering = false;
    squadron->m_hyperspaceProgress = 0.9f;
    carrier->renderUpdateWS_Navlights(true);
    for (SubSystem* subSystem : carrier->getSubSystems()) {
        ASSERT_NE(subSystem->getNavLights(), nullptr);
        EXPECT_NEAR(subSystem->getNavLights()->getPower(), 0.5f, 1e-5f);
    }

    // Drawn: the carrier's hierarchy, then each subsystem's at its hardpoint, with the carrier's
    // alpha; a hidden subsystem is skipped.
    for (SubSystem* subSystem : carrier->getSubSystems())
        subSystem->setViewMask(1);
    carrier->getVisibility().cloakByPlayer(1, 1.0f);
    MeshRenderProxy proxy;
    proxy.cameraPosition = vector3(100, 0, -500);
    carrier->renderUpdateWS(1.0f, proxy, 0);
    EXPECT_EQ(proxy.hierarchiesDrawn, 3u);
    for (SubSystem* subSystem : carrier->getSubSystems()) {
        EXPECT_FLOAT_EQ(subSystem->getRenderWorkspace().alpha, 0.7f);
        EXPECT_EQ(subSystem->getNavLights()->updateCount(), 1u);
    }
    SubSystem* hidden = carrier->getSubSystems()[1];
    hidden->setLocalFlag(Ent::LF_Hidden, true);
    MeshRenderProxy again;
    carrier->renderUpdateWS(0.05f, again, 0);
    EXPECT_EQ(again.hierarchiesDrawn, 2u);
    EXPECT_EQ(hidden->getNavLights()->updateCount(), 1u);
}

}  // namespace
