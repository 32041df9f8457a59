// The program's own definitions under legacy/data, fetched as a game fetches its types after the
// program's start-up entries have run (the script states with the definition vocabulary, the
// tuning values, the family lists, the model registry): every one loads and nothing is reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Source/Engine/Command.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/StaticObjLoader.h"
#include "Source/Engine/StaticObjRecords.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/WeaponStatic.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/PlatImpl.h"
#include "tests/Source/FileIO/FileIOTestSupport.h"
#include "tools/pmxtool/LegacyWriter.h"

namespace {

struct Definition {
    std::string extension;
    EntType kind;
    std::string name;
};

// Every definition file under the data folder, by kind and type name, in path order.
std::vector<Definition> ShippedDefinitions()
{
    static const struct {
        const char* extension;
        EntType kind;
        const char* folder;
    } kKinds[] = {
        {".ship", EntType::Ship, "Ship"},
        {".subs", EntType::SubSystem, "SubSystem"},
        {".resource", EntType::Asteroid, "Resource/Asteroid"},
        {".resource", EntType::Salvage, "Resource/Salvage"},
        {".dustcloud", EntType::DustCloud, "DustCloud"},
        {".nebula", EntType::Nebula, "Nebula"},
        {".wepn", EntType::Weapon, "Weapon"},
        {".wf", EntType::WeaponFire, "scripts/WeaponFire"},
        {".miss", EntType::Missile, "Missile"},
    };
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(QV_DATA_DIR)) {
        if (entry.is_regular_file())
            paths.push_back(std::filesystem::relative(entry.path(), QV_DATA_DIR).generic_string());
    }
    std::sort(paths.begin(), paths.end());
    std::vector<Definition> found;
    for (const std::string& path : paths) {
        const std::filesystem::path p(path);
        for (const auto& kind : kKinds) {
            if (p.extension() == kind.extension && p.parent_path().parent_path().generic_string() == kind.folder)
                found.push_back({kind.extension, kind.kind, p.stem().string()});
        }
    }
    return found;
}

std::string WindowsPath(std::string path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

class LegacyShippedTypes : public FileIOTest::Fixture {
protected:
    void SetUp() override
    {
        FileIOTest::Fixture::SetUp();
        FilePathHD* shipped = FilePathHD::Create(WindowsPath(QV_DATA_DIR).c_str(), SM_Read);
        ASSERT_NE(shipped, nullptr);
        ASSERT_TRUE(FilePath::AddAlias("data", QV_DATA_DIR, 100, shipped));
        ASSERT_TRUE(m_system = SysUtilImpl::startup());
        ASSERT_TRUE(m_scripts = sctInitialize());
        ASSERT_TRUE(m_tuning = ITweak::initialize());
        ASSERT_TRUE(m_families = FamilyListMgr::startup());
        staticModelsClear();
        // The entries' own lines (the sync token, the families read) are not the definitions'.
        Reports().clear();
    }
    void TearDown() override
    {
        staticClose();
        staticModelsClear();
        if (m_families)
            FamilyListMgr::shutdown();
        if (m_tuning)
            ITweak::shutdown();
        if (m_scripts)
            sctDenitialize();
        if (m_system)
            SysUtilImpl::shutdown();
        FileIOTest::Fixture::TearDown();
    }

    bool m_system = false, m_scripts = false, m_tuning = false, m_families = false;
};

TEST_F(LegacyShippedTypes, EveryShippedDefinitionLoadsWithoutAReport)
{
    const std::vector<Definition> definitions = ShippedDefinitions();
    // The demo's types: seven ships (the skirmish's armed fighter and frigate and the mission's
    // mine layer among them), a subsystem, an asteroid, a salvage, a dust cloud, a nebula, two
    // weapons (the gun and the mine rack), their weapon fire and the rack's mine.
    ASSERT_EQ(definitions.size(), 17u);
    for (const Definition& d : definitions) {
        SCOPED_TRACE(d.name + d.extension);
        if (d.kind == EntType::Weapon) {
            WeaponStatic* weapon = WeaponStatic::Register(d.name);
            ASSERT_NE(weapon, nullptr);
            EXPECT_TRUE(solLoadWeapon(weapon, d.name));
            EXPECT_FALSE(weapon->accuracy.empty()) << "the definition's accuracy reached the record";
            continue;
        }
        EntStatic* record = staticGet(d.kind, d.name, false);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->getEntType(), d.kind);
        if (d.kind != EntType::WeaponFire) {
            EXPECT_NE(record->fileTimeStamp, 0u) << "the definition's time stamp was kept";
        }
    }
    EXPECT_TRUE(Reports().empty()) << AllReports();

    // What the two ship types' definitions give them.
    auto* lancer = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Lancer", false));
    auto* bastion = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Bastion", false));
    ASSERT_NE(lancer, nullptr);
    ASSERT_NE(bastion, nullptr);
    EXPECT_EQ(lancer->SquadronSize, 3u);
    EXPECT_EQ(bastion->weaponInfo.weapons.size(), 3u) << "a gun mount with two slaves";
    EXPECT_NE(bastion->getShipHoldStatic(), nullptr);
    // Two sensors arrays on the mount "HP": a damageable one and a destroyable one.
    ASSERT_EQ(bastion->hardPoints.size(), 2u);
    EXPECT_EQ(bastion->hardPoints[0]->m_healthType, HP_DAMAGEABLE);
    EXPECT_EQ(bastion->hardPoints[1]->m_healthType, HP_DESTROYABLE);
    for (const auto& hardPoint : bastion->hardPoints) {
        EXPECT_EQ(hardPoint->m_type, SST_System);
        EXPECT_EQ(hardPoint->m_defaultSubSystem, Qv2Identify::GetEntStaticId("Sensors"));
    }
    // The mine layer drops mines from its rack's three mounts, each after half a second.
    auto* sower = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Sower", false));
    ASSERT_NE(sower, nullptr);
    EXPECT_TRUE(sower->abilities[AB_Mine]);
    const auto* mines = dynamic_cast<const LayMinesCommandStaticInfo*>(sower->getCommandData(LCOMMAND_LayMines));
    ASSERT_NE(mines, nullptr);
    EXPECT_EQ(mines->m_dropTime, 0.5f);
    ASSERT_EQ(sower->weaponInfo.weapons.size(), 3u);
    WeaponStatic* rack = WeaponStatic::Register("SowerMines");
    ASSERT_NE(rack, nullptr);
    EXPECT_EQ(rack->activation, WA_Dropped);
    EXPECT_EQ(rack->weaponFireName, "SowerMine");
    // Only the carrier builds: the fighters' and the frigates' build and display families.
    EXPECT_EQ(lancer->buildData, nullptr);
    EXPECT_EQ(bastion->buildData, nullptr);
    auto* foundry = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Foundry", false));
    ASSERT_NE(foundry, nullptr);
    ASSERT_NE(foundry->buildData, nullptr);
    EXPECT_TRUE(foundry->abilities[AB_Builder]);
    EXPECT_NE(foundry->getCommandData(LCOMMAND_Build), nullptr);
    const FamilyListMgr& families = *FamilyListMgr::instance();
    EXPECT_EQ(foundry->buildData->m_buildableFamilies,
              (std::vector<int32_t>{lancer->BuildFamily, bastion->BuildFamily}));
    EXPECT_EQ(foundry->buildData->m_displayFamilies,
              (std::vector<int32_t>{families.displayFamily.GetFamilyIndex("Fighter"),
                                    families.displayFamily.GetFamilyIndex("Frigate")}));
    // The carrier is where the fleet unloads: its model's dock and launch paths, for the fighters
    // and the collectors, reached its hold data though the hold ability comes after the model.
    const ShipHoldStatic* hold = foundry->getShipHoldStatic();
    ASSERT_NE(hold, nullptr);
    EXPECT_GT(hold->m_dropOffRate, 0.0f);
    ASSERT_EQ(hold->getDockPathCount(), 2u);
    const int32_t fighter = families.dockFamily.GetFamilyIndex("Fighter");
    const int32_t utility = families.dockFamily.GetFamilyIndex("Utility");
    EXPECT_TRUE(hold->getDockPath(0)->isAppropriatePath(PathType_Dock, fighter));
    EXPECT_TRUE(hold->getDockPath(0)->isAppropriatePath(PathType_Dock, utility));
    EXPECT_TRUE(hold->getDockPath(1)->isAppropriatePath(PathType_Launch, utility));
    EXPECT_GT(hold->getDockPath(0)->getPointCount(), 1u);
    // The collector mines, and docks and launches at the carrier; the fighters dock too.
    auto* sifter = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Sifter", false));
    ASSERT_NE(sifter, nullptr);
    EXPECT_TRUE(sifter->abilities[AB_Harvest]);
    EXPECT_NE(sifter->getCommandData(LCOMMAND_Resource), nullptr);
    EXPECT_EQ(sifter->DockFamily, utility);
    for (const ShipStatic* docker : {sifter, lancer}) {
        EXPECT_TRUE(docker->abilities[AB_Dock]) << docker->name;
        EXPECT_NE(docker->getCommandData(LCOMMAND_Dock), nullptr) << docker->name;
    }
    // Both leave a hold again: a wing the carrier builds is made inside it and, unable to launch,
    // would never leave.
    for (const ShipStatic* docker : {sifter, lancer})
        EXPECT_NE(docker->getCommandData(LCOMMAND_Launch), nullptr) << docker->name;
    // The skirmish's fighter and frigate: guns on their mounts, seeing no farther than 3500 (a
    // computer player's home counts every enemy its ships see as a threat), no regeneration, hits
    // scarring them.
    auto* raider = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Raider", false));
    auto* warden = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Warden", false));
    ASSERT_NE(raider, nullptr);
    ASSERT_NE(warden, nullptr);
    for (const ShipStatic* armed : {raider, warden}) {
        EXPECT_EQ(armed->weaponInfo.weapons.size(), 3u) << armed->name;
        EXPECT_EQ(armed->visualRange, 3500.0f) << armed->name;
        EXPECT_EQ(armed->regentime, 0.0f) << armed->name;
        EXPECT_GT(armed->battleScarMaxTriBase, 0) << armed->name;
    }
    EXPECT_EQ(raider->BuildFamily, lancer->BuildFamily);
    EXPECT_EQ(warden->BuildFamily, bastion->BuildFamily);
    EXPECT_NE(raider->getCommandData(LCOMMAND_Launch), nullptr) << "it leaves the hold it is built in";
    EXPECT_EQ(foundry->regentime, 0.0f);
    // Every ship type lasts at least half a minute in a harmful nebula or a charged dust cloud:
    // a type that gives no time takes the default rate, which kills it on its first tick inside
    // (the duel field's beacon, where the demo mission makes its wing, is inside its nebula).
    for (const ShipStatic* ship : {lancer, bastion, sower, foundry, sifter, raider, warden}) {
        EXPECT_LT(ship->nebulaDamageTime * 30.0f, ship->maxhealth) << ship->name;
        EXPECT_LT(ship->dustCloudDamageTime * 30.0f, ship->maxhealth) << ship->name;
        EXPECT_GT(ship->nebulaDamageTime, 0.0f) << ship->name << " takes no harm in a nebula";
    }
    // Fire that meets the frigate's sensors array finds an attack family for it.
    const EntStatic* sensors = staticGet(EntType::SubSystem, "Sensors", false);
    ASSERT_NE(sensors, nullptr);
    EXPECT_EQ(sensors->AttackFamily, families.attackFamily.GetFamilyIndex("Frigate"));
}

// A ship type's hold data gets its model's dock and launch paths whether the definition names the
// hold ability before or after its model; a damaged DOCK chunk is reported naming the model file
// and leaves the type without paths (its model still loads); a model without one gives none. The
// types and models are written by the test into a folder searched before the shipped data.
class LegacyDockChunkTypes : public LegacyShippedTypes {
protected:
    void SetUp() override
    {
        LegacyShippedTypes::SetUp();
        m_folder = std::filesystem::path(::testing::TempDir()) /
                   ("qv_dock_chunk_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        FilePathHD* own = FilePathHD::Create(WindowsPath(m_folder.generic_string()).c_str(), SM_Read);
        ASSERT_NE(own, nullptr);
        ASSERT_TRUE(FilePath::AddAlias("data", m_folder.generic_string().c_str(), 200, own));
    }
    void TearDown() override
    {
        LegacyShippedTypes::TearDown();
        std::filesystem::remove_all(m_folder);
    }
    void Write(const std::string& name, const std::string& definition, const std::vector<uint8_t>& model)
    {
        const std::filesystem::path folder = m_folder / "Ship" / name;
        std::filesystem::create_directories(folder);
        std::ofstream(folder / (name + ".ship"), std::ios::binary) << definition;
        std::ofstream out(folder / (name + ".pmx"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(model.data()), static_cast<std::streamsize>(model.size()));
    }
    std::filesystem::path m_folder;
};

TEST_F(LegacyDockChunkTypes, TheHoldGetsTheModelsPathsInEitherOrder)
{
    const std::string head = "s = StartShipConfig()\ns.AttackFamily = \"Frigate\"\ns.DockFamily = \"Frigate\"\n"
                             "s.CollisionFamily = \"Medium\"\ns.controllerType = \"Ship\"\n";
    const std::string hold = "addAbility(s, \"ShipHold\", 1, 10, 2, \"dock\", \"\")\n";
    const std::string model = "LoadModel(s)\n";
    PMXLegacy::Model damaged = PMXLegacy::CollidingTwoJointModel();
    PMXLegacy::Raw cut;
    cut.id = PMXWrite::Id("DOCK");
    cut.bytes = {0x40, 0x00, 0x00, 0x00};  // 64 paths in four bytes
    damaged.deterministicRaws.push_back(cut);
    const std::vector<uint8_t> docked =
        PMXLegacy::WriteModel(PMXLegacy::WithDockPaths(PMXLegacy::CollidingTwoJointModel(), "Fighter, Utility"));
    // The tool's queue distance (`--dock-queue 150`): the queue point far out and the way in's
    // other points reached within 50, the launch path as it was.
    constexpr float kQueue = 150.0f;
    const std::vector<uint8_t> queued =
        PMXLegacy::WriteModel(PMXLegacy::WithDockPaths(PMXLegacy::CollidingTwoJointModel(), "Fighter, Utility", kQueue));
    const struct Case {
        const char* name;
        std::string definition;
        std::vector<uint8_t> model;
        uint32_t paths;
        bool reported;
        float queue;
    } cases[] = {
        {"HOLDAFTER", head + model + hold, docked, 2, false, 0.0f},
        {"HOLDBEFORE", head + hold + model, docked, 2, false, 0.0f},
        {"QUEUED", head + model + hold, queued, 2, false, kQueue},
        {"DAMAGED", head + model + hold, PMXLegacy::WriteModel(damaged), 0, true, 0.0f},
        {"PLAIN", head + model + hold, PMXLegacy::WriteModel(PMXLegacy::CollidingTwoJointModel()), 0, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reports().clear();
        Write(c.name, c.definition, c.model);
        auto* type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, c.name, false));
        ASSERT_NE(type, nullptr);
        EXPECT_NE(type->model, nullptr) << "the model loads";
        ASSERT_NE(type->getShipHoldStatic(), nullptr);
        ASSERT_EQ(type->getShipHoldStatic()->getDockPathCount(), c.paths);
        if (c.paths > 0) {
            const FamilyListMgr& families = *FamilyListMgr::instance();
            const DockPathStatic* dock = type->getShipHoldStatic()->getDockPath(0);
            EXPECT_STREQ(dock->getName(), "Dock");
            EXPECT_TRUE(dock->isAppropriatePath(PathType_Dock, families.dockFamily.GetFamilyIndex("Utility")));
            EXPECT_FALSE(dock->isAppropriatePath(PathType_Dock, families.dockFamily.GetFamilyIndex("Frigate")));
            const DockPathStatic* launch = type->getShipHoldStatic()->getDockPath(1);
            EXPECT_STREQ(launch->getName(), "Launch");
            // The queue point is the path's queue origin; the approach, the door and the inside
            // point are its points. Without a queue distance the origin lies a few units out.
            ASSERT_EQ(dock->getPointCount(), 3u);
            ASSERT_EQ(launch->getPointCount(), 2u);
            const float out = dock->m_queueOrigin.length();
            if (c.queue > 0.0f)
                EXPECT_NEAR(out, c.queue, 2.0f) << "about that far out, from the hold's own centre";
            else
                EXPECT_LT(out, 20.0f);
            const float reach = c.queue / 3.0f;
            // The approach (a reach of 100 either way), then the door and the inside point.
            for (size_t k = 0; k < dock->getPointCount(); ++k) {
                SCOPED_TRACE(k);
                const float tolerance = dock->getPoint(k)->m_tolerance;
                if (c.queue > 0.0f || k == 0)
                    EXPECT_GE(tolerance, c.queue > 0.0f ? reach : 100.0f);
                else
                    EXPECT_LE(tolerance, 20.0f);
            }
            EXPECT_LE(launch->getPoint(0)->m_tolerance, 20.0f) << "the way out keeps its own reach";
            EXPECT_LT(launch->getPoint(1)->m_position.length(), 20.0f);
        }
        EXPECT_EQ(Reported("bad 'DOCK' chunk"), c.reported) << AllReports();
        if (c.reported) {
            EXPECT_NE(AllReports().find(std::string(c.name) + ".pmx"), std::string::npos) << AllReports();
        }
    }
}

}  // namespace
