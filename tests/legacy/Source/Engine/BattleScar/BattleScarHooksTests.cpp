// The legacy view's answers to the battle-scar hooks over the sim kit's world: a hit offered to a
// mesh object scars the reference meshes its type's joints carry, only while new scars are
// allowed; the scarred object's scars are requested at its transform each frame and go with it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Source/Engine/BattleScar/BattleScarHooks.h"
#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Camera/Camera.h"
#include "Source/Engine/Decal/DecalRefMeshRegistry.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/savestream.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Engine/SimHooks/Visuals.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/SimVis/RenderModelScars.h"
#include "Source/Engine/SimVis/SimVis.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Engine/WeaponStatic.h"
#include "Source/Platform/CmdLine.h"
#include "tests/legacy/Source/Engine/BattleScar/BattleScarKit.h"
#include "tests/legacy/Source/Render/Objects/LegacyTextureKit.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

class NoProxy : public MeshRenderProxy {
public:
    void Render(SubMesh*, const matrix4&, const MeshInstance*, uint32_t, float, const vector4&, bool) override {}
};

// The least fire kind: it hits only when told to.
class ScarShot : public WeaponFire {
public:
    ScarShot() : WeaponFire("scar_shot", WFT_Bullet, 0) {}
    const char* saveToken() const override { return "LegacyTestScarShot"; }
    void PerformCollisionDetection() override {}
};

class LegacyBattleScarHooks : public LegacyTextureKit::LegacyTextureTest {
protected:
    void SetUp() override
    {
        LegacyTextureTest::SetUp();
        Write("Art/BattleScar/burnA.tga", ImageFixtures::SolidTga(8, 8, 200, 100, 50, 255));
        const std::string lua = "type = \"POINT\"\nversion = 2\nradius = 1\nscarProbability = 1\n"
                                "textures = {{\"burnA.tga\", 0.5}}\n";
        Write("Art/BattleScar/burn.lua", std::vector<uint8_t>(lua.begin(), lua.end()));
        DecalRefMeshRegistry::Shutdown();
        DecalRefMeshRegistry::Startup();
        // A type whose "Root" joint carries a plate facing +z, as a model's BSRM form would hang it.
        mPlate = new DecalRefMesh();
        ASSERT_TRUE(ScarKit::LoadMesh(*mPlate, ScarKit::PlateForm("plate", 1.0f)));
        mTree.createChild("Root", nullptr, HierarchyTransform{});
        mTree.getJoint("Root")->addDecalRefMesh(mPlate);
        SimKit::registerKitClasses();
        EntStatic* type = SimKit::kitStatic(EntType::Salvage, "scar_hull", 1000.0f, 20.0f);
        type->hierarchy = &mTree;
        type->battleScarMaxTriBase = 200;
        BattleScarManager::shutdown();
        BattleScarOption::SetEnable(true);
        ASSERT_TRUE(BattleScarManager::startup());
        BattleScarHooks::install();
    }
    void TearDown() override
    {
        BattleScarHooks::uninstall();
        BattleScarManager::shutdown();
        LegacyTextureTest::TearDown();
    }
    SimKit::KitHull* Hull(const vector3& at)
    {
        auto* hull = SimKit::file(new SimKit::KitHull(EntType::Salvage, "scar_hull", nullptr), at);
        hull->setCurrentHealth(500.0f);
        return hull;
    }

    SimKit::World mWorld;
    HierarchyStatic mTree;
    DecalRefMesh* mPlate = nullptr;
};

TEST_F(LegacyBattleScarHooks, AHitScarsTheJointsReferenceMeshesWhileNewScarsAreAllowed)
{
    struct Case {
        const char* name;
        bool allowed;
        size_t scars;
    };
    const Case cases[] = {{"allowed", true, 1}, {"no new scars", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleScarOption::SetEnable(c.allowed);
        BattleScarManager::shutdown();
        BattleScarManager::startup();
        BattleScarHooks::clear();
        SimKit::KitHull* hull = Hull(vector3(100.0f, 0.0f, 0.0f));
        EXPECT_EQ(SimHooks::visuals().canScar(hull), c.allowed);
        SimHooks::visuals().scarHit(hull, "burn", vector3(100.2f, 0.1f, 0.0f), vector3(0, 0, -1), vector3(0, 0, 1),
                                    5.0f, 2.0f, 7);
        EXPECT_EQ(BattleScarManager::instance()->objectCount(), c.scars);
        const RenderModelScars* scars = BattleScarHooks::find(hull->getID());
        EXPECT_EQ(scars != nullptr, c.allowed) << "the hit made the object's visual";
        if (scars == nullptr)
            continue;
        EXPECT_EQ(scars, SimVis::visualOf(hull->getID())->getRenderModelScars());
        ASSERT_EQ(scars->getJointScars().size(), 1u) << "one list per joint";
        ASSERT_EQ(scars->getJointScars()[0].size(), 1u);
        EXPECT_EQ(scars->getStats().getScarCount(), 1);
        // Drawn at the object's transform (the one its mesh was drawn with) each frame until it goes.
        NoProxy proxy;
        hull->renderStart(nullptr, proxy);
        BattleScarManager::Object* object = BattleScarManager::objectGet(scars->getJointScars()[0][0]);
        object->renderRequested = false;
        BattleScarHooks::requestOthers();
        EXPECT_TRUE(object->renderRequested) << "an object no ship pass draws";
        object->renderRequested = false;
        BattleScarHooks::request(hull);
        EXPECT_TRUE(object->renderRequested) << "as the ship pass asks";
        EXPECT_FLOAT_EQ(object->jointTransform.m[12], 100.0f);
        BattleScarHooks::removeObject(hull->getID());
        EXPECT_EQ(BattleScarManager::instance()->objectCount(), 0u);
        EXPECT_EQ(BattleScarHooks::find(hull->getID()), nullptr);
    }
    BattleScarOption::SetEnable(true);
}

// The hit's scars are the visual's the frame keeps for the object, and heal with its health through
// the health hook: only when it rises, and only scars older than the repair age at the visual's
// last update.
TEST_F(LegacyBattleScarHooks, AHitScarsTheFramesVisualWhichHealsWhenTheObjectsHealthRises)
{
    struct Case {
        const char* name;
        float frameTime;
        float damage;  // taken before the healing
        float healing;
        size_t scarsLeft;
    };
    const Case cases[] = {
        {"healed to full, scar old", 20.0f, 0.0f, 500.0f, 0},
        {"healed to full, scar young", 3.0f, 0.0f, 500.0f, 1},
        {"health falls only", 20.0f, 100.0f, 0.0f, 1},
    };
    const Camera camera;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleScarHooks::clear();
        SimKit::KitHull* hull = Hull(vector3(100.0f, 0.0f, 0.0f));
        SimHooks::visuals().scarHit(hull, "burn", vector3(100.2f, 0.1f, 0.0f), vector3(0, 0, -1), vector3(0, 0, 1),
                                    5.0f, 0.0f, 7);
        RenderModelVis* visual = SimVis::visualOf(hull->getID());
        ASSERT_NE(visual, nullptr) << "the hit made the visual";
        ASSERT_EQ(visual->getRenderModelScars()->scarCount(), 1u);
        SimVis::update({hull}, camera, c.frameTime, 0.1f);
        EXPECT_EQ(SimVis::visualCount(), 1u);
        EXPECT_EQ(SimVis::visualOf(hull->getID()), visual) << "the frame keeps the visual the hit made";
        if (c.damage > 0.0f)
            hull->takeDamage(c.damage, nullptr, 0, Ent::RD_Damage);
        if (c.healing > 0.0f)
            hull->increaseHealth(c.healing);
        EXPECT_EQ(visual->getRenderModelScars()->scarCount(), c.scarsLeft);
        EXPECT_FLOAT_EQ(visual->getRenderModelScars()->getLastHealth(), hull->getCurrentHealth());
        BattleScarHooks::removeObject(hull->getID());
        EXPECT_EQ(BattleScarManager::instance()->objectCount(), 0u);
    }
}

TEST_F(LegacyBattleScarHooks, AnObjectWithoutReferenceMeshesIsNotScarred)
{
    SimKit::kitStatic(EntType::Salvage, "plain_hull", 1000.0f, 20.0f)->battleScarMaxTriBase = 200;
    auto* hull = SimKit::file(new SimKit::KitHull(EntType::Salvage, "plain_hull", nullptr), vector3::zero);
    EXPECT_FALSE(SimHooks::visuals().canScar(hull));
    SimHooks::visuals().scarHit(hull, "burn", vector3::zero, vector3(0, 0, -1), vector3(0, 0, 1), 5.0f, 2.0f, 7);
    EXPECT_EQ(BattleScarManager::instance()->objectCount(), 0u);
    EXPECT_EQ(BattleScarHooks::objectCount(), 0u);
}

TEST_F(LegacyBattleScarHooks, UninstallingPutsTheNeutralAnswersBack)
{
    BattleScarHooks::uninstall();
    SimKit::KitHull* hull = Hull(vector3::zero);
    EXPECT_FALSE(SimHooks::visuals().canScar(hull));
    SimHooks::visuals().scarHit(hull, "burn", vector3(0.1f, 0.1f, 0.0f), vector3(0, 0, -1), vector3(0, 0, 1), 5.0f,
                                2.0f, 7);
    EXPECT_EQ(BattleScarManager::instance()->objectCount(), 0u);
    BattleScarHooks::install();
}

// A weapon hit reaches the scars through the hooks while new scars are allowed and not with the
// "noBattleScar" option; the game's state after the hit is the same either way, the scars drawing
// only on the view's side.
TEST_F(LegacyBattleScarHooks, AWeaponHitScarsOnlyWithoutTheNoScarOptionAndTheGameIsTheSameEitherWay)
{
    // This edition's fire records name no scar kind: they leave the default one.
    const std::string lua = "type = \"POINT\"\nversion = 2\nradius = 1\nscarProbability = 1\n"
                            "textures = {{\"burnA.tga\", 0.5}}\n";
    Write("Art/BattleScar/default.lua", std::vector<uint8_t>(lua.begin(), lua.end()));
    WeaponStatic* gun = WeaponStatic::Register("scar_gun");
    gun->hitResults = {{WeaponStatic::DamageHealth, WeaponStatic::Target, 40.0f, 40.0f, ""}};
    SimKit::kitStatic(EntType::WeaponFire, "scar_shot", 1.0f, 1.0f);
    // Turned half about x: the fire heads down -z onto the plate, its third axis.
    const matrix3 heading(1.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, -1.0f);
    struct Run {
        size_t scars;
        float health;
        vector3 position, velocity;
    };
    std::vector<Run> runs;
    for (bool noScars : {false, true}) {
        SCOPED_TRACE(noScars ? "noBattleScar" : "scars on");
        if (noScars)
            CmdLine::Add("noBattleScar", "");
        BattleScarManager::shutdown();
        ASSERT_TRUE(BattleScarManager::startup());
        BattleScarHooks::clear();
        SimKit::KitHull* hull = Hull(vector3(100.0f, 0.0f, 0.0f));
        ScarShot shot;
        shot.initialize(gun);
        shot.setAccurate(true);
        shot.setCoordSys(heading);
        ++universe->m_frameCount;  // the turn shows from the next frame on
        EXPECT_TRUE(shot.hitsEnt(hull, vector3(100.2f, 0.1f, 0.0f), vector3(0, 0, 1)));
        runs.push_back({BattleScarManager::instance()->objectCount(), hull->getCurrentHealth(), hull->getPosition(),
                        hull->getVelocity()});
        BattleScarHooks::removeObject(hull->getID());
        if (noScars)
            CmdLine::Remove("noBattleScar");
    }
    WeaponStatic::Clear();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].scars, 1u) << "the hit scars the plate";
    EXPECT_EQ(runs[1].scars, 0u) << "no new scars with the option";
    EXPECT_FLOAT_EQ(runs[0].health, 460.0f);
    EXPECT_FLOAT_EQ(runs[1].health, runs[0].health);
    EXPECT_EQ(runs[1].position, runs[0].position);
    EXPECT_EQ(runs[1].velocity, runs[0].velocity);
}

// ---- Saving the scarred objects' lists ----------------------------------------------------------

class LegacyBattleScarHookSaves : public LegacyBattleScarHooks {
protected:
    void SetUp() override
    {
        LegacyBattleScarHooks::SetUp();
        QvTest::MakeFolders(mDir / "saves");
        std::string windows = mDir / "saves";
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        ASSERT_TRUE(FilePath::AddAlias("saves", "hook saves", 100, FilePathHD::Create(windows.c_str(), SM_Write)));
        ASSERT_TRUE(FilePath::AddAlias("saves", "hook saves read", 90, FilePathHD::Create(windows.c_str(), SM_Read)));
    }
    void TearDown() override
    {
        FilePath::RemoveAlias("saves", "hook saves");
        FilePath::RemoveAlias("saves", "hook saves read");
        LegacyBattleScarHooks::TearDown();
    }
    // A hull at x = 100 hit twice on its plate, far enough apart for two scars.
    SimKit::KitHull* ScarredHull()
    {
        SimKit::KitHull* hull = Hull(vector3(100.0f, 0.0f, 0.0f));
        for (float x : {99.0f, 101.0f})
            SimHooks::visuals().scarHit(hull, "burn", vector3(x, 0.1f, 0.0f), vector3(0, 0, -1), vector3(0, 0, 1),
                                        5.0f, 2.0f, 7);
        return hull;
    }
    std::string Save(SaveType type, const char* name)
    {
        SaveGameData data("", SM_Write, SST_Memory, SSWM_BinaryLines);
        data.beginSaving(type);
        EXPECT_TRUE(BattleScarHooks::saveGame(&data, type));
        data.endSaving();
        const std::string path = std::string("saves:") + name;
        EXPECT_TRUE(data.writeToDisk(path.c_str()));
        return path;
    }
    bool Load(const std::string& path, std::string& refusal)
    {
        SaveGameData data(path.c_str(), SM_Read, SST_ReadFile, SSWM_BinaryLines);
        const bool ok = BattleScarHooks::restoreGame(&data);
        const bool stopped = data.stopped();
        refusal = data.refusal();
        return ok && !stopped;
    }
    static std::string Text(const std::string& path)
    {
        SaveStream stream(path.c_str(), SM_Read, SST_ReadFile, SSWM_BinaryLines);
        return std::string(reinterpret_cast<const char*>(stream.buffer()), stream.length());
    }
    // A save's stream with four bytes at `offset` past `anchor` replaced, written to `path`.
    static void WritePatched(std::string body, const char* anchor, size_t offset, uint32_t value,
                             const std::string& path)
    {
        const size_t at = body.find(anchor);
        ASSERT_NE(at, std::string::npos) << anchor;
        std::memcpy(&body[at + offset], &value, 4);
        SaveGameData data("", SM_Write, SST_Memory, SSWM_BinaryLines);
        data.getStream()->write(body.data(), static_cast<uint32_t>(body.size()), true);
        ASSERT_TRUE(data.writeToDisk(path.c_str()));
    }
};

// A full save keeps each scarred object's statistics and lists after the manager's chunk; loaded,
// the lists name the same objects once the models are there, their decals on the mesh again, and
// the loaded game saves the same bytes.
TEST_F(LegacyBattleScarHookSaves, AFullSaveKeepsEachScarredObjectsListsAndTheLoadedGameSavesTheSameBytes)
{
    SimKit::KitHull* hull = ScarredHull();
    ASSERT_EQ(BattleScarManager::instance()->objectCount(), 2u);
    const std::string first = Save(SaveType_Full, "hooks.sav");
    EXPECT_NE(Text(first).find("scarModels"), std::string::npos);
    std::string refusal;
    ASSERT_TRUE(Load(first, refusal)) << refusal;
    EXPECT_EQ(SimVis::ownerOf(hull->getID()), nullptr) << "bound only once the objects are loaded too";
    const RenderModelScars* scars = BattleScarHooks::find(hull->getID());
    ASSERT_NE(scars, nullptr);
    EXPECT_EQ(SimVis::ownerOf(hull->getID()), hull) << "bound to the object loaded";
    EXPECT_EQ(scars->getStats().getScarCount(), 2);
    EXPECT_FLOAT_EQ(scars->getLastHealth(), hull->getCurrentHealth());
    ASSERT_EQ(scars->getJointScars().size(), 1u);
    ASSERT_EQ(scars->getJointScars()[0].size(), 2u);
    EXPECT_EQ(BattleScarManager::instance()->objectCount(), 2u);
    for (const BattleScarManager::Handle& handle : scars->getJointScars()[0]) {
        const BattleScarManager::Object* object = BattleScarManager::objectGet(handle);
        ASSERT_NE(object, nullptr);
        ASSERT_FALSE(object->getDecalList().empty());
        EXPECT_EQ(object->getDecalList()[0]->decal->getRefMesh(), mPlate) << "the decal is on the mesh again";
    }
    EXPECT_EQ(Text(Save(SaveType_Full, "again.sav")), Text(first));
    // The loaded lists go with their object as the others do.
    BattleScarHooks::removeObject(hull->getID());
    EXPECT_EQ(BattleScarManager::instance()->objectCount(), 0u);
}

// A scar whose mesh is gone by the time the models are loaded leaves its list and the manager; an
// object whose id names nothing in the game any more leaves with its scars.
TEST_F(LegacyBattleScarHookSaves, RestoredScarsThatCannotBeRebuiltLeaveTheirListsAndTheManager)
{
    struct Case {
        const char* name;
        bool meshGone;
        bool objectGone;
    };
    const Case cases[] = {{"mesh gone", true, false}, {"object gone", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleScarManager::shutdown();
        ASSERT_TRUE(BattleScarManager::startup());
        BattleScarHooks::clear();
        // The plate is the model's mesh again at the start of each case.
        DecalRefMeshRegistry::Instance()->Unregister(mPlate);
        ASSERT_TRUE(DecalRefMeshRegistry::Instance()->Register(mPlate));
        SimKit::KitHull* hull = ScarredHull();
        const uint32_t id = hull->getID();
        const std::string path = Save(SaveType_Full, "gone.sav");
        if (c.meshGone)
            DecalRefMeshRegistry::Instance()->Unregister(mPlate);
        // Gone: the saved id names no object of the game loaded.
        WritePatched(Text(path), "scarModels:", std::strlen("scarModels:") + 4, c.objectGone ? 0x7ffffff0u : id,
                     "saves:patched.sav");
        std::string refusal;
        ASSERT_TRUE(Load("saves:patched.sav", refusal)) << refusal;
        EXPECT_EQ(BattleScarHooks::objectCount(), c.objectGone ? 0u : 1u);
        EXPECT_EQ(BattleScarManager::instance()->objectCount(), 0u) << "no object is left over";
        if (const RenderModelScars* scars = BattleScarHooks::find(id)) {
            ASSERT_EQ(scars->getJointScars().size(), 1u);
            EXPECT_TRUE(scars->getJointScars()[0].empty());
        }
    }
}

// Scars are restored before the objects they belong to: an id that names no object yet at the load
// binds to the object loaded after it, the first time the scars are looked at.
TEST_F(LegacyBattleScarHookSaves, RestoredScarsBindToTheirObjectLoadedAfterThem)
{
    SimKit::KitHull* first = ScarredHull();
    // Ids count up per kind (the kind in the low four bits): the next hull's is known.
    const uint32_t later = first->getID() + 16;
    const std::string path = Save(SaveType_Full, "later.sav");
    WritePatched(Text(path), "scarModels:", std::strlen("scarModels:") + 4, later, "saves:later_patched.sav");
    std::string refusal;
    ASSERT_TRUE(Load("saves:later_patched.sav", refusal)) << refusal;
    SimKit::KitHull* loaded = Hull(vector3(100.0f, 0.0f, 0.0f));
    ASSERT_EQ(loaded->getID(), later);
    const RenderModelScars* scars = BattleScarHooks::find(later);
    ASSERT_NE(scars, nullptr) << "bound to the object made after the load";
    EXPECT_EQ(SimVis::ownerOf(later), loaded);
    EXPECT_EQ(scars->scarCount(), 2u);
    EXPECT_EQ(BattleScarManager::instance()->objectCount(), 2u);
}

// Peers' saves hold no scars: neither the manager's chunk nor the lists, and their load reads none.
TEST_F(LegacyBattleScarHookSaves, ADeterministicSaveHoldsNeitherTheScarsNorTheirLists)
{
    ScarredHull();
    const std::string path = Save(SaveType_Deterministic, "determ.sav");
    const std::string text = Text(path);
    EXPECT_EQ(text.find("BattleScarManager"), std::string::npos);
    EXPECT_EQ(text.find("scarModels"), std::string::npos);
    std::string refusal;
    ASSERT_TRUE(Load(path, refusal)) << refusal;
    EXPECT_EQ(BattleScarHooks::objectCount(), 0u);
    EXPECT_EQ(BattleScarManager::instance()->objectCount(), 0u);
}

// Counts beyond what is left of the save are refused, naming the save, before anything is read.
TEST_F(LegacyBattleScarHookSaves, ListCountsBeyondTheStreamAreRefusedNamingTheSave)
{
    ScarredHull();
    const std::string body = Text(Save(SaveType_Full, "good.sav"));
    const size_t models = std::strlen("scarModels:");
    struct Case {
        const char* name;
        size_t offset;
        const char* reason;
    };
    // After the token: the object count, then the first object's id (4) and its list count.
    const Case cases[] = {
        {"objects", models, "battle-scarred objects counts 268435456"},
        {"lists", models + 4 + 4, "battle scar lists counts 268435456"},
    };
    QvTest::FatalReportsExpected reports;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bad = std::string("saves:") + c.name + ".sav";
        WritePatched(body, "scarModels:", c.offset, 0x10000000u, bad);
        std::string refusal;
        EXPECT_FALSE(Load(bad, refusal));
        EXPECT_EQ(refusal.rfind(bad + ": load refused", 0), 0u) << refusal;
        EXPECT_NE(refusal.find(c.reason), std::string::npos) << refusal;
        EXPECT_EQ(BattleScarHooks::objectCount(), 0u) << "the refused load keeps no list";
    }
}

}  // namespace
