// The legacy ship's core: statistics from its own multipliers only (the scripted speed back at
// multipliers 1, blind sensors but for a running ping), the weapons' ranges and switches, the
// abilities able and in use and the orders it can carry out over the legacy command types, the
// optional parts the static asks for, and the damage done decaying each tick.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/CloakManager.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DefenseFieldManager.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/SensorPingManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Sound.h"
#include "Source/Engine/SimHooks/Visuals.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponStatic.h"
#include "Source/FileIO/FilePath.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Source/Engine/LegacySaveRoundTrip.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_ship_core {
namespace {

// The order tables below hold raw id bytes, and this turns one into the enum type canExecuteOrder
// takes. It checks no range, so an id is used just as it is written in the table.
OrderType Order(uint8_t id) { return static_cast<OrderType>(id); }

// Two players, the tuning record (the formation speed factor 2) and two ship types read from their
// definitions with the same figures, "Frigate" and "Bare" (which the tests give no command data).
class LegacyShipCore : public ::testing::Test {
protected:
    // The order matters: the tuning script must be in place before ITweak reads it, and both must
    // come before the ship types, whose stored speeds are divided by the formation factor as they
    // load. A failed ASSERT here makes GoogleTest skip the test body, so the tests may use m_type
    // and m_bare without checking them for null.
    void SetUp() override
    {
        ASSERT_TRUE(m_definitions.ready());
        // With the factor 2, a scripted mainEngineMaxSpeed of 300 is stored as 150 and a
        // thrusterMaxSpeed of 100 as 50. The expected speeds and accelerations in the statistics
        // test start from these halved values.
        m_definitions.file("scripts/tuning.lua", "Formation = { VelocityMultiplier = 2 }\n");
        ASSERT_TRUE(ITweak::initialize());
        m_type = Type("Frigate");
        m_bare = Type("Bare");
        ASSERT_NE(m_type, nullptr);
        ASSERT_NE(m_bare, nullptr);
    }
    // Writes a definition with the scripted speeds, looks the type up by name and then sets the
    // remaining figures straight on the loaded static. It returns null when the lookup gives no
    // ShipStatic, which the assertions in SetUp turn into a failure.
    ShipStatic* Type(const char* name)
    {
        m_definitions.ship(name, "s.controllerType = \"Ship\"\ns.mainEngineMaxSpeed = 300\n"
                                 "s.thrusterMaxSpeed = 100\ns.rotationMaxSpeed = 4\n");
        auto* type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, name, false));
        if (type == nullptr)
            return nullptr;
        // These figures bypass the script, so they are exactly what the getters work from. The
        // acceleration and brake times all differ and are powers of two, so the divisions add no
        // rounding and a getter that reads a neighbour's time gives a different number: 150 / 4 is
        // 37.5 for the main engine, 50 / 2 is 25 for the thrusters.
        type->maxhealth = 500.0f;
        type->shieldMax[0] = 40.0f;
        type->shieldMax[1] = 60.0f;
        type->thrusterAccelTime = 2.0f;
        type->mainEngineAccelTime = 4.0f;
        type->rotationAccelTime = 8.0f;
        type->thrusterBrakeTime = 0.5f;
        type->mainEngineBrakeTime = 0.25f;
        type->rotationBrakeTime = 0.125f;
        type->visualRange = 1000.0f;
        type->prmSensorRange = 3000.0f;
        type->secSensorRange = 5000.0f;
        type->detectionStrength = 0.5f;
        return type;
    }
    // The ships go first, while the tuning, the weapon types and the world they were made with
    // still exist. The squadrons and the world are members, so they are destroyed after this
    // method and outlive the ships.
    void TearDown() override
    {
        for (Ship* ship : m_ships)
            delete ship;
        m_ships.clear();
        ITweak::shutdown();
        // Weapon types are registered under their names in a table that all tests share. Without
        // the clearing, a "Gun" with one test's ranges would still be found by the next one.
        WeaponStatic::Clear();
    }
    // Makes a ship for player 0 and keeps it in m_ships, where TearDown deletes it; a test must
    // not delete it itself. Weapons and optional parts are made from the static along with the
    // ship, so a test has to set up mounts, part data and ability flags on the type before it
    // calls this.
    Ship* Make(const char* type = "Frigate")
    {
        m_ships.push_back(new Ship(type, m_world.u().getPlayer(0)));
        return m_ships.back();
    }
    // A squadron of the ship whose active command is of that legacy type (null: none).
    Squadron* Fly(Ship* ship, int32_t commandType)
    {
        Selection ships;
        ships.push_back(ship);
        m_squadrons.push_back(std::make_unique<Squadron>(ships, "wing"));
        Squadron* squadron = m_squadrons.back().get();
        // The id is the count after the push, so the first squadron gets 1 and the second 2. No
        // two squadrons of a test share an id and none has 0.
        squadron->setID(static_cast<uint32_t>(m_squadrons.size()));
        // In place of the idle order the squadron gives itself as it is made.
        squadron->setActiveCommand(commandType >= 0 ? new Command(commandType) : nullptr);
        return squadron;
    }

    // Declared first and therefore destroyed last, since the ships and squadrons hold on to its
    // players and universe.
    SimKit::World m_world{2};
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    // Both types belong to the static data, not to the fixture, which never deletes them. Tests
    // write to them freely to shape the ships they are about to make.
    ShipStatic* m_type = nullptr;
    ShipStatic* m_bare = nullptr;
    std::vector<std::unique_ptr<Squadron>> m_squadrons;
    // Raw pointers that the fixture owns. TearDown deletes them by hand instead of leaving it to
    // the members' destruction, so that the ships are gone before the tuning shuts down.
    std::vector<Ship*> m_ships;
};

// Gives each multiplier type in the table its own factor, then compares every getter with the
// product worked out by hand. The whole table is checked a second time once the ship flies in a
// squadron, which must change nothing.
TEST_F(LegacyShipCore, StatisticsAreTheStaticValueTimesTheShipsOwnMultipliers)
{
    Ship* ship = Make();
    // The stored speeds are the scripted ones over the formation factor 2.
    ASSERT_FLOAT_EQ(m_type->mainEngineMaxSpeed, 150.0f);
    EXPECT_FLOAT_EQ(ship->getMaxSpeedWithFormation(), 300.0f) << "the scripted speed at multipliers 1";
    MultiplierContainer& m = ship->getMultiplierContainer();
    const struct {
        MultiplierType type;
        float factor;
    } factors[] = {{MAXHEALTH, 2.0f}, {HEALTHREGENERATIONRATE, 3.0f}, {BUILDSPEED, 0.5f}, {MAXSHIELD, 1.5f},
                   {SPEED, 1.25f},    {MAXSPEED, 0.8f},            {CLOAKDETECTION, 4.0f},
                   {VISUALRANGE, 0.5f}, {PRIMARYSENSORSRANGE, 2.0f}, {SECONDARYSENSORSRANGE, 0.25f}};
    for (const auto& f : factors)
        m.setResearchMultiplier(f.type, f.factor);
    // Accelerations and brakes take the SPEED factor alone, while top speeds take SPEED and
    // MAXSPEED together. The thruster acceleration is thus 1.25 * 50 / 2 = 31.25, and the main
    // engine brake is 1.25 * 150 / 0.25 = 750.
    const float speed = 1.25f, maxSpeed = 0.8f;
    // The turn speed as the definition key stores it.
    const float turn = m_type->rotationMaxSpeed;
    struct Case {
        const char* name;
        // A callable instead of a number, so the getter runs when the check is made. Values stored
        // in the table would be read once, and the second pass with a squadron would compare old
        // results.
        std::function<float()> value;
        float expected;
    };
    // The largest sensor range is the greatest of the multiplied ranges: primary 2 * 3000 = 6000
    // beats secondary 0.25 * 5000 = 1250, although the unmultiplied secondary range is the longer
    // one. The last rows cover a type with no hyperspace, gate, harvest or hold data, where the
    // getters answer 0.
    const Case cases[] = {
        {"maximum health", [&] { return ship->getMaxHealth(); }, 2.0f * 500.0f},
        {"health regeneration", [&] { return ship->getHealthRegenMultiplier(); }, 3.0f},
        {"build speed", [&] { return ship->getBuildSpeedMultiplier(); }, 0.5f},
        {"bullet shield", [&] { return ship->getMaxShield(Ship::Bullet); }, 1.5f * 40.0f},
        {"EMP shield", [&] { return ship->getMaxShield(Ship::EMP); }, 1.5f * 60.0f},
        {"thruster acceleration", [&] { return ship->getThrusterAccel(); }, speed * 50.0f / 2.0f},
        {"main engine acceleration", [&] { return ship->getMainEngineAccel(); }, speed * 150.0f / 4.0f},
        {"rotation acceleration", [&] { return ship->getRotationAccel(); }, speed * turn / 8.0f},
        {"thruster brake", [&] { return ship->getThrusterBrake(); }, speed * 50.0f / 0.5f},
        {"main engine brake", [&] { return ship->getMainEngineBrake(); }, speed * 150.0f / 0.25f},
        {"rotation brake", [&] { return ship->getRotationBrake(); }, speed * turn / 0.125f},
        {"thruster speed", [&] { return ship->getThrusterMaxSpeed(); }, maxSpeed * speed * 50.0f},
        {"main engine speed", [&] { return ship->getMainEngineMaxSpeed(); }, maxSpeed * speed * 150.0f},
        {"rotation speed", [&] { return ship->getRotationMaxSpeed(); }, maxSpeed * speed * turn},
        {"speed with formation", [&] { return ship->getMaxSpeedWithFormation(); }, maxSpeed * speed * 150.0f * 2.0f},
        {"cloak detection", [&] { return ship->getCloakDetectionLevel(); }, 4.0f * 0.5f},
        {"visual range", [&] { return ship->getVisualRange(); }, 0.5f * 1000.0f},
        {"primary sensors", [&] { return ship->getPrimarySensorsRange(); }, 2.0f * 3000.0f},
        {"secondary sensors", [&] { return ship->getSecondarySensorsRange(); }, 0.25f * 5000.0f},
        {"largest sensor range", [&] { return ship->getMaxSensorRange(); }, 2.0f * 3000.0f},
        {"no hyperspace data: no transit time", [&] { return ship->getHyperspaceTransitTime(); }, 0.0f},
        {"no gate data: no gate time", [&] { return ship->getGateTransitTime(); }, 0.0f},
        {"no hyperspace data: no recovery", [&] { return ship->getHyperspaceRecoveryTime(); }, 0.0f},
        {"no harvesting data: no rate", [&] { return ship->getResourceCollectionRate(); }, 0.0f},
        {"no harvesting data: no capacity", [&] { return static_cast<float>(ship->getResourceCapacity()); }, 0.0f},
        {"no hold: no drop-off rate", [&] { return ship->getResourceDropOffRate(); }, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.value(), c.expected) << c.name;
    // A squadron (of any command) adds no factor.
    Fly(ship, LCOMMAND_Move);
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.value(), c.expected) << c.name << ", in a squadron";

    // The controller got the limits without the getters (the same numbers).
    ship->updateController();
    // Fatal on purpose, because the next line dereferences the controller.
    ASSERT_NE(ship->getShipController(), nullptr) << "controllerType \"Ship\"";
    const ShipController& c = *ship->getShipController();
    EXPECT_FLOAT_EQ(c.m_mainEngineAccel, ship->getMainEngineAccel());
    EXPECT_FLOAT_EQ(c.m_rotationBrake, ship->getRotationBrake());
    EXPECT_FLOAT_EQ(c.m_thrusterMaxSpeed, ship->getThrusterMaxSpeed());
    EXPECT_FLOAT_EQ(c.m_rotationMaxSpeed, ship->getRotationMaxSpeed());
}

TEST_F(LegacyShipCore, WithoutSensorsEveryRangeIsBlindButTheLargestRisesToARunningPing)
{
    // The flag on the static is what gives a ship its ping manager, so it must be set before the
    // ship is made. Without it getSensorPingManager returns null.
    m_type->abilities[AB_SensorPing] = true;
    Ship* ship = Make();
    ASSERT_NE(ship->getSensorPingManager(), nullptr);
    // A blind range is 0.01, not 0, and the withdrawal wins over the type's figures of 1000, 3000
    // and 5000.
    ship->setTempAbilityDisabled(AB_Sensors, true);
    EXPECT_FLOAT_EQ(ship->getVisualRange(), 0.01f);
    EXPECT_FLOAT_EQ(ship->getPrimarySensorsRange(), 0.01f);
    EXPECT_FLOAT_EQ(ship->getSecondarySensorsRange(), 0.01f);
    EXPECT_FLOAT_EQ(ship->getMaxSensorRange(), 0.01f);
    // The test writes the manager's fields directly, which lets it vary the time left and the
    // radius apart from each other. A ping counts towards the largest range while time remains and
    // its radius is greater than what the sensors reach.
    SensorPingManager& ping = *ship->getSensorPingManager();
    ping.m_remainingPingTime = 2.0f;
    ping.m_pingRadius = 7000.0f;
    EXPECT_FLOAT_EQ(ship->getPrimarySensorsRange(), 0.01f) << "the ping does not lend its radius to the primary range";
    EXPECT_FLOAT_EQ(ship->getMaxSensorRange(), 7000.0f);
    // With sensors the ping counts only while it reaches further.
    ship->setTempAbilityDisabled(AB_Sensors, false);
    EXPECT_FLOAT_EQ(ship->getMaxSensorRange(), 7000.0f);
    ping.m_pingRadius = 10.0f;
    // Here the ping of radius 10 still runs but loses to the secondary sensors, which at
    // multipliers 1 are the longest of the three ranges at 5000.
    EXPECT_FLOAT_EQ(ship->getMaxSensorRange(), 5000.0f);
    // The radius of 9000 would win if it were looked at alone. With no time left it must be
    // ignored, so the result stays at 5000.
    ping.m_remainingPingTime = 0.0f;
    ping.m_pingRadius = 9000.0f;
    EXPECT_FLOAT_EQ(ship->getMaxSensorRange(), 5000.0f) << "a ping that has ended";
}

// An order's weapon activation selects which weapons count, and a ship without an order takes
// those of activation 1. The three mounts have ranges chosen so that the result shows which
// weapons were included.
TEST_F(LegacyShipCore, WeaponRangesTakeTheEnabledWeaponsOfTheOrdersActivation)
{
    const struct {
        const char* weapon;
        int32_t activation;
        float minRange, maxRange;
    } mounts[] = {{"Gun", 1, 100.0f, 800.0f}, {"Cannon", 1, 300.0f, 2000.0f}, {"Torpedo", 2, 50.0f, 5000.0f}};
    // The mount on the ship type names its weapon, and the weapon type registered under that name
    // holds the ranges. Both must exist before the ships are made, because that is when a ship
    // gets its weapons.
    for (const auto& mount : mounts) {
        auto info = std::make_unique<WeaponClassSpecificInfo>();
        info->weaponName = mount.weapon;
        m_type->weaponInfo.weapons.push_back(std::move(info));
        WeaponStatic* type = WeaponStatic::Register(mount.weapon);
        type->activation = mount.activation;
        type->minRange = mount.minRange;
        type->maxRange = mount.maxRange;
    }
    Ship* none = Make();
    Ship* bare = Make("Bare");
    EXPECT_EQ(bare->getMaxActiveWeaponRange(), 0.0f);
    EXPECT_EQ(bare->getMinActiveWeaponRange(), FLT_MAX) << "no enabled weapon: the largest float";
    // The ship called "none" is the armed one, a Frigate that has no squadron and so no order yet.
    // The one without weapons is "bare".
    Ship* ship = none;
    ASSERT_EQ(ship->getWeapons().size(), 3u);
    EXPECT_EQ(ship->getNumberOfWeaponsWithActivation(2), 1);
    // Gun and Cannon count here, giving max(800, 2000) = 2000 and min(100, 300) = 100. The Torpedo
    // would have stretched both ends, to 5000 and 50.
    EXPECT_EQ(ship->getMaxActiveWeaponRange(), 2000.0f) << "the special weapon waits for its order";
    EXPECT_EQ(ship->getMinActiveWeaponRange(), 100.0f);
    ship->setEnableDisableWeapon("gUN", false);
    EXPECT_FALSE(ship->getWeaponWithID(0)->isEnabled()) << "the name compared without case";
    EXPECT_EQ(ship->getMinActiveWeaponRange(), 300.0f);
    // With both ordinary weapons off, the answer is the same as for a ship with no weapons: 0 for
    // the maximum and FLT_MAX for the minimum. The minimum then lies above the maximum, so no
    // distance falls inside the range.
    ship->setEnableDisableWeapon("Cannon", false);
    EXPECT_EQ(ship->getMaxActiveWeaponRange(), 0.0f);
    EXPECT_EQ(ship->getMinActiveWeaponRange(), FLT_MAX);
    // An attack with the special activation: only the torpedo meets it.
    Squadron* squadron = Fly(ship, LCOMMAND_Attack);
    // The activation belongs to the active command, so changing it there is enough to change the
    // ranges at once. Gun and Cannon are off at this point, and the Torpedo was never switched
    // off.
    squadron->getActiveCommand()->setWeaponActivation(2);
    EXPECT_EQ(ship->getMaxActiveWeaponRange(), 5000.0f);
    EXPECT_EQ(ship->getMinActiveWeaponRange(), 50.0f);
    ship->setEnableDisableWeapon("Gun", true);
    EXPECT_TRUE(ship->getWeaponWithID(0)->isEnabled());
    // There are three weapons, so 3 is the first index past the end. An index outside the mounts
    // gives null on either side.
    EXPECT_EQ(ship->getWeaponWithID(3), nullptr);
    EXPECT_EQ(ship->getWeaponWithID(-1), nullptr);
}

// The ship's weapons come from its type's mounts, each of its weapon type's mount kind read from
// the type's ".wepn" definition: a mount whose type does not load gets no weapon and the others
// keep their mount indexes, a slave mount is driven by (and fires after) the mount before it, and
// making them again replaces them.
TEST_F(LegacyShipCore, TheWeaponsAreMadeFromTheMountsWithTheKindsTheirDefinitionsGive)
{
    const struct {
        const char* name;
        const char* kind;
    } definitions[] = {{"Cannon", "Fixed"}, {"Swivel", "Gimble"}, {"Tower", "AnimatedTurret"}};
    // Each definition goes to Weapon/<name>/<name>.wepn. The second argument of StartWeaponConfig
    // is the mount kind, and the 1200 is the fire range that the test reads back below to prove
    // the file was used.
    for (const auto& d : definitions)
        m_definitions.file(std::string("Weapon/") + d.name + "/" + d.name + ".wepn",
                           std::string("StartWeaponConfig(nil, '") + d.kind +
                               "', 'Bullet', 'Shell', 'Normal', 2000, 1200, 1, 2, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, "
                               "0, 1, 0, 0, 0)\n");
    // A driver is given as a mount index, with -1 for none. "Nowhere" has no definition and sits
    // at index 3 so that the later mounts show whether indexes shift: the second Tower names
    // driver 4, and that must still mean the first Tower although it is the fourth weapon made.
    const struct {
        const char* weapon;
        int32_t driver;
    } mounts[] = {{"Cannon", -1}, {"Cannon", 0}, {"Swivel", -1}, {"Nowhere", -1}, {"Tower", -1}, {"Tower", 4}};
    for (const auto& mount : mounts) {
        auto info = std::make_unique<WeaponClassSpecificInfo>();
        info->weaponName = mount.weapon;
        // Both links get the same index, so below the weapon to fire after and the driving weapon
        // must be one and the same.
        info->slaveDriverIndex = mount.driver;
        info->fireOffsetIndex = mount.driver;
        m_type->weaponInfo.weapons.push_back(std::move(info));
    }
    Ship* ship = Make();
    // One row for each weapon that should exist, in mount order. Index 3 is left out, so a
    // position in this table and a mount index differ from the fourth row on.
    const struct {
        int32_t index;
        int32_t kind;
        int32_t driver;
    } want[] = {{0, WeaponStatic::Fixed, -1}, {1, WeaponStatic::Fixed, 0}, {2, WeaponStatic::Gimble, -1},
                {4, WeaponStatic::AnimatedTurret, -1}, {5, WeaponStatic::AnimatedTurret, 4}};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "as the ship is made" : "made again");
        // A copy taken anew in each round, because setupWeapons replaces the weapons and pointers
        // from the round before must not be used again.
        const std::vector<Weapon*> weapons = ship->getWeapons();
        // Must be fatal: the loop uses the weapon's position to index the expected rows, and an
        // extra weapon would read past their end.
        ASSERT_EQ(weapons.size(), std::size(want));
        for (size_t i = 0; i < weapons.size(); ++i) {
            const Weapon* weapon = weapons[i];
            SCOPED_TRACE(weapon->getIndex());
            EXPECT_EQ(weapon->getIndex(), want[i].index);
            EXPECT_EQ(weapon->mountKind(), want[i].kind);
            EXPECT_EQ(weapon->getOwner(), ship);
            EXPECT_EQ(weapon->getMount(), m_type->weaponInfo.weapons[static_cast<size_t>(want[i].index)].get());
            ASSERT_NE(weapon->getStatic(), nullptr);
            EXPECT_EQ(weapon->getStatic()->getName(), mounts[want[i].index].weapon);
            EXPECT_FLOAT_EQ(weapon->getStatic()->weaponFireRange, 1200.0f) << "read from the definition";
            // The lookup goes by mount index, not by position in the list. For the last weapon it
            // asks for index 4 and gets the weapon at position 3.
            EXPECT_EQ(weapon->getSlaveDriver(), want[i].driver >= 0 ? ship->getWeaponWithID(want[i].driver) : nullptr);
            EXPECT_EQ(weapon->getFireOffsetFrom(), weapon->getSlaveDriver());
            EXPECT_TRUE(weapon->m_dataBound);
        }
        EXPECT_EQ(ship->getWeaponWithID(3), nullptr) << "the mount whose type did not load";
        EXPECT_EQ(WeaponStatic::Find("Nowhere"), nullptr);
        // Prepares the second round, in which the same checks must hold for weapons made again on
        // a living ship, with five weapons and not ten.
        ship->setupWeapons();
    }
}

// The abilities that need command data of their own, with that data's legacy command type.
struct DataAbility {
    AbilityType ability;
    // Used both as the key under which the data is stored on the type and as the argument of
    // DataOf, so the stored object fits its key.
    int32_t command;
};
// Shared by the ability test and the order test, which both loop over it to equip the Frigate. The
// names do not always match: AB_Harvest goes with the Resource command and AB_Mine with LayMines.
const DataAbility kDataAbilities[] = {
    {AB_Move, LCOMMAND_Move},
    {AB_Attack, LCOMMAND_Attack},
    {AB_Guard, LCOMMAND_Guard},
    {AB_Repair, LCOMMAND_Repair},
    {AB_Harvest, LCOMMAND_Resource},
    {AB_Mine, LCOMMAND_LayMines},
    {AB_Capture, LCOMMAND_Capture},
    {AB_Dock, LCOMMAND_Dock},
    {AB_Hyperspace, LCOMMAND_Hyperspace},
    {AB_Parade, LCOMMAND_Parade},
    {AB_FormHyperspaceGate, LCOMMAND_FormHyperspaceGate},
    {AB_HyperspaceViaGate, LCOMMAND_HyperspaceViaGate},
    {AB_Retire, LCOMMAND_Retire},
    {AB_Salvage, LCOMMAND_Salvage},
};

// Makes a fresh data object of the class that belongs to the command type. The tests pass the
// result straight to setCommandData and do not delete it.
BaseCommandStaticInfo* DataOf(int32_t command)
{
    switch (command) {
    case LCOMMAND_Resource: return new ResourceCommandStaticInfo();
    case LCOMMAND_Attack: return new AttackCommandStaticInfo(1);
    case LCOMMAND_Repair: return new RepairByLatchingCommandStaticInfo();
    case LCOMMAND_Move: return new MoveCommandStaticInfo();
    case LCOMMAND_MoveToEnt: return new MoveToEntCommandStaticInfo();
    case LCOMMAND_Dock: return new DockCommandStaticInfo();
    case LCOMMAND_Launch: return new LaunchCommandStaticInfo();
    case LCOMMAND_WaypointMove: return new WaypointMoveCommandStaticInfo();
    case LCOMMAND_Parade: return new ParadeCommandStaticInfo();
    case LCOMMAND_Guard: return new GuardCommandStaticInfo();
    case LCOMMAND_Capture: return new CaptureCommandStaticInfo();
    case LCOMMAND_Hyperspace: return new HyperSpaceCommandStaticInfo();
    case LCOMMAND_FormHyperspaceGate: return new FormHyperspaceGateCommandStaticInfo();
    case LCOMMAND_HyperspaceViaGate: return new HyperSpaceViaGateCommandStaticInfo();
    case LCOMMAND_Retire: return new RetireCommandStaticInfo();
    case LCOMMAND_LayMines: return new LayMinesCommandStaticInfo();
    case LCOMMAND_Salvage: return new SalvageCommandStaticInfo();
    // Command types without a class of their own here get the plain base object. The order test
    // comes this way with LCOMMAND_AttackMove.
    default: return new BaseCommandStaticInfo(static_cast<CommandType>(command));
    }
}

TEST_F(LegacyShipCore, AnAbilityIsCurrentlyAbleWhenAbleAndTheTypeHasWhatItNeeds)
{
    // Grants every real ability to both types, leaving out the AB_None and AB_Count markers. Any
    // difference between the two ships then comes from the command data or the parts, not from a
    // missing flag.
    for (int32_t a = AB_Move; a < AB_Count; ++a)
        m_type->abilities[a] = m_bare->abilities[a] = true;
    Ship* without = Make("Bare");
    for (const DataAbility& d : kDataAbilities)
        m_type->setCommandData(d.command, DataOf(d.command));
    Ship* with = Make();
    for (const DataAbility& d : kDataAbilities) {
        SCOPED_TRACE(d.ability);
        EXPECT_FALSE(without->isCurrentlyAble(d.ability)) << "no command data";
        EXPECT_TRUE(with->isCurrentlyAble(d.ability));
        // The four steps check the layers in turn: a temporary withdrawal beats the grant,
        // removing the grant makes the ability unable, and a temporary grant stands in for the
        // missing one. The withdrawal must be lifted before the grant is removed, or the second
        // check would pass for the wrong reason.
        with->setTempAbilityDisabled(d.ability, true);
        EXPECT_FALSE(with->isCurrentlyAble(d.ability)) << "withdrawn for now";
        with->setTempAbilityDisabled(d.ability, false);
        with->setAbilityActive(d.ability, false);
        EXPECT_FALSE(with->isCurrentlyAble(d.ability)) << "not granted";
        with->setTempAbilityActive(d.ability, true);
        EXPECT_TRUE(with->isCurrentlyAble(d.ability)) << "granted for now";
    }
    // The abilities of the ship's own parts and the ones always there.
    struct Case {
        AbilityType ability;
        bool able;
    };
    // All these abilities are flagged on the type, so a false here means that something else the
    // ability needs is absent, such as cloak data for AB_Cloak. AB_SensorPing is true because its
    // flag alone provides the manager.
    const Case parts[] = {
        {AB_Cloak, false},      {AB_Builder, false},           {AB_SensorPing, true},
        {AB_SpecialAttack, false}, {AB_DefenseField, false},   {AB_DefenseFieldShield, false},
        {AB_HyperspaceInhibitor, false}, {AB_AcceptDocking, false}, {AB_Stop, true},
        {AB_Scuttle, true},     {AB_UseSpecialWeaponsInNormalAttack, true}, {AB_Steering, true},
        {AB_Targeting, true},   {AB_Sensors, true},            {AB_Lights, true},
    };
    for (const Case& c : parts)
        EXPECT_EQ(without->isCurrentlyAble(c.ability), c.able) << c.ability;
    // Both end markers and a negative value must answer false, so a caller may ask about any
    // integer without checking it first.
    EXPECT_FALSE(without->isCurrentlyAble(AB_None));
    EXPECT_FALSE(without->isCurrentlyAble(AB_Count));
    EXPECT_FALSE(without->isCurrentlyAble(-3));
    // A pinging manager takes the ping away.
    without->getSensorPingManager()->m_remainingPingTime = 1.0f;
    EXPECT_FALSE(without->isCurrentlyAble(AB_SensorPing));
}

TEST_F(LegacyShipCore, TheOptionalPartsFollowTheStaticAndTheirAbilitiesFollowThem)
{
    // The parts are made with the ship from whatever data its static holds, so all of this
    // precedes the call to Make. Parts whose data is left out must come back null.
    m_type->buildData.reset(new BuildQueueStatic());
    m_type->cloakData.reset(new CloakStatic());
    m_type->defenseFieldData.reset(new DefenseFieldManagerStatic());
    m_type->hyperspaceInhibitorData.reset(new HyperspaceInhibitorStatic());
    for (AbilityType a : {AB_Cloak, AB_Builder, AB_DefenseField, AB_DefenseFieldShield, AB_HyperspaceInhibitor})
        m_type->abilities[a] = true;
    Ship* ship = Make();
    ASSERT_NE(ship->getBuildQueue(), nullptr);
    EXPECT_EQ(ship->getBuildQueue()->getShip(), ship);
    EXPECT_EQ(ship->getShipHold(), nullptr) << "no hold static";
    EXPECT_EQ(ship->getParadeFormation(), nullptr) << "no parade data";
    EXPECT_EQ(ship->getCaptureManager(), nullptr);
    EXPECT_EQ(ship->getSensorPingManager(), nullptr) << "no ping ability";
    ASSERT_NE(ship->getHyperspaceInhibitorManager(), nullptr);
    // The ship is never registered by the test itself. The single entry in the universe's list
    // must come from making the ship, and its id must be the ship's own.
    const std::vector<EntID>& inhibitors = m_world.u().getHyperspaceManager().getInhibitors();
    ASSERT_EQ(inhibitors.size(), 1u) << "the ship registered as an inhibitor";
    EXPECT_EQ(inhibitors[0].getID(), ship->getEntID().getID());
    for (AbilityType a : {AB_Cloak, AB_Builder, AB_DefenseField, AB_DefenseFieldShield, AB_HyperspaceInhibitor})
        EXPECT_TRUE(ship->isCurrentlyAble(a)) << a;
    EXPECT_EQ(ship->getShield(Ship::Bullet), 40.0f) << "shields start full";
    EXPECT_EQ(ship->getShield(Ship::EMP), 60.0f);
    // In use: the cloak while it cloaks, the field while it is up and able.
    Fly(ship, LCOMMAND_Idle);
    // Able and in use are different questions: the cloak was able just above but is not in use
    // until it is switched on. The squadron matters too, as a ship without one has no ability in
    // use.
    EXPECT_FALSE(ship->isCurrentAbility(AB_Cloak));
    ship->getCloakManager()->activateCloaking();
    EXPECT_TRUE(ship->isCurrentAbility(AB_Cloak));
    // Cloak and field are on in one animation state: the cloak goes off before the field goes up.
    ship->getCloakManager()->shutDownCloaking();
    EXPECT_FALSE(ship->isCurrentAbility(AB_Cloak));
    EXPECT_FALSE(ship->isCurrentAbility(AB_DefenseField));
    ship->getDefenseFieldManager()->activateField();
    EXPECT_TRUE(ship->isCurrentAbility(AB_DefenseField));
    EXPECT_TRUE(ship->isCurrentAbility(AB_DefenseFieldShield));
    // Withdrawing the shield ability ends its use although the field itself is still up, so being
    // in use needs both.
    ship->setTempAbilityDisabled(AB_DefenseFieldShield, true);
    EXPECT_FALSE(ship->isCurrentAbility(AB_DefenseFieldShield));
    // The inhibitor has no switch to throw in this test. Being able is enough for it to count as
    // in use.
    EXPECT_TRUE(ship->isCurrentAbility(AB_HyperspaceInhibitor));
    // The disabled times withdraw their abilities at the multipliers' step.
    ship->removeTemporaryAbilities();
    ship->setDisabledSteeringTime(2.0f);
    ship->applyMultipliersAndAbilities();
    EXPECT_FALSE(ship->isAbilityAble(AB_Steering));
    EXPECT_TRUE(ship->isAbilityAble(AB_Sensors));
    // The steering withdrawal from the case before would otherwise remain and satisfy the next
    // check by itself. Setting the steering time to 0 as well leaves the general disabled time as
    // the one cause of the four withdrawals.
    ship->removeTemporaryAbilities();
    ship->setDisabledSteeringTime(0.0f);
    ship->setDisabledTime(1.0f);
    ship->applyMultipliersAndAbilities();
    for (AbilityType a : {AB_Steering, AB_Targeting, AB_Sensors, AB_Lights})
        EXPECT_FALSE(ship->isAbilityAble(a)) << a;
    EXPECT_FLOAT_EQ(ship->getVisualRange(), 0.01f) << "a disabled ship is blind";
}

TEST_F(LegacyShipCore, TheAbilityInUseIsTheSquadronsActiveCommandsOverTheLegacyTypes)
{
    Ship* ship = Make();
    EXPECT_FALSE(ship->isCurrentAbility(AB_Steering)) << "no squadron";
    EXPECT_EQ(ship->getShipTypeId(), 0xFFFFFFFFu) << "no squadron, no type id";
    // The -1 gives a squadron whose active command is null, a different case from having no
    // squadron at all. Both must answer false, even for the abilities that are otherwise always in
    // use.
    Squadron* squadron = Fly(ship, -1);
    EXPECT_FALSE(ship->isCurrentAbility(AB_Steering)) << "no active command";
    // Each legacy command type and the abilities it is the use of (besides the four always on).
    struct Case {
        int32_t command;
        std::vector<AbilityType> inUse;
    };
    // Several commands can mean the same ability: Move, WaypointMove and MoveToEnt all count as
    // AB_Move. An empty list means the command is the use of no ability, which holds for
    // AttackMove too.
    const Case cases[] = {
        {LCOMMAND_Idle, {AB_Stop}},
        {LCOMMAND_Move, {AB_Move}},
        {LCOMMAND_Attack, {AB_Attack}},
        {LCOMMAND_Build, {}},
        {LCOMMAND_Dock, {AB_Dock}},
        {LCOMMAND_Resource, {AB_Harvest}},
        {LCOMMAND_Launch, {}},
        {LCOMMAND_WaypointMove, {AB_Move}},
        {LCOMMAND_Parade, {AB_Parade}},
        {LCOMMAND_Guard, {AB_Guard}},
        {LCOMMAND_Capture, {AB_Capture}},
        {LCOMMAND_Hyperspace, {AB_Hyperspace}},
        {LCOMMAND_MoveToEnt, {AB_Move}},
        {LCOMMAND_FormHyperspaceGate, {AB_FormHyperspaceGate}},
        {LCOMMAND_HyperspaceViaGate, {AB_HyperspaceViaGate}},
        {LCOMMAND_Repair, {AB_Repair}},
        {LCOMMAND_Retire, {AB_Retire}},
        {LCOMMAND_Despawn, {}},
        {LCOMMAND_LayMines, {AB_Mine}},
        {LCOMMAND_Salvage, {AB_Salvage}},
        {LCOMMAND_AttackMove, {}},
        {LCOMMAND_RallyParade, {}},
    };
    const std::vector<AbilityType> always = {AB_Steering, AB_Targeting, AB_Sensors, AB_Lights};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        squadron->setActiveCommand(new Command(c.command));
        // The loop runs over every ability id including both end markers, and compares for
        // equality. An ability wrongly reported as in use therefore fails the test just as a
        // missing one does.
        for (int32_t a = AB_None; a <= AB_Count; ++a) {
            bool expected = false;
            for (AbilityType use : c.inUse)
                expected = expected || use == a;
            for (AbilityType use : always)
                expected = expected || use == a;
            EXPECT_EQ(ship->isCurrentAbility(a), expected) << "ability " << a;
        }
    }
    // The special attack is an attack with the special activation.
    squadron->setActiveCommand(new Command(LCOMMAND_Attack));
    // A new attack command does not carry the special activation, so the special attack is off
    // until it is set to 2. After that both abilities are in use together.
    EXPECT_FALSE(ship->isCurrentAbility(AB_SpecialAttack));
    squadron->getActiveCommand()->setWeaponActivation(2);
    EXPECT_TRUE(ship->isCurrentAbility(AB_SpecialAttack));
    EXPECT_TRUE(ship->isCurrentAbility(AB_Attack));
    // Docking or launching: a launch or a dock on a dock path that is no latch path.
    const struct {
        int32_t command;
        bool path, latch, expected;
    } docking[] = {{LCOMMAND_Dock, true, false, true},  {LCOMMAND_Dock, true, true, false},
                   {LCOMMAND_Dock, false, false, false}, {LCOMMAND_Launch, true, false, true},
                   {LCOMMAND_Move, true, false, false}};
    for (const auto& d : docking) {
        squadron->setActiveCommand(new Command(d.command));
        // Every row sets the path on a newly made command, so nothing carries over from the row
        // before. The Move row shows that a dock path alone is not enough without a dock or launch
        // command.
        squadron->getActiveCommand()->setDockPath(d.path, d.latch);
        EXPECT_EQ(ship->isDockingOrLaunching(), d.expected) << d.command << " " << d.path << d.latch;
    }
}

TEST_F(LegacyShipCore, AnOrderNeedsItsAbilityAndItsCommandData)
{
    for (int32_t a = AB_Move; a < AB_Count; ++a)
        m_type->abilities[a] = m_bare->abilities[a] = true;
    Ship* bare = Make("Bare");
    for (const DataAbility& d : kDataAbilities)
        m_type->setCommandData(d.command, DataOf(d.command));
    // These three are not tied to an ability in kDataAbilities, but some orders start with one of
    // these commands and are judged by its data.
    for (int32_t kind : {LCOMMAND_WaypointMove, LCOMMAND_Launch, LCOMMAND_AttackMove})
        m_type->setCommandData(kind, DataOf(kind));
    m_type->buildData.reset(new BuildQueueStatic());
    m_type->cloakData.reset(new CloakStatic());
    m_type->defenseFieldData.reset(new DefenseFieldManagerStatic());
    Ship* ship = Make();
    // The legacy order ids, the ability each needs (AB_None: none) and whether a ship without any
    // command data or part may carry it out.
    struct Case {
        uint8_t order;
        AbilityType ability;
        // True for the orders that ask for no command data or part: 25, 6, 14 and 35. The fully
        // equipped ship must be able to carry out all the orders in the table.
        bool bare;
    };
    const Case cases[] = {
        {1, AB_Move, false},    {26, AB_Move, false},    {2, AB_Attack, false},  {3, AB_Builder, false},
        {4, AB_Dock, false},    {5, AB_Harvest, false},  {10, AB_Parade, false}, {22, AB_Guard, false},
        {23, AB_Capture, false}, {24, AB_Hyperspace, false}, {25, AB_Scuttle, true}, {6, AB_None, true},
        {14, AB_None, true},    {35, AB_None, true},     {27, AB_FormHyperspaceGate, false},
        {28, AB_HyperspaceViaGate, false}, {30, AB_Repair, false}, {31, AB_Cloak, false},
        {33, AB_Retire, false}, {36, AB_Mine, false},    {37, AB_DefenseField, false}, {40, AB_Salvage, false},
        // Not in the ship's table: the command data of the order's first command.
        {7, AB_None, false},    {8, AB_None, false},     {32, AB_None, false},   {42, AB_None, false},
        {44, AB_None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.order));
        EXPECT_EQ(bare->canExecuteOrder(Order(c.order)), c.bare);
        EXPECT_TRUE(ship->canExecuteOrder(Order(c.order)));
        // Orders without an ability have nothing to withdraw, so the check of the refusal is
        // skipped for them.
        if (c.ability == AB_None)
            continue;
        ship->setTempAbilityDisabled(c.ability, true);
        EXPECT_FALSE(ship->canExecuteOrder(Order(c.order))) << "its ability withdrawn";
        // Has to be given back before the next row, because rows can share an ability. Orders 1
        // and 26 both need AB_Move, and 26 would fail its first check if the withdrawal stayed.
        ship->setTempAbilityDisabled(c.ability, false);
    }
    // An order that installs no command needs the idle command's data, which no definition gives.
    EXPECT_FALSE(ship->canExecuteOrder(Order(21))) << "SetTactics";
    EXPECT_FALSE(ship->canExecuteOrder(Order(9))) << "ToggleAutoLaunch";
    // Leaving the map is not for a squadron already leaving the game; a jump still is.
    Squadron* leaving = Fly(ship, LCOMMAND_Despawn);
    ship->setSquadron(leaving);
    EXPECT_FALSE(ship->canExecuteOrder(Order(32)));
    EXPECT_TRUE(ship->canExecuteOrder(Order(24)));
    // Same ship and same squadron with another command: order 32 is allowed again, which ties the
    // refusal to the Despawn command and not to having a squadron.
    leaving->setActiveCommand(new Command(LCOMMAND_Move));
    EXPECT_TRUE(ship->canExecuteOrder(Order(32)));
    ship->setSquadron(nullptr);
}

TEST_F(LegacyShipCore, TheDamageDoneDecaysByTheBattleTrackerFractionEachTick)
{
    Ship* ship = Make();
    ship->shipDidDamage(100.0f);
    ship->update(0.1f);
    EXPECT_FLOAT_EQ(ship->getDamageDone(), 99.0f);
    // Starts at 1 because one tick has already run, which makes ten in all. The sum left is 100 *
    // 0.99^10, about 90.44; the tolerance allows for the rounding that ten separate
    // multiplications gather.
    for (int i = 1; i < 10; ++i)
        ship->update(0.1f);
    EXPECT_NEAR(ship->getDamageDone(), 100.0f * std::pow(0.99f, 10.0f), 1e-3f) << "a second of ten ticks";
    ship->shipDidDamage(5.0f);
    // New damage is added whole to the decayed sum, about 95.44 here, and nothing decays until the
    // next tick.
    EXPECT_NEAR(ship->getDamageDone(), 100.0f * std::pow(0.99f, 10.0f) + 5.0f, 1e-3f);
}

// What the ship tells the sound, in order: its sounds start as it is made, follow it each tick (with
// the tick's step) and stop once as it leaves the simulation.
TEST_F(LegacyShipCore, ItsSoundsStartAsItIsMadeFollowItEachTickAndStopAsItLeaves)
{
    struct Heard {
        char what;
        Ship* ship;
        float dt;
        // Lets EXPECT_EQ compare the two vectors. Comparing the step exactly is right here, since
        // the hook should receive the very value given to update.
        bool operator==(const Heard& o) const { return what == o.what && ship == o.ship && dt == o.dt; }
    };
    // Static so that the lambdas can reach it without capturing anything. It points at the local
    // list while the test runs and is set back to null before that list goes away.
    static std::vector<Heard>* heard = nullptr;
    std::vector<Heard> words;
    heard = &words;
    // The hooks are global, so the old set is copied first and put back at the end. The new ones
    // must be in place before Make, as the start is reported while the ship is being made.
    const SimHooks::Sound saved = SimHooks::sound();
    SimHooks::sound().shipStarted = [](Ship* s) { heard->push_back({'S', s, 0.0f}); };
    SimHooks::sound().shipTicked = [](Ship* s, float dt) { heard->push_back({'T', s, dt}); };
    SimHooks::sound().shipRemoved = [](Ship* s) { heard->push_back({'R', s, 0.0f}); };
    Ship* ship = Make();
    ship->update(0.1f);
    ship->update(0.05f);
    ship->RemoveFromSimulation();
    // Put back before the fixture deletes the ship in TearDown, so nothing the ship reports then
    // can reach the list, which is gone by that time.
    SimHooks::sound() = saved;
    heard = nullptr;
    const std::vector<Heard> expected = {{'S', ship, 0.0f}, {'T', ship, 0.1f}, {'T', ship, 0.05f}, {'R', ship, 0.0f}};
    EXPECT_EQ(words, expected);
}

TEST_F(LegacyShipCore, ANewOwnerOfAnotherRaceTakesRetireAwayWhereTheRetireDataSaysSo)
{
    m_type->buildData.reset(new BuildQueueStatic());
    // The test keeps the pointer so that it can turn the flag off later on the very object the
    // type holds.
    auto* retire = new RetireCommandStaticInfo(true);
    m_type->setCommandData(LCOMMAND_Retire, retire);
    m_type->abilities[AB_Retire] = true;
    // Two players made for this test, one of the race of the ship's first owner and one of the
    // next race number. They are locals and end before TearDown deletes the ship.
    Player same(5, m_world.u().getPlayer(0)->getRace());
    Player other(6, m_world.u().getPlayer(0)->getRace() + 1);
    Ship* ship = Make();
    ship->setPlayerOwner(&same);
    EXPECT_TRUE(ship->getAbilityActive(AB_Retire)) << "the same race keeps it";
    EXPECT_EQ(ship->getPlayerOwner(), &same);
    EXPECT_EQ(same.getResearchManager().getShipsUpgraded(), 1u) << "the new owner's upgrades";
    // Handing the ship to its present owner must not count its upgrades twice, yet the build queue
    // is still told. This call is why the queue counts 3 changes below although the owner really
    // changed twice.
    ship->setPlayerOwner(&same);
    EXPECT_EQ(same.getResearchManager().getShipsUpgraded(), 1u) << "handed to the owner it has: nothing again";
    ship->setPlayerOwner(&other);
    EXPECT_FALSE(ship->getAbilityActive(AB_Retire));
    EXPECT_EQ(ship->getBuildQueue()->getOwnerChanges(), 3u) << "the queue hears every hand-over";
    // Without the flag a race change keeps it.
    retire->m_lostOnRaceChange = false;
    ship->setAbilityActive(AB_Retire, true);
    // The ship goes from the other race back to the first, so the race does change again. Retire
    // stays because the flag is now off, not because the races match.
    ship->setPlayerOwner(&same);
    EXPECT_TRUE(ship->getAbilityActive(AB_Retire));
    // Besides testing the null owner, this leaves the ship without a pointer to the local players,
    // which are destroyed before the ship is.
    ship->setPlayerOwner(nullptr);
    EXPECT_TRUE(ship->getAbilityActive(AB_Retire)) << "no new owner, no race to compare";
}

TEST_F(LegacyShipCore, TheControllerSteersExactlyWhileSteeringIsAble)
{
    Ship* ship = Make();
    ASSERT_NE(ship->getShipController(), nullptr);
    ship->updateShipControllerState();
    EXPECT_TRUE(ship->getShipController()->m_enabled);
    ship->setTempAbilityDisabled(AB_Steering, true);
    ship->updateShipControllerState();
    EXPECT_FALSE(ship->getShipController()->m_enabled);
    ship->setTempAbilityDisabled(AB_Steering, false);
    // Removes the lasting grant and then grants steering for the moment, to show that the
    // controller follows the combined answer and not the lasting flag alone.
    ship->setAbilityActive(AB_Steering, false);
    ship->setTempAbilityActive(AB_Steering, true);
    ship->updateShipControllerState();
    EXPECT_TRUE(ship->getShipController()->m_enabled) << "granted for now";
    // A disabled ship's tick: the multipliers' step withdraws steering, the controller follows.
    ship->removeTemporaryAbilities();
    ship->setAbilityActive(AB_Steering, true);
    ship->setDisabledTime(0.5f);
    ship->applyMultipliersAndAbilities();
    // No call to updateShipControllerState comes before the check, so the tick itself must pass
    // the withdrawn steering on to the controller. The same tick takes 0.1 off the 0.5 seconds.
    ship->update(0.1f);
    EXPECT_FALSE(ship->getShipController()->m_enabled);
    EXPECT_FLOAT_EQ(ship->getDisabledTime(), 0.4f) << "the timers count down in the tick";
}

// The visual effects the ship's marks and load start and stop, as the visuals' hooks hear them.
struct EffectLog {
    // The list lives as long as the program and is shared by all users, so a test has to clear it
    // before it counts on the contents.
    static std::vector<std::string>& lines()
    {
        static std::vector<std::string> log;
        return log;
    }
    // Stores the effect's number and a sign, so effect 2 would be logged as "2+" when it starts
    // and "2-" when it stops. The ship is not recorded.
    static void record(Ship*, int effect, bool on) { lines().push_back(std::to_string(effect) + (on ? "+" : "-")); }
};

// A nebula's or dust cloud's mark starts its effect when it is new and ends it as its timer runs
// out in the tick (the sensors' mark has none); a harvester's full effect follows its load across
// 0.8 of its capacity in whole units, both ways, and a ship without harvest data shows none.
TEST_F(LegacyShipCore, TheMarksAndTheLoadStartAndStopTheirEffectsAsTheTimersAndTheLoadCrossTheirLines)
{
    // The capacity of 10 puts the line for the full effect at 8 whole units.
    auto* harvest = new ResourceCommandStaticInfo();
    harvest->m_capacity = 10;
    m_type->setCommandData(LCOMMAND_Resource, harvest);
    const SimHooks::Visuals saved = SimHooks::visuals();
    SimHooks::visuals().shipEffect = &EffectLog::record;
    EffectLog::lines().clear();
    Ship* ship = Make();
    Ship* bare = Make("Bare");
    const std::string radiation = std::to_string(SimHooks::ShipEffect_Radiation);
    const std::string charged = std::to_string(SimHooks::ShipEffect_ChargedDustCloud);
    const std::string full = std::to_string(SimHooks::ShipEffect_FullOfResources);
    // Marks: the tuning's time-outs are 1 s; marked again while marked, no second start.
    ship->setInRadiation();
    ship->setInRadiation();
    ship->setInChargedDustCloud();
    ship->setSensorsHidden();
    // Four marks give two entries: the second radiation mark finds the first still running, and
    // the hidden sensors have no effect. The order of the entries is the order of the marks.
    EXPECT_EQ(EffectLog::lines(), (std::vector<std::string>{radiation + "+", charged + "+"}));
    EffectLog::lines().clear();
    for (int tick = 0; tick < 9; ++tick)
        ship->updateTimers(0.1f);
    EXPECT_TRUE(EffectLog::lines().empty()) << "a tenth of a second left";
    // Two ticks rather than one, because ten subtractions of 0.1 from 1 need not reach exactly 0
    // in floating point. The list must still hold a single stop for each mark, so the extra tick
    // reports nothing again.
    ship->updateTimers(0.1f);
    ship->updateTimers(0.1f);
    EXPECT_EQ(EffectLog::lines(), (std::vector<std::string>{radiation + "-", charged + "-"}));
    EXPECT_FALSE(ship->isSensorsHidden());
    EffectLog::lines().clear();
    ship->setInRadiation();
    EXPECT_EQ(EffectLog::lines(), (std::vector<std::string>{radiation + "+"})) << "a new mark starts it again";
    EffectLog::lines().clear();

    // The load: 8 whole units is not above 0.8 x 10; 9 is; unloading back to 8 stops it.
    const struct {
        const char* what;
        // In raw fixed-point steps of 1024 to the unit. The load runs 8192, then 9192 (still 8
        // whole), then 9292 (9 whole, the effect starts), then 14412, then 8268 (8 whole, it
        // stops).
        int32_t raw;  // added (negative: taken)
        std::vector<std::string> effects;
    } steps[] = {
        {"up to 8 units", 8 * 1024, {}},
        {"a fraction more, still 8 whole", 1000, {}},
        {"up to 9", 100, {full + "+"}},
        {"more while full", 5 * 1024, {}},
        {"down to 8 whole", -(6 * 1024), {full + "-"}},
        {"more than it holds taken: empty", -(100 * 1024), {}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        EffectLog::lines().clear();
        // Both calls take a positive amount, so a negative step is turned round and taken off. The
        // last step takes far more than is left, and the load ends at 0 and not below; the effect
        // has already stopped, so nothing more is logged.
        if (step.raw >= 0)
            ship->increaseResources(QV2_Fixed<10>::FromRaw(step.raw), 2);
        else
            ship->decreaseResources(QV2_Fixed<10>::FromRaw(-step.raw));
        EXPECT_EQ(EffectLog::lines(), step.effects);
    }
    EXPECT_EQ(ship->getResources().Raw(), 0);
    EffectLog::lines().clear();
    bare->increaseResources(QV2_Fixed<10>(50), 2);
    EXPECT_TRUE(EffectLog::lines().empty()) << "no harvest data, no effect";
    // The hooks go back before TearDown deletes the ships, which keeps anything reported then out
    // of the shared list.
    SimHooks::visuals() = saved;
    m_type->setCommandData(LCOMMAND_Resource, nullptr);
}

TEST_F(LegacyShipCore, ASavedShipComesBackWithItsRecordAndSavesAgainTheSame)
{
    // The build queue, capture manager, ping manager and weapon all hang on the type's data. The
    // loaded ship is bound to this same type, so the parts can be made again and then take their
    // saved state.
    m_type->buildData.reset(new BuildQueueStatic());
    m_type->captureData.reset(new CaptureStatic(1.0f, 2.0f));
    m_type->abilities[AB_SensorPing] = true;
    auto mount = std::make_unique<WeaponClassSpecificInfo>();
    mount->weaponName = "Gun";
    m_type->weaponInfo.weapons.push_back(std::move(mount));
    WeaponStatic::Register("Gun")->maxRange = 900.0f;
    LegacySaveRoundTrip trip;
    // Kept by the round trip and not made through Make, because dropMade gets rid of it in
    // mid-test. In m_ships it would be deleted a second time by TearDown.
    Ship* ship = trip.keep(new Ship("Frigate", m_world.u().getPlayer(1)));
    // The values from here on are chosen to differ from a newly made ship's, so a field left out
    // of the save shows up after loading.
    ship->setShield(Ship::EMP, 12.5f);
    ship->setShieldDamageTimer(Ship::Bullet, 0.75f);
    ship->shipDidDamage(33.0f);
    ship->setAbilityActive(AB_Retire, true);
    ship->setTempAbilityDisabled(AB_Lights, true);
    // A raw 2047 is one unit and 1023 of 1024 parts. Saving whole units alone would bring back
    // 1024, so this checks that the fraction survives.
    ship->increaseResources(QV2_Fixed<10>::FromRaw(2047), 3);
    ship->getMultiplierContainer().setResearchMultiplier(SPEED, 1.5f);
    ship->setDisabledSteeringTime(4.0f);
    ship->setEnableDisableWeapon("Gun", false);
    ship->setFrozen(true);
    ship->attackingPlayer(1);
    ship->getSensorPingManager()->m_pingRadius = 250.0f;
    // The types are read: the save goes to a plain disk path, which no alias may stand before.
    FilePath::RemoveAlias("data", "ship definitions");
    if (FilePath::GetSourceTable().empty())
        FilePath::RemoveAllAliases();
    ASSERT_TRUE(trip.save()) << trip.refusal();
    // The bytes are copied now, to be compared with the second save at the end.
    const std::string first = trip.savedBytes();
    // The old ship is dropped before loading, and its pointer is not used after this line. What
    // the checks look at can then come only from the save.
    trip.dropMade();
    const std::vector<SaveObject*> loaded = trip.load();
    ASSERT_FALSE(trip.failed()) << trip.refusal();
    Ship* back = nullptr;
    for (SaveObject* object : loaded) {
        if (auto* found = dynamic_cast<Ship*>(object))
            back = found;
    }
    ASSERT_NE(back, nullptr);
    // Compared by address: the loaded ship must point at the type that is already there, not at a
    // copy of it.
    EXPECT_EQ(back->getStatic(), m_type);
    EXPECT_EQ(back->getShield(Ship::EMP), 12.5f);
    EXPECT_EQ(back->getShieldDamageTimer(Ship::Bullet), 0.75f);
    EXPECT_EQ(back->getDamageDone(), 33.0f);
    EXPECT_TRUE(back->getAbilityActive(AB_Retire));
    EXPECT_TRUE(back->getTempAbilityDisabled(AB_Lights));
    EXPECT_EQ(back->getResources().Raw(), 2047);
    EXPECT_EQ(back->getLastResourceTypeCollected(), 3);
    EXPECT_EQ(back->getMultiplier(SPEED), 1.5f);
    EXPECT_EQ(back->getDisabledSteeringTime(), 4.0f);
    EXPECT_TRUE(back->isFrozen());
    EXPECT_GT(back->getFiredAtPlayerTime(1), 0.0f);
    ASSERT_NE(back->getBuildQueue(), nullptr);
    EXPECT_EQ(back->getBuildQueue()->getShip(), back);
    ASSERT_NE(back->getCaptureManager(), nullptr);
    ASSERT_NE(back->getSensorPingManager(), nullptr);
    EXPECT_EQ(back->getSensorPingManager()->m_pingRadius, 250.0f);
    ASSERT_EQ(back->getWeapons().size(), 1u);
    EXPECT_FALSE(back->getWeaponWithID(0)->isEnabled());
    // The range is set on the registered weapon type, so reading 900 through the loaded weapon
    // shows that it found that type again.
    EXPECT_EQ(back->getWeaponWithID(0)->getMaxRange(), 900.0f) << "the weapon bound again to its type";
    EXPECT_NE(back->getShipController(), nullptr);
    // Saved again, the same bytes.
    LegacySaveRoundTrip again;
    ASSERT_TRUE(again.save()) << again.refusal();
    // Compared inside EXPECT_TRUE so that a failure prints the short message and not two whole
    // saves of raw bytes. Equal bytes also cover fields that have no check of their own above.
    EXPECT_TRUE(again.savedBytes() == first) << "the second save differs from the first";
}

}  // namespace
}  // namespace legacy_ship_core
