/*
 * Generate turns a list of squadrons into stations in three passes: squadrons are grouped into
 * buckets by family, the buckets are cut into walls that record the room their formations need,
 * and each wall's slots are handed out to its squadrons. The spacing of the walls is worked out
 * over all of them together, so every wall must exist before the first position is computed.
 * Buckets, rows and walls live for one call and refer to squadrons without owning them.
 */
#include "Source/Engine/AutoFormation/DestinationFormation.h"

#include <cmath>
#include <memory>
#include <vector>

#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/PhysCoordSys.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Mathlib/matrix3.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"

namespace DestinationFormation {

namespace {

// A full wall holds 5 x 3 = 15 squadrons, so a bucket of 17 gives one wall of 15 and a second with
// a single row of 2.
constexpr size_t kRowSize = 5;
constexpr size_t kWallRows = 3;

struct Bucket {
    int32_t family = -1;
    // Compared unsigned: a family given a negative priority sorts first.
    uint32_t priority = 0;
    std::vector<Squadron*> squadrons;
};

struct Row {
    std::vector<Squadron*> squadrons;
};

struct Wall : WallSpan {
    std::vector<std::shared_ptr<Row>> rows;
};

// Families without an entry and squadrons without a family get 0, the lowest unsigned value, and
// so sort last. A numParam of -1 becomes 4294967295 and sorts first.
uint32_t FamilyPriority(int32_t family)
{
    if (family < 0)
        return 0;
    const Family* entry = FamilyListMgr::instance()->getList(FamilyListMgr::AutoFormation).GetFamily(family);
    return entry != nullptr ? static_cast<uint32_t>(entry->numParam) : 0;
}

Ship* FirstShip(const Squadron& squadron) { return squadron.count() > 0 ? squadron.getFirstShip() : nullptr; }

// Strictly greater, as a sort predicate must be; buckets of equal priority compare as equivalent.
bool bucketOrderFunc(const std::shared_ptr<Bucket>& a, const std::shared_ptr<Bucket>& b) { return a->priority > b->priority; }

std::vector<std::shared_ptr<Bucket>> GenerateBuckets(const SquadronList& squadrons)
{
    std::vector<std::shared_ptr<Bucket>> buckets;
    for (Squadron* squadron : squadrons) {
        const Ship* first = squadron != nullptr ? FirstShip(*squadron) : nullptr;
        if (first == nullptr)
            continue;
        // The first ship alone decides the family of the whole squadron.
        const int32_t family = first->getShipStatic() != nullptr ? first->getShipStatic()->AutoFormationFamily : -1;
        std::shared_ptr<Bucket> home;
        for (const auto& bucket : buckets) {
            if (bucket->family == family) {
                home = bucket;
                break;
            }
        }
        if (!home) {
            home = std::make_shared<Bucket>();
            home->family = family;
            home->priority = FamilyPriority(family);
            buckets.push_back(home);
        }
        home->squadrons.push_back(squadron);
    }
    VRK::StdLib::Sort::sort(buckets.begin(), buckets.end(), bucketOrderFunc);
    return buckets;
}

// The running extents of a wall being filled, before they become its spacings.
struct Extents {
    // Starting from zero keeps the squadron's own origin inside the extents: maxZ stays at or
    // above 0 and minZ at or below it.
    float maxZ = 0.0f, minZ = 0.0f, halfWidth = 0.0f, halfHeight = 0.0f;
};

// A squadron without a formation adds nothing.
void Widen(Extents& extents, const Squadron& squadron)
{
    const std::vector<Formation*>& formations = squadron.getFormations();
    if (formations.empty() || formations.front() == nullptr)
        return;
    const Formation& formation = *formations.front();
    vector3 lower, upper;
    formation.getExactFormationExtents(lower, upper);
    extents.maxZ = std::max(extents.maxZ, upper.z);
    extents.minZ = std::min(extents.minZ, lower.z);
    // The larger side counts for both, because a slot is centred on the squadron. A formation
    // reaching from x = -30 to x = 50 gives a half width of 50.
    extents.halfWidth = std::max(extents.halfWidth, std::max(std::fabs(lower.x), std::fabs(upper.x)));
    extents.halfHeight = std::max(extents.halfHeight, std::max(std::fabs(lower.y), std::fabs(upper.y)));
    // A lone ship's formation is as narrow as its slot: the hull itself must fit between columns.
    if (formation.getShipsCount() == 1) {
        const Ship* ship = formation.getLeadShip();
        const ShipStatic* type = ship != nullptr ? ship->getShipStatic() : nullptr;
        if (type != nullptr && type->model != nullptr) {
            const vector3 half = type->model->GetLocalOBB().Extents;
            // The longer of the two horizontal half sizes is taken, so a long hull also widens the
            // columns.
            extents.halfWidth = std::max(extents.halfWidth, std::max(half.x, half.z));
        }
    }
}

void GenerateWallsFromBucket(const Bucket& bucket, std::vector<std::shared_ptr<Wall>>& walls)
{
    // The index runs on through all three loops, so each squadron lands in exactly one row and
    // only the last row of the bucket can be short.
    size_t next = 0;
    while (next < bucket.squadrons.size()) {
        auto wall = std::make_shared<Wall>();
        Extents extents;
        while (next < bucket.squadrons.size() && wall->rows.size() < kWallRows) {
            auto row = std::make_shared<Row>();
            while (next < bucket.squadrons.size() && row->squadrons.size() < kRowSize) {
                Squadron* squadron = bucket.squadrons[next++];
                row->squadrons.push_back(squadron);
                Widen(extents, *squadron);
            }
            wall->rows.push_back(row);
        }
        wall->frontDepth = extents.maxZ;
        // minZ is zero or negative, so the depth behind the origin comes out as a positive length.
        wall->backDepth = -extents.minZ;
        // A half width of 50 gives a width term of 150, and a half height of 20 gives a height
        // term of 50. The widest and tallest squadron thus sets the spacing of its whole wall.
        wall->widthTerm = 3.0f * extents.halfWidth;
        wall->heightTerm = 2.5f * extents.halfHeight;
        walls.push_back(wall);
    }
}

// Each slot, from the first column to the last, takes the squadron of its row lying furthest left
// of it across the heading, so that the squadrons keep their left-to-right order.
void GenerateWallPositions(const Wall& wall, const vector3& destination, const matrix3& frame, const Padding& padding,
                           std::vector<SquadronPosition>& positions)
{
    std::vector<uint32_t> counts;
    for (const auto& row : wall.rows)
        counts.push_back(static_cast<uint32_t>(row->squadrons.size()));
    const auto slots = WallSlots(wall, counts, destination, frame, padding);
    const vector3 right = frame.GetRow(0);
    for (size_t r = 0; r < wall.rows.size(); ++r) {
        std::vector<Squadron*> left = wall.rows[r]->squadrons;
        for (const vector3& slot : slots[r]) {
            // The positions are collected anew for each slot, so that the chosen index matches the
            // list, which has just lost a squadron.
            std::vector<vector3> at;
            for (const Squadron* squadron : left)
                at.push_back(squadron->getPositionDtrm());
            const size_t chosen = FurthestLeftOf(at, slot, right);
            positions.push_back({left[chosen], slot});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(chosen));
        }
    }
}

}  // namespace

void Generate(const SquadronList& squadrons, const vector3& destination, const vector3& heading, const vector3& up,
              std::vector<SquadronPosition>& positions, Spacing spacing)
{
    positions.clear();
    positions.reserve(squadrons.size());
    const Padding padding = ReadPadding();
    std::vector<std::shared_ptr<Wall>> walls;
    for (const auto& bucket : GenerateBuckets(squadrons))
        GenerateWallsFromBucket(*bucket, walls);
    // These are borrowed pointers into the walls above, which must outlive them; the spacing
    // written through them is read back from the same walls below.
    std::vector<WallSpan*> spans;
    for (const auto& wall : walls)
        spans.push_back(wall.get());
    SpaceOutWalls(spans, spacing, padding);
    matrix3 frame;
    physCreateCoordSysFromHeadingAndUp(frame, heading, up);
    for (const auto& wall : walls)
        GenerateWallPositions(*wall, destination, frame, padding, positions);
}

}  // namespace DestinationFormation
