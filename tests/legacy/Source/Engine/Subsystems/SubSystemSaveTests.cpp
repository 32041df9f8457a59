// A legacy frigate of the program's own data (hold, build queue, repair manager, three weapons and
// two sensors arrays on its hardpoints, each given a gun, one of them inactive after damage) saved
// with the game, loaded in a fresh process and saved again there: byte for byte the file it came
// from, the arrays' guns bound to their types and owners again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/EntFactory.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipAbilityStatics.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/HardPointManager.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponStatic.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyDataServices.h"
#include "tests/legacy/Support/Sim/SimKitSave.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

// The program's data and saves (LegacyDataServices.h) and a world of two players.
class FrigateGame : public LegacyDataServices {
public:
    explicit FrigateGame(const std::string& saves) : LegacyDataServices(saves)
    {
        m_world = std::make_unique<SimKit::World>(2);
        // The data's arrays carry no weapons: in both processes their type is given one mount.
        auto* sensors = servicesReady() ? dynamic_cast<SubSystemStatic*>(staticGet(EntType::SubSystem, "Sensors", false))
                                        : nullptr;
        if (sensors != nullptr && sensors->weaponInfo.weapons.empty()) {
            auto mount = std::make_unique<WeaponClassSpecificInfo>();
            mount->weaponName = kArrayGun;
            mount->bindStaticCoordSys();
            sensors->weaponInfo.weapons.push_back(std::move(mount));
        }
    }
    static constexpr const char* kArrayGun = "Autogun";
    ~FrigateGame() { m_world.reset(); }
    FrigateGame(const FrigateGame&) = delete;
    FrigateGame& operator=(const FrigateGame&) = delete;

    bool ready() const { return servicesReady(); }

private:
    std::unique_ptr<SimKit::World> m_world;
};

// The restoring half: loads the file named in the environment into a fresh game and saves it again
// to the second name.
TEST(LegacySubSystemSave, FreshProcessSide)
{
    const char* saves = std::getenv("QV_LEGACY_FRIGATE_SAVES");
    if (saves == nullptr)
        GTEST_SKIP() << "run by LegacySubSystemSave.AFrigateWithItsPartsSavesAgainByteForByteInAFreshProcess";
    FrigateGame game(saves);
    ASSERT_TRUE(game.ready());
    std::string refusal;
    ASSERT_TRUE(SimKit::loadWorld("save:frigate.sav", refusal)) << refusal;
    // The loaded frigate has its two arrays back on their hardpoints, the first still inactive.
    const std::vector<Ent*>& ships = universe->getSleepingEntsOfType(EntType::Ship);
    ASSERT_EQ(ships.size(), 1u);
    auto* frigate = static_cast<Ship*>(ships[0]);
    const std::vector<HardPoint*>& points = frigate->getHardPointManager().getHardPoints();
    ASSERT_EQ(points.size(), 2u);
    ASSERT_NE(points[0]->getSubSystem(), nullptr);
    ASSERT_NE(points[1]->getSubSystem(), nullptr);
    EXPECT_EQ(points[0]->getSubSystem()->getState(), SubSystem::SS_Inactive);
    EXPECT_EQ(points[0]->getSubSystem()->getShip(), frigate);
    for (const HardPoint* point : points) {
        const SubSystem* array = point->getSubSystem();
        ASSERT_EQ(array->getWeapons().size(), 1u);
        const Weapon* gun = array->getWeapons()[0];
        EXPECT_EQ(gun->m_owner, array) << "the gun is the array's again";
        ASSERT_NE(gun->getStatic(), nullptr);
        EXPECT_EQ(gun->getStatic(), WeaponStatic::Create(FrigateGame::kArrayGun));
    }
    EXPECT_EQ(frigate->getWeapons().size(), 3u);
    ASSERT_TRUE(SimKit::saveWorld("save:again.sav"));
}

TEST(LegacySubSystemSave, AFrigateWithItsPartsSavesAgainByteForByteInAFreshProcess)
{
    QvTest::TempDir dir;
    {
        FrigateGame game(dir.Path());
        ASSERT_TRUE(game.ready());
        // The demo frigate builds nothing: its type is given a build queue's data for this game.
        auto* type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Bastion", false));
        ASSERT_NE(type, nullptr);
        type->buildData = std::make_unique<BuildQueueStatic>();
        Ship* frigate = EntFactory::instance()->createShip("Bastion", 0);
        ASSERT_NE(frigate, nullptr);
        EXPECT_NE(frigate->getShipHold(), nullptr);
        EXPECT_NE(frigate->getBuildQueue(), nullptr);
        EXPECT_EQ(frigate->getWeapons().size(), 3u);
        std::vector<SubSystem*> arrays;
        frigate->getHardPointManager().getSubSystems(arrays);
        ASSERT_EQ(arrays.size(), 2u);
        for (const SubSystem* array : arrays)
            ASSERT_EQ(array->getWeapons().size(), 1u);
        // The first array emptied and a few ticks into its inactivity; the second struck.
        arrays[0]->takeDamage(arrays[0]->getCurrentHealth(), nullptr, 0, Ent::RD_Damage);
        arrays[1]->takeDamage(120.0f, nullptr, 0, Ent::RD_Damage);
        for (int i = 0; i < 3; ++i)
            frigate->getHardPointManager().update(0.1f);
        ASSERT_EQ(arrays[0]->getState(), SubSystem::SS_Inactive);
        ASSERT_TRUE(SimKit::saveWorld("save:frigate.sav"));
    }
    const QvTest::ProcessResult child =
        QvTest::Run("/proc/self/exe", {"prevel_sim_tests", "--gtest_filter=LegacySubSystemSave.FreshProcessSide"},
                    {{"QV_LEGACY_FRIGATE_SAVES", dir.Path()}}, 60);
    ASSERT_EQ(child.exitCode, 0) << child.output << child.errors;
    ASSERT_NE(child.output.find("[  PASSED  ] 1 test"), std::string::npos) << child.output;
    const std::string first = SimKit::fileBytes(dir / "frigate.sav");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(SimKit::fileBytes(dir / "again.sav"), first);
}

}  // namespace
