// The manager's parts both editions share: the inhibitor set and its path test, starting and
// ending jumps by name, the jump prices and the saved record. How a jump is carried, ends and
// shows is each edition's own (HyperspaceManager_transit.cpp).
#include "Source/Engine/HyperspaceManager.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <memory>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/HyperSpaceBaseCommand.h"
#include "Source/Engine/HyperspaceInhibitorManager.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/savestream.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Volume.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The first point where the segment from `start` along `step` enters the sphere, as a squared
// distance from `start`; false when the segment misses it.
bool SegmentEntersSphere(const vector3& start, const vector3& step, const vector3& centre, float radius, float& distSq)
{
    // Solves |m + t * step| = radius for t, with b as half the usual linear term. Start 0, step 10
    // along z, centre z = 8 and radius 3 give a = 100, b = -80, c = 55, disc = 900 and t = (80 -
    // 30) / 100 = 0.5: entry at z = 5, distSq 25. A zero step has no direction and would divide by
    // zero.
    const float a = dot(step, step);
    if (!(a > 0.0f))
        return false;
    const vector3 m = start - centre;
    const float b = dot(m, step);
    const float c = dot(m, m) - radius * radius;
    const float disc = b * b - a * c;
    if (disc < 0.0f)
        return false;
    // The nearer root: where the segment enters (a start inside is the caller's case).
    const float t = (-b - std::sqrt(disc)) / a;
    // Below 0 the entry lies behind the start, above 1 beyond the end of the step.
    if (t < 0.0f || t > 1.0f)
        return false;
    const vector3 hit = step * t;
    distSq = dot(hit, hit);
    return true;
}

}  // namespace

HyperspaceManager::HyperspaceManager() : m_sensorTypeId(Qv2Identify::GetEntStaticId("HyperspaceSensor")) {}

HyperspaceManager::~HyperspaceManager() { clearGroups(); }

void HyperspaceManager::clearGroups()
{
    // The vector holds plain pointers that the manager owns, so each group is deleted before the
    // list is emptied.
    for (HyperspaceGroup* group : m_shipsInHyperspace)
        delete group;
    m_shipsInHyperspace.clear();
}

bool HyperspaceManager::canHyperspace(const Squadron& squadron)
{
    // A mission may switch hyperspace off for a player.
    const Player* owner = squadron.getPlayerOwner();
    if (owner != nullptr && !owner->m_hyperspacing)
        return false;
    vector3 stop;
    // A zero step asks about the current position alone: for ships just the start-inside test can
    // then block. The stop point is not needed here.
    return canHyperspace(squadron.getPositionDtrm(), vector3::zero, stop, squadron.getPlayerOwner());
}

bool HyperspaceManager::canHyperspace(const vector3& start, const vector3& step, vector3& stopPoint, const Player* player)
{
    bool blocked = false;
    float best = 0.0f;
    // Keeps the nearest hit, whatever order the inhibitors come in; the first is taken
    // unconditionally because best holds no distance yet.
    const auto take = [&](float distSq) {
        if (!blocked || distSq < best)
            best = distSq;
        blocked = true;
    };
    for (size_t i = 0; i < m_inhibitors.size();) {
        Ent* ent = m_inhibitors[i].getEntPtr();
        if (ent == nullptr) {
            // Erasing moves the next handle into slot i, so the index stays put.
            m_inhibitors.erase(m_inhibitors.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Advanced before the tests, since the continue for ships that do not inhibit would
        // otherwise visit the same slot forever.
        ++i;
        if (ent->getEntType() == EntType::Volume) {
            int hits = 0;
            vector3 points[2];
            if (static_cast<const Volume*>(ent)->Intersect(start, start + step, hits, points) && hits > 0) {
                // The nearer of the two points counts, without relying on their order. Volumes
                // stop every player; the alliance test applies to ships alone.
                float d = (points[0] - start).lengthSquared();
                if (hits > 1)
                    d = std::min(d, (points[1] - start).lengthSquared());
                take(d);
            }
        } else if (ent->getEntType() == EntType::Ship) {
            const auto* ship = static_cast<const Ship*>(ent);
            if (!ship->isCurrentlyAble(AB_HyperspaceInhibitor) || ship->isAlliedWith(player))
                continue;
            const ShipStatic* type = ship->getShipStatic();
            const float r = type != nullptr && type->hyperspaceInhibitorData != nullptr
                                ? type->hyperspaceInhibitorData->m_value : 0.0f;
            const vector3 centre = ship->getPosition();
            float d = 0.0f;
            // A start inside must be caught first, because its nearer root is negative and reads
            // as a miss: with centre z = 8, radius 3, start z = 6 and step 10, t = (20 - 30) / 100
            // = -0.1.
            if ((start - centre).lengthSquared() <= r * r)
                take(0.0f);
            else if (SegmentEntersSphere(start, step, centre, r, d))
                take(d);
        }
    }
    if (!blocked)
        return true;
    // A zero step cannot be normalized, so an arbitrary unit axis stands in; with a distance of 0
    // the stop point is then the start itself.
    vector3 direction = step;
    if (direction.lengthSquared() == 0.0f)
        direction = vector3(0.0f, 0.0f, 1.0f);
    else
        direction.normalize();
    stopPoint = start + direction * std::sqrt(best);
    return false;
}

void HyperspaceManager::hyperspaceSquadron(Squadron& squadron)
{
    const auto* command = dynamic_cast<const HyperSpaceBaseCommand*>(squadron.getActiveCommand());
    // With no active command, or one that is not a hyperspace command, the cast gives null and the
    // transit time is 0.
    hyperspaceSquadron(squadron, command != nullptr ? command->getTransitTime() : 0.0f, false);
}

void HyperspaceManager::hyperspaceOffMap(Squadron& squadron) { hyperspaceSquadron(squadron, 0.0f, true); }

void HyperspaceManager::removeGroupsOf(const Squadron& squadron)
{
    for (size_t i = 0; i < m_shipsInHyperspace.size();) {
        // A group whose squadron has gone reports null and so does not match here; the walk goes
        // on after a match and removes duplicates too.
        if (m_shipsInHyperspace[i]->squadron() == &squadron) {
            delete m_shipsInHyperspace[i];
            m_shipsInHyperspace.erase(m_shipsInHyperspace.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

bool HyperspaceManager::isInTransit(const Squadron& squadron) const
{
    for (const HyperspaceGroup* group : m_shipsInHyperspace) {
        if (group->squadron() == &squadron)
            return true;
    }
    return false;
}

void HyperspaceManager::hyperspaceOnMap(Squadron& squadron)
{
    // The group goes first, so isInTransit is already false for the squadron when bringOut runs.
    removeGroupsOf(squadron);
    bringOut(squadron);
}

void HyperspaceManager::addInhibitor(const EntID& id)
{
    // The binary search needs the list in ascending id order and finds the place that keeps it:
    // adding 5 to 3, 9 gives 3, 5, 9, and adding 9 again changes nothing.
    auto it = std::lower_bound(m_inhibitors.begin(), m_inhibitors.end(), id.getID(),
                               [](const EntID& held, uint32_t value) { return held.getID() < value; });
    if (it != m_inhibitors.end() && it->getID() == id.getID())
        return;
    m_inhibitors.insert(it, id);
}

void HyperspaceManager::removeInhibitor(const EntID& id)
{
    for (auto it = m_inhibitors.begin(); it != m_inhibitors.end(); ++it) {
        if (it->getID() == id.getID()) {
            m_inhibitors.erase(it);
            return;
        }
    }
}

// The groups: the count and a line break, then per group its token, the step, the timer, the
// off-map flag and the squadron by reference, and a line break.
static bool SaveGroups(void* member, SaveGameData* data, SaveType)
{
    const auto& groups = *static_cast<const std::vector<HyperspaceGroup*>*>(member);
    SaveStream* s = data->getStream();
    s->Write(static_cast<uint32_t>(groups.size()));
    s->writeNewLine();
    for (const HyperspaceGroup* group : groups) {
        s->writeToken("HyperspaceListItem");
        s->writeEntry(&group->step, 12);
        s->writeEntry(&group->timer, 4);
        // Written as one byte of 0 or 1, which RestoreGroups reads back at the same width.
        const uint8_t offMap = group->offMap ? 1 : 0;
        s->writeEntry(&offMap, 1);
        if (!data->writeSaveObjPtr("m_squadron", group->squadron()))
            return false;
        s->writeNewLine();
    }
    return true;
}

static bool RestoreGroups(void* member, SaveGameData* data)
{
    auto& groups = *static_cast<std::vector<HyperspaceGroup*>*>(member);
    // Groups already held are freed first, so restoring into a used manager neither leaks nor
    // mixes them with the saved ones.
    for (HyperspaceGroup* group : groups)
        delete group;
    groups.clear();
    SaveStream* s = data->getStream();
    uint32_t count = 0;
    s->Read(count);
    for (uint32_t i = 0; i < count; ++i) {
        char token[64] = {};
        // The token marks where each record starts, so a stream that is out of step is noticed
        // before its bytes are taken for a group.
        if (!s->getNextToken(token, sizeof(token)) || std::strcmp(token, "HyperspaceListItem") != 0) {
            dbFatalfAux("HyperspaceManager: group %u of %u is missing from the saved game", i, count);
            return false;
        }
        // The unique_ptr frees a half-read group on the early returns; release passes it to the
        // manager's list once it is complete. Groups read before a failure stay in that list.
        auto group = std::make_unique<HyperspaceGroup>();
        uint8_t offMap = 0;
        s->readEntry(&group->step, 12);
        s->readEntry(&group->timer, 4);
        s->readEntry(&offMap, 1);
        group->offMap = offMap != 0;
        SaveObject* object = nullptr;
        if (s->overran() || !data->readSaveObjPtr("m_squadron", object))
            return false;
        auto* squadron = dynamic_cast<Squadron*>(object);
        // A null reference is accepted and leaves the group without a squadron; an object of
        // another type fails the restore.
        if (object != nullptr && squadron == nullptr) {
            dbFatalfAux("HyperspaceManager: a saved group names an object that is not a squadron");
            return false;
        }
        if (squadron != nullptr)
            group->setSquadron(squadron);
        groups.push_back(group.release());
    }
    return !s->overran();
}

// The inhibitors: their count, then each id in four bytes.
static bool SaveInhibitorIds(void* member, SaveGameData* data, SaveType)
{
    const auto& ids = *static_cast<const std::vector<EntID>*>(member);
    SaveStream* s = data->getStream();
    s->Write(static_cast<uint32_t>(ids.size()));
    for (const EntID& id : ids) {
        const uint32_t raw = id.getID();
        s->writeEntry(&raw, 4);
    }
    return true;
}

static bool RestoreInhibitorIds(void* member, SaveGameData* data)
{
    auto& ids = *static_cast<std::vector<EntID>*>(member);
    ids.clear();
    SaveStream* s = data->getStream();
    uint32_t count = 0;
    s->Read(count);
    // Stops at the first overrun, so a count larger than the data cannot keep the loop running.
    // The ids are appended in file order without sorting, the order addInhibitor's search then
    // works on.
    for (uint32_t i = 0; i < count && !s->overran(); ++i) {
        uint32_t raw = 0;
        s->readEntry(&raw, 4);
        EntID id;
        id.SetLoadID(raw);
        ids.push_back(id);
    }
    return !s->overran();
}

// The header names this struct as a friend, which lets the rows take the offsets of the manager's
// private members.
struct HyperspaceManagerSaveRows {
    static const SaveData rows[2];
};

// The sensor type id has no row, since the constructor looks it up anew.
const SaveData HyperspaceManagerSaveRows::rows[2] = {
    SaveRow::Custom("m_shipsInHyperspace", QV_SAVE_OFFSET(HyperspaceManager, m_shipsInHyperspace), &SaveGroups,
                    &RestoreGroups, SDF_Determ),
    SaveRow::Custom("m_inhibitors", QV_SAVE_OFFSET(HyperspaceManager, m_inhibitors), &SaveInhibitorIds,
                    &RestoreInhibitorIds, SDF_Determ),
};

bool HyperspaceManager::save(SaveGameData* data, SaveType type)
{
    return data->saveChunks(saveToken(), this, HyperspaceManagerSaveRows::rows, type);
}

bool HyperspaceManager::restore(SaveGameData* data)
{
    return data->readChunks(saveToken(), this, HyperspaceManagerSaveRows::rows);
}

float HyperspaceManager::costOfHyperspacingShips(const Selection& ships, const vector3& from, const vector3& to)
{
    // One distance serves the whole selection, measured between the two given points and not from
    // each ship's own position; entries that are not ships add nothing.
    const float distance = (to - from).length();
    float cost = 0.0f;
    for (Ent* ent : ships) {
        if (const auto* ship = dynamic_cast<const Ship*>(ent))
            cost += ship->getHyperspaceCost(distance);
    }
    return cost;
}
