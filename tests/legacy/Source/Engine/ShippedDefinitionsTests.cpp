// The program's own definitions under legacy/data, fetched as a game fetches its types after the
// program's start-up entries have run (the script states with the definition vocabulary, the
// tuning values, the family lists, the model registry): every one loads and nothing is reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ScriptCore.h"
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
    // The demo's types: three ships, a subsystem, an asteroid, a salvage, a dust cloud, a nebula, a
    // weapon and its weapon fire.
    ASSERT_EQ(definitions.size(), 10u);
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
    EXPECT_NE(foundry->getShipHoldStatic(), nullptr);
}

}  // namespace
