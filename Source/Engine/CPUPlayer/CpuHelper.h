// Stateless helpers over squad groups and squadron lists that the fleet command and the group
// states share: where a group is, how fast it goes, whether it fights, which squadrons still have
// to move, and the two combat orders (everything nearby; the enemy at a defend target), both of
// which split the group by role first.
#pragma once

#include <cstdint>

#include "Source/Mathlib/vector3.h"

class BaseTarget;
class CpuCommon;
class CpuSquadGroup;
class Selection;
class Squadron;
class SquadronList;

struct CounterValue;

namespace CpuHelper {

inline float DistSq(const vector3& a, const vector3& b) { return (a - b).lengthSquared(); }
// The index of the squadron's owner (0 without one).
uint32_t OwnerIndex(const Squadron* squadron);
// How much of a's strength b cannot counter: a.neutral + the sum over fighter, corvette and frigate
// of max(0, a.c - b.anti-c).
int32_t Strike(const CounterValue& a, const CounterValue& b);

// The squadron's formation position (its lead ship's without a formation; the origin without one).
vector3 FormationPos(const Squadron& squadron);
// Awake, with a lead ship.
bool Usable(const Squadron& squadron);

// Least and greatest squared distance from p of a usable squadron's formation; the largest float
// and the smallest normal float when the group has none.
float ClosestToPos(const CpuSquadGroup& group, const vector3& p);
float FurthestToPos(const CpuSquadGroup& group, const vector3& p);
// The average formation position of the squadrons with a lead ship; the origin without any.
void AveragePos(const SquadronList& squadrons, vector3& out);

Squadron* AnyUnderAttack(const CpuSquadGroup& group);
Squadron* AnyUnderAttackOrAttacking(const CpuSquadGroup& group);
bool CanSeeEnemy(const CpuSquadGroup& group);

// The slowest top speed with formation; squadrons without a lead ship are left out, and a list
// with none left cannot move (0).
float MinSpeedOfGroup(const SquadronList& squadrons);
float AvgSpeedOfGroup(const SquadronList& squadrons);
// Seconds from the first squadron's formation (the average position when that squadron has no
// lead ship) to p at the slowest speed; 0 for a list that cannot move.
float CalcETA(const SquadronList& squadrons, const vector3& p);

void GetVisibleSelection(uint32_t player, const vector3& centre, const SquadronList& squadrons, Selection& out,
                         float speedLimit, float maxDistSq);
void GetSquadronsOutsideSphere(const SquadronList& squadrons, const vector3& centre, float r, SquadronList& out);
void GetSquadronsOutsideSphereOrInAttackState(const SquadronList& squadrons, const vector3& centre, float r,
                                              SquadronList& out);

int32_t CostToUseHyperspaceGate(const SquadronList& squadrons, const Squadron& gate);
Squadron* CanGroupHyperspace_Special(const SquadronList& squadrons, const vector3& destination, float resources);

bool AttackAllNearby(CpuSquadGroup& group, CpuCommon& common, bool specials, Selection* out);
bool AttackEnemyAtDefendTarget(CpuSquadGroup& group, BaseTarget* target, CpuCommon& common, bool specials,
                               bool marineTarget, Selection* out);
// The role split and the attack orders of both combat orders (exposed for tests).
void DoSpecialAttackOrder(uint32_t player, const SquadronList& squadrons, const Selection& enemies, CpuCommon& common,
                          bool subSystems);

}  // namespace CpuHelper
