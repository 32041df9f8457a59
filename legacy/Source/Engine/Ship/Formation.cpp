// The least legacy formation: its ships, slots in the ships' order, body, tick and record
// (Formation.h).
#include "Source/Engine/Ship/Formation.h"

#include <algorithm>

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveGameObjectRegistry.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Checks the entity's type tag before the static_cast, so null and every other kind of entity come
// back as null and callers need a single test.
Ship* AsShip(Ent* ent) { return ent != nullptr && ent->getEntType() == EntType::Ship ? static_cast<Ship*>(ent) : nullptr; }

}  // namespace

// Goes through the handle rather than a kept pointer, so a ship that has left the simulation gives
// null instead of being dereferenced.
Ship* Formation::Alive(const EntID& id) { return AsShip(id.getEntPtr()); }

// stand-in: qv_formations_prevel
Formation::Formation(const std::string& pattern, const Selection* ships, Squadron* squadron)
    : SaveObject(true), m_pParentSquadron(squadron), m_patternName(pattern)
{
    // Registered before the first push_back, so that Notify_Insertion records a handle in
    // m_members for each ship added below.
    m_Ships.Register_Observer(this);
    if (ships != nullptr) {
        for (Ent* ent : *ships) {
            Ship* ship = AsShip(ent);
            if (ship == nullptr)
                continue;
            if (ship->isZombie()) {
                // Reported and left out: a zombie's slot would never fly.
                dbFatalfAux("Trying to create a formation with zombie ships! Ship: %s, Formation: %s",
                            ship->getEntName().c_str(), pattern.c_str());
                continue;
            }
            ship->setFormation(this);
            m_Ships.push_back(ship);
        }
    }
    // The slots must be filled before the next line: getLeadShipPosition finds the lead through
    // them and would give (0, 0, 0) while there are none.
    reinitialize(true);
    m_position = getLeadShipPosition();
}

Formation::Formation(Ship* lead) : SaveObject(true)
{
    m_Ships.Register_Observer(this);
    if (lead != nullptr) {
        m_Ships.push_back(lead);
        m_position = lead->getPosition();
    }
    reinitialize(true);
}

// Leaves the observer unregistered and the lists empty; postRestore does both once the saved
// members have been read.
Formation::Formation(SaveGameData*) : SaveObject(true) {}

Formation::~Formation()
{
    // Unregistered first, so that the teardown of m_Ships sends no notification to a formation
    // that is being destroyed.
    m_Ships.Remove_Observer(this);
    // Only ships still there are told (their handles say so without reading them).
    for (const Member& member : m_members) {
        Ship* ship = Alive(member.handle);
        // A ship that meanwhile points at another formation keeps that link.
        if (ship != nullptr && ship->getFormation() == this)
            ship->setFormation(nullptr);
    }
}

// stand-in: qv_formations_prevel
void Formation::addShip(Ship* ship)
{
    if (ship == nullptr || m_Ships.has(ship))
        return;
    m_Ships.push_back(ship);
    // The slot list and the handle list grow together, since entry k of one describes entry k of
    // the other. The new ship takes the last slot and leaves gaps before it open until the next
    // re-slot.
    m_shipsFormationPosition.push_back(ship);
    m_slotHandles.push_back(ship->getEntID());
}

void Formation::removeShips(const Selection& ships)
{
    // A copy: the selection may be this formation's own.
    const std::vector<Ent*> leaving(ships.begin(), ships.end());
    for (Ent* ent : leaving) {
        if (!m_Ships.has(ent))
            continue;
        // Removal reaches Notify_Removal, which drops the member record, empties the slot and
        // starts the re-slot delay; only the ship's own link is left to clear here.
        m_Ships.remove(ent);
        Ship* ship = AsShip(ent);
        if (ship != nullptr && ship->getFormation() == this)
            ship->setFormation(nullptr);
    }
}

void Formation::Notify_Insertion(Ent* ent)
{
    // The handle is taken while the entity is known to exist. Later code asks the handle whether
    // the raw pointer beside it may still be read.
    if (ent != nullptr)
        m_members.push_back({ent, ent->getEntID()});
}

void Formation::Notify_Removal(Ent* ent)
{
    // Compares addresses only and never reads the entity, because update also removes ships that
    // no longer exist.
    m_members.erase(std::remove_if(m_members.begin(), m_members.end(), [&](const Member& m) { return m.ent == ent; }),
                    m_members.end());
    // Each departure restarts the full delay, so several losses in quick succession lead to one
    // re-slot, 5 seconds after the last of them.
    m_currentReinitializeTime = kReslotDelay;
    for (size_t k = 0; k < m_shipsFormationPosition.size(); ++k) {
        if (m_shipsFormationPosition[k] == ent) {
            // The slot is emptied, not erased, so the other ships keep their indices: A, B, C
            // without B is A, null, C until the re-slot makes it A, C.
            m_shipsFormationPosition[k] = nullptr;
            m_slotHandles[k] = EntID();
        }
    }
}

// stand-in: qv_formations_prevel
void Formation::setPattern(const std::string& name, bool reassign)
{
    m_patternName = name;
    reinitialize(reassign);
}

// stand-in: qv_formations_prevel
void Formation::reinitialize(bool reassign)
{
    // Any pending re-slot is cancelled, even when reassign is false and the slots stay as they
    // are.
    m_currentReinitializeTime = 0.0f;
    if (m_Ships.count() == 0) {
        m_shipsFormationPosition.clear();
        m_slotHandles.clear();
        return;
    }
    if (!reassign)
        return;
    m_shipsFormationPosition.clear();
    m_slotHandles.clear();
    // Slots follow the selection's order, without gaps. An entity that is not a ship gets no slot,
    // so there can be fewer slots than members.
    for (Ent* ent : m_Ships) {
        if (Ship* ship = AsShip(ent)) {
            m_shipsFormationPosition.push_back(ship);
            m_slotHandles.push_back(ship->getEntID());
        }
    }
}

Ship* Formation::getShipAtPosition(uint32_t k) const
{
    if (k >= m_slotHandles.size())
        return nullptr;
    // The handle decides whether the stored pointer may be handed out; a slot whose ship is gone
    // reads as empty even before update has removed that ship.
    return Alive(m_slotHandles[k]) != nullptr ? m_shipsFormationPosition[k] : nullptr;
}

Ship* Formation::getLeadShip() const
{
    // The lead is not a fixed ship: when slot 0 is empty, the ship of the next occupied slot takes
    // over at once.
    for (uint32_t k = 0; k < getNumberOfShipPositions(); ++k) {
        if (Ship* ship = getShipAtPosition(k))
            return ship;
    }
    return nullptr;
}

vector3 Formation::getLeadShipPosition() const
{
    const Ship* lead = getLeadShip();
    return lead != nullptr ? lead->getPosition() : vector3(0.0f, 0.0f, 0.0f);
}

// stand-in: qv_formations_prevel
void Formation::setShipsToInitialPositions()
{
    reinitialize(true);
    for (uint32_t k = 0; k < getNumberOfShipPositions(); ++k) {
        Ship* ship = getShipAtPosition(k);
        if (ship == nullptr)
            continue;
        // Slotted ships take over the body's linear and angular velocity; no position is written
        // here.
        ship->setVelocity(m_velocity);
        ship->setAngularVelocity(m_angularVelocity);
    }
}

void Formation::setTransform(const vector3& position, const matrix3& orientation)
{
    m_position = position;
    m_orientation = orientation;
}

// stand-in: qv_formations_prevel
void Formation::reposition(bool reassign)
{
    // Without a lead the body keeps its last position, orientation and velocities.
    if (const Ship* lead = getLeadShip()) {
        m_position = lead->getPosition();
        m_orientation = lead->getCoordSys();
        m_velocity = lead->getVelocity();
        m_angularVelocity = lead->getAngularVelocity();
    }
    if (reassign)
        reinitialize(true);
}

// stand-in: qv_formations_prevel
bool Formation::update(float dt)
{
    // Ships whose handles no longer name them have left the simulation: they leave the formation
    // without being read.
    std::vector<Ent*> gone;
    // Collected first and removed afterwards, because each removal erases from m_members through
    // Notify_Removal and would invalidate this loop. It has to precede the ship loop below, which
    // reads every entity.
    for (const Member& member : m_members) {
        if (member.handle.getEntPtr() == nullptr)
            gone.push_back(member.ent);
    }
    for (Ent* ent : gone)
        m_Ships.remove(ent);
    // A copy: a ship's update may change the selection (a death).
    const std::vector<Ent*> ships(m_Ships.begin(), m_Ships.end());
    std::vector<Ent*> dead;
    for (Ent* ent : ships) {
        if (ent == nullptr || ent->isZombie() || (ent->getDeterministicFlags() & Ent::DF_Sleeping) != 0)
            continue;
        // A false result marks the ship as dead; it is handed to the universe's zombie list only
        // after every ship has had its turn.
        if (!ent->update(dt))
            dead.push_back(ent);
    }
    if (universe != nullptr) {
        for (Ent* ent : dead)
            universe->addToZombieList(ent);
    }
    if (m_currentReinitializeTime > 0.0f) {
        // Counts down from 5 seconds; at a dt of 0.05 the re-slot comes after about 100 ticks.
        // Zero means that none is pending, which is why the countdown is guarded by a test for
        // more than 0.
        m_currentReinitializeTime -= dt;
        if (m_currentReinitializeTime <= 0.0f)
            reinitialize(true);
    }
    // Runs after the ships have moved, so the body takes the lead's motion of this tick, not of
    // the previous one.
    reposition(false);
    return true;
}

struct FormationSaveRows {
    // Both save and restore use this table, so the two stay in step. Plain rows give the size in
    // bytes: 12 for a vector of three floats, 36 for a 3 by 3 matrix. The handles and m_members
    // have no row and are rebuilt in postRestore.
    static constexpr SaveData rows[] = {
        SaveRow::Pointers<std::vector<Ship*>>("m_shipsFormationPosition",
                                              QV_SAVE_OFFSET(Formation, m_shipsFormationPosition), SDT_VectorPtrs,
                                              SDF_Determ),
        SaveRow::Embedded<Selection>("m_Ships", QV_SAVE_OFFSET(Formation, m_Ships), 1, SDF_Determ),
        SaveRow::Pointer<Squadron>("m_pParentSquadron", QV_SAVE_OFFSET(Formation, m_pParentSquadron), 1, SDF_Determ),
        SaveRow::Kind("m_patternName", QV_SAVE_OFFSET(Formation, m_patternName), SDT_String, 1, sizeof(std::string),
                      SDF_Determ),
        SaveRow::Plain("m_currentReinitializeTime", QV_SAVE_OFFSET(Formation, m_currentReinitializeTime), 4, 1,
                       SDF_Determ),
        SaveRow::Plain("m_flightManeuverInProgress", QV_SAVE_OFFSET(Formation, m_flightManeuverInProgress), 1, 1,
                       SDF_Determ),
        SaveRow::Plain("m_sleeping", QV_SAVE_OFFSET(Formation, m_sleeping), 1, 1, SDF_Determ),
        SaveRow::Plain("m_position", QV_SAVE_OFFSET(Formation, m_position), 12, 1, SDF_Determ),
        SaveRow::Plain("m_orientation", QV_SAVE_OFFSET(Formation, m_orientation), 36, 1, SDF_Determ),
        SaveRow::Plain("m_velocity", QV_SAVE_OFFSET(Formation, m_velocity), 12, 1, SDF_Determ),
        SaveRow::Plain("m_angularVelocity", QV_SAVE_OFFSET(Formation, m_angularVelocity), 12, 1, SDF_Determ),
    };
};

bool Formation::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<FormationSaveRows::rows>(data, "Formation", this, type);
}

bool Formation::restore(SaveGameData* data) { return data->readChunks("Formation", this, FormationSaveRows::rows); }

void Formation::postRestore()
{
    // The restoring constructor registered no observer, so the member records are filled by hand
    // below.
    m_Ships.Register_Observer(this);
    m_members.clear();
    for (Ent* ent : m_Ships) {
        if (ent != nullptr)
            m_members.push_back({ent, ent->getEntID()});
    }
    m_slotHandles.clear();
    for (Ship*& ship : m_shipsFormationPosition) {
        // A slot naming no ship of the formation (damaged data) is empty.
        if (ship != nullptr && !m_Ships.has(ship))
            ship = nullptr;
        // An empty slot still gets an empty handle, which keeps both lists the same length.
        m_slotHandles.push_back(ship != nullptr ? ship->getEntID() : EntID());
    }
    for (Ent* ent : m_Ships) {
        if (Ship* ship = AsShip(ent))
            ship->setFormation(this);
    }
}

// A loaded game builds the formations through their restoring constructor.
namespace {
SaveObject* RestoredFormation(SaveGameData* data) { return new Formation(data); }
// The lambda runs when this constant is initialized, so the class registers itself without an
// explicit call. The name matches the one that save and restore use.
const bool kFormationRegistered = [] {
    SaveGameObjectRegistry::registerClass("Formation", &RestoredFormation);
    return true;
}();
}  // namespace
