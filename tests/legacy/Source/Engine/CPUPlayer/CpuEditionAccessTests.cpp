// What the legacy computer player reads differently from the current edition's: the strike-group
// formation it picks (one draw of its stream, the draw modulo three), a selection's average
// position, the one-decision squadron list, and the target an attack engages.
#include <gtest/gtest.h>

#include <cstdint>

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/CPUPlayer/CpuEditionAccess.h"
#include "Source/Engine/RandomStream.h"

namespace {

TEST(LegacyCpuEditionAccess, TheStrikeFormationIsOneDrawModuloThree)
{
    struct Case {
        const char* name;
        uint32_t seed;
    };
    const Case cases[] = {{"fixed state", 0}, {"seed 1", 1}, {"seed 7919", 7919}, {"seed 2^31", 0x80000000u}};
    for (const Case& c : cases) {
        RandomStream picked(true), reference(true);
        if (c.seed != 0) {
            picked.seedSet(c.seed);
            reference.seedSet(c.seed);
        }
        bool seen[3] = {false, false, false};
        for (int i = 0; i < 64; ++i) {
            const int32_t formation = CpuRandomStrikeFormation(picked);
            const uint32_t draw = reference.hashRandom();
            ASSERT_EQ(formation, static_cast<int32_t>(draw % 3u)) << c.name << " draw " << i;
            seen[formation] = true;
        }
        // The stream moved by exactly one draw per pick.
        EXPECT_EQ(picked.hashRandom(), reference.hashRandom()) << c.name;
        EXPECT_TRUE(seen[0] && seen[1] && seen[2]) << c.name << ": every formation comes up";
    }
}

TEST(LegacyCpuEditionAccess, AnEmptySelectionAveragesToTheOriginAndTheDecisionListStartsEmpty)
{
    Selection none;
    vector3 centre(5.0f, 6.0f, 7.0f);
    CpuAveragePosition(none, &centre);
    EXPECT_EQ(centre.x, 0.0f);
    EXPECT_EQ(centre.y, 0.0f);
    EXPECT_EQ(centre.z, 0.0f);
    const SquadronList list = CpuTransientSquadrons();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.getFlags(), 0u) << "a legacy one-decision list keeps no registrations flag";
}

// An attack engages its first target once every ship attacks; its targets leave the list as they
// die, so one still in that state may have none left, and then engages nothing.
TEST(LegacyCpuEditionAccess, AnAttackWithEveryShipAttackingAndNoTargetLeftEngagesNothing)
{
    AttackCommand attack(nullptr, Selection(), Command::CO_Script, false, false, vector3(0.0f, 0.0f, 0.0f));
    for (int32_t state : {AttackCommand::Start, AttackCommand::Approaching, AttackCommand::AllAttacking}) {
        attack.m_State = state;
        EXPECT_EQ(CpuAttackVictim(attack), nullptr) << "state " << state;
    }
}

}  // namespace
