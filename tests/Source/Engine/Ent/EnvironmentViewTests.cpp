// The view's side of the environment: a charged dust cloud's lightning and a cloud's own effect
// become effect objects once the view is installed, and drawing them leaves the game as it is (the
// collision sphere does not change with the effect; a drawn and an undrawn run of charged clouds
// and a fading nebula among pebbles, the drawn one turning and drawing the clouds' billboards and
// the pebbles' meshes and dots, give the same digests).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Ent/Pebble/Pebble.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/MeshRenderWorkspace.h"
#include "Source/Engine/Universe.h"
#include "Source/Render/FxGL/FXManager.h"
#include "tests/Source/Engine/Ent/EnvironmentTestKit.h"
#include "tests/Source/Engine/StaticDataTestSupport.h"
#include "tests/Support/Sim/SimKit.h"

using EnvironmentKit::DustType;
using EnvironmentKit::NebulaType;
using EnvironmentKit::SpawnDust;
using EnvironmentKit::SpawnNebula;

namespace {

constexpr float kTick = 0.05f;

// Recording effect types for the clouds' lightning and for their own effects ("res_" + type).
void DefineEffects()
{
    FXManager* fx = FXManager::Instance();
    fx->reset();
    for (const char* name : {"kit_charged", "kit_jump", "res_kit_dust", "res_kit_nebula"})
        fx->DefineType(name, 1.0f);
}

void EnvironmentTypes()
{
    DustCloudStatic* dust = DustType("kit_dust");
    ASSERT_NE(dust, nullptr);
    dust->chargedLightningEffectName = "kit_charged";
    dust->lightningEffectName = "kit_jump";
    // A mesh whose sphere reaches twice the cloud's radius: the collision sphere follows it.
    dust->model = std::make_shared<EntStatic::Model>();
    dust->model->boundingSphere = Collision::Sphere(vector3(0, 0, 0), 2.0f);
    ASSERT_NE(NebulaType("kit_nebula"), nullptr);
}

bool Logged(const std::string& line)
{
    const std::vector<std::string>& log = FXManager::Instance()->log();
    return std::find(log.begin(), log.end(), line) != log.end();
}

// Charged clouds side by side, one kept charged above its limit, a nebula fading out over two
// seconds with a ship inside, a row of pebbles beside them; the digest of every tick. With `draw`
// every cloud and the nebula also draw themselves as billboards each tick (turning them and fading
// the glow), and the pebbles their meshes or dots as the camera's distance sweeps over them.
std::vector<uint64_t> PlayChargedClouds(int ticks, bool draw = false, int* pebblesDrawn = nullptr)
{
    std::vector<uint64_t> digests;
    int drawnPebbles = 0;
    SimKit::World world(2);
    EnvironmentKit::Tuning tuning;
    EnvironmentTypes();
    DustCloud* source = SpawnDust("storm", "kit_dust", vector3::zero, 400.0f);
    DustCloud* second = SpawnDust("storm", "kit_dust", vector3(300, 0, 0), 400.0f);
    DustCloud* third = SpawnDust("storm", "kit_dust", vector3(0, 300, 0), 400.0f);
    const uint32_t veil = SpawnNebula("veil", "kit_nebula", vector3(0, 0, 3000), 500.0f)->getID();
    SimKit::spawnShip(0, vector3(0, 0, 3000));
    SimKit::spawnShip(1, vector3(10, 0, 0));
    SimKit::spawnShip(1, vector3(0, 0, 600));
    NebulaGroupManager::instance()->findGroup("veil")->fadeNebula(2.0f);
    EntStatic* pebbleType = SimKit::plainRecord(EntType::Pebble, "kit_pebble", 1.0f, vector3(3, 3, 3));
    pebbleType->meshRenderLimit = 800.0f;
    pebbleType->dotRenderLimit = 3000.0f;
    std::vector<Pebble*> pebbles;
    for (int i = 0; i < 24; ++i)
        pebbles.push_back(SpawnPebble("kit_pebble", vector3(60.0f * static_cast<float>(i), -400.0f, 200.0f)));
    for (int tick = 0; tick < ticks; ++tick) {
        if (tick % 10 == 0)
            source->charge(1.5f);
        world.tick(1);
        if (draw) {
            MeshRenderProxy proxy;
            proxy.cameraPosition = vector3(0, 0, -2000);
            for (DustCloud* cloud : {source, second, third}) {
                cloud->billboard().m_spin = 0.5f;
                cloud->billboard().advance(kTick);
                cloud->render(proxy);
            }
            // The nebula goes with its fade.
            if (auto* nebula = dynamic_cast<Nebula*>(EntID(veil).getEntPtr()))
                nebula->render(proxy);
            for (size_t i = 0; i < pebbles.size(); ++i) {
                Pebble* pebble = pebbles[i];
                pebble->setViewMask(i % 5 == 0 ? 0u : 1u);
                pebble->setLocalFlag(Ent::LF_OutOfView, i % 5 == 0);
                pebble->setDistanceToCamera(static_cast<float>((tick * 37 + static_cast<int>(i) * 150) % 4000));
                if (!pebble->renderThisFrame())
                    continue;
                proxy.currentWorkspace = &pebble->getRenderWorkspace();
                pebble->renderUpdateWS(kTick, proxy, tick % 3);
                pebble->renderUpdateWS_Lights(nullptr, 0);
                drawnPebbles += 1;
            }
        }
        digests.push_back(SimKit::digest(*universe));
    }
    if (pebblesDrawn != nullptr)
        *pebblesDrawn = drawnPebbles;
    return digests;
}

}  // namespace

TEST(EnvironmentViewTest, AChargedCloudsLightningAndItsOwnEffectBecomeEffectObjects)
{
    SimKit::WithView view;
    DefineEffects();
    {
        SimKit::World world(2);
        EnvironmentKit::Tuning tuning;
        EnvironmentTypes();
        DustCloud* cloud = SpawnDust("storm", "kit_dust", vector3::zero, 400.0f);
        SpawnDust("storm", "kit_dust", vector3(300, 0, 0), 400.0f);
        EXPECT_EQ(FXManager::Instance()->CreatedCount("res_kit_dust"), 2u) << "each cloud's own effect";
        EXPECT_TRUE(Logged("create-far res_kit_dust"));
        EXPECT_FLOAT_EQ(cloud->getBoundingSphere().Radius, 800.0f)
            << "drawn by an effect, the collision sphere still follows the mesh, as on an undrawn peer";
        EXPECT_EQ(FXManager::Instance()->CreatedCount("kit_charged"), 0u);
        // Charged above its limit: the charged lightning within the cloud and the jump to the
        // neighbour, each within a generous number of updates.
        for (int i = 0; i < 400 && (FXManager::Instance()->CreatedCount("kit_charged") == 0 ||
                                    FXManager::Instance()->CreatedCount("kit_jump") == 0);
             ++i) {
            cloud->charge(1.5f);
            cloud->update(kTick);
        }
        EXPECT_GT(FXManager::Instance()->CreatedCount("kit_charged"), 0u);
        EXPECT_GT(FXManager::Instance()->CreatedCount("kit_jump"), 0u);
    }
    EXPECT_TRUE(Logged("destroy res_kit_dust")) << "a cloud that goes (with its world) ends its own effect";
    FXManager::Instance()->reset();
}

// A level's chain of two nebulae: the first draws the tendril (far) and its link towards the
// second; relinking the chain ends both.
TEST(EnvironmentViewTest, ANebulaChainDrawsItsTendrilAndLinkAndRelinkingEndsThem)
{
    SimKit::WithView view;
    DefineEffects();
    FXManager::Instance()->DefineType("kit_wisp", 1.0f);
    FXManager::Instance()->DefineType("kit_wisp_link", 1.0f);
    {
        SimKit::World world(2);
        EnvironmentKit::Tuning tuning;
        StaticDataTest::DataFolder data;
        data.Write("ART/FX/TENDRIL/TENDRILS.DEF", "+kit_wisp\n&kit_wisp_link\n-maxdist = 5000\n");
        ASSERT_NE(NebulaType("kit_nebula"), nullptr);
        Nebula* a = SpawnNebula("veil", "kit_nebula", vector3(0, 0, 0));
        Nebula* b = SpawnNebula("veil", "kit_nebula", vector3(2500, 0, 0));
        a->setTendrilNext(b);
        a->update(kTick);
        EXPECT_EQ(FXManager::Instance()->CreatedCount("kit_wisp"), 1u);
        EXPECT_EQ(FXManager::Instance()->CreatedCount("kit_wisp_link"), 1u);
        EXPECT_TRUE(Logged("create-far kit_wisp"));
        EXPECT_TRUE(Logged("create kit_wisp_link")) << "the link is not in far mode";
        a->setTendrilNext(nullptr);
        EXPECT_TRUE(Logged("destroy kit_wisp"));
        EXPECT_TRUE(Logged("destroy kit_wisp_link"));
    }
    FXManager::Instance()->reset();
}

TEST(EnvironmentViewTest, DrawnAndUndrawnRunsOfChargedCloudsAndAFadingNebulaPlayAlike)
{
    const std::vector<uint64_t> undrawn = PlayChargedClouds(120);
    std::vector<uint64_t> drawn;
    {
        SimKit::WithView view;
        DefineEffects();
        int pebblesDrawn = 0;
        drawn = PlayChargedClouds(120, true, &pebblesDrawn);
        EXPECT_GT(pebblesDrawn, 100) << "the drawn run drew pebbles' meshes";
        EXPECT_GT(FXManager::Instance()->CreatedCount("kit_jump"), 0u) << "the drawn run drew lightning";
        EXPECT_GT(FXManager::Instance()->CreatedCount("res_kit_nebula"), 0u);
        FXManager::Instance()->reset();
    }
    ASSERT_EQ(undrawn.size(), drawn.size());
    for (size_t i = 0; i < undrawn.size(); ++i)
        ASSERT_EQ(undrawn[i], drawn[i]) << "first difference at tick " << i;
}
