/*
 * Keeps one slot for each latch point of a managed ship, together with a separate list of the
 * ships registered to use them. A slot holds a ship's id, with 0 for a free one, and slot i
 * belongs to point i. The latch itself lives in the managed ship's LatchManager, so a ship can
 * hold a slot while still flying in, and the latched counts are taken from there and not from the
 * slots. An update first drops visitors that no longer belong, then releases the rest if the
 * managed ship refuses passive actions.
 */
#include "Source/Engine/LatchPointManager.h"

#include <algorithm>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"

namespace {

// A null ship holds nothing, so it can't be mistaken for the holder of a free slot.
bool Holds(const EntID& slot, const Ship* ship) { return ship != nullptr && slot.getID() == ship->getID(); }

// Asks the owner's LatchManager, not the slots; an owner without one has nothing latched. True
// therefore also means that the owner is not null.
bool LatchPointLatchedTo(const Ship* owner, Ship* ship)
{
    const LatchManager* latches = owner != nullptr ? owner->getLatchManager() : nullptr;
    return latches != nullptr && latches->isLatchedToEnt(ship);
}


}  // namespace

// The points have no row of their own: rebindPoints supplies them after a load, and the saved
// slots fit them again by index alone.
constexpr SaveData LatchPointManager::s_rows[3] = {
    SaveRow::Pointer<Ship>("m_managedShip", QV_SAVE_OFFSET(LatchPointManager, m_managedShip), 1, SDF_Determ),
    SaveRow::Custom("m_registeredShips", QV_SAVE_OFFSET(LatchPointManager, m_registeredShips), &LatchPointManager::SaveIds,
                    &LatchPointManager::LoadIds, SDF_Determ),
    SaveRow::Custom("m_shipSlots", QV_SAVE_OFFSET(LatchPointManager, m_shipSlots), &LatchPointManager::SaveIds,
                    &LatchPointManager::LoadIds, SDF_Determ),
};

LatchPointManager::LatchPointManager(Ship* managed, std::vector<LatchPoint> points, int32_t capacity)
    : m_managedShip(managed), m_capacity(capacity)
{
    setLatchPoints(std::move(points));
}

// Keeps slots and points the same length, which the shared index depends on. The registered ships
// are left as they are, so a ship can stay registered without a slot.
void LatchPointManager::setLatchPoints(std::vector<LatchPoint> points)
{
    m_points = std::move(points);
    m_shipSlots.assign(m_points.size(), EntID());
}

void LatchPointManager::rebindPoints(Ship* ship, std::vector<LatchPoint> points)
{
    m_managedShip = ship;
    // A model that gives other points than the save had frees every slot; one that gives none
    // keeps the slots read (a slot without its point takes nobody new).
    if (points.empty())
        return;
    // The holders are copied first because setLatchPoints empties every slot. With 4 slots read
    // and 4 points given they are put back; with 3 points all 3 slots stay free.
    std::vector<EntID> slots = m_shipSlots;
    setLatchPoints(std::move(points));
    if (slots.size() == m_shipSlots.size())
        m_shipSlots = std::move(slots);
}

void LatchPointManager::unRegisterShip(Ship* ship)
{
    if (ship == nullptr)
        return;
    for (EntID& slot : m_shipSlots) {
        if (Holds(slot, ship))
            slot = EntID();
    }
    const uint32_t id = ship->getID();
    m_registeredShips.erase(std::remove_if(m_registeredShips.begin(), m_registeredShips.end(),
                                           [id](const EntID& entry) { return entry.getID() == id; }),
                            m_registeredShips.end());
    // Asked last and only of the latch manager: a visitor that registered but never arrived has no
    // latch to undo. The check also covers a null managed ship.
    if (LatchPointLatchedTo(m_managedShip, ship))
        m_managedShip->unLatchObject(ship);
}

bool LatchPointManager::isShipRegistered(const Ship* ship) const
{
    return ship != nullptr && std::any_of(m_registeredShips.begin(), m_registeredShips.end(),
                                          [ship](const EntID& id) { return id.getID() == ship->getID(); });
}

int32_t LatchPointManager::nearestSlot(const Ship* ship, bool ownToo) const
{
    if (ship == nullptr || m_managedShip == nullptr)
        return -1;
    int32_t best = -1;
    float bestDistance = 0.0f;
    // Both lengths are tested because a load whose type gives no points can leave slots without a
    // point.
    for (size_t i = 0; i < m_shipSlots.size() && i < m_points.size(); ++i) {
        if (m_shipSlots[i].getID() != 0 && !(ownToo && Holds(m_shipSlots[i], ship)))
            continue;
        const vector3 d = m_managedShip->getPositionOfBSPosition(m_points[i].position) - ship->getPosition();
        // The squared distance orders the slots just as the distance would, without a square root.
        // Squared distances of 9, 4 and 4 give index 1.
        const float distance = dot(d, d);
        if (best < 0 || distance < bestDistance) {
            best = static_cast<int32_t>(i);
            bestDistance = distance;
        }
    }
    return best;
}

// A slot with an id whose handle finds no ship is stale, unlike a free one with id 0. The matching
// registrations are left for updateList to erase.
void LatchPointManager::freeSlotsOfGoneShips()
{
    for (EntID& slot : m_shipSlots) {
        if (slot.getID() != 0 && slot.getShipPtr() == nullptr)
            slot = EntID();
    }
}

// Counts everything latched to the managed ship, whether or not it is registered here.
int32_t LatchPointManager::latchedCount() const
{
    return m_managedShip != nullptr ? static_cast<int32_t>(m_managedShip->getAllLatchedObjects().size()) : 0;
}

// With no slots and nothing latched both counts are 0 and the answer is true.
bool LatchPointManager::hasAllSlotsLatched() const
{
    return m_managedShip != nullptr && static_cast<int32_t>(m_shipSlots.size()) == latchedCount();
}

// A slot taken by a ship still on its way counts as unlatched: with 4 slots, 3 of them held and 1
// object latched, the result is 3.
int32_t LatchPointManager::numUnlatchedSlots() const
{
    return m_managedShip != nullptr ? static_cast<int32_t>(m_shipSlots.size()) - latchedCount() : 0;
}

// The pointer leads into m_points, so it must not be kept across setLatchPoints or rebindPoints.
const LatchPointManager::LatchPoint* LatchPointManager::getPointFor(const Ship* ship) const
{
    for (size_t i = 0; i < m_shipSlots.size(); ++i) {
        if (Holds(m_shipSlots[i], ship))
            return i < m_points.size() ? &m_points[i] : nullptr;
    }
    return nullptr;
}

bool LatchPointManager::isLatchedToPlayerOrAllyShip(int32_t playerIndex) const
{
    if (m_registeredShips.empty())
        return false;
    // Only the first registered ship is asked. When it is gone, dead or without an owner the
    // answer is false, whoever else is registered.
    const Ship* first = m_registeredShips.front().getShipPtr();
    const Player* owner = first != nullptr && !first->isDead() ? first->getPlayerOwner() : nullptr;
    return owner != nullptr && (owner->m_playerIndex == playerIndex || Alliance::isAllied(owner->m_playerIndex, playerIndex));
}

void LatchPointManager::update(float)
{
    // Runs before the passive-action test so that detatchAll is left with the visitors that still
    // belong here.
    updateList();
    if (!m_registeredShips.empty() && m_managedShip != nullptr && !m_managedShip->allowPassiveActions())
        detatchAll(true);
}

// Clears slots only; the registration goes at the next updateList, once the handle no longer finds
// the ship.
void LatchPointManager::Notify_Removal(const Ent* ent)
{
    if (ent == nullptr)
        return;
    for (EntID& slot : m_shipSlots) {
        if (slot.getID() == ent->getID())
            slot = EntID();
    }
}

bool LatchPointManager::SaveIds(void* member, SaveGameData* data, SaveType)
{
    const auto& ids = *static_cast<const std::vector<EntID>*>(member);
    SaveStream* s = data->getStream();
    // The count comes first and free slots are written too, as id 0, so that each holder returns
    // to the same index on loading.
    s->Write(static_cast<uint32_t>(ids.size()));
    for (const EntID& id : ids)
        s->Write(id.getID());
    return true;
}

bool LatchPointManager::LoadIds(void* member, SaveGameData* data)
{
    SaveStream* s = data->getStream();
    uint32_t count = 0;
    if (!s->Read(count))
        return false;
    // Read into a local list so that the member keeps its old contents when the stream ends early.
    std::vector<EntID> read;
    // The overrun test ends the loop when the count promises more ids than the stream holds.
    for (uint32_t i = 0; i < count && !s->overran(); ++i) {
        uint32_t id = 0;
        s->Read(id);
        EntID entry;
        entry.SetLoadID(id);
        read.push_back(entry);
    }
    if (s->overran())
        return false;
    *static_cast<std::vector<EntID>*>(member) = std::move(read);
    return true;
}

bool LatchPointManager::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<LatchPointManager::s_rows>(data, *this, "LatchPointManager", this, type);
}

bool LatchPointManager::restore(SaveGameData* data) { return data->readChunksOf(*this, "LatchPointManager", this, s_rows); }
