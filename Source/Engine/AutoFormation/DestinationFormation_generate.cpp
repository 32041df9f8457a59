/*
 * Turns one order request into a command for each squadron it can place. ResolvePositions collects
 * the stations, works out destination and heading, lets Generate fill in the station points and
 * then gives the orders. Generate sorts the stations into buckets by family, cuts the buckets into
 * walls of rows, spaces the walls along the heading and matches squadrons to slots. Buckets and
 * rows hold plain pointers into the one vector of StationInfo, so that vector must not grow,
 * shrink or be reordered until Generate returns.
 */
#include "Source/Engine/AutoFormation/DestinationFormation.h"

#include <cmath>
#include <memory>
#include <vector>

#include "Source/Engine/Command.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/PhysCoordSys.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Mathlib/matrix3.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"

namespace DestinationFormation {

namespace {

// A full wall holds 3 rows of 5, so 15 stations.
constexpr uint32_t kRowSize = 5;
constexpr uint32_t kWallRows = 3;

// The stations of one family, borrowed from the caller's vector; -1 gathers those whose family is
// not known.
struct Bucket {
    int32_t family = -1;
    int32_t priority = 0;
    std::vector<StationInfo*> stations;
};

struct Row {
    std::vector<StationInfo*> stations;
};

struct Wall : WallSpan {
    std::vector<std::shared_ptr<Row>> rows;
};

// The family's numParam serves as its rank. A negative index, or one the list has no entry for,
// ranks 0.
int32_t FamilyPriority(int32_t family)
{
    if (family < 0)
        return 0;
    const Family* entry = FamilyListMgr::instance()->getList(FamilyListMgr::AutoFormation).GetFamily(family);
    return entry != nullptr ? entry->numParam : 0;
}

// Higher priority sorts first and so lands in the first walls. Equal priorities compare as equal,
// which leaves their order to the sort.
bool bucketOrderFunc(const std::shared_ptr<Bucket>& a, const std::shared_ptr<Bucket>& b) { return a->priority > b->priority; }

// Opens a bucket at the first station of each new family. Within a bucket the stations keep the
// order of the input; only the buckets are sorted.
std::vector<std::shared_ptr<Bucket>> GenerateBuckets(std::vector<StationInfo>& stations)
{
    std::vector<std::shared_ptr<Bucket>> buckets;
    // By reference: the address stored below must be that of the caller's element, not of a loop
    // copy.
    for (StationInfo& station : stations) {
        std::shared_ptr<Bucket> home;
        for (const auto& bucket : buckets) {
            if (bucket->family == station.family) {
                home = bucket;
                break;
            }
        }
        if (!home) {
            home = std::make_shared<Bucket>();
            home->family = station.family;
            home->priority = FamilyPriority(station.family);
            buckets.push_back(home);
        }
        home->stations.push_back(&station);
    }
    VRK::StdLib::Sort::sort(buckets.begin(), buckets.end(), bucketOrderFunc);
    return buckets;
}

// Adds to the last row, opening a new one when it is full, and widens the wall's measures to cover
// the newcomer. The number of rows is not checked here; GenerateWallsFromBucket keeps it within
// kWallRows.
void AddToWall(Wall& wall, StationInfo* station)
{
    if (wall.rows.empty() || wall.rows.back()->stations.size() >= kRowSize)
        wall.rows.push_back(std::make_shared<Row>());
    wall.rows.back()->stations.push_back(station);
    wall.frontDepth = std::max(wall.frontDepth, station->extentsMax.z);
    wall.backDepth = std::max(wall.backDepth, -station->extentsMin.z);
    // The larger side counts, since a slot is the middle of its column: extents x from -100 to 140
    // give 140, a width term of 420 and, with a padding of 200, columns 620 apart.
    const float x = std::max(std::fabs(station->extentsMin.x), std::fabs(station->extentsMax.x));
    const float y = std::max(std::fabs(station->extentsMin.y), std::fabs(station->extentsMax.y));
    wall.widthTerm = std::max(wall.widthTerm, 3.0f * x);
    wall.heightTerm = std::max(wall.heightTerm, 2.5f * y);
}

// Starts with no wall, so two families never share one, even when the previous wall has room. A
// bucket of 17 makes a wall of three rows of 5 and a second wall with one row of 2.
void GenerateWallsFromBucket(const Bucket& bucket, std::vector<std::shared_ptr<Wall>>& walls)
{
    std::shared_ptr<Wall> wall;
    for (StationInfo* station : bucket.stations) {
        if (!wall || (wall->rows.size() == kWallRows && wall->rows.back()->stations.size() >= kRowSize)) {
            wall = std::make_shared<Wall>();
            walls.push_back(wall);
        }
        AddToWall(*wall, station);
    }
}

std::vector<std::shared_ptr<Wall>> GenerateWalls(const std::vector<std::shared_ptr<Bucket>>& buckets)
{
    std::vector<std::shared_ptr<Wall>> walls;
    for (const auto& bucket : buckets)
        GenerateWallsFromBucket(*bucket, walls);
    return walls;
}

// Each slot, from the first column to the last, takes the station of its row lying furthest left
// of it across the heading, so that the squadrons keep their left-to-right order.
void GenerateWallPositions(const Wall& wall, const vector3& destination, const matrix3& frame, const Padding& padding)
{
    std::vector<uint32_t> counts;
    for (const auto& row : wall.rows)
        counts.push_back(static_cast<uint32_t>(row->stations.size()));
    // slots[r] has as many points as row r has stations, so `left` below still holds a station
    // whenever FurthestLeftOf picks from it.
    const auto slots = WallSlots(wall, counts, destination, frame, padding);
    const vector3 right = frame.GetRow(0);
    for (size_t r = 0; r < wall.rows.size(); ++r) {
        // A copy, because stations are struck off as they are placed while the wall keeps its own
        // list.
        std::vector<StationInfo*> left = wall.rows[r]->stations;
        for (const vector3& slot : slots[r]) {
            std::vector<vector3> positions;
            for (const StationInfo* station : left)
                positions.push_back(station->position);
            // The slot adds the same amount to each candidate's score, so the choice is the
            // leftmost station remaining: with stations at 50, -80 and 10 along `right`, the first
            // slot takes -80, the next 10 and the last 50.
            const size_t chosen = FurthestLeftOf(positions, slot, right);
            // Written through the pointer into the caller's vector, which is how the result gets
            // out of Generate.
            left[chosen]->station = slot;
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(chosen));
        }
    }
}

void GenerateFinalPositions(const std::vector<std::shared_ptr<Wall>>& walls, const vector3& destination,
                            const vector3& heading, const vector3& up, const Padding& padding)
{
    matrix3 frame;
    physCreateCoordSysFromHeadingAndUp(frame, heading, up);
    for (const auto& wall : walls)
        GenerateWallPositions(*wall, destination, frame, padding);
}

// A zero vector has no direction to normalise, so the fallback stands in for it.
vector3 UnitOr(vector3 v, const vector3& fallback)
{
    if (v.lengthSquared() == 0.0f)
        return fallback;
    v.normalize();
    return v;
}

// The station of every squadron that can be placed: strike groups first (by their centre), then
// the lone squadrons in list order.
std::vector<StationInfo> CollectStations(const SquadronList& squadrons)
{
    std::vector<StrikeGroup*> groups;
    const int32_t loose = StrikeGroup::convertSquadronListIntoStrikeGroups(squadrons, groups);
    std::vector<StationInfo> stations;
    for (StrikeGroup* group : groups) {
        Squadron* centre = group->getCentreSquadron(nullptr);
        Ship* lead = centre != nullptr ? centre->getLeadShip() : nullptr;
        StationInfo info;
        // Without a centre squadron, a lead ship or extents there is nothing to measure or place,
        // so the group is passed over and gets no order.
        if (lead == nullptr || !group->getIdealExtents(info.extentsMin, info.extentsMax))
            continue;
        info.strikeGroup = group;
        info.squadron = centre;
        // -1 puts ships without static data in a common bucket of priority 0.
        info.family = lead->getShipStatic() != nullptr ? lead->getShipStatic()->GetAutoFormationFamilyIndex() : -1;
        info.position = centre->getPositionDtrm();
        stations.push_back(info);
    }
    if (loose > 0) {
        for (Squadron* squadron : squadrons) {
            // Members of a strike group are already covered by their group's station.
            if (squadron == nullptr || squadron->m_strikeGroup != nullptr)
                continue;
            Ship* lead = squadron->getLeadShip();
            StationInfo info;
            if (lead == nullptr || !squadron->getExactExtents(info.extentsMin, info.extentsMax))
                continue;
            info.squadron = squadron;
            info.family = lead->getShipStatic() != nullptr ? lead->getShipStatic()->GetAutoFormationFamilyIndex() : -1;
            info.position = squadron->getPositionDtrm();
            stations.push_back(info);
        }
    }
    return stations;
}

}  // namespace

void Generate(std::vector<StationInfo>& stations, const vector3& destination, const vector3& heading, const vector3& up,
              Spacing spacing)
{
    if (stations.empty())
        return;
    const Padding padding = ReadPadding();
    const auto buckets = GenerateBuckets(stations);
    auto walls = GenerateWalls(buckets);
    // The spans point at the walls' own base parts, so the depth offsets set by SpaceOutWalls land
    // in the walls. That must happen before GenerateFinalPositions, as WallSlots reads the
    // offsets.
    std::vector<WallSpan*> spans;
    for (const auto& wall : walls)
        spans.push_back(wall.get());
    SpaceOutWalls(spans, spacing, padding);
    GenerateFinalPositions(walls, destination, heading, up, padding);
}

// Gives no orders for a preview. A strike group counts as one station, and all its squadrons are
// sent to that same point.
void ResolvePositions(DestinationInfo* request)
{
    if (request == nullptr || request->squadrons == nullptr || request->preview)
        return;
    // Done before collecting, because CollectStations goes by each squadron's strike group.
    if (request->split)
        StrikeGroup::splitFromParentStrikeGroups(*request->squadrons);
    // A copy: the commands given may change the request's list.
    const SquadronList squadrons(*request->squadrons);
    std::vector<StationInfo> stations = CollectStations(squadrons);
    if (stations.empty())
        return;

    vector3 origin;
    if (request->origin != nullptr) {
        origin = *request->origin;
    } else {
        // The mean over stations, not squadrons: a strike group at x = 0 and a lone squadron at x
        // = 300 give 150, however many squadrons the group has.
        for (const StationInfo& station : stations)
            origin += station.position;
        origin = origin * (1.0f / static_cast<float>(stations.size()));
    }
    // For a move to an object this is an offset from the object, zero when no point is given; the
    // object's position is added below.
    vector3 destination = request->destination != nullptr ? request->destination[0] : vector3::zero;
    Ent* target = request->target.getAliveEntPtr();
    vector3 targetPosition;
    if (request->kind == DestinationInfo::Kind_MoveToEnt) {
        // Nothing to go to once the object has gone.
        if (target == nullptr)
            return;
        targetPosition = target->getPosition();
        destination += targetPosition;
    }
    const vector3 up(0.0f, 1.0f, 0.0f);
    // Height is dropped, so the heading stays level. An order straight up leaves a zero vector,
    // which the next step turns into +z.
    vector3 heading = request->explicitHeading ? vector3(request->heading.x, 0.0f, request->heading.z)
                                               : vector3(destination.x - origin.x, 0.0f, destination.z - origin.z);
    heading = UnitOr(heading, vector3(0.0f, 0.0f, 1.0f));

    if (stations.size() < 2) {
        stations[0].station = destination;
    } else {
        const bool behind = request->kind == DestinationInfo::Kind_MoveToEnt || request->kind == DestinationInfo::Kind_Waypoints;
        Generate(stations, destination, heading, up, behind ? Spacing_Behind : Spacing_Centre);
    }

    const int32_t player = request->player;
    for (const StationInfo& station : stations) {
        std::vector<Squadron*> members{station.squadron};
        if (station.strikeGroup != nullptr) {
            const SquadronList group(station.strikeGroup->getSquadrons());
            for (Squadron* member : group) {
                if (member != station.squadron)
                    members.push_back(member);
            }
        }
        std::vector<vector3> path;
        if (request->kind == DestinationInfo::Kind_Waypoints) {
            if (request->destination == nullptr || request->pointCount == 0)
                continue;
            // The station's offset from the first waypoint in the first leg's frame, then applied in
            // each leg's own frame, so that the block turns with the path.
            matrix3 frame;
            getCoordSys(origin, request->destination[0], frame);
            // A station 200 behind the first waypoint gives (0, 0, -200). If the next leg runs
            // towards +x, its forward row is +x and the squadron's point lies 200 towards -x from
            // the second waypoint.
            const vector3 legOffset = mulTranspose(station.station - request->destination[0], frame);
            vector3 previous = origin;
            for (uint32_t i = 0; i < request->pointCount; ++i) {
                const vector3 point = request->destination[i];
                getCoordSys(previous, point, frame);
                // On the first leg the frame is the one the offset was taken in, so the first
                // point is the station itself.
                path.push_back(legOffset * frame + point);
                previous = point;
            }
        }
        for (Squadron* squadron : members) {
            switch (request->kind) {
            case DestinationInfo::Kind_Move:
                squadron->orderMoveCommand(station.station, heading, player, request->attackMove, Command::CO_Order);
                break;
            case DestinationInfo::Kind_MoveToEnt:
                // The object's position is taken off again, leaving an offset that belongs with
                // the object passed beside it.
                squadron->orderMoveToEntCommand(request->target, station.station - targetPosition, player, Command::CO_Order);
                break;
            case DestinationInfo::Kind_Hyperspace:
                squadron->orderHyperspaceCommand(station.station, heading, up, player, Command::CO_Order);
                break;
            case DestinationInfo::Kind_Waypoints:
                squadron->orderWaypointMoveCommand(player, path, true, 0, request->looped, request->attackMove,
                                                   request->target, Command::CO_Order);
                break;
            default:
                break;
            }
        }
    }
}

}  // namespace DestinationFormation
