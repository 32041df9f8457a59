// The camera of a level the legacy program plays ("-load="): round the local player's lead ship,
// over a world of the kit's ships, its players' lead ships told apart by owner and list order.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Camera/CameraOrbitTarget.h"
#include "Source/Engine/App/AppLevelPlay.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/renderer.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

// A ship of the kit's type of the given radius, owned by a player.
class CameraShip : public EntWithMesh {
public:
    CameraShip(const char* type, Player* owner) : EntWithMesh(EntType::Ship, type, false, owner) {}
    const char* saveToken() const override { return "LegacyCameraShip"; }
};

struct Placed {
    int owner;
    float radius;  // of its type
    vector3 at;
    bool asleep = false;
};

TEST(LegacyLevelCamera, ItCirclesTheLocalPlayersFirstAwakeShipCloseByOrTheFieldFromAfar)
{
    struct Case {
        const char* name;
        std::vector<Placed> ships;
        uint32_t ticks;
        vector3 target;
        float distance;
        float orbit;
    };
    const Case cases[] = {
        {"no ships: the field's centre from afar", {}, 0, vector3(0, 0, 0), 6500.0f, 30.0f},
        {"another player's ship only", {{1, 20.0f, vector3(500, 0, 0)}}, 0, vector3(0, 0, 0), 6500.0f, 30.0f},
        {"the local player's ship after another player's",
         {{1, 20.0f, vector3(500, 0, 0)}, {0, 20.0f, vector3(-300, 40, 200)}, {0, 5.0f, vector3(900, 0, 0)}},
         0, vector3(-300, 40, 200), 240.0f, 30.0f},
        {"a sleeping ship is passed over",
         {{0, 20.0f, vector3(100, 0, 0), true}, {0, 20.0f, vector3(-300, 40, 200)}}, 0, vector3(-300, 40, 200), 240.0f, 30.0f},
        // Never nearer than three near clips, however small the hull.
        {"a small hull", {{0, 1.0f, vector3(10, 20, 30)}}, 0, vector3(10, 20, 30), 30.0f, 30.0f},
        {"a quarter of a minute on", {{0, 20.0f, vector3(0, 0, 0)}}, 150, vector3(0, 0, 0), 240.0f, 120.0f},
        // 30 + 0.6 x 599 is past a full turn: the camera keeps its angle within one.
        {"the last tick of the first round", {{0, 20.0f, vector3(0, 0, 0)}}, 599, vector3(0, 0, 0), 240.0f, 29.4f},
        {"a minute on: round again", {{0, 20.0f, vector3(0, 0, 0)}}, 600, vector3(0, 0, 0), 240.0f, 30.0f},
    };
    const int32_t width = g_windowWidth;
    const int32_t height = g_windowHeight;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimKit::World world(2);
        // The universe owns the ships it lists.
        for (size_t i = 0; i < c.ships.size(); ++i) {
            const Placed& p = c.ships[i];
            const std::string type = "CameraProbe" + std::to_string(static_cast<int>(p.radius));
            SimKit::kitMeshStatic(EntType::Ship, type.c_str(), 1000.0f, p.radius);
            SimKit::file(new CameraShip(type.c_str(), world.u().getPlayer(p.owner)), p.at, vector3::zero, vector3::zero,
                         p.asleep);
        }
        vector3 centre;
        float radius = 0.0f;
        const bool any = AppLevelPlay::OwnLeadShip(centre, radius);
        EXPECT_EQ(any, c.distance != 6500.0f);
        g_windowWidth = 640;
        g_windowHeight = 480;
        CameraOrbitTarget camera;
        AppLevelPlay::PlaceCamera(camera, c.ticks);
        EXPECT_NEAR((camera.getTarget() - c.target).length(), 0.0f, 1e-3f);
        EXPECT_NEAR(camera.getDistance(), c.distance, 1e-3f);
        EXPECT_NEAR(camera.getOrbit(), c.orbit, 1e-3f);
        EXPECT_NEAR(camera.getDeclination(), 20.0f, 1e-4f);
        EXPECT_NEAR(camera.getAspectRatio(), 640.0f / 480.0f, 1e-5f);
        EXPECT_NEAR(camera.getNearClip(), 10.0f, 1e-5f);
        // The eye is the distance away from what it looks at.
        EXPECT_NEAR((camera.getPosition() - camera.getTarget()).length(), c.distance, c.distance * 1e-4f);
        // A window not yet sized gives a square view rather than a division by zero.
        g_windowWidth = 0;
        g_windowHeight = 0;
        AppLevelPlay::PlaceCamera(camera, c.ticks);
        EXPECT_NEAR(camera.getAspectRatio(), 1.0f, 1e-5f);
    }
    g_windowWidth = width;
    g_windowHeight = height;
    // Without a universe there is no lead ship.
    vector3 centre;
    float radius = 0.0f;
    EXPECT_FALSE(AppLevelPlay::OwnLeadShip(centre, radius));
}

}  // namespace
