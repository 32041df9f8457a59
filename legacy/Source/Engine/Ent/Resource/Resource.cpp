// The legacy resources' construction, save record, harvesting, latching and spawns. The resourcing
// spaces, the drift controller, the destruction and the kinds' saves are both editions'
// (Resource_spaces.cpp, Resource_controller.cpp, Resource_life.cpp); the drawing is the view's
// (ResourceRender.cpp).
#include "Source/Engine/Ent/Resource/Resource.h"

#include <algorithm>
#include <cstdint>

#include "Source/Engine/DockCommand.h"
#include "Source/Engine/EntGoneHooks.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ResourceCommand.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

namespace {

// The kinds of income the player's and the ship's records keep apart.
constexpr int32_t kIncomeHarvest = 2;
constexpr int32_t kIncomeSalvage = 4;

// The command belongs to the squadron, so ships of one squadron get the same one; a missing ship,
// squadron or command of that kind gives null.
ResourceCommand* HarvestCommandOf(const Ship* ship)
{
    Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
    return squadron != nullptr ? dynamic_cast<ResourceCommand*>(squadron->tryToGetCommand(LCOMMAND_Resource))
                               : nullptr;
}

const DockCommand* DockCommandOf(const Ship* ship)
{
    Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
    return squadron != nullptr ? dynamic_cast<const DockCommand*>(squadron->tryToGetCommand(LCOMMAND_Dock)) : nullptr;
}

// The ship in the list at `index` as a ship (null past the end or for another kind).
Ship* ShipAt(const Selection& ships, uint32_t index)
{
    Ent* ent = ships[index];
    return ent != nullptr ? ent->getShipPtr() : nullptr;
}

// The ship at `index` of the resource's list when its harvest command works the resource (and
// that command); one without such a command leaves the list (null: the next ship is at `index`).
Ship* WorkingShipAt(Resource& resource, uint32_t index, ResourceCommand*& command)
{
    Selection& ships = resource.getShipsResourcingMe();
    Ship* ship = ShipAt(ships, index);
    command = HarvestCommandOf(ship);
    // A squadron since ordered to another resource still has a harvest command, so the target is
    // compared as well.
    if (ship != nullptr && command != nullptr && command->getResourceTarget() == &resource)
        return ship;
    // Either branch takes the entry off the list; that shrinking is what ends the callers' loops,
    // which do not step their index on null.
    if (ship != nullptr)
        resource.unRegisterShip(ship);
    else
        ships.remove(ships[index]);
    return nullptr;
}

// This edition's selections keep a member that leaves the simulation: a harvester made a zombie
// is taken off every resource's lists of ships heading for it and working it (and out of its
// slot) before it is deleted, so that neither the tick's crowding count nor a computer player's
// look at who works a resource meets it again.
void ForgetGoneHarvester(Ent* gone)
{
    Ship* ship = gone != nullptr ? gone->getShipPtr() : nullptr;
    if (ship == nullptr || universe == nullptr)
        return;
    for (EntType kind : {EntType::Asteroid, EntType::Salvage}) {
        for (const std::vector<Ent*>* list : {&universe->getAwakeEntsOfType(kind), &universe->getSleepingEntsOfType(kind)}) {
            for (Ent* ent : *list) {
                auto* resource = static_cast<Resource*>(ent);
                resource->unRegisterInterest(ship);
                resource->getShipsResourcingMe().remove(ship);
            }
        }
    }
}

}  // namespace

// Construction and saving ---------------------------------------------------------------------

struct ResourceSaveAccess {
    static const SaveData rows[6];
};

// All six rows are simulation state and go into deterministic saves too. The observer on the list
// is not among them, so both constructors register it.
constexpr SaveData ResourceSaveAccess::rows[6] = {
    SaveRow::Embedded<Selection>("m_shipsResourcingMe", QV_SAVE_OFFSET(Resource, m_shipsResourcingMe), 1, SDF_Determ),
    SaveRow::Embedded<Selection>("m_shipsInterestedInMe", QV_SAVE_OFFSET(Resource, m_shipsInterestedInMe), 1,
                                 SDF_Determ),
    SaveRow::Plain("m_resourceValue", QV_SAVE_OFFSET(Resource, m_resourceValue), 4, 1, SDF_Determ),
    SaveRow::Pointers<std::vector<Ship*>>("m_shipSlots", QV_SAVE_OFFSET(Resource, m_shipSlots), SDT_VectorPtrs,
                                          SDF_Determ),
    SaveRow::Pointer<ResourceController>("m_resourceController", QV_SAVE_OFFSET(Resource, m_resourceController), 1,
                                         SDF_Determ),
    SaveRow::Plain("m_canBeToppedUpByReactiveFleet", QV_SAVE_OFFSET(Resource, m_canBeToppedUpByReactiveFleet), 1, 1,
                   SDF_Determ),
};

Resource::Resource(EntType type, const char* typeName, bool canBeToppedUp)
    : EntWithMesh(type, typeName, true, nullptr), m_canBeToppedUpByReactiveFleet(canBeToppedUp)
{
    const ResourceStatic* record = getResourceStatic();
    m_resourceController = AttachResourceController(m_rigidBody, record);
    // 1024 raw steps make one unit: a type value of 250 is stored as 256000.
    if (record != nullptr)
        m_resourceValue = QV2_Fixed<10>::FromRaw(static_cast<int32_t>(record->resourceValue * 1024u));
    m_shipsResourcingMe.Register_Observer(this);
    EntGoneHooks::add(&ForgetGoneHarvester);
    // Slot i stands for the type's latch point i, which latchShip relies on; null marks a free
    // one.
    m_shipSlots.assign(record != nullptr ? record->latchPoints.size() : 0, nullptr);
}

// Attaches no controller and sizes no slots: restore reads both, and postRestore puts the
// controller back on the body.
Resource::Resource(EntType type, SaveGameData* data) : EntWithMesh(type, data)
{
    m_resourceValue = QV2_Fixed<10>();
    m_shipsResourcingMe.Register_Observer(this);
    EntGoneHooks::add(&ForgetGoneHarvester);
}

bool Resource::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<ResourceSaveAccess::rows>(data, "Resource", this, type) && EntWithMesh::save(data, type);
}

// Chunks are read in the order save wrote them, this record first and the mesh object's after it;
// a failure in the first stops the rest.
bool Resource::restore(SaveGameData* data)
{
    return data->readChunks("Resource", this, ResourceSaveAccess::rows) && EntWithMesh::restore(data);
}

// The base class finishes its own restoring first; the isControllingRigidBody test then keeps the
// controller from being added to the body twice.
void Resource::postRestore()
{
    EntWithMesh::postRestore();
    // The body's record does not list the controller the resource owns: it goes back on.
    if (m_resourceController != nullptr && m_rigidBody != nullptr && !m_resourceController->isControllingRigidBody())
        m_rigidBody->addController(m_resourceController);
}

// The tick ---------------------------------------------------------------------------------------

bool Resource::update(float dt)
{
    // An emptied resource lets go of everyone still listed, including ships that never latched.
    // The loop takes the head each time and relies on unRegisterShip removing it.
    if (isEmpty()) {
        while (m_shipsResourcingMe.count() > 0) {
            Ent* first = m_shipsResourcingMe[0];
            Ship* ship = first->getShipPtr();
            if (ship == nullptr) {
                m_shipsResourcingMe.remove(first);
                continue;
            }
            unRegisterShip(ship);
            if (ResourceCommand* command = HarvestCommandOf(ship))
                command->resourcingDone();
        }
    }
    return EntWithMesh::update(dt);
}

// Each tick moves a slice of the asteroid into every latched ship working it, and dismisses a ship
// that is full or finds nothing left.
bool Asteroid::update(float dt)
{
    // The index steps only when an entry stays: with A, B and C listed, removing B at 1 puts C at
    // 1.
    for (uint32_t i = 0; i < m_shipsResourcingMe.count();) {
        ResourceCommand* command = nullptr;
        Ship* ship = WorkingShipAt(*this, i, command);
        if (ship == nullptr)
            continue;
        if (!ship->isLatched()) {
            ++i;
            continue;
        }
        // Whole 1024ths of the rate and of the tick, so every peer takes the same raw amount.
        const int64_t rate = static_cast<int64_t>(ship->getResourceCollectionRate() * 1024.0f);
        const int64_t tick = static_cast<int64_t>(1024.0f * dt);
        // The product is formed in 64 bits and rounded down: a rate of 2.5 is 2560, a tick of 0.1
        // s is 102, so 255 raw, just under a quarter unit.
        int64_t take = rate * tick / 1024;
        const int64_t left = m_resourceValue.Raw();
        // Hold space in 1024ths: a capacity of 100 with 99.5 aboard leaves 512, half a unit.
        const int64_t room = static_cast<int64_t>(ship->getResourceCapacity()) * 1024 - ship->getResources().Raw();
        if (take > left)
            take = left;
        if (take > room)
            take = room;
        // An overfull ship has negative room; without this floor it would pour cargo back into the
        // asteroid.
        if (take < 0)
            take = 0;
        const QV2_Fixed<10> amount = QV2_Fixed<10>::FromRaw(static_cast<int32_t>(take));
        // The same raw amount leaves the asteroid and goes to the ship, so rounding neither makes
        // nor loses any.
        adjustResourceValue(QV2_Fixed<10>() - amount);
        ship->increaseResources(amount, kIncomeHarvest);
        const bool full = static_cast<int64_t>(ship->getResourceCapacity()) * 1024 - ship->getResources().Raw() <= 0;
        // Ships are served in list order: once one takes the last of it, a latched ship further on
        // gets 0 and is let go in the same pass.
        if (full || isEmpty()) {
            unRegisterShip(ship);
            command->resourcingDone();
            continue;
        }
        ++i;
    }
    // The base sweep also releases ships this loop passed over, such as unlatched ones, when the
    // asteroid has run out.
    return Resource::update(dt);
}

// Salvage is not drained by the tick: the piece is hauled whole and paid out once, when its
// carrier has docked.
bool Salvage::update(float dt)
{
    for (uint32_t i = 0; i < m_shipsResourcingMe.count();) {
        ResourceCommand* command = nullptr;
        Ship* ship = WorkingShipAt(*this, i, command);
        if (ship == nullptr)
            continue;
        if (isLatched()) {
            if (Formation* formation = ship->getFormation())
                formation->setMaxSpeed(getSalvageSpeedFraction());
            const DockCommand* dock = DockCommandOf(ship);
            if (dock != nullptr && dock->isDocked()) {
                // Without an owner nobody is paid, but the piece is used up all the same.
                if (Player* owner = ship->getPlayerOwner())
                    owner->increaseResourceUnits(m_resourceValue, kIncomeSalvage);
                setResourceValue(QV2_Fixed<10>());
                makeDead(RD_None, 0);
                unRegisterShip(ship);
                // The legacy selections keep a member that leaves the simulation: the command
                // lets go of the piece it has delivered.
                command->forgetResource(this);
                // No step of the index here, since unRegisterShip has already moved the next ship
                // to i.
                continue;
            }
        }
        ++i;
    }
    return Resource::update(dt);
}

// The dot's fill ---------------------------------------------------------------------------------

namespace {
// The tuning's default when no tuning was read: a dot fades from 100 units (kept as 1/100).
constexpr float kUntunedFadeReciprocal = 0.01f;
}  // namespace

float Resource::fillFraction() const
{
    const ITweak* tuning = ITweak::i();
    const float reciprocal = tuning != nullptr ? tuning->Resource.StartFadeResources : kUntunedFadeReciprocal;
    // Only whole units count: 40.9 units at 0.01 give 0.4, and from 100 units up the fill stays 1.
    return std::clamp(static_cast<float>(m_resourceValue.Whole()) * reciprocal, 0.0f, 1.0f);
}

// Latching ---------------------------------------------------------------------------------------

bool Asteroid::latchShip(Ship* ship)
{
    const ResourceStatic* record = getResourceStatic();
    const ShipStatic* shipType = ship != nullptr ? ship->getStatic() : nullptr;
    if (record == nullptr || shipType == nullptr)
        return true;
    // Both lengths are tested because restored slots come from the save and need not match the
    // type's latch points.
    for (size_t i = 0; i < m_shipSlots.size() && i < record->latchPoints.size(); ++i) {
        if (m_shipSlots[i] != ship)
            continue;
        const LatchManager::LatchPoint& space = record->latchPoints[i];
        // The ship is set off along the point's second axis by its own radius, so that its sphere
        // touches the point instead of straddling it: a point at height 10 with that axis up and a
        // radius of 5 puts it at 15.
        const vector3 position = space.position + space.orientation.GetRow(1) * ship->getBoundingSphere().Radius;
        // Row vectors: the ship type's latch turn applies first, then the point's.
        const matrix3 orientation = shipType->latchOrientation * space.orientation;
        latchObject(ship, position, orientation, false);
    }
    return true;
}

bool Salvage::latchShip(Ship* ship)
{
    // A piece has one carrier at a time, so a second ship is refused.
    if (ship == nullptr || isLatched())
        return false;
    for (Ship* slot : m_shipSlots) {
        if (slot != ship)
            continue;
        // Here the ship holds the resource, the reverse of the asteroid's latching.
        ship->latchObject(this, false);
        ResourceCommand* command = HarvestCommandOf(ship);
        if (command == nullptr || !command->dock()) {
            // The latch is undone when docking cannot be ordered, so the piece is not left tied to
            // a ship with nowhere to bring it.
            ship->unLatchObject(this);
            return false;
        }
    }
    return true;
}

float Salvage::getSalvageSpeedFraction() const
{
    const SalvageStatic* record = dynamic_cast<const SalvageStatic*>(m_static);
    return record != nullptr ? record->salvageSpeedFraction : 1.0f;
}

// Spawning ---------------------------------------------------------------------------------------

std::vector<ResourceSpawnCall>& resourceSpawnCalls()
{
    static std::vector<ResourceSpawnCall> calls;
    return calls;
}

namespace {

// flag1 says whether the amount is a percentage: asteroids always pass true, salvage passes its
// own choice; flag2 is canBeToppedUp.
void RecordSpawn(const char* function, const char* type, const vector3& position, const vector3& velocity,
                 const matrix3& orientation, const vector3& angularVelocity, int32_t amount, bool flag1, bool flag2)
{
    ResourceSpawnCall call;
    call.function = function;
    call.type = type != nullptr ? type : "";
    call.position = position;
    call.velocity = velocity;
    call.orientation = orientation;
    call.angularVelocity = angularVelocity;
    call.amount = amount;
    call.flag1 = flag1;
    call.flag2 = flag2;
    resourceSpawnCalls().push_back(call);
}

// The type's record without loading anything: a name without data makes no object.
const ResourceStatic* KnownType(EntType kind, const char* type)
{
    // A null universe is refused here, which is why FileResource can use it unchecked.
    if (type == nullptr || universe == nullptr)
        return nullptr;
    return dynamic_cast<const ResourceStatic*>(staticGet(kind, type, false));
}

// Places the new resource, gives it `units` whole units and files it awake.
template <class T>
T* FileResource(T* made, const vector3& position, const vector3& velocity, const matrix3& orientation,
                const vector3& angularVelocity, int64_t units)
{
    made->setTransform(position, orientation);
    made->setVelocity(velocity);
    made->setAngularVelocity(angularVelocity);
    made->changedPosition();
    // Overrides the full value the constructor set. The raw value must fit 32 bits, so units may
    // not exceed 2097151.
    made->setResourceValue(QV2_Fixed<10>::FromRaw(static_cast<int32_t>(units * 1024)));
    universe->addAwakeEnt(made);
    return made;
}

}  // namespace

Asteroid* SpawnAsteroid(const char* type, const vector3& position, const vector3& velocity, const matrix3& orientation,
                        const vector3& angularVelocity, int32_t percent, bool canBeToppedUp)
{
    // Noted before the type is checked, so a refused spawn is recorded too.
    RecordSpawn("SpawnAsteroid", type, position, velocity, orientation, angularVelocity, percent, true, canBeToppedUp);
    const ResourceStatic* record = KnownType(EntType::Asteroid, type);
    if (record == nullptr)
        return nullptr;
    // Integer division drops the remainder: 50 percent of 333 is 166.
    const int64_t units = static_cast<int64_t>(record->resourceValue) * percent / 100;
    return FileResource(new Asteroid(type, canBeToppedUp), position, velocity, orientation, angularVelocity, units);
}

Asteroid* SpawnAsteroidRandomRotationSpeed(const char* type, const vector3& position, const vector3& velocity,
                                           const matrix3& orientation, int32_t percent, bool canBeToppedUp)
{
    // Spawned with zero spin, which is what the call record shows; the random turn is added
    // afterwards.
    Asteroid* made = SpawnAsteroid(type, position, velocity, orientation, vector3::zero, percent, canBeToppedUp);
    if (made != nullptr)
        made->setRandomAngularVelocity(made->getResourceStatic()->maxAngularVelocity);
    return made;
}

Salvage* SpawnSalvage(const char* type, const vector3& position, const vector3& velocity, const matrix3& orientation,
                      const vector3& angularVelocity, int32_t amount, bool amountIsPercent, bool canBeToppedUp)
{
    RecordSpawn("SpawnSalvage", type, position, velocity, orientation, angularVelocity, amount, amountIsPercent,
                canBeToppedUp);
    const ResourceStatic* record = KnownType(EntType::Salvage, type);
    if (record == nullptr)
        return nullptr;
    // With a type value of 400, an amount of 25 gives 100 units as a percentage and 25 otherwise.
    const int64_t units =
        amountIsPercent ? static_cast<int64_t>(record->resourceValue) * amount / 100 : static_cast<int64_t>(amount);
    return FileResource(new Salvage(type, canBeToppedUp), position, velocity, orientation, angularVelocity, units);
}

Salvage* SpawnSalvageRandomRotationSpeed(const char* type, const vector3& position, const vector3& velocity,
                                         const matrix3& orientation, int32_t percent, bool canBeToppedUp)
{
    Salvage* made = SpawnSalvage(type, position, velocity, orientation, vector3::zero, percent, true, canBeToppedUp);
    if (made != nullptr)
        made->setRandomAngularVelocity(made->getResourceStatic()->maxAngularVelocity);
    return made;
}
