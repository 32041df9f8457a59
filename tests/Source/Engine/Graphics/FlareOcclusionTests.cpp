// The lens flares' occlusion test in a running world: a flare's segment against a kit ship (box
// half extents 3, 4, 12) that the render lists hold, by whether the ship was drawn this frame and
// whether the segment meets its box or only its selection sphere.
#include <gtest/gtest.h>

#include "Source/Engine/Graphics/GameRenderModules.h"
#include "Source/Engine/Viewer.h"
#include "Source/Engine/gameRender.h"
#include "tests/Source/Engine/CameraGameKit.h"

using namespace CameraKit;

namespace {

class FlareOcclusion : public CameraGame {};

TEST_F(FlareOcclusion, OnlyShipsDrawnThisFrameWhoseBoxTheSegmentMeetsHideAFlare)
{
    LensFlareCollision test;
    EXPECT_FALSE(test.CheckOcclusion(vector3(-100, 0, 0), vector3(1, 0, 0), 200.0f)) << "nothing drawn: nothing hides";
    KitShip* hull = ship(1, vector3(0, 0, -200));
    ASSERT_NE(hull, nullptr);
    drawFrame(0.05f);
    // In the ship render list whatever the camera saw.
    Selection& ships = g_pViewer->getRenderListType(EntType::Ship);
    if (ships.size() == 0)
        ships.push_back(hull);
    ASSERT_EQ(ships.size(), 1u);
    struct Case {
        const char* what;
        vector3 origin;
        bool drawnNow;
        bool hidden;
    };
    const Case cases[] = {
        {"through the hull", vector3(-100, 0, -200), true, true},
        {"through the hull, not drawn this frame", vector3(-100, 0, -200), false, false},
        {"through the sphere above the box", vector3(-100, 8, -200), true, false},
        {"wide of everything", vector3(-100, 80, -200), true, false},
    };
    for (const Case& c : cases) {
        hull->setLastRenderedFrame(gameRenderGetCounter() + (c.drawnNow ? 0u : 1u));
        EXPECT_EQ(test.CheckOcclusion(c.origin, vector3(1, 0, 0), 200.0f), c.hidden) << c.what;
    }
}

}  // namespace
