// The camera of a level the legacy program plays ("-load="): round the local player's lead ship,
// over a world of the kit's ships, its players' lead ships told apart by owner and list order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

#include "Source/Camera/CameraOrbitTarget.h"
#include "Source/Engine/App/AppLevelPlay.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/MD5Hash.h"
#include "Source/Engine/gameSettings.h"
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
        // Above the fleet's plane, looking down on it (a positive declination is below).
        EXPECT_NEAR(camera.getDeclination(), -20.0f, 1e-4f);
        EXPECT_NEAR(camera.getPosition().y - c.target.y, c.distance * std::sin(20.0f * 3.14159265f / 180.0f),
                    c.distance * 1e-3f);
        EXPECT_NEAR(camera.getAspectRatio(), 640.0f / 480.0f, 1e-5f);
        EXPECT_NEAR(camera.getNearClip(), 10.0f, 1e-5f);
        // The eye is the distance away from what it looks at.
        EXPECT_NEAR((camera.getPosition() - camera.getTarget()).length(), c.distance, c.distance * 1e-4f);
        // The game's camera, whose limits a data folder without camera tuning leaves at nothing,
        // or that a tuning keeps farther or nearer, is framed the same.
        const struct {
            float nearest, farthest;
        } limitsOfGames[] = {{0.0f, 0.0f}, {8000.0f, 9000.0f}, {1.0f, 20.0f}};
        for (const auto& limits : limitsOfGames) {
            CameraOrbitTarget game;
            game.setMinDistance(limits.nearest);
            game.setMaxDistance(limits.farthest);
            AppLevelPlay::PlaceCamera(game, c.ticks);
            EXPECT_NEAR(game.getDistance(), c.distance, 1e-3f) << limits.nearest << ".." << limits.farthest;
            EXPECT_NEAR((game.getPosition() - camera.getPosition()).length(), 0.0f, c.distance * 1e-4f);
        }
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

// The game's camera at the level's start looks at the local player's lead ship from the place
// PlaceCamera gives, and its controller's own passes (the frame's camera run) keep it there and
// follow the ship, whatever the camera command looked at before and whatever its tuning's limits.
TEST(LegacyLevelCamera, TheGameCameraStaysOnTheLeadShipThroughItsControllersPasses)
{
    struct Case {
        const char* name;
        std::vector<Placed> ships;
        vector3 target;  // at the start
        float distance;
        bool onShip;
    };
    const Case cases[] = {
        {"a lead ship far from where the camera looked", {{1, 20.0f, vector3(300, 0, 0)}, {0, 2.0f, vector3(-3000, 0, -3000)}},
         vector3(-3000, 0, -3000), 30.0f, true},
        {"no fleet: the field's centre", {{1, 20.0f, vector3(300, 0, 0)}}, vector3(0, 0, 0), 6500.0f, false},
    };
    const int32_t width = g_windowWidth;
    const int32_t height = g_windowHeight;
    g_windowWidth = 640;
    g_windowHeight = 480;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimKit::World world(2);
        std::vector<Ent*> made;
        for (const Placed& p : c.ships) {
            const std::string type = "CameraProbe" + std::to_string(static_cast<int>(p.radius));
            SimKit::kitMeshStatic(EntType::Ship, type.c_str(), 1000.0f, p.radius);
            made.push_back(SimKit::file(new CameraShip(type.c_str(), world.u().getPlayer(p.owner)), p.at, vector3::zero,
                                        vector3::zero, p.asleep));
        }
        // No camera tuning: its distance limits are nothing.
        ASSERT_TRUE(CameraTuning::startup());
        CameraTuning::i()->initialize();
        {
            CameraCommand command;
            command.startup();
            EXPECT_EQ(AppLevelPlay::FrameOwnFleet(command), c.onShip);
            const CameraOrbitTarget& camera = *command.getOrbitCamera();
            EXPECT_NEAR((camera.getTarget() - c.target).length(), 0.0f, 1e-3f);
            // The ship moves on while the controller runs a few seconds of frames: the camera
            // follows, at the distance it was placed.
            vector3 lead = c.target;
            for (int pass = 0; pass < 60; ++pass) {
                if (c.onShip) {
                    lead = lead + vector3(0.5f, 0.0f, 0.0f);
                    made.back()->setTransform(lead, matrix3::ident);
                    made.back()->changedPosition();
                }
                command.taskFunction(0.05f);
            }
            EXPECT_NEAR((command.getCamera().getTarget() - lead).length(), 0.0f, 0.5f);
            EXPECT_NEAR(command.getCamera().getDistance(), c.distance, c.distance * 0.02f);
            // In the middle of the view.
            const Camera& view = command.getCamera();
            const vector4 clip = vector4(lead.x, lead.y, lead.z, 1.0f) * view.getViewMatrix() * view.getProjectionMatrix();
            ASSERT_GT(clip.w, 0.0f);
            EXPECT_NEAR(clip.x / clip.w, 0.0f, 0.02f);
            EXPECT_NEAR(clip.y / clip.w, 0.0f, 0.02f);
        }
        CameraTuning::shutdown();
    }
    g_windowWidth = width;
    g_windowHeight = height;
}

// The level's own players become the game's slots: the four-player skirmish plays with four.
TEST(LegacyLevelCamera, TheLevelsPlayersBecomeTheGamesSlots)
{
    struct Entry {
        const wchar_t* name;
        int32_t race;
    };
    struct Case {
        const char* name;
        int32_t maxPlayers;
        std::vector<Entry> table;
        // Expected: the count, then each slot's race and name.
        std::vector<Entry> slots;
    };
    // Named as the command line's start names them, whatever the level's table calls its players.
    const Case cases[] = {
        {"four named players of both races",
         4,
         {{L"Red", 1}, {L"Blue", 2}, {L"Green", 1}, {L"Gold", 2}},
         {{L"NoName", 1}, {L"CPU1", 2}, {L"CPU2", 1}, {L"CPU3", 2}}},
        {"a table shorter than the count: the rest race 1", 3, {{L"Solo", 2}}, {{L"NoName", 2}, {L"CPU1", 1}, {L"CPU2", 1}}},
        {"a race the game does not know leaves race 1", 2, {{L"A", 7}, {L"", 0}}, {{L"NoName", 1}, {L"CPU1", 1}}},
        {"more than a level describes: six", 9, {}, {{L"NoName", 1}, {L"CPU1", 1}, {L"CPU2", 1}, {L"CPU3", 1}, {L"CPU4", 1}, {L"CPU5", 1}}},
        {"a level naming no players", 0, {}, {}},
        {"a negative count", -3, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSettings::Replace(MD5Hash());
        GameSettings& settings = *GameSettings::Instance();
        // A slot left from an earlier game is written over.
        settings.slot(1).team = 5;
        settings.slot(1).type = GameSettings::PST_Closed;
        LevelDesc level;
        level.maxPlayers = c.maxPlayers;
        for (size_t i = 0; i < c.table.size(); ++i) {
            std::wcsncpy(level.players[i].name, c.table[i].name, LevelDesc::kTextSize - 1);
            level.players[i].raceID = c.table[i].race;
        }
        ASSERT_EQ(AppLevelPlay::FillSlots(level, settings), c.slots.size());
        ASSERT_EQ(settings.getMaxPlayers(), c.slots.size());
        for (uint32_t i = 0; i < c.slots.size(); ++i) {
            SCOPED_TRACE(i);
            const GameSettings::PlayerSlot& slot = settings.slot(i);
            EXPECT_EQ(slot.race, c.slots[i].race);
            EXPECT_EQ(slot.name, c.slots[i].name);
            // Every player for himself, the first the local human.
            EXPECT_EQ(slot.team, static_cast<int32_t>(i));
            EXPECT_EQ(slot.type, i == 0 ? GameSettings::PST_Human : GameSettings::PST_Computer);
        }
    }
    GameSettings::Shutdown();
}

}  // namespace
