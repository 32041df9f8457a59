// Navigation lights across the world frame's two threads, without a device: the effect worker
// updates the lights of the ships whose lights cast point lights while the game thread runs the
// ship pass over every ship (whose render update drives the other ships' lights and gathers the
// point lights for the hulls), frame after frame. Each side touches only its own ships' lights, and
// the hulls see the point lights where the worker left them. Also run under ThreadSanitizer
// (tools/tsan.sh gamerender).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/MeshRenderWorkspace.h"
#include "Source/Engine/NavLightManager.h"
#include "Source/Engine/NavLightStyleManager.h"
#include "Source/Engine/NavLights.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Viewer.h"
#include "Source/Engine/gameRender.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/Objects/LightManager.h"
#include "VRK3/Private/Emu/Win/VRK.WinThread.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

// One drawn frame as the main screen runs it.
void Frame()
{
    gameRender3D_OPF_PreCamera(nullptr);
    gameRender3D_OPF_PostCamera();
    gameRender3DSetup();
    gameRender3D();
}

// A camera at `eye` looking down +z at every ship of the test, placing the frame's sub-views.
class LookAlongZ : public Camera {
public:
    explicit LookAlongZ(const vector3& eye)
    {
        setVerticalFOV(100.0f);
        setNearClip(2.0f);
        setFarClip(5000.0f);
        // Row vectors: the view turns +z (the way it looks) into -z.
        m_view = matrix4::ident;
        m_view.m[0] = -1.0f, m_view.m[10] = -1.0f;
        m_view.m[12] = eye.x, m_view.m[13] = -eye.y, m_view.m[14] = eye.z;
        update();
        updateSubviews(true);
        // Without a device the renderer has no sub-views: the primary view stands in as the one
        // sub-view the viewer places objects in.
        m_subviewInfos[0] = m_primaryCam;
        m_primaryCam.globalIndex = 1;
    }
    ~LookAlongZ() override { m_primaryCam.globalIndex = 0; }
};

// Two kit ship types, one whose light casts a point light (its ships are the worker's) and one
// with a sprite only (its ships are the render update's), a running worker, and a viewer whose
// ship list holds every ship spawned.
class NavLightWorker : public ::testing::Test, private SimKit::WithView {
protected:
    NavLightWorker() : world(2) {}
    void SetUp() override
    {
        VRK::PrepareMainThread();
        NavLightManager::release();
        m_ownsLights = LightManager::startup();
        FXManager::Shutdown();
        FXManager::Initialize();
        style.climbEnd = 0.25f, style.topEnd = 0.5f, style.decayEnd = 0.75f, style.period = 1.0f;
        SimKit::plainRecord(EntType::Ship, "kit_beacon");
        lit = Lights("kit_ship");
        plain = Lights("kit_beacon");
        ASSERT_NE(lit, nullptr);
        ASSERT_NE(plain, nullptr);
        NavLightStatic::NavLight light;
        light.name = "Root", light.visible = true, light.size = 2.0f, light.frequency = 1.0f, light.style = &style;
        light.colour = vector4(1.0f, 0.5f, 0.25f, 1.0f);
        plain->push_back(light);
        light.lightRadius = 80.0f;
        lit->push_back(light);
        g_pViewer = &viewer;
        RenderSync_Init();
        ASSERT_TRUE(RenderSync_Running());
    }
    void TearDown() override
    {
        RenderSync_Exit();
        g_pViewer = nullptr;
        FXManager::Shutdown();
        for (std::vector<NavLightStatic::NavLight>* list : {lit, plain})
            if (list != nullptr)
                list->clear();
        NavLightManager::release();
        if (m_ownsLights)
            LightManager::shutdown();
    }
    // The light list of a kit type (its first ship makes the type; that ship leaves again).
    std::vector<NavLightStatic::NavLight>* Lights(const char* type)
    {
        Ship* first = SimKit::spawnShip(0, vector3(0, 0, -5000), vector3::zero, nullptr, type);
        auto* meshType = first != nullptr ? dynamic_cast<EntWithMeshStatic*>(first->getStatic()) : nullptr;
        if (meshType == nullptr)
            return nullptr;
        // Drawn as meshes at any distance the test places them.
        meshType->meshRenderLimit = 100000.0f;
        if (meshType->meshModel == nullptr)
            meshType->meshModel = std::make_shared<EntWithMeshStatic::Model>();
        return meshType->meshModel->navLights != nullptr ? &meshType->meshModel->navLights->m_lights : nullptr;
    }
    Ship* Spawn(const char* type, const vector3& at)
    {
        Ship* ship = SimKit::spawnShip(0, at, vector3::zero, nullptr, type);
        ship->setTransform(at, matrix3::ident);
        ship->getInterpolData().resetTransform(at, matrix3::ident);
        ship->setViewMask(1u);
        ship->setDistanceToCamera(at.length());
        viewer.updateRenderListEnt(ship, true);
        return ship;
    }

    SimKit::World world;
    Viewer viewer;
    NavLightStyle style;
    std::vector<NavLightStatic::NavLight>* lit = nullptr;
    std::vector<NavLightStatic::NavLight>* plain = nullptr;
    bool m_ownsLights = false;
};

TEST_F(NavLightWorker, TheWorkerLightsItsShipsWhileTheShipPassRuns)
{
    std::vector<Ship*> workers, others;
    for (int i = 0; i < 24; ++i) {
        const vector3 at(40.0f * static_cast<float>(i % 6), 30.0f * static_cast<float>(i / 6), 200.0f);
        Ship* ship = Spawn(i % 2 == 0 ? "kit_ship" : "kit_beacon", at);
        ASSERT_NE(ship->getNavLights(), nullptr);
        (ship->getNavLights()->isWorkerFree() ? others : workers).push_back(ship);
    }
    // One simulation tick: the ships are no longer newborn, so the pass draws them.
    world.tick();
    ASSERT_EQ(workers.size(), 12u);
    ASSERT_EQ(others.size(), 12u);
    EXPECT_EQ(NavLightManager::i()->pointLightList().size(), 12u) << "the ships whose lights cast light";

    LookAlongZ camera(vector3(220.0f, 300.0f, -600.0f));
    const int frames = 300;
    std::vector<uint32_t> before, othersBefore;
    for (Ship* ship : workers)
        before.push_back(ship->getNavLights()->updateCount());
    for (Ship* ship : others)
        othersBefore.push_back(ship->getNavLights()->updateCount());
    for (int frame = 0; frame < frames; ++frame) {
        // The interpolation moves every ship before the frame starts the worker.
        for (size_t k = 0; k < workers.size(); ++k) {
            Ship* ship = workers[k];
            const vector3 at(40.0f * static_cast<float>(k), 2.0f * static_cast<float>(frame), 200.0f);
            ship->setTransform(at, matrix3::ident);
            ship->getInterpolData().resetTransform(at, matrix3::ident);
        }
        Frame();
        // After the frame the lights stand where the worker put them: on each ship's joint.
        for (size_t k = 0; k < workers.size(); ++k) {
            const Light* point = workers[k]->getNavLights()->getPointLights()[0].getLightPtr();
            ASSERT_NE(point, nullptr);
            ASSERT_EQ(point->position, vector3(40.0f * static_cast<float>(k), 2.0f * static_cast<float>(frame), 200.0f))
                << "ship " << k << ", frame " << frame;
        }
    }
    for (size_t k = 0; k < workers.size(); ++k)
        EXPECT_EQ(workers[k]->getNavLights()->updateCount() - before[k], static_cast<uint32_t>(frames))
            << "one worker update a frame, ship " << k;
    for (size_t k = 0; k < others.size(); ++k) {
        EXPECT_EQ(others[k]->getNavLights()->updateCount() - othersBefore[k], static_cast<uint32_t>(frames))
            << "one render update a frame, ship " << k;
        EXPECT_EQ(others[k]->getNavLights()->getPointLights()[0].getLightPtr(), nullptr);
    }
}

}  // namespace
