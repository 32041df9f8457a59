/*
 * Measures squad groups (positions, speeds, travel time, gate and jump costs) and turns the
 * enemies around a group into attack or move orders. The code keeps no state of its own; it reads
 * the squadrons, the group and the blob manager on each call. Squadron positions come from one
 * rule, formation first and lead ship second, and range tests compare squared distances, so limits
 * passed as squares must be squared by the caller. The two attack functions at the end share a
 * path: take enemies from blobs or the target's area, drop those that are unseen, asleep or too
 * fast to catch, then hand the rest on as a selection. Their result tells the caller whether the
 * group was given something to do.
 */
#include "Source/Engine/CPUPlayer/CpuHelper.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/CaptureManager.h"
#include "Source/Engine/CPUPlayer/CpuBlob.h"
#include "Source/Engine/CPUPlayer/CpuClassifier.h"
#include "Source/Engine/CPUPlayer/CpuCommon.h"
#include "Source/Engine/CPUPlayer/CpuEditionAccess.h"
#include "Source/Engine/CPUPlayer/CpuSquadGroup.h"
#include "Source/Engine/CPUPlayer/CpuSquadronFormation.h"
#include "Source/Engine/CPUPlayer/CpuTargets.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/HyperSpaceViaGateCommand.h"
#include "Source/Engine/HyperspaceManager.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/SensorPingManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"

namespace {

constexpr float kLargest = std::numeric_limits<float>::max();
// The smallest positive float, not the most negative one. It serves as the floor for squared
// distances, which are never below zero.
constexpr float kSmallestNormal = std::numeric_limits<float>::min();

using CpuHelper::DistSq;
using CpuHelper::OwnerIndex;

bool Sees(uint32_t player, Ship& ship) { return ship.getVisibility().getVisibility(player) != 0; }

// Tells ships not worth chasing: faster than the limit and currently carrying out a plain move. A
// fast ship whose active command is anything else, or that has no squadron or command, still
// counts as a target.
bool FastMover(const Ship& ship, float speedLimit)
{
    const Squadron* squadron = ship.getSquadron();
    const Command* active = squadron != nullptr ? squadron->getActiveCommand() : nullptr;
    return ship.getMaxSpeedWithFormation() > speedLimit && active != nullptr && active->getCommandType() == COMMAND_Move;
}

// A squadron already on its way to a point within r of the centre (the boundary included).
bool HeadsInside(const Squadron& squadron, const vector3& centre, float r, bool attackMoveNeedsNoAttack)
{
    const float rSq = r * r;
    if (const Command* move = squadron.tryToGetCommand(COMMAND_Move)) {
        if (DistSq(move->getDestinationDtrm(), centre) <= rSq)
            return true;
    }
    if (const Command* attackMove = squadron.tryToGetCommand(COMMAND_AttackMove)) {
        // With the flag set, an attack command cancels the credit for the attack-move, since the
        // fight may hold the squadron away from its destination. The plain move above is credited
        // either way.
        if (attackMoveNeedsNoAttack && squadron.tryToGetCommand(COMMAND_Attack) != nullptr)
            return false;
        if (DistSq(attackMove->getDestinationDtrm(), centre) <= rSq)
            return true;
    }
    return false;
}

}  // namespace

namespace CpuHelper {

// A null squadron or a missing owner gives 0, which is also a valid player index, so the result
// cannot be used to detect a missing owner.
uint32_t OwnerIndex(const Squadron* squadron)
{
    const Player* owner = squadron != nullptr ? squadron->getPlayerOwner() : nullptr;
    return owner != nullptr ? static_cast<uint32_t>(owner->m_playerIndex) : 0u;
}

// What is left of a's strength after b's counters. Each class is floored at zero on its own, so
// surplus counters against one class do not reduce another, and the neutral part is never
// countered. For example, neutral 5, fighters 50 against 80 and corvettes 40 against 10, with no
// frigates, give 5 + 0 + 30 = 35.
int32_t Strike(const CounterValue& a, const CounterValue& b)
{
    return a.neutral + std::max(0, a.fighter - b.antiFighter) + std::max(0, a.corvette - b.antiCorvette) +
           std::max(0, a.frigate - b.antiFrigate);
}

// Falls back from the first formation to the lead ship, and to the origin when there is neither.
// Callers that must not mistake the origin for a real place check for a lead ship first.
vector3 FormationPos(const Squadron& squadron)
{
    if (const Formation* formation = CpuFirstFormation(squadron))
        return formation->getPosition();
    const Ship* ship = squadron.getLeadShip();
    return ship != nullptr ? ship->getPosition() : vector3::zero;
}

bool Usable(const Squadron& squadron) { return !squadron.m_sleeping && squadron.getLeadShip() != nullptr; }

// Returns a squared distance. With no usable squadron it stays at the largest float, so a "close
// enough" test fails for an empty or sleeping group.
float ClosestToPos(const CpuSquadGroup& group, const vector3& p)
{
    float best = kLargest;
    for (const Squadron* squadron : group.m_squadrons) {
        if (Usable(*squadron))
            best = std::min(best, DistSq(FormationPos(*squadron), p));
    }
    return best;
}

// Squared as well, but with no usable squadron the result is practically zero, so such a group
// passes a "nobody is further than" test.
float FurthestToPos(const CpuSquadGroup& group, const vector3& p)
{
    float best = kSmallestNormal;
    for (const Squadron* squadron : group.m_squadrons) {
        if (Usable(*squadron))
            best = std::max(best, DistSq(FormationPos(*squadron), p));
    }
    return best;
}

// Each squadron weighs the same whatever its ship count. Sleeping squadrons are included here,
// unlike in the closest and furthest searches. The origin is returned when no squadron has a lead
// ship.
void AveragePos(const SquadronList& squadrons, vector3& out)
{
    vector3 sum = vector3::zero;
    uint32_t count = 0;
    for (const Squadron* squadron : squadrons) {
        if (squadron->getLeadShip() == nullptr)
            continue;
        sum = sum + FormationPos(*squadron);
        ++count;
    }
    out = count != 0 ? sum / static_cast<float>(count) : vector3::zero;
}

Squadron* AnyUnderAttack(const CpuSquadGroup& group)
{
    for (Squadron* squadron : group.m_squadrons) {
        if (Usable(*squadron) && squadron->isBeingAttacked())
            return squadron;
    }
    return nullptr;
}

Squadron* AnyUnderAttackOrAttacking(const CpuSquadGroup& group)
{
    for (Squadron* squadron : group.m_squadrons) {
        if (Usable(*squadron) && (squadron->isAttacking() || squadron->isBeingAttacked()))
            return squadron;
    }
    return nullptr;
}

// Goes by the enemy lists of the blobs the squadrons belong to and does not test ship visibility.
// A true result therefore does not guarantee that AttackAllNearby finds a target.
bool CanSeeEnemy(const CpuSquadGroup& group)
{
    CpuBlobManager* blobs = group.m_common.blobManager;
    if (blobs == nullptr)
        return false;
    for (const Squadron* squadron : group.m_squadrons) {
        const CpuBlob* blob = blobs->FindBlob(squadron);
        if (blob != nullptr && !blob->m_enemies.empty())
            return true;
    }
    return false;
}

float MinSpeedOfGroup(const SquadronList& squadrons)
{
    bool any = false;
    float slowest = 0.0f;
    for (const Squadron* squadron : squadrons) {
        const Ship* ship = squadron->getLeadShip();
        if (ship == nullptr)
            continue;
        const float speed = ship->getMaxSpeedWithFormation();
        // The flag lets the first speed replace the initial 0, which would otherwise win every
        // comparison.
        if (!any || speed < slowest)
            slowest = speed;
        any = true;
    }
    return slowest;
}

float AvgSpeedOfGroup(const SquadronList& squadrons)
{
    float sum = 0.0f;
    uint32_t count = 0;
    for (const Squadron* squadron : squadrons) {
        if (const Ship* ship = squadron->getLeadShip()) {
            sum += ship->getMaxSpeedWithFormation();
            ++count;
        }
    }
    return count != 0 ? sum / static_cast<float>(count) : 0.0f;
}

// Distance from the first squadron, or from the average position if that one has no lead ship,
// divided by the slowest speed. With speeds 300 and 450 and 9000 to go, the answer is 9000 / 300 =
// 30. An empty or immobile group gives 0, the same as one that has arrived.
float CalcETA(const SquadronList& squadrons, const vector3& p)
{
    if (squadrons.empty())
        return 0.0f;
    const float speed = MinSpeedOfGroup(squadrons);
    if (!(speed > 0.0f))
        return 0.0f;
    vector3 from;
    if (squadrons[0]->getLeadShip() != nullptr)
        from = FormationPos(*squadrons[0]);
    else
        AveragePos(squadrons, from);
    return (p - from).length() / speed;
}

// Appends lead ships only, one per squadron at most, and leaves earlier contents of the selection
// in place. The distance limit is already squared, unlike the radius of the sphere functions
// below.
void GetVisibleSelection(uint32_t player, const vector3& centre, const SquadronList& squadrons, Selection& out,
                         float speedLimit, float maxDistSq)
{
    for (const Squadron* squadron : squadrons) {
        Ship* ship = squadron->getLeadShip();
        if (ship == nullptr || ship->isSleeping() || !Sees(player, *ship) || FastMover(*ship, speedLimit))
            continue;
        if (DistSq(ship->getPosition(), centre) <= maxDistSq)
            out.push_back_no_find(ship);
    }
}

// Lists stragglers: squadrons beyond the radius that are not already heading into it. Leaving out
// those under way avoids picking them again while they travel. One exactly on the boundary counts
// as inside.
void GetSquadronsOutsideSphere(const SquadronList& squadrons, const vector3& centre, float r, SquadronList& out)
{
    for (Squadron* squadron : squadrons) {
        if (DistSq(FormationPos(*squadron), centre) > r * r && !HeadsInside(*squadron, centre, r, true))
            out.push_back_no_find(squadron);
    }
}

void GetSquadronsOutsideSphereOrInAttackState(const SquadronList& squadrons, const vector3& centre, float r,
                                              SquadronList& out)
{
    for (Squadron* squadron : squadrons) {
        // A squadron with an attack command is listed even when it stands inside the sphere. This
        // is also why the heading test below needs no attack check of its own.
        if (squadron->tryToGetCommand(COMMAND_Attack) != nullptr) {
            out.push_back_no_find(squadron);
            continue;
        }
        if (DistSq(FormationPos(*squadron), centre) > r * r && !HeadsInside(*squadron, centre, r, false))
            out.push_back_no_find(squadron);
    }
}

int32_t CostToUseHyperspaceGate(const SquadronList& squadrons, const Squadron& gate)
{
    int32_t cost = 0;
    // The shift divides each cost by 1024 and drops the remainder before adding. Two squadrons at
    // 1000 each thus cost 0 in total, while shifting their sum would give 1.
    for (const Squadron* squadron : squadrons)
        cost += HyperSpaceViaGateCommand::getCostOfUsingGate(squadron, &gate) >> 10;
    return cost;
}

// Returns the first battlecruiser in the list that can take a hyperspace order and has the
// subsystem fitted, provided the resources cover the jump; having exactly the cost is enough. Only
// that first carrier is priced, from its own position. Null means no carrier or too few resources.
Squadron* CanGroupHyperspace_Special(const SquadronList& squadrons, const vector3& destination, float resources)
{
    Squadron* carrier = nullptr;
    for (Squadron* squadron : squadrons) {
        const uint32_t type = squadron->getShipTypeId();
        const Ship* ship = squadron->getLeadShip();
        if ((type == CpuClassifier::s_ald_battlecruiser_id || type == CpuClassifier::s_mth_battlecruiser_id) &&
            ship != nullptr && squadron->canExecuteOrder(OrderType::Hyperspace) &&
            CpuSubSystemsFitted(*ship, CpuClassifier::s_hyperspace_id) > 0) {
            carrier = squadron;
            break;
        }
    }
    if (carrier == nullptr)
        return nullptr;
    // The jump takes the whole group along.
    Selection ships;
    CpuShipsOf(squadrons, ships);
    const float cost = HyperspaceManager::costOfHyperspacingShips(ships, carrier->getPositionDtrm(), destination);
    return resources >= cost ? carrier : nullptr;
}

bool AttackAllNearby(CpuSquadGroup& group, CpuCommon& common, bool specials, Selection* out)
{
    const uint32_t player = OwnerIndex(group.getLeadSquadron());
    SquadronList enemies;
    if (common.blobManager != nullptr)
        common.blobManager->GetEnemyInBlobs(group.m_squadrons, enemies);
    const float speed = AvgSpeedOfGroup(group.m_squadrons);
    Selection seen;
    // The limit is 5500 squared, measured from the group's own position. Using the group's average
    // speed leaves out enemies moving away faster than the group could follow.
    GetVisibleSelection(player, group.m_position, enemies, seen, speed, 30250000.0f);
    if (seen.count() == 0)
        return false;
    if (out != nullptr)
        *out = seen;
    DoSpecialAttackOrder(player, group.m_squadrons, seen, common, specials);
    return true;
}

bool AttackEnemyAtDefendTarget(CpuSquadGroup& group, BaseTarget* target, CpuCommon& common, bool specials,
                               bool marineTarget, Selection* out)
{
    if (target == nullptr || group.m_squadrons.empty())
        return false;
    const vector3 at = target->getPosition();
    const uint32_t player = OwnerIndex(group.getLeadSquadron());
    const float speed = AvgSpeedOfGroup(group.m_squadrons);
    Selection seen;
    if (target->m_area != nullptr) {
        // The area radius is scaled by the blob multiplier but never drops below 7000, so a scaled
        // radius of 5000 still reaches 7000.
        const float reach = std::max(target->m_area->m_radius * CpuBlob::GetRadiusMult(), 7000.0f);
        for (const Squadron* enemy : target->m_area->m_enemies) {
            Ship* ship = enemy->getLeadShip();
            if (ship == nullptr || ship->isSleeping() || !Sees(player, *ship) || FastMover(*ship, speed))
                continue;
            // An enemy attacking one of ours is taken wherever it is in the area.
            bool attackingUs = false;
            // The cast gives null both for a missing command and for one of another class, so
            // either case simply leaves the enemy to the distance test.
            const auto* attack = dynamic_cast<const AttackCommand*>(enemy->tryToGetCommand(COMMAND_Attack));
            if (const Ent* victim = attack != nullptr ? CpuAttackVictim(*attack) : nullptr) {
                const auto* victimShip = dynamic_cast<const EntWithMesh*>(victim);
                attackingUs = victimShip != nullptr && victimShip->getPlayerOwner() != nullptr &&
                              static_cast<uint32_t>(victimShip->getPlayerOwner()->m_playerIndex) == player;
            }
            if (attackingUs || DistSq(ship->getPosition(), at) <= reach * reach)
                seen.push_back_no_find(ship);
        }
    }
    if (seen.count() != 0) {
        // The caller receives all the enemies found, even when the marine branch below orders an
        // attack on the capturing ships alone.
        if (out != nullptr)
            *out = seen;
        // For the marine target, ships able to capture come first: if there are any, the whole
        // group attacks just those. Otherwise the normal attack on everything seen follows.
        if (marineTarget) {
            Selection capturers;
            for (uint32_t i = 0; i < seen.count(); ++i) {
                auto* ship = dynamic_cast<Ship*>(seen[i]);
                if (ship != nullptr && ship->canExecuteOrder(OrderType::Capture))
                    capturers.push_back_no_find(ship);
            }
            if (capturers.count() != 0) {
                sendAttackOrder(group.m_squadrons, capturers, false, OwnerIndex(group.m_squadrons[0]), true);
                return true;
            }
        }
        DoSpecialAttackOrder(player, group.m_squadrons, seen, common, specials);
        return true;
    }
    const Squadron* lead = group.getLeadSquadron();
    const vector3 leadAt = lead != nullptr ? FormationPos(*lead) : group.m_position;
    // Nothing to shoot at, so the group closes in unless its lead is already within 4000 (the
    // constant is 4000 squared). Inside that range no order is sent and false is returned, which
    // keeps a group on station from getting the same move again and again.
    if (!(DistSq(leadAt, at) < 16000000.0f)) {
        sendMoveOrder(group.m_squadrons, at, leadAt, player, true, false);
        return true;
    }
    return false;
}

}  // namespace CpuHelper
