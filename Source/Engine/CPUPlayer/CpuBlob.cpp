/*
 * Groups squadrons into spheres and weighs the enemies found around the friendly ones. Update
 * rebuilds both blob lists from nothing: it makes one blob per awake squadron, merges blobs that
 * lie close together, gathers enemies around the friendly blobs and then totals values and
 * targets. The lookups search only the friendly list, so they answer for the last Update, and the
 * blob pointers they hand out are good only until the next one. A radius of 0 marks a blob
 * absorbed by another, which the merge skips and finally erases.
 */
#include "Source/Engine/CPUPlayer/CpuBlob.h"

#include <algorithm>

#include "Source/Collision/BVH/Span.h"
#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Engine/Alliance.h"
#include "Source/Engine/CPUPlayer/CpuCommon.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Universe.h"

namespace {

constexpr unsigned kShipProxies = 0x1;
constexpr float kEnemyBlobRadius = 5000.0f;
constexpr float kEnemyMergeFactor = 2.0f;

float SquaredDistance(const vector3& a, const vector3& b)
{
    const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
    return x * x + y * y + z * z;
}

vector3 LeadPosition(const Squadron* squadron)
{
    const Ship* ship = squadron != nullptr ? squadron->getLeadShip() : nullptr;
    // A squadron without a lead ship is placed at the origin. Update leaves such squadrons out
    // before it makes blobs.
    return ship != nullptr ? ship->getPosition() : vector3::zero;
}

int32_t BuildCost(const Squadron* squadron)
{
    const Ship* ship = squadron->getLeadShip();
    const ShipStatic* data = ship != nullptr ? ship->getShipStatic() : nullptr;
    // Only the lead ship's price counts, however many ships the squadron has.
    return data != nullptr ? data->buildCost : 0;
}

}  // namespace

CpuBlob::CpuBlob(const vector3& position, float radius) : m_position(position), m_radius(radius) {}

CpuBlob::CpuBlob(Squadron* squadron) : m_position(LeadPosition(squadron))
{
    m_members.push_back(squadron);
    const Ship* ship = squadron->getLeadShip();
    // The blob reaches as far as the lead ship's better sense: ranges of 3000 and 5000 give a
    // radius of 5000.
    m_radius = ship != nullptr ? std::max(ship->getPrimarySensorsRange(), ship->getVisualRange()) : 0.0f;
}

CpuBlob::CpuBlob(Squadron* squadron, float radius) : m_position(LeadPosition(squadron)), m_radius(radius)
{
    m_members.push_back(squadron);
}

void CpuBlob::Clear()
{
    m_members.clear();
    m_enemies.clear();
}

void CpuBlob::Combine(CpuBlob& other)
{
    // The absorbing blob keeps its own position and radius and takes only the members. Enemies are
    // not carried over, so merging has to come before AddSquadrons.
    m_members.insert(m_members.end(), other.m_members.begin(), other.m_members.end());
    other.m_radius = 0.0f;
}

void CpuBlob::AddSquadrons(const Player* player, bool includeFriends)
{
    if (universe == nullptr || universe->getCollisionSpan() == nullptr || player == nullptr)
        return;
    std::vector<void*> found;
    universe->getCollisionSpan()->Query(Collision::Sphere(m_position, m_radius), kShipProxies, found);
    // Two limits apply: the query must find the ship with the sphere of m_radius, and the ship's
    // position must also lie within this scaled reach.
    const float reach = GetRadiusMult() * m_radius;
    const float reachSq = reach * reach;
    for (void* user : found) {
        auto* ent = static_cast<Ent*>(user);
        if (ent == nullptr || ent->getEntType() != EntType::Ship)
            continue;
        auto* ship = static_cast<Ship*>(ent);
        const Player* owner = ship->getPlayerOwner();
        if (owner == nullptr || owner->m_playerIndex == -1)
            continue;
        if (!includeFriends && owner == player)
            continue;
        Squadron* squadron = ship->getSquadron();
        // A squadron enters through its lead ship alone, so one whose five ships are all found is
        // added once. If only its other ships are in range, it is not added.
        if (squadron == nullptr || squadron->getLeadShip() != ship)
            continue;
        // A ship exactly at the reach is left out, and the negated form also rejects a distance
        // that is not a number.
        if (!(SquaredDistance(ship->getPosition(), m_position) < reachSq))
            continue;
        // Without includeFriends an allied squadron goes into neither list. Nothing is cleared
        // here, so calling this again on the same blob adds its finds a second time.
        if (!Alliance::isAllied(player->m_playerIndex, owner->m_playerIndex))
            m_enemies.push_back(squadron);
        else if (includeFriends)
            m_members.push_back(squadron);
    }
}

void CpuBlob::Analyze()
{
    // Everything is reset first, so the analysis can be repeated without adding to the previous
    // totals. m_attacking speaks of the enemies in the blob, not of its members.
    m_attacking = false;
    m_memberValue = 0;
    m_enemyValue = 0;
    m_memberCounter = CounterValue();
    m_enemyCounter = CounterValue();
    for (const Squadron* squadron : m_enemies) {
        if (squadron->getLeadShip() == nullptr)
            continue;
        if (squadron->isAttacking())
            m_attacking = true;
        m_enemyValue += BuildCost(squadron);
    }
    for (const Squadron* squadron : m_members) {
        if (squadron->getLeadShip() != nullptr)
            m_memberValue += BuildCost(squadron);
    }
    for (const Squadron* squadron : m_members)
        CalcSquadronValue(*squadron, m_memberCounter);
    for (const Squadron* squadron : m_enemies)
        CalcSquadronValue(*squadron, m_enemyCounter);
}

void CpuBlob::EnemyAnalyze()
{
    vector3 sum = vector3::zero;
    int32_t count = 0;
    for (const Squadron* squadron : m_members) {
        const Ship* ship = squadron->getLeadShip();
        // Squadrons whose lead ship sleeps or has no active command do not pull on the average
        // target.
        const Command* command = ship != nullptr && !ship->isSleeping() ? ship->getActiveCommand() : nullptr;
        if (command == nullptr)
            continue;
        const vector3 destination = command->getDestinationDtrm();
        sum.x += destination.x;
        sum.y += destination.y;
        sum.z += destination.z;
        ++count;
    }
    if (count > 0) {
        // The target is the mean destination: members heading for x = 1000 and x = 3000 give 2000.
        // With no destination at all the blob's own position stands in, which also avoids a
        // division by zero.
        const float n = static_cast<float>(count);
        m_targetPoint = vector3(sum.x / n, sum.y / n, sum.z / n);
    } else {
        m_targetPoint = m_position;
    }
    // Unlike Analyze, this does not reset the counter first. Update calls it once on each newly
    // made blob; a second call would count the members again.
    for (const Squadron* squadron : m_members)
        CalcSquadronValue(*squadron, m_memberCounter);
}

void CpuBlobManager::MergeBlobs(std::vector<CpuBlob>& blobs, float factor)
{
    const size_t count = blobs.size();
    // Writing i + 1 < count keeps an empty list from wrapping count - 1 round to a huge number.
    for (size_t i = 0; i + 1 < count; ++i) {
        if (blobs[i].m_radius == 0.0f)
            continue;
        for (size_t j = i + 1; j < count; ++j) {
            if (blobs[j].m_radius == 0.0f)
                continue;
            const float d = blobs[i].m_radius;
            const float e = blobs[j].m_radius;
            // The limit is the larger radius times the factor, less the smaller radius. Enemy
            // blobs all have radius 5000 and factor 2, so they merge when closer than 2 * 5000 -
            // 5000 = 5000.
            const float f = d > e ? factor * d - e : factor * e - d;
            if (!(SquaredDistance(blobs[i].m_position, blobs[j].m_position) < f * f))
                continue;
            // The larger blob absorbs the smaller, and on a tie the earlier one wins. As the
            // winner does not move, list order matters: enemy blobs at 0, 4000 and 8000 end as
            // two, but with the middle one first they become one.
            if (d >= e) {
                blobs[i].Combine(blobs[j]);
            } else {
                blobs[j].Combine(blobs[i]);
                // Blob i has just been absorbed and its radius is 0, so it must not be compared
                // any further.
                break;
            }
        }
    }
    // Absorbed blobs are erased only after both loops, as erasing earlier would shift the indexes
    // in use.
    blobs.erase(std::remove_if(blobs.begin(), blobs.end(), [](const CpuBlob& b) { return b.m_radius == 0.0f; }),
                blobs.end());
}

void CpuBlobManager::Update()
{
    m_ownBlobs.clear();
    m_enemyBlobs.clear();
    const Player* self = m_common.player;
    if (universe == nullptr || self == nullptr)
        return;
    const uint32_t players = universe->getPlayerCount();
    // The first pass takes the squadrons of allied players and the second those of everyone else.
    for (int pass = 0; pass < 2; ++pass) {
        const bool friendly = pass == 0;
        std::vector<CpuBlob>& blobs = friendly ? m_ownBlobs : m_enemyBlobs;
        for (uint32_t p = 0; p < players; ++p) {
            Player* player = universe->getPlayer(static_cast<int32_t>(p));
            if (player == nullptr)
                continue;
            const bool allied = Alliance::isAllied(self->m_playerIndex, player->m_playerIndex);
            if (allied != friendly)
                continue;
            for (Squadron* squadron : player->m_ownedSquadrons) {
                const Ship* ship = squadron->getLeadShip();
                if (ship == nullptr || ship->isSleeping())
                    continue;
                if (friendly)
                    blobs.emplace_back(squadron);
                else
                    blobs.emplace_back(squadron, kEnemyBlobRadius);
            }
        }
        // Merging comes first, so that enemies are gathered once around each surviving blob and
        // not for blobs about to be absorbed.
        MergeBlobs(blobs, friendly ? CpuBlob::GetRadiusMult() : kEnemyMergeFactor);
        if (friendly) {
            for (CpuBlob& blob : m_ownBlobs)
                blob.AddSquadrons(self, false);
        }
    }
    m_underAttack = false;
    m_enemiesNear = 0;
    for (CpuBlob& blob : m_ownBlobs) {
        blob.Analyze();
        // An enemy squadron near two friendly blobs is counted in both, so this can exceed the
        // number of separate enemy squadrons.
        m_enemiesNear += static_cast<int32_t>(blob.m_enemies.size());
        if (blob.m_attacking)
            m_underAttack = true;
    }
    for (CpuBlob& blob : m_enemyBlobs)
        blob.EnemyAnalyze();
}

CpuBlob* CpuBlobManager::FindBlob(const Squadron* squadron)
{
    // A squadron that was asleep or had no lead ship at the last Update is in no blob, and the
    // answer is null.
    for (CpuBlob& blob : m_ownBlobs) {
        if (std::find(blob.m_members.begin(), blob.m_members.end(), squadron) != blob.m_members.end())
            return &blob;
    }
    return nullptr;
}

void CpuBlobManager::FindBlobs(const SquadronList& squadrons, std::vector<CpuBlob*>& out)
{
    for (const Squadron* squadron : squadrons) {
        CpuBlob* blob = FindBlob(squadron);
        // Several squadrons may share a blob, which is still listed once. Blobs already in the
        // caller's list are kept and not repeated.
        if (blob != nullptr && std::find(out.begin(), out.end(), blob) == out.end())
            out.push_back(blob);
    }
}

void CpuBlobManager::GetEnemyInBlobs(const SquadronList& squadrons, SquadronList& out)
{
    std::vector<CpuBlob*> blobs;
    FindBlobs(squadrons, blobs);
    // The blobs are distinct, but their enemies need not be: a squadron near two of them is passed
    // to the output list twice.
    for (CpuBlob* blob : blobs) {
        for (Squadron* enemy : blob->m_enemies)
            out.push_back(enemy, false);
    }
}

void CpuBlobManager::GetShipsInBlobs(const SquadronList& squadrons, SquadronList& members, SquadronList& enemies)
{
    std::vector<CpuBlob*> blobs;
    FindBlobs(squadrons, blobs);
    for (CpuBlob* blob : blobs) {
        for (Squadron* enemy : blob->m_enemies)
            enemies.push_back(enemy, false);
        // The members include the squadrons that were asked about, together with the others merged
        // into the same blobs.
        for (Squadron* member : blob->m_members)
            members.push_back(member, false);
    }
}
