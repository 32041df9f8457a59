// The ship's questions about its hardpoints and subsystems, and its builds, over ship types the
// test defines: hardpoints fitted at creation, free, of other families and kinds, and taking
// only some subsystem types; the refit rule over types with one production hardpoint or two;
// the ship type id through the squadron; and the objects in retaliation range, with mines when
// the ship lays them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/HardPointManager.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Visibility.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

using SimKit::World;

// One hardpoint of a test ship type: its name, kind, family, the subsystem fitted at creation
// ("" for none) and the others it takes.
struct Mount {
    const char* name;
    int32_t kind;
    int32_t family;
    const char* fitted;
    std::vector<const char*> takes;
};

uint32_t Id(const char* name) { return Qv2Identify::GetEntStaticId(name); }

// A subsystem type of that name and generic type.
void SubsystemType(const char* name, const char* generic)
{
    auto* record = static_cast<SubSystemStatic*>(SimKit::plainRecord(EntType::SubSystem, name, 100.0f));
    record->typeString = generic;
    record->typeStringId = Id(generic);
}

ShipStatic* ShipType(const char* name, const std::vector<Mount>& mounts)
{
    auto* type = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, name, 1000.0f));
    for (const Mount& m : mounts) {
        auto hardPoint = std::make_unique<HardPointStatic>();
        hardPoint->m_name = m.name;
        hardPoint->m_type = m.kind;
        hardPoint->m_family = m.family;
        if (*m.fitted != '\0') {
            hardPoint->m_defaultSubSystem = Id(m.fitted);
            hardPoint->addFittingSubSystem(Id(m.fitted));
        }
        for (const char* other : m.takes)
            hardPoint->addFittingSubSystem(Id(other));
        type->hardPoints.push_back(std::move(hardPoint));
    }
    return type;
}

constexpr int32_t kSystem = SubSystemStatic::SST_System;
constexpr int32_t kWeapon = SubSystemStatic::SST_Weapon;
constexpr int32_t kHidden = SubSystemStatic::SST_Hidden;

class ShipHardPointQueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SubsystemType("KIT_FIGHTERBAY", "FighterProduction");
        SubsystemType("KIT_CORVETTEBAY", "CorvetteProduction");
        SubsystemType("KIT_SENSORARRAY", "Sensors");
        SubsystemType("KIT_ENGINE", "Engine");
        SubsystemType("KIT_CANNON", "Weapon");
        // Fitted, free, taking other types, of every family; one production hardpoint, whose
        // kind allows a refit. One generic hardpoint is restricted (the interface hides it while
        // free); the ship's questions count it as any other.
        ShipStatic* carrier = ShipType("KIT_CARRIER", {
                                                          {"Production1", kSystem, SSF_Production, "KIT_FIGHTERBAY", {"KIT_CORVETTEBAY"}},
                                                          {"Sensors1", kSystem, SSF_Sensors, "", {"KIT_SENSORARRAY"}},
                                                          {"Generic1", kSystem, SSF_Generic, "", {"KIT_ENGINE", "KIT_SENSORARRAY"}},
                                                          {"Gun1", kWeapon, SSF_Generic, "KIT_CANNON", {}},
                                                          {"Innate1", kHidden, SSF_Innate, "", {"KIT_ENGINE"}},
                                                      });
        carrier->nbRestrictedHardpoints = 1;
        carrier->buildData = std::make_unique<BuildQueueStatic>();
    }

    Ship* Spawn(const char* type, int32_t player = 0, const vector3& at = vector3::zero)
    {
        return SimKit::file(new SimKit::KitShip(type, world.u().getPlayer(player)), at);
    }

    HardPoint* Point(Ship* ship, size_t i) const { return ship->getHardPointManager().getHardPoints()[i]; }

    World world{3};
};

TEST_F(ShipHardPointQueryTest, CountsOverFittedFreeAndIncompatibleHardpoints)
{
    Ship* ship = Spawn("KIT_CARRIER");
    ASSERT_NE(ship, nullptr);
    ASSERT_EQ(ship->getHardPointManager().getNumberOfHardPoints(), 5u);

    struct Case {
        const char* type;
        uint32_t spaces;  // hardpoints that take it, fitted or free
        uint32_t fitted;  // hardpoints holding a subsystem of exactly this type
    };
    const Case cases[] = {
        {"KIT_FIGHTERBAY", 1, 1}, {"KIT_CORVETTEBAY", 1, 0}, {"KIT_SENSORARRAY", 2, 0},
        {"KIT_ENGINE", 2, 0},     {"KIT_CANNON", 1, 1},      {"KIT_TORPEDO", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(ship->NumberOfSpacesCompatibleWithSubSystem(Id(c.type)), c.spaces);
        EXPECT_EQ(ship->getNumberOfSubSystems(Id(c.type)), c.fitted);
    }

    // By generic type: by its id, and by its name without regard to case.
    struct Generic {
        const char* name;
        uint32_t fitted;
    };
    const Generic generics[] = {{"FighterProduction", 1}, {"weapon", 1}, {"Sensors", 0}, {"KIT_FIGHTERBAY", 0}};
    for (const Generic& g : generics) {
        SCOPED_TRACE(g.name);
        EXPECT_EQ(ship->getNumberOfSubSystemsFitted(Id(g.name)), g.fitted);
        EXPECT_EQ(ship->isSubSystemTypePresentOnShip(Id(g.name)), g.fitted != 0);
        EXPECT_EQ(ship->isSubSystemTypePresentOnShip(std::string(g.name)), g.fitted != 0);
    }

    struct Family {
        int32_t family;
        uint32_t all, free;
    };
    const Family families[] = {
        {SSF_Production, 1, 0}, {SSF_Sensors, 1, 1}, {SSF_Generic, 2, 1}, {SSF_Innate, 1, 1}, {SSF_None, 0, 0}};
    for (const Family& f : families) {
        EXPECT_EQ(ship->getNumberOfFamilyHardpoints(f.family), f.all) << f.family;
        EXPECT_EQ(ship->getNumberOfFreeFamilyHardpoints(f.family), f.free) << f.family;
    }

    std::vector<HardPoint*> free;
    ship->getFreeHardpoints(free);
    EXPECT_EQ(free, (std::vector<HardPoint*>{Point(ship, 1), Point(ship, 2), Point(ship, 4)}));
    std::vector<SubSystem*> fitted{nullptr};
    ship->getSubSystems(fitted);
    EXPECT_EQ(fitted, (std::vector<SubSystem*>{Point(ship, 0)->getSubSystem(), Point(ship, 3)->getSubSystem()}))
        << "emptied first, then in hardpoint order";

    // By hardpoint name, without regard to case; a free hardpoint holds nothing.
    EXPECT_EQ(ship->getSubSystem("production1"), Point(ship, 0)->getSubSystem());
    EXPECT_EQ(ship->getSubSystem("GUN1"), Point(ship, 3)->getSubSystem());
    EXPECT_EQ(ship->getSubSystem("Sensors1"), nullptr);
    EXPECT_EQ(ship->getSubSystem("Nowhere"), nullptr);
}

TEST_F(ShipHardPointQueryTest, BuildsGoToTheFirstFreeHardpointThatTakesTheType)
{
    Ship* ship = Spawn("KIT_CARRIER");
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(ship->getBuildQueue(), nullptr);

    // Built one after the other: where each lands (hardpoint index, -1: nowhere).
    struct Build {
        const char* type;
        int at;
    };
    const Build builds[] = {
        {"KIT_SENSORARRAY", 1}, {"KIT_SENSORARRAY", 2}, {"KIT_SENSORARRAY", -1}, {"KIT_CANNON", -1},
        {"KIT_ENGINE", 4},      {"KIT_ENGINE", -1},     {"KIT_TORPEDO", -1},
    };
    for (const Build& b : builds) {
        SCOPED_TRACE(b.type);
        ship->refreshShaders();
        ASSERT_FALSE(ship->areShadersDirty());
        SubSystem* built = ship->buildSubSystem(Id(b.type));
        EXPECT_TRUE(ship->areShadersDirty());
        if (b.at < 0) {
            EXPECT_EQ(built, nullptr);
        } else {
            ASSERT_NE(built, nullptr);
            EXPECT_EQ(Point(ship, size_t(b.at))->getSubSystem(), built);
            EXPECT_EQ(built->getStaticInfoId(), Id(b.type));
        }
    }
    EXPECT_EQ(ship->getSubSystems().size(), 5u);
}

TEST_F(ShipHardPointQueryTest, InstantBuildsAnswerForTheTypeFittedOrBuiltAtOnce)
{
    Ship* carrier = Spawn("KIT_CARRIER");
    ShipType("KIT_NOBUILDER", {{"Production1", kSystem, SSF_Production, "", {"KIT_FIGHTERBAY"}}});
    Ship* plain = Spawn("KIT_NOBUILDER");
    ASSERT_NE(carrier, nullptr);
    ASSERT_NE(plain, nullptr);
    ASSERT_EQ(plain->getBuildQueue(), nullptr);

    // In order, on the carrier (which has a build queue).
    struct Case {
        const char* type;
        bool answer;
        size_t fittedAfter;
    };
    const Case cases[] = {
        {"", false, 2},                 // id 0
        {"KIT_FIGHTERBAY", true, 2},    // fitted already: nothing built
        {"KIT_CANNON", true, 2},        // likewise, its only hardpoint taken
        {"KIT_SENSORARRAY", true, 3},   // built at once on the sensors hardpoint
        {"KIT_CORVETTEBAY", false, 3},  // its only hardpoint is taken
        {"KIT_TORPEDO", false, 3},      // nothing takes it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(carrier->instantlyBuildSubSystem(Id(c.type)), c.answer);
        EXPECT_EQ(carrier->getSubSystems().size(), c.fittedAfter);
    }
    EXPECT_EQ(Point(carrier, 1)->getSubSystem()->getStaticInfoId(), Id("KIT_SENSORARRAY"));
    EXPECT_FALSE(plain->instantlyBuildSubSystem(Id("KIT_FIGHTERBAY"))) << "no build queue";
    EXPECT_TRUE(plain->getSubSystems().empty());
}

// A refit replaces the subsystem of a ship's only production hardpoint: it needs exactly one
// hardpoint of that family, and one of the system or hidden kind that holds a subsystem and takes
// the new type.
TEST_F(ShipHardPointQueryTest, ARefitNeedsOneProductionHardpointHoldingASubsystem)
{
    ShipType("KIT_TWOBAYS", {{"Bay1", kSystem, SSF_Production, "KIT_FIGHTERBAY", {"KIT_CORVETTEBAY"}},
                             {"Bay2", kSystem, SSF_Production, "", {"KIT_CORVETTEBAY"}}});
    ShipType("KIT_GUNBAY", {{"Bay", kWeapon, SSF_Production, "KIT_FIGHTERBAY", {"KIT_CORVETTEBAY"}}});
    ShipType("KIT_HIDDENBAY", {{"Bay", kHidden, SSF_Production, "KIT_FIGHTERBAY", {"KIT_CORVETTEBAY"}},
                               {"Eye", kSystem, SSF_Sensors, "KIT_SENSORARRAY", {"KIT_CORVETTEBAY"}}});
    ShipType("KIT_EMPTYBAY", {{"Bay", kSystem, SSF_Production, "", {"KIT_CORVETTEBAY"}}});
    ShipType("KIT_NOBAY", {{"Eye", kSystem, SSF_Sensors, "KIT_SENSORARRAY", {"KIT_CORVETTEBAY"}}});
    struct Case {
        const char* ship;
        const char* type;
        bool refit;
        const char* why;
    };
    const Case cases[] = {
        {"KIT_CARRIER", "KIT_CORVETTEBAY", true, "one production hardpoint, fitted, taking it"},
        {"KIT_CARRIER", "KIT_FIGHTERBAY", true, "the type it holds is one it takes"},
        {"KIT_CARRIER", "KIT_ENGINE", false, "the production hardpoint does not take it"},
        {"KIT_HIDDENBAY", "KIT_CORVETTEBAY", true, "a hidden production hardpoint"},
        {"KIT_TWOBAYS", "KIT_CORVETTEBAY", false, "two production hardpoints"},
        {"KIT_GUNBAY", "KIT_CORVETTEBAY", false, "a weapon hardpoint"},
        {"KIT_EMPTYBAY", "KIT_CORVETTEBAY", false, "nothing fitted to refit"},
        {"KIT_NOBAY", "KIT_CORVETTEBAY", false, "no production hardpoint"},
    };
    for (const Case& c : cases) {
        Ship* ship = Spawn(c.ship);
        ASSERT_NE(ship, nullptr) << c.ship;
        EXPECT_EQ(ship->canRetrofitSubSystem(Id(c.type)), c.refit) << c.ship << ", " << c.type << ": " << c.why;
    }
    // A fitted subsystem that has left the world is no subsystem to refit.
    Ship* carrier = Spawn("KIT_CARRIER");
    Point(carrier, 0)->removeSubSystem(true);
    EXPECT_FALSE(carrier->canRetrofitSubSystem(Id("KIT_CORVETTEBAY")));
}

TEST_F(ShipHardPointQueryTest, TheShipTypeIdIsTheSquadrons)
{
    Ship* lead = Spawn("KIT_CARRIER");
    Ship* alone = Spawn("KIT_CARRIER");
    ASSERT_NE(lead, nullptr);
    world.u().addSquadron(new SimKit::KitSquadron(lead, "KIT_CARRIER"));
    EXPECT_EQ(lead->getShipTypeId(), Qv2Identify::GetHash("kit_carrier"));
    EXPECT_EQ(lead->getSquadron()->getShipTypeId(), lead->getShipTypeId());
    EXPECT_EQ(alone->getShipTypeId(), 0xFFFFFFFFu) << "without a squadron, not set";
}

// Player 0 asks; player 1 is its ally, player 2 its enemy. The layer's retaliation range is 1000.
TEST_F(ShipHardPointQueryTest, RetaliationRangeFindsMinesOnlyForAMineLayer)
{
    SimKit::plainRecord(EntType::Missile, "kit_mine", 10.0f, vector3(1.0f, 1.0f, 3.0f));
    ShipStatic* layerType = ShipType("KIT_LAYER", {});
    layerType->retaliationRange = 1000.0f;
    layerType->commandData[COMMAND_LayMines] = SimKit::commandRecord(COMMAND_LayMines);
    ShipStatic* gunboatType = ShipType("KIT_GUNBOAT", {});
    gunboatType->retaliationRange = 1000.0f;

    auto seen = [](Ent* ent) {
        ent->getVisibility().inherentlyVisible(0, VisibilityLevel(2));
        return ent;
    };
    Ship* layer = Spawn("KIT_LAYER", 0, vector3::zero);
    Ship* gunboat = Spawn("KIT_GUNBOAT", 0, vector3(0.0f, 0.0f, 10.0f));
    Ent* enemy = seen(Spawn("KIT_GUNBOAT", 2, vector3(0.0f, 0.0f, 800.0f)));
    Ent* unseen = Spawn("KIT_GUNBOAT", 2, vector3(0.0f, 0.0f, 500.0f));
    Ent* distant = seen(Spawn("KIT_GUNBOAT", 2, vector3(0.0f, 0.0f, 1500.0f)));
    Ent* ally = Spawn("KIT_GUNBOAT", 1, vector3(0.0f, 0.0f, -300.0f));
    Ent* mine = seen(SimKit::file(new SimKit::KitMissile("kit_mine", world.u().getPlayer(2), 2), vector3(0.0f, 0.0f, 300.0f)));
    ASSERT_NE(layer, nullptr);
    (void)unseen;
    (void)distant;

    struct Case {
        const char* name;
        Ship* asking;
        bool mineAbility;
        uint32_t filter;
        std::vector<Ent*> found;  // ships first, then missiles
    };
    const Case cases[] = {
        {"a layer: enemy ships and mines in sight", layer, true, 4, {enemy, mine}},
        {"a layer without the ability", layer, false, 4, {enemy}},
        {"the ability without the data", gunboat, true, 4, {enemy}},
        {"own and allied", layer, true, 3, {layer, gunboat, ally}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.asking->setAbilityActive(AB_Mine, c.mineAbility);
        Selection out;
        out.push_back(distant);  // emptied first
        EXPECT_EQ(c.asking->getShipsInRetaliationRange(out, c.filter), !c.found.empty());
        std::vector<Ent*> got(out.begin(), out.end());
        EXPECT_EQ(got, c.found);
    }
}

}  // namespace
