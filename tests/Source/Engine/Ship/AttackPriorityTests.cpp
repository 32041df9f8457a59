// Ranking of attack targets by the attacker type's family priorities, and its use by the attack
// command's choice and by missiles whose launcher has attack priorities.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/CaptureManager.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/MissileStatic.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Engine/WeaponStatic.h"
#include "tests/Source/Engine/Ship/WeaponsKit.h"

namespace {

// The family numbers are positions in the priority list, so a list of {2, 1} gives fighters 2 and
// frigates 1. The lower number is the better one.
constexpr int32_t kFighter = 0;
constexpr int32_t kFrigate = 1;

class AttackPriorityTest : public WeaponsKit::World {
protected:
    // The base world is set up first, since the files and types written here go into it. The order
    // then matters: tuning file, reload, types, and last the fields set directly on the loaded
    // records, before a test spawns ships from them.
    void SetUp() override
    {
        World::SetUp();
        // Bands chosen so the worked figures stay small: score = 10 x priority + trunc(distance / 10),
        // distance band = trunc(distance / 5), attackers counted in pairs.
        Write("scripts/tuning.lua", "BuildData = { retireRefundRatio = 0.5 }\n"
                                    "CombatInfo = { priorityDistanceBandSize = 100, distanceBandSize = 5, "
                                    "attackerBandSize = 2 }\n");
        // The tuning is read at initialization, so it is shut down and started again to pick up
        // the bands just written.
        ITweak::shutdown();
        ITweak::initialize();
        Plain("FIGHTER", "s.maxhealth = 100\n");
        Plain("FRIGATE", "s.maxhealth = 500\n");
        Plain("PRIZE", "s.maxhealth = 500\n");
        Plain("HUNTER", "s.maxhealth = 500\n");
        // The prize shares the frigates' family, so in the ranking table it differs from a frigate
        // only in that it can be captured.
        for (const auto& [name, family] : {std::pair<const char*, int32_t>{"FIGHTER", kFighter}, {"FRIGATE", kFrigate},
                                           {"PRIZE", kFrigate}, {"HUNTER", kFrigate}}) {
            auto* type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, name, false));
            // The cast gives null for a missing type or one of another kind, and the next line
            // would then write through it.
            ASSERT_NE(type, nullptr) << name;
            type->AttackFamily = family;
        }
        // A capturable type: its ships get a capture manager.
        dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "PRIZE", false))->captureData =
            std::make_unique<ShipStatic::LatchPointData>();
        // The attacker's tuning: frigates first, fighters second.
        tuning.m_priorities = {2, 1};
    }

    AttackCommandStaticInfo tuning{2};
};

// Describes one candidate and the state it is put in before the two are compared.
struct Target {
    const char* type;
    vector3 at;
    float health;   // 0 kills it; below 0 leaves the type's
    int attackers;  // ships of the attacker's side attacking it
    bool capturedByFriend;
};

// The two results are the comparison asked in both directions. Both being false means a tie; both
// being true would break the strict order, and no row expects it.
struct Case {
    const char* name;
    Target a, b;
    char current;  // 'a', 'b' or 0
    bool aBetter, bBetter;
};

// The rows follow the order of the rules, where the first rule that tells two targets apart
// decides: dead, being captured by a friend, score, current target, distance band, pairs of
// attackers, facing, and last the plain distance. For example a frigate at 1000 scores 10 + 100 =
// 110 and a fighter there 20 + 100 = 120, and the lower score wins.
TEST_F(AttackPriorityTest, TheWorkedTableOfTargetRanking)
{
    Ship* attacker = Spawn("HUNTER", vector3::zero, 0);
    ASSERT_NE(attacker, nullptr);
    // The rows about front, side and behind only hold for an attacker facing this way.
    ASSERT_EQ(attacker->getCoordSys().GetRow(2), vector3(0, 0, 1)) << "the attacker faces +z";

    // Scores (10 x priority + trunc(d / 10)) worked by hand in each name.
    const Case cases[] = {
        {"a dead target never wins", {"FRIGATE", {0, 0, 100}, 0, 0, false}, {"FIGHTER", {0, 0, 5000}, -1, 0, false}, 0,
         false, true},
        {"the listed first family wins at equal distance (110 against 120)", {"FRIGATE", {0, 0, 1000}, -1, 0, false},
         {"FIGHTER", {1000, 0, 0}, -1, 0, false}, 0, true, false},
        {"distance outweighs one step of priority (130 against 120)", {"FRIGATE", {0, 0, 1200}, -1, 0, false},
         {"FIGHTER", {0, 0, 1000}, -1, 0, false}, 0, false, true},
        {"a target being captured by a friend loses to anything alive",
         {"PRIZE", {0, 0, 100}, -1, 0, true}, {"FIGHTER", {0, 0, 5000}, -1, 0, false}, 0, false, true},
        {"a capturable target nobody captures ranks as usual (20 against 520)", {"PRIZE", {0, 0, 100}, -1, 0, false},
         {"FIGHTER", {0, 0, 5000}, -1, 0, false}, 0, true, false},
        {"equal scores (110): the current target wins", {"FRIGATE", {0, 0, 1003}, -1, 0, false},
         {"FRIGATE", {1005, 0, 0}, -1, 0, false}, 'b', false, true},
        {"equal scores: the nearer band of 5 (200 against 201)", {"FRIGATE", {0, 0, 1004}, -1, 0, false},
         {"FRIGATE", {0, 0, 1006}, -1, 0, false}, 0, true, false},
        {"same bands: more attackers in pairs (ceil(3/2) = 2 against 1)", {"FRIGATE", {0, 0, 1001}, -1, 1, false},
         {"FRIGATE", {1002, 0, 0}, -1, 3, false}, 0, false, true},
        {"attackers in the same pair: the one in front (10 against 0)", {"FRIGATE", {0, 0, 1001}, -1, 1, false},
         {"FRIGATE", {1002, 0, 0}, -1, 2, false}, 0, true, false},
        {"behind loses to the side (-10 against 0)", {"FRIGATE", {0, 0, -1001}, -1, 0, false},
         {"FRIGATE", {1002, 0, 0}, -1, 0, false}, 0, false, true},
        {"same facing band: the strictly nearer", {"FRIGATE", {0, 0, 1002}, -1, 0, false},
         {"FRIGATE", {0, 0, 1001}, -1, 0, false}, 0, false, true},
        {"a full tie: neither is better", {"FRIGATE", {10, 0, 1000}, -1, 0, false},
         {"FRIGATE", {-10, 0, 1000}, -1, 0, false}, 0, false, false},
    };
    // In the row for the current target b is the farther one, in band 201 against 200, so its win
    // shows that the current target is asked about before the distance band. The last row mirrors
    // two ships about the forward axis, which makes distance and facing equal as well.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ship* ships[2] = {Spawn(c.a.type, c.a.at, 2), Spawn(c.b.type, c.b.at, 2)};
        const Target* targets[2] = {&c.a, &c.b};
        for (int i = 0; i < 2; ++i) {
            ASSERT_NE(ships[i], nullptr);
            // Only a health of 0 or more is applied, so -1 keeps the health the type gives. Zero
            // is applied too, and is what makes a dead target.
            if (targets[i]->health >= 0.0f)
                ships[i]->setCurrentHealth(targets[i]->health);
            // The attackers stand 3000 units up and 50 apart, away from the places where the
            // targets are put.
            for (int n = 0; n < targets[i]->attackers; ++n)
                ships[i]->addAttacker(Spawn("HUNTER", vector3(0, 3000.0f + 50.0f * static_cast<float>(n), 0), 0));
            // Checks the setup: if an attacker had not been counted, the rows about pairs would be
            // comparing other numbers than their names say.
            ASSERT_EQ(ships[i]->getShipsAttacking().count(), static_cast<uint32_t>(targets[i]->attackers));
            if (targets[i]->capturedByFriend) {
                ASSERT_NE(ships[i]->getCaptureManager(), nullptr);
                // One capture point, taken by a friend of the attacker.
                ships[i]->getCaptureManager()->setLatchPoints({LatchManager::LatchPoint{}});
                ASSERT_TRUE(ships[i]->getCaptureManager()->registerShip(Spawn("HUNTER", vector3(0, -3000, 0), 1)));
            }
        }
        const Ent* current = c.current == 'a' ? ships[0] : (c.current == 'b' ? ships[1] : nullptr);
        const CompareShipsByPriority compare{{&tuning, attacker, current}};
        // Asked both ways round, so that a wrong tie and a wrong winner can be told apart.
        EXPECT_EQ(compare.Compare(*ships[0], *ships[1]), c.aBetter);
        EXPECT_EQ(compare.Compare(*ships[1], *ships[0]), c.bBetter);
        for (Ship* ship : ships)
            ship->setTransform(vector3(0, 90000, 0), matrix3::ident);  // out of the later cases' way
    }
}

// A family has no rank when its entry is 0, when it lies past the end of the list or when there is
// no tuning at all, and then counts as 10000. Multiplied by 10 that is far more than the distances
// here can add, so a listed frigate 9000 units away beats an unlisted fighter at 100, 910 against
// 100010.
TEST_F(AttackPriorityTest, UnlistedFamiliesRankAtTenThousandAndTheMultiplierScalesThePriority)
{
    Ship* attacker = Spawn("HUNTER", vector3::zero, 0);
    Ship* fighter = Spawn("FIGHTER", vector3(0, 0, 100), 2);
    Ship* frigate = Spawn("FRIGATE", vector3(0, 0, 9000), 2);
    tuning.m_priorities = {0, 1};  // fighters unlisted
    EXPECT_EQ(CompareShipsByPriority::familyPriority(&tuning, kFighter), 10000u);
    EXPECT_EQ(CompareShipsByPriority::familyPriority(&tuning, kFrigate), 1u);
    EXPECT_EQ(CompareShipsByPriority::familyPriority(&tuning, 7), 10000u) << "a family past the list";
    EXPECT_EQ(CompareShipsByPriority::familyPriority(nullptr, kFrigate), 10000u) << "no tuning";
    const CompareShipsByPriority compare{{&tuning, attacker, nullptr}};
    // 100000 + 10 against 10 + 900.
    EXPECT_TRUE(compare.Compare(*frigate, *fighter));
    EXPECT_FALSE(compare.Compare(*fighter, *frigate));

    // A type whose ships ask to be ignored (multiplier 0) scores its distance only: 10 against 910.
    auto* fighterType = const_cast<EntStatic*>(fighter->getStatic());
    fighterType->AttackPriorityMultiplier = 0.0f;
    EXPECT_TRUE(compare.Compare(*fighter, *frigate));
    // A negative multiplier counts as 0, not as a bonus below it.
    fighterType->AttackPriorityMultiplier = -5.0f;
    // With the priority held at 0 only the distance is left, trunc(100 / 10) = 10. The score is
    // unsigned, so it has no room for a value below 0.
    EXPECT_EQ(compare.score(*fighter, 100.0f), 10u);
    fighterType->AttackPriorityMultiplier = 1.0f;
}

// The choice reads the priorities from the attacker type's own command data, not from the
// fixture's tuning, so they are installed there first and removed at the end because the type is
// shared.
TEST_F(AttackPriorityTest, TheAttackChoiceTakesTheBestOfTheSelectionAndTheFirstOfEquals)
{
    Ship* attacker = Spawn("HUNTER", vector3::zero, 0);
    auto* type = const_cast<ShipStatic*>(attacker->getShipStatic());
    type->commandData[COMMAND_Attack] = std::make_unique<AttackCommandStaticInfo>(2);
    static_cast<AttackCommandStaticInfo*>(type->commandData[COMMAND_Attack].get())->m_priorities = {2, 1};
    Ship* farFighter = Spawn("FIGHTER", vector3(0, 0, 2000), 2);
    Ship* frigate = Spawn("FRIGATE", vector3(0, 0, 1000), 2);
    Ship* twinLeft = Spawn("FRIGATE", vector3(10, 0, 500), 2);
    Ship* twinRight = Spawn("FRIGATE", vector3(-10, 0, 500), 2);
    Selection targets;
    // The fighter comes first in the list and still loses, 20 + 200 = 220 against 10 + 100 = 110,
    // so the rank decides here and not the position.
    for (Ship* ship : {farFighter, frigate})
        targets.push_back(ship);
    EXPECT_EQ(AttackCommand::getBestTarget(attacker->getSquadron(), targets), frigate);
    Selection twins;
    // Both twins are at the same distance and score 10 + 50 = 60. The right one is spawned second
    // but listed first, so the order of the list breaks the tie and not the order of creation.
    twins.push_back(twinRight);
    twins.push_back(twinLeft);
    EXPECT_EQ(AttackCommand::getBestTarget(attacker->getSquadron(), twins), twinRight) << "the earlier of equals";
    EXPECT_EQ(AttackCommand::getBestTarget(attacker->getSquadron(), Selection()), nullptr);
    type->commandData[COMMAND_Attack].reset();
}

// A missile from a launcher with attack priorities takes the target its launcher would rank first,
// measured from the missile; from one without, the missile's own rule (farther by the margin).
TEST_F(AttackPriorityTest, MissilesRankByTheirLaunchersPrioritiesWhenItHasThem)
{
    Model("Missile/ROCKET/ROCKET.pmx", {});
    Write("Missile/ROCKET/ROCKET.miss", "LoadModel(StartMissileConfig())\n");
    ASSERT_NE(staticGet(EntType::Missile, "ROCKET", false), nullptr);
    auto* weapon = new WeaponStatic("Launcher");
    weapon->m_fireType = WeaponStatic::Missile;
    weapon->m_familyAccuracy.assign(2, 1.0f);
    WeaponStatic::m_weaponStatics["Launcher"] = weapon;

    // The two launchers are of different types because the priorities hang on the type: installing
    // them for the hunter leaves this one without.
    Ship* plain = Spawn("FRIGATE", vector3(0, 0, -40), 0);
    Ship* hunter = Spawn("HUNTER", vector3(0, 0, -20), 0);
    auto* hunterType = const_cast<ShipStatic*>(hunter->getShipStatic());
    hunterType->commandData[COMMAND_Attack] = std::make_unique<AttackCommandStaticInfo>(2);
    static_cast<AttackCommandStaticInfo*>(hunterType->commandData[COMMAND_Attack].get())->m_priorities = {2, 1};

    // From the missile at (0, 0, 20): the frigate at 1000 scores 10 + 100, the fighter at 3000
    // 20 + 300; by distance alone the fighter is farther by far more than the margin.
    Ship* nearFrigate = Spawn("FRIGATE", vector3(0, 0, 1020), 2);
    Ship* farFighter = Spawn("FIGHTER", vector3(0, 0, 3020), 2);
    Selection candidates;
    // The expected targets of the two rows sit at opposite ends of this list, so taking simply the
    // first or the last could not satisfy both.
    candidates.push_back(nearFrigate);
    candidates.push_back(farFighter);

    struct Row {
        const char* name;
        Ship* launcher;
        Ship* expected;
    };
    for (const Row& row : {Row{"a launcher with priorities", hunter, nearFrigate},
                           Row{"a launcher without", plain, farFighter}}) {
        SCOPED_TRACE(row.name);
        // The weapon, the missile type and the starting point are the same in both rows, so the
        // launcher alone makes the difference. The missile starts at (0, 0, 20), which puts the
        // candidates at 1000 and 3000 units from it: 110 against 320 by priorities, where the
        // lower wins.
        Missile* missile = wfSpawnMissile(row.launcher, row.launcher->getPlayerOwner(), 0, "", WeaponStatic::Missile,
                                          "ROCKET", vector3(0, 0, 20), matrix3::ident, vector3::zero, weapon,
                                          WeaponTargetInfo::zero, vector3(0, 0, 20));
        ASSERT_NE(missile, nullptr);
        EXPECT_EQ(missile->bestTarget(candidates), row.expected);
    }
    // The type record is shared by ships of this type, so the priorities are taken off again.
    hunterType->commandData[COMMAND_Attack].reset();
}

}  // namespace
