// The sync checker's minimal level, worked by hand: the object count in the high half, the folded
// position-and-health sum in the low half.
#include <gtest/gtest.h>

#include "Source/Engine/Network/SyncChecking.h"
#include "Source/Engine/Universe.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

TEST(SyncCheckingMinimal, HandWorkedWords)
{
    SimKit::World world(2);
    // Nothing moving: count 0, sum 0 -> r 0, d 1 -> low 65535 (d is not above 1).
    EXPECT_EQ(SyncChecking::syncCheckingMinimal(true), 0x0000FFFFu);
    // One weapon fire at (3, 3, 3): count 1, sum 9 / 3 = 3 -> r 3, d 0.7 -> low trunc(45874.5).
    SimKit::spawnOfType(EntType::WeaponFire, vector3(3.0f, 3.0f, 3.0f));
    EXPECT_EQ(SyncChecking::syncCheckingMinimal(true), 0x00010000u | 45874u);
    // A second at (-30, 0, 0): count 2, sum (3 + -10) / 2 = -3.5 -> fmod -3.5, r 16.5, d 0.65.
    SimKit::spawnOfType(EntType::WeaponFire, vector3(-30.0f, 0.0f, 0.0f));
    EXPECT_EQ(SyncChecking::syncCheckingMinimal(true), 0x00020000u | 42597u);
    EXPECT_EQ(SyncChecking::syncCheckingNone(true), 0u);
}

TEST(SyncCheckingDumps, NamesKeepASafeAlphabetAndTheMachineHasAName)
{
    EXPECT_EQ(SyncChecking::SafeName("../x y:z\\\\w"), "___x_y_z__w");
    EXPECT_EQ(SyncChecking::SafeName("Abc-09_"), "Abc-09_");
    unsetenv("COMPUTERNAME");
    EXPECT_FALSE(SyncChecking::MachineName().empty()) << "the host name stands in on Linux";
    setenv("COMPUTERNAME", "box", 1);
    EXPECT_EQ(SyncChecking::MachineName(), "box");
}

}  // namespace
